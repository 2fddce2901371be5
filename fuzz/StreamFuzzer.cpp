// Any bytes as a picture file (a PNG when they start as one, else a BMP):
// converting it from its rows must give what
// converting the picture read from it gives, the same files or the same
// refusal.

#include "PixelClaim.h"
#include "base/Error.h"
#include "convert/StreamConvert.h"
#include "picture/PictureDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string& folder() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/dm-fuzz-stream-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return dir;
}

// The message, or the two files and the size line.
template <class Convert> std::string outcome(const std::string& picture, Convert&& convert) {
    dm::FixedConversionInput input;
    input.keepMemo = false;
    dm::ConversionState state;
    try {
        const std::string size = convert(input, state);
        const std::string base = picture.substr(0, picture.size() - 4);
        return size + "\n" + fileText(base + ".bas") + fileText(base + ".eep");
    } catch (const dm::Error& e) {
        return std::string("error: ") + e.what();
    }
}

// BMP and PNG are read without a decoder of other formats.
class NoDecoder : public dm::PictureDecoder {
public:
    dm::Image decode(std::span<const std::uint8_t>, dm::PictureFormat,
                     std::vector<std::string>&) override {
        throw Unreadable{"not a format read from its rows"};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (dm::fuzz::claimsManyPixels(data, size))
        return 0;
    const bool png = size >= 4 && data[0] == 0x89 && data[1] == 'P';
    const std::string picture = folder() + (png ? "/pic.png" : "/pic.bmp");
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto layout = size % 2 ? dm::Layout::Horizontal : dm::Layout::Vertical;
    bool streamed = true;
    const std::string fromRows = outcome(picture, [&](auto& input, auto& state) {
        auto result = dm::convertFileRows(layout, picture, input, state);
        streamed = result.has_value();
        return result ? result->sizeText : std::string();
    });
    if (!streamed)
        return 0;
    const std::string read = outcome(picture, [&](auto& input, auto& state) {
        NoDecoder none;
        return dm::convertPicture(layout, dm::readPictureFile(picture, none), picture, input, state)
            .sizeText;
    });
    // Rows are read at any size; the whole picture only within the limits.
    if (read.find(" is too large (at most ") != std::string::npos)
        return 0;
    if (fromRows != read) {
        std::fprintf(stderr, "rows and picture disagree:\n%.200s\n---\n%.200s\n", fromRows.c_str(),
                     read.c_str());
        std::abort();
    }
    return 0;
}
