#pragma once

#include "base/OutputFile.h"
#include "convert/ByteFormat.h"
#include "convert/CSource.h"
#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace dm {

// How the pictures of a bundle are stored.
struct BundleStyle {
    ByteFormat format = ByteFormat::VerticalPages;
    ArrayStyle array;    // the 1-bit rule, PROGMEM (in flash on AVR) or not, RLE or not
    bool python = false; // a MicroPython module of framebufs instead of a C header
};

// What the header keeps of a picture once its array is written.
struct BundlePicture {
    std::string arrayName; // NAME_ and the picture's own name
    std::string source;    // Latin-1: the file, and which frame or tile of it
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t size = 0;       // bytes decoded
    std::size_t storedSize = 0; // bytes in its array; 0 for a picture stored before
    bool compressed = false;
    std::optional<std::int32_t> delayMs;
    std::optional<std::size_t> sameAs; // the earlier picture with the same bytes
};

// With style.python, a MicroPython module instead: one framebuf.FrameBuffer
// per picture, COUNT, WIDTH and HEIGHT (or the tuples widths and heights),
// the list frames and the tuple delays_ms; RLE does not go with it.
//
// A C header holding several pictures in the order they are added: one array
// each (NAME_ and the picture's name), NAME_COUNT, the sizes (NAME_WIDTH and
// NAME_HEIGHT when all have one, else NAME_widths[] and NAME_heights[]), the
// table NAME_frames[] of the arrays, NAME_delays_ms[] when pictures came with
// delays, and with RLE NAME_sizes[], NAME_stored_sizes[] and NAME_compressed[].
//
// Each picture's array is written to the file as it is added; only its name,
// sizes and a hash of its bytes are kept, so a bundle of any number of
// pictures takes the memory of one. A picture whose bytes equal an earlier
// one's (same size, same hash) gets no array of its own: its name becomes a
// macro for the earlier array. The file is put in place by finish() only, so
// an error on the way leaves whatever the path held before.
class BundleHeader {
public:
    // Throws dm::Error for a NAME that cannot name an array, or for a file
    // that cannot be made.
    BundleHeader(const std::string& path, std::string name, BundleStyle style);

    // Adds one picture, named by `pictureName` (an identifier part, as
    // arrayNameFrom() makes; "" for the first picture of a NAME of its own).
    // Throws dm::Error, naming both pictures, when its array name is that of
    // an earlier picture or a word of the header; or for a picture without
    // pixels.
    const BundlePicture& add(const Image& picture, std::string_view pictureName, std::string source,
                             std::optional<std::int32_t> delayMs = {});

    // Writes the tables and puts the file in place. Throws dm::Error when no
    // picture was added.
    void finish();

    std::size_t count() const { return pictures_.size(); }
    const BundlePicture& picture(std::size_t index) const { return pictures_[index]; }
    // Bytes of all the arrays, what program memory holds of the pictures.
    std::size_t storedBytes() const { return storedBytes_; }
    const std::string& path() const { return path_; }

private:
    // The numbers of the tables, picture by picture.
    struct Numbers {
        std::vector<std::size_t> widths, heights, sizes, stored, compressed, delays;
        bool anyDelay = false;
    };
    Numbers numbers() const;
    void writeHeaderTables(const Numbers& numbers);
    void writeModuleTables(const Numbers& numbers);

    std::string path_;
    std::string name_;
    std::string macro_;
    BundleStyle style_;
    bool progmem_;
    OutputFile file_;
    std::vector<BundlePicture> pictures_;
    std::unordered_map<std::string, std::size_t> names_; // array name to picture
    std::set<std::string> headerWords_;
    std::map<std::tuple<std::int32_t, std::int32_t, bool, std::size_t>, std::size_t> hashes_;
    std::size_t storedBytes_ = 0;
};

// The part of its arrays' names that the picture file at `path` gives in a
// bundle: the file's name less its extension, made a name of the bundle's
// language as a single header's array is named ("icons/battery-low.png" gives
// "battery_low"). Frames and tiles of the file add _0, _1, ...
std::string bundlePartName(const std::string& path, bool python);

// Program memory an AVR reads with pgm_read_byte(): the first 64 KB. A bundle
// larger than that needs far pointers there.
inline constexpr std::size_t kAvrNearFlash = 65535;

} // namespace dm
