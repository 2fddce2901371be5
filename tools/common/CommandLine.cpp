/*
 * Sorts command-line arguments and reads options with their values. sortArgument tells what an
 * argument is; readOption then splits one that is an Option and moves the caller's index when the
 * value is a separate argument.
 */
#include "tools/common/CommandLine.h"

#include "base/Version.h"

#include <cstdio>
#include <cstdlib>

namespace dm::tool {

Argument sortArgument(std::string_view arg, bool optionsEnded, const char* program) {
    if (optionsEnded || arg.size() < 2 || arg[0] != '-')
        return Argument::Operand;
    if (arg == "--")
        return Argument::OptionsEnd;
    if (arg == "--help")
        return Argument::Help;
    if (arg == "--version") {
        std::printf("%s %s\n", program, kVersion);
        std::exit(0);
    }
    return Argument::Option;
}

NamedOption readOption(int argc, const char* const* argv, int& i,
                       const std::function<bool(std::string_view)>& takesValue) {
    const std::string_view arg = argv[i];
    const auto equals = arg.find('=');
    // The name is a view into argv, not a copy, so it must not outlive that text.
    NamedOption option{arg.substr(0, equals), std::nullopt};
    // An "=" settles the matter without asking takesValue: "--x=" gives an empty value, not none.
    if (equals != std::string_view::npos)
        option.value = std::string(arg.substr(equals + 1));
    else if (takesValue(option.name)) {
        if (i + 1 == argc)
            throw UsageError{"option " + std::string(option.name) + " needs a value"};
        option.value = argv[++i];
    }
    return option;
}

} // namespace dm::tool
