#pragma once

#include "base/Choice.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dm::tool {

// A command line that makes no sense; the program prints the problem and its
// usage or where help is.
struct UsageError {
    std::string problem;
};

// What an argument of a converter's command line is. After "--", and for "-"
// alone or a word that does not start with "-", it is an operand.
enum class Argument { Operand, OptionsEnd, Help, Option };

// Sorts ARG; "--version" prints PROGRAM's name and version and ends the process.
Argument sortArgument(std::string_view arg, bool optionsEnded, const char* program);

// An option as a name and a value.
struct NamedOption {
    std::string_view name;
    std::optional<std::string> value; // none for a flag
};

// Reads the option ARGV[I]: its value follows "=" in the same argument or,
// when TAKES_VALUE says the name has one, is the next argument (I moves past
// it). Throws UsageError when that value is missing.
NamedOption readOption(int argc, const char* const* argv, int& i,
                       const std::function<bool(std::string_view)>& takesValue);

// The value of the choice table whose command-line word VALUE is; throws
// UsageError naming the option NAME and the words it takes.
template <class Table>
auto chosenWord(const Table& table, std::string_view name, std::string_view value) {
    const auto found = choiceByWord(table, value);
    if (!found)
        throw UsageError{std::string(name) + " is " + choiceWords(table) + ", not '" +
                         std::string(value) + "'"};
    return *found;
}

} // namespace dm::tool
