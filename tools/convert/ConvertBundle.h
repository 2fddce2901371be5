#pragma once

#include "tools/convert/ConvertBatch.h"
#include "tools/convert/ConvertOptions.h"

#include <cstdio>
#include <vector>

namespace dm {
class PictureDecoder;
}

namespace dm::tool {

// --bundle: reads the pictures one after another in the order of the items
// (with --frames every frame, with --tiles every tile), prepares each and
// adds it to the one header, printing a line for each on standard output.
// Any picture that fails stops the bundle and leaves its file as it was;
// errors and warnings go to `errors`. Returns the exit status.
int runBundle(const std::vector<BatchItem>& items, const ConvertOptions& options,
              PictureDecoder& decoder, std::FILE* errors);

} // namespace dm::tool
