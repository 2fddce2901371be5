#pragma once

#include "picture/PictureDecoder.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace dm::tool {

// The Qt picture decoders, loaded the first time a picture needs them, so
// that converting BMPs and PNGs never pays for loading Qt and the libraries behind it
// (most of the time and memory of converting a BMP). They live in a module
// beside the program; a module that cannot be loaded makes every picture of
// another format fail with a message saying so.
class LazyDecoder : public PictureDecoder {
public:
    // With `now`, loads the decoders at once, and with `svg` together with
    // the application object SVG text is drawn with. Qt takes the first thread
    // that uses it for its main thread and corrupts the heap at exit when that
    // thread has ended before, so only the thread that made the decoder loads
    // them: a batch loads them now, on the main thread, when any of its
    // pictures is named as needing them, not in the worker that meets the
    // first one. A worker that meets a picture needing them before they are
    // loaded (a JPEG named .png) is told NotLoaded, and the picture is left to
    // the main thread.
    LazyDecoder(bool now, bool svg);

    struct NotLoaded {};

    Image decode(std::span<const std::uint8_t> bytes, PictureFormat format,
                 std::vector<std::string>& warnings) override;
    std::size_t decodeFrames(std::span<const std::uint8_t> bytes, PictureFormat format,
                             const FrameSink& sink, std::vector<std::string>& warnings) override;
    std::size_t decodeFileFrames(InputFile& file, PictureFormat format, const FrameSink& sink,
                                 std::vector<std::string>& warnings) override;
    std::size_t frameCount(std::span<const std::uint8_t> bytes, PictureFormat format) override;
    std::optional<std::uint64_t> decodeMemory(std::span<const std::uint8_t> bytes,
                                              PictureFormat format) override;

private:
    PictureDecoder& loaded();

    bool svg_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<bool> tried_ = false;
    std::once_flag once_;
    PictureDecoder* decoder_ = nullptr;
    std::string failure_;
};

} // namespace dm::tool
