#pragma once

#include "base/Error.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace dm {

// The error for a file that is no regular file (a directory, a FIFO, a
// device), which is neither read nor written; nothing for a regular file.
inline std::optional<Error> fileKindError(std::string_view what, const std::string& path,
                                          mode_t mode) {
    if (S_ISDIR(mode))
        return fileError(what, path, EISDIR);
    if (!S_ISREG(mode))
        return fileError(what, path, "It is not a file");
    return std::nullopt;
}

} // namespace dm
