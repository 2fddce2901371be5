#pragma once

#include "tools/convert/ConvertOptions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dm {
class PictureDecoder;
}

namespace dm::tool {

// One picture of a batch, or a PICTURE argument that gave none (problem set).
struct BatchItem {
    std::string path;
    std::string problem;
};

// The pictures the arguments name: files as given, each folder replaced by
// the files in it whose extension is one of a picture (sorted, not recursive).
std::vector<BatchItem> listPictures(const std::vector<std::string>& arguments);

// Refuses with a UsageError, before anything is written, pictures that would
// write the same file or write over a picture of the batch.
void refuseSharedOutputs(const std::vector<BatchItem>& items, const ConvertOptions& options);

// Converts the pictures in parallel (--jobs of them, or one a core) within a
// memory budget (see MemoryBudget), printing each result line
// with the picture's path and ": " in front, in the order of the items.
// Result lines go to standard output, errors to `errors`. Returns the exit
// status: 0 when every picture was converted, else 1.
int runBatch(const std::vector<BatchItem>& items, const ConvertOptions& options,
             PictureDecoder& decoder, std::FILE* errors);

} // namespace dm::tool
