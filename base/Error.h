#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace dm {

// The one error type of the program. Handlers let it escape to the window's
// error guard, which shows its message in the error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The text the error box shows for a message: a full stop is added unless the
// message is empty or its last character sorts at or before the full stop
// ("Com Port not open!" stays as it is).
std::string errorBoxText(std::string_view message);

// Replaces the first "%s" of a message pattern with the argument.
std::string formatMessage(std::string_view pattern, std::string_view argument);

} // namespace dm
