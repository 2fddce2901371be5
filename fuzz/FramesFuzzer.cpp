// Any bytes as an animation or a multi-page file, read frame by frame from
// the file as --frames and "All frames" read it: every frame is refused with
// dm::Error or comes within the size limits, never a crash. The first byte
// chooses the name.

#include "base/Error.h"
#include "fuzz/QuietQt.h"
#include "picture/PictureDecoder.h"
#include "picture/qt/QtPictureDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const char* const kNames[] = {"f.gif", "f.tif", "f.webp", "f.png", "f.bmp"};

// Files of many frames teach the search no more than their first few.
constexpr std::size_t kFramesLooked = 32;
struct EnoughFrames {};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt("fuzz_frames");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    static const std::string folder = [] {
        const auto made =
            std::filesystem::temp_directory_path() / ("fuzz-frames-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made.string();
    }();
    const std::string path = folder + "/" + kNames[data[0] % std::size(kNames)];
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    static QtPictureDecoder decoder;
    std::size_t seen = 0;
    try {
        dm::readPictureFrames(path, decoder, [&seen](dm::PictureDecoder::Frame& frame) {
            dm::checkPictureSize(frame.picture.width(), frame.picture.height());
            if (frame.picture.width() <= 0 || frame.picture.height() <= 0) {
                std::fprintf(stderr, "empty frame read\n");
                std::abort();
            }
            if (++seen == kFramesLooked)
                throw EnoughFrames{};
        });
    } catch (const dm::Error&) {
    } catch (const EnoughFrames&) {
    }
    return 0;
}
