/*
 * Asks for the working directory through the error_code overload, so a failed lookup gives "./",
 * not an exception.
 */
#include "ui/common/StartDirectory.h"

#include <filesystem>
#include <system_error>

std::string startDirectory() {
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    if (error || dir.empty())
        return "./";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}
