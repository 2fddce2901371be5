#pragma once

#include "base/SizeText.h"
#include "convert/ByteFormat.h"

#include <cstdint>

namespace dm {

// The size to offer for `count` bytes in `format` that carry no size of their
// own (a hex stream, a raw file): `last` (the last conversion's size) when its
// bytes are exactly these, else the most rows the bytes fill at `width`, or a
// single band or row of fewer columns when they fill not even one.
SizeWxH proposedImportSize(std::int64_t count, ByteFormat format, SizeWxH last, std::int32_t width);

} // namespace dm
