#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tool {

struct ConvertOptions;
struct BatchItem;

// Several pictures in one header, and compressed arrays.
struct SetOptions {
    bool frames = false;        // --frames: every frame of each picture
    std::int32_t tileWidth = 0; // --tiles WxH
    std::int32_t tileHeight = 0;
    std::size_t tilesCount = 0;        // --tiles-count N (0: all)
    std::optional<std::string> bundle; // --bundle NAME
    bool compress = false;             // --compress rle

    bool tiles() const { return tileWidth != 0; }
};

bool setOptionIsFlag(std::string_view name);
bool setOptionTakesValue(std::string_view name);
// Sets what the option says; throws UsageError for a value it does not take.
void setSetOption(SetOptions& options, std::string_view name, std::string_view value);
// Throws UsageError for options that do not go together.
void checkSetOptions(const ConvertOptions& options);

// The file --bundle writes: NAME.h (NAME.py for MicroPython), in --out-dir
// when given, else in the current folder.
std::string bundlePath(const ConvertOptions& options);

// What RLE did to an array: "RLE 1024 -> 312 bytes, 69% saved", or that it
// stayed plain.
std::string savingText(std::size_t plainSize, std::size_t storedSize, bool compressed);

// With --compress rle, writes dotmason_rle.h once into every folder that gets
// a C header of the call (a bundle writes its own beside it). Throws dm::Error
// naming the file.
void writeRleDecoders(const std::vector<BatchItem>& items, const ConvertOptions& options);

} // namespace dm::tool
