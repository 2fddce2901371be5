#pragma once

#include "picture/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class InputFile;

// The picture formats this program opens. BMP and PNG have readers of their
// own (picture/Bmp.h, picture/Png.h); the others go to a PictureDecoder.
enum class PictureFormat { Bmp, Png, Jpeg, Gif, Tiff, WebP, Pnm, Xbm, Svg };

// The reader of a file: a file starting with "BM" is a BMP; otherwise the
// content decides for the formats that carry a signature, and the name's
// extension (in any letter case) for the rest. Nothing when neither says.
std::optional<PictureFormat> pictureFormat(std::span<const std::uint8_t> bytes,
                                           std::string_view path);

// The format the name's extension stands for (in any letter case), so that a
// folder's pictures can be told from its other files without reading them.
std::optional<PictureFormat> pictureFormatOfName(std::string_view path);

// Decodes the formats other than BMP and PNG, with a library of the field behind it.
class PictureDecoder {
public:
    // A file the decoder could not read: damaged, cut short, or not of the format.
    struct Unreadable {
        std::string reason;
    };
    // A picture of this declared size for which memory ran out while decoding.
    struct OutOfMemory {
        std::int64_t width = 0, height = 0;
    };

    virtual ~PictureDecoder() = default;

    // A full-colour picture of the first frame with transparent pixels laid on
    // white, turned as the file says (EXIF orientation). A picture declaring a
    // size past the limits throws the PictureTooLarge of checkPictureSize()
    // before any pixel buffer is made; running out of memory throws
    // OutOfMemory; anything else unreadable throws Unreadable.
    //
    // A file that would have the decoder read other files (an SVG's
    // <image href="logo.png">) is drawn without them, each named in a line of
    // `warnings`: a picture from elsewhere can neither hang the reader on a
    // pipe nor copy a local file into the outputs.
    virtual Image decode(std::span<const std::uint8_t> bytes, PictureFormat format,
                         std::vector<std::string>& warnings) = 0;

    // One picture of a file of several: a frame of an animation or a page.
    struct Frame {
        Image picture;
        std::optional<std::int32_t> delayMs; // how long an animation shows it
    };
    using FrameSink = std::function<void(Frame&)>;

    // Every frame of the file in order, each the whole picture as the file
    // shows it at that point and laid on white as decode() lays the first,
    // handed to the sink before the next is decoded, so that one is held at
    // a time. Animations give each frame's delay, pages (TIFF) none. Returns
    // how many frames there were; throws what decode() throws, and
    // Unreadable naming the frame for one past the first. A decoder of single
    // pictures gives decode()'s picture as the one frame.
    virtual std::size_t decodeFrames(std::span<const std::uint8_t> bytes, PictureFormat format,
                                     const FrameSink& sink, std::vector<std::string>& warnings);

    // The same on the file itself, read as the frames need it, so that an
    // animation of any length takes the memory of a frame. This one reads the
    // file whole and calls decodeFrames().
    virtual std::size_t decodeFileFrames(InputFile& file, PictureFormat format,
                                         const FrameSink& sink, std::vector<std::string>& warnings);

    // How many frames decodeFrames() would give, without decoding them.
    virtual std::size_t frameCount(std::span<const std::uint8_t> bytes, PictureFormat format);

    // The memory decode() takes beside the file's bytes (the library's
    // buffers and the picture it gives), told from the bytes given, which may
    // be the file's first part only; nothing when they do not tell.
    virtual std::optional<std::uint64_t> decodeMemory(std::span<const std::uint8_t> bytes,
                                                      PictureFormat format) {
        (void)bytes;
        (void)format;
        return std::nullopt;
    }
};

// Reads a picture of any format from its bytes; path names it in messages and
// gives the extension. Throws dm::Error: "Unknown picture file extension
// (.EXT)", the BMP reader's refusals, "Cannot read PATH: REASON" for a picture
// too large (the size message) or a damaged file of another format, "Not
// enough memory to read PATH (W x H pixels)" when memory runs out.
// The decoder's warnings are added to `warnings` when given.
Image readPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                  PictureDecoder& decoder, std::vector<std::string>* warnings = nullptr);

// What reading a picture file whole takes at most, told from its first bytes
// (`head`) and its size: the file's bytes, the decoder's buffers and the
// picture, in bytes; and the picture's pixels. A file whose size cannot be
// told counts as the largest picture within the limits.
struct ReadingMemory {
    std::uint64_t bytes = 0;
    std::uint64_t pixels = 0;
};
ReadingMemory pictureReadingMemory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                   const std::string& path, PictureDecoder& decoder);

// The same on a file, with the file errors of readFileBytes().
Image readPictureFile(const std::string& path, PictureDecoder& decoder,
                      std::vector<std::string>* warnings = nullptr);

// Every frame of a picture file, one after another, with the errors and
// warnings of readPictureFile(); BMP and PNG give one frame. Returns the count.
std::size_t readPictureFrames(const std::string& path, PictureDecoder& decoder,
                              const PictureDecoder::FrameSink& sink,
                              std::vector<std::string>* warnings = nullptr);

// How many frames the picture file holds (1 for BMP and PNG), with the errors
// of readPictureFile().
std::size_t pictureFrameCount(const std::string& path, PictureDecoder& decoder);

} // namespace dm
