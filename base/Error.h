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

// Data that ends before what it announced is complete, in the words users
// know from other programs.
inline constexpr const char* kStreamReadError = "Stream read error";

// The text the error box shows for a message: a full stop is added unless the
// message is empty or its last character sorts at or before the full stop
// ("Com Port not open!" stays as it is).
std::string errorBoxText(std::string_view message);

// Replaces the first "%s" of a message pattern with the argument.
std::string formatMessage(std::string_view pattern, std::string_view argument);

// An error about a file: what failed, the file's name in quotes (as 8-bit
// text, like every message) and the reason, as in
// Cannot open file "logo.bmp". No such file or directory
Error fileError(std::string_view what, const std::string& path, std::string_view reason);
// The same with the system's text for an error number as the reason.
Error fileError(std::string_view what, const std::string& path, int error);

} // namespace dm
