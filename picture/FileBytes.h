#pragma once

#include "picture/Image.h"
#include "picture/LargeBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm {

// No picture within the size limits needs a file larger than this; reading
// one whole would only exhaust memory.
constexpr std::uint64_t kMaxPictureFileSize = kMaxPixels * 4 + (std::uint64_t{1} << 20);

using FileBytes = std::vector<std::uint8_t, LargeBufferAllocator<std::uint8_t>>;

// The whole contents of a picture file, read as base/InputFile reads (only a
// regular file is read). Throws dm::Error with "Cannot open file ..." naming
// the file and the reason, or for a file larger than any picture within the
// size limits needs.
FileBytes readFileBytes(const std::string& path);

} // namespace dm
