#pragma once

#include "picture/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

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
};

// Reads a picture of any format from its bytes; path names it in messages and
// gives the extension. Throws dm::Error: "Unknown picture file extension
// (.EXT)", the BMP reader's refusals, "Cannot read PATH: REASON" for a picture
// too large (the size message) or a damaged file of another format, "Not
// enough memory to read PATH (W x H pixels)" when memory runs out.
// The decoder's warnings are added to `warnings` when given.
Image readPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                  PictureDecoder& decoder, std::vector<std::string>* warnings = nullptr);

// The same on a file, with the file errors of readFileBytes().
Image readPictureFile(const std::string& path, PictureDecoder& decoder,
                      std::vector<std::string>* warnings = nullptr);

} // namespace dm
