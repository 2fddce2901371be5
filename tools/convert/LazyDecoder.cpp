/*
 * Loads the Qt decoder module with dlopen on first need and hands the decoding calls on to it. The
 * overrides go through loaded(), which loads at most once and keeps either the decoder or the
 * reason there is none; later calls reuse that result. Until a load has been tried, only the
 * thread that constructed the object may start one.
 */
#include "tools/convert/LazyDecoder.h"

#include "base/Error.h"
#include "tools/convert/DecoderModule.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace dm::tool {
namespace {

// Beside the program in the build tree; installed, in its own folder under
// the library folder.
std::string modulePath() {
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    // "/usr/bin/dotmason-convert" gives "/usr/bin/". Without a slash, rfind returns npos, npos + 1
    // wraps to 0 and dir stays empty.
    dir = dir.substr(0, dir.rfind('/') + 1);
    const std::string beside = dir + kDecoderModule;
    if (::access(beside.c_str(), R_OK) == 0)
        return beside;
    return dir + DOTMASON_DECODER_DIR "/" + kDecoderModule;
}

} // namespace

LazyDecoder::LazyDecoder(bool now, bool svg) : svg_(svg) {
    if (now || svg) {
        try {
            loaded();
        } catch (const Error&) {
            // Kept in failure_: every picture that needs the decoders says why.
        }
    }
}

PictureDecoder& LazyDecoder::loaded() {
    // tried_ is also set by a failed load, so workers then get the Error with its reason, not
    // NotLoaded.
    if (!tried_ && std::this_thread::get_id() != owner_)
        throw NotLoaded{};
    std::call_once(once_, [this] {
        const std::string path = modulePath();
        // The handle is never closed, because decoder_ points to an object inside the module.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto open =
            module ? reinterpret_cast<OpenDecoder>(::dlsym(module, kOpenDecoder)) : nullptr;
        if (open)
            decoder_ = open(svg_);
        else
            failure_ = "Cannot load the picture decoders: " + std::string(::dlerror());
        // Set last, so that a thread seeing true finds decoder_ and failure_ already written.
        tried_ = true;
    });
    if (!decoder_)
        throw Error(failure_);
    return *decoder_;
}

Image LazyDecoder::decode(std::span<const std::uint8_t> bytes, PictureFormat format,
                          std::vector<std::string>& warnings) {
    return loaded().decode(bytes, format, warnings);
}

std::size_t LazyDecoder::decodeFrames(std::span<const std::uint8_t> bytes, PictureFormat format,
                                      const FrameSink& sink, std::vector<std::string>& warnings) {
    return loaded().decodeFrames(bytes, format, sink, warnings);
}

std::size_t LazyDecoder::decodeFileFrames(InputFile& file, PictureFormat format,
                                          const FrameSink& sink,
                                          std::vector<std::string>& warnings) {
    return loaded().decodeFileFrames(file, format, sink, warnings);
}

std::size_t LazyDecoder::frameCount(std::span<const std::uint8_t> bytes, PictureFormat format) {
    return loaded().frameCount(bytes, format);
}

std::optional<std::uint64_t> LazyDecoder::decodeMemory(std::span<const std::uint8_t> bytes,
                                                       PictureFormat format) {
    return loaded().decodeMemory(bytes, format);
}

} // namespace dm::tool
