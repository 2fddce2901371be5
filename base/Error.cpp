/*
 * Words the program's error messages and builds file errors; the form taking an error number turns
 * it into text and passes on to the form taking a reason.
 */
#include "base/Error.h"

#include "base/Text.h"

#include <cstring>

namespace dm {

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as unsigned, so an accented Latin-1 letter counts as above the full stop even where
    // char is signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string formatMessage(std::string_view pattern, std::string_view argument) {
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

Error fileError(std::string_view what, const std::string& path, std::string_view reason) {
    return Error(std::string(what) + " \"" + utf8ToLatin1(path) + "\". " + std::string(reason));
}

Error fileError(std::string_view what, const std::string& path, int error) {
    return fileError(what, path, std::strerror(error));
}

} // namespace dm
