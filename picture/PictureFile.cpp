/*
 * Turns picture files and bytes in memory into decoded images, and tells a caller beforehand how
 * much memory that takes. The format is settled first, from the leading bytes and failing that
 * from the file name; the declared size is then checked against the limits before pixels are
 * decoded. BMP and PNG go to readers of their own, while other formats go to the PictureDecoder
 * passed in, whose default frame methods treat a file as a single picture. Reading and frame
 * counting share one wrapper that turns decoder exceptions into errors naming the path.
 */
#include "picture/PictureDecoder.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/Text.h"
#include "picture/Bmp.h"
#include "picture/DeclaredSize.h"
#include "picture/FileBytes.h"
#include "picture/Png.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <utility>

namespace dm {
namespace {

// Spellings are lower case because the lookup ignores case; several of them may lead to one
// format.
constexpr std::pair<std::string_view, PictureFormat> kExtensions[] = {
    {"bmp", PictureFormat::Bmp},   {"png", PictureFormat::Png},   {"jpg", PictureFormat::Jpeg},
    {"jpeg", PictureFormat::Jpeg}, {"gif", PictureFormat::Gif},   {"pbm", PictureFormat::Pnm},
    {"pgm", PictureFormat::Pnm},   {"ppm", PictureFormat::Pnm},   {"xbm", PictureFormat::Xbm},
    {"tif", PictureFormat::Tiff},  {"tiff", PictureFormat::Tiff}, {"webp", PictureFormat::WebP},
    {"svg", PictureFormat::Svg},
};

// The text after the last dot of the file name, without the dot; empty when
// the name has none.
std::string_view extensionOf(std::string_view path) {
    // The directory part goes first so that a dot in it is not taken for the extension's:
    // "shots.png/readme" gives an empty extension, not "png/readme".
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

} // namespace

std::optional<PictureFormat> pictureFormatOfName(std::string_view path) {
    const std::string_view extension = extensionOf(path);
    // An empty extension equals no entry, so a name without a dot ends at nullopt like an unknown
    // one.
    for (const auto& [name, format] : kExtensions)
        if (equalIgnoringCase(name, extension))
            return format;
    return std::nullopt;
}

namespace {

// The length test must come first, since std::equal reads prefix.size() bytes without looking at
// where `bytes` ends. The cast matters where char is signed: '\x89' would be -119 there and never
// equal the byte 137.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::optional<PictureFormat> formatOfSignature(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (startsWith(bytes, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return PictureFormat::Gif;
    // The length is given because a plain literal would end at its zero byte: "MM\0*" would shrink
    // to "MM" and match any file starting with those two letters.
    if (startsWith(bytes, std::string_view("II*\0", 4)) ||
        startsWith(bytes, std::string_view("MM\0*", 4)))
        return PictureFormat::Tiff;
    // Bytes 4 to 7 hold the RIFF length and are skipped. The size test keeps subspan(8) within the
    // data.
    if (startsWith(bytes, "RIFF") && bytes.size() >= 12 && startsWith(bytes.subspan(8), "WEBP"))
        return PictureFormat::WebP;
    // P1 to P6, then the white space that separates the magic number from the size.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
        std::isspace(bytes[2]))
        return PictureFormat::Pnm;
    return std::nullopt;
}

} // namespace

// Content wins over the name, so a PNG called photo.jpg is read as PNG. The name decides only when
// no signature matches, which is always so for XBM and SVG, as neither has a test here.
std::optional<PictureFormat> pictureFormat(std::span<const std::uint8_t> bytes,
                                           std::string_view path) {
    if (startsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    if (const std::optional<PictureFormat> format = formatOfSignature(bytes))
        return format;
    return pictureFormatOfName(path);
}

namespace {

// Runs `read` (which decodes the bytes of a BMP, a PNG or through the decoder)
// with the decoders' refusals turned into messages naming the file.
template <class Read>
auto readNamed(std::span<const std::uint8_t> bytes, const std::string& path, Read read) {
    const std::optional<PictureFormat> format = pictureFormat(bytes, path);
    if (!format)
        throw Error(formatMessage("Unknown picture file extension (.%s)", extensionOf(path)));
    // Before any decoder: their libraries refuse a large size in their own
    // words, or run out of memory on it.
    const std::optional<PictureSize> size = declaredSize(bytes, *format);
    // The size check stands inside the try so that its PictureTooLarge is also reported with the
    // path. Exceptions of other types pass through unchanged.
    try {
        if (size)
            checkPictureSize(size->width, size->height);
        return read(*format);
    } catch (const PictureTooLarge& tooLarge) {
        throw pictureReadError(path, tooLarge.what());
    } catch (const PictureDecoder::Unreadable& unreadable) {
        throw pictureReadError(path, unreadable.reason);
    } catch (const PictureDecoder::OutOfMemory& memory) {
        throw pictureMemoryError(path, memory.width, memory.height);
    } catch (const std::bad_alloc&) {
        // Without a declared size there are no dimensions to put in the message, so the plain
        // bad_alloc goes on to the caller.
        if (!size)
            throw;
        throw pictureMemoryError(path, size->width, size->height);
    }
}

// Enough of a file's start for its format and declared size.
constexpr std::size_t kFramesHead = 4096;

// BMP and PNG have readers of their own and one picture each.
bool hasOwnReader(PictureFormat format) {
    return format == PictureFormat::Bmp || format == PictureFormat::Png;
}

// Call only when hasOwnReader() is true: whatever is not BMP goes to the PNG reader.
Image readOwn(std::span<const std::uint8_t> bytes, PictureFormat format) {
    return format == PictureFormat::Bmp ? readBmp(bytes) : readPng(bytes);
}

// A null list means that the caller wants no warnings.
void addWarnings(std::vector<std::string>* warnings, const std::vector<std::string>& noted) {
    if (warnings)
        warnings->insert(warnings->end(), noted.begin(), noted.end());
}

} // namespace

// The default for a decoder without animation: the whole picture is one frame with nothing in its
// second member. The result is the number of frames given to the sink.
std::size_t PictureDecoder::decodeFrames(std::span<const std::uint8_t> bytes, PictureFormat format,
                                         const FrameSink& sink,
                                         std::vector<std::string>& warnings) {
    Frame frame{decode(bytes, format, warnings), std::nullopt};
    sink(frame);
    return 1;
}

std::size_t PictureDecoder::decodeFileFrames(InputFile& file, PictureFormat format,
                                             const FrameSink& sink,
                                             std::vector<std::string>& warnings) {
    const FileBytes bytes = readRest<FileBytes>(file, kMaxPictureFileSize);
    // A result longer than the limit marks an oversized file, which is refused before decoding.
    if (bytes.size() > kMaxPictureFileSize)
        throw Error("File \"" + utf8ToLatin1(file.path()) + "\" is too large to be a picture");
    return decodeFrames({bytes.data(), bytes.size()}, format, sink, warnings);
}

std::size_t PictureDecoder::frameCount(std::span<const std::uint8_t>, PictureFormat) {
    return 1;
}

Image readPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                  PictureDecoder& decoder, std::vector<std::string>* warnings) {
    return readNamed(bytes, path, [&](PictureFormat format) {
        if (hasOwnReader(format))
            return readOwn(bytes, format);
        // Warnings gather in a local list and reach the caller's only after decode() returns, so a
        // failed read leaves that list untouched.
        std::vector<std::string> noted;
        Image picture = decoder.decode(bytes, format, noted);
        addWarnings(warnings, noted);
        return picture;
    });
}

// Gives the bytes a read is expected to need and the pixels it will make, from the file's start
// alone. The cases must follow what the readers really allocate.
ReadingMemory pictureReadingMemory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                   const std::string& path, PictureDecoder& decoder) {
    const std::optional<PictureFormat> format = pictureFormat(head, path);
    if (!format)
        return {fileSize, 0}; // refused before any pixel is made
    constexpr std::uint64_t kPixelBytes = sizeof(Color);
    if (const std::optional<PictureSize> size = declaredSize(head, *format)) {
        // Negative sides become 0 before the conversion, which would otherwise turn them into huge
        // unsigned numbers.
        const auto pixels = static_cast<std::uint64_t>(std::max<std::int64_t>(size->width, 0)) *
                            static_cast<std::uint64_t>(std::max<std::int64_t>(size->height, 0));
        if (pixels > static_cast<std::uint64_t>(kMaxPixels))
            return {fileSize, 0}; // refused before any pixel is made
        // BMP and PNG decode straight into the picture (but for the 16-bit
        // samples of an interlaced PNG, 8 bytes a pixel first); Qt's readers
        // into their own buffer first.
        const std::uint64_t buffers = !hasOwnReader(*format)                                  ? 2
                                      : *format == PictureFormat::Png && pngDecodedWide(head) ? 3
                                                                                              : 1;
        // With 4-byte colours, a 1000 by 500 JPEG needs 500000 * 4 * 2 = 4000000 bytes besides the
        // file. A 16-bit interlaced PNG of that size counts three buffers, 6000000 bytes: 8 a
        // pixel for the samples and 4 for the picture.
        return {fileSize + pixels * kPixelBytes * buffers, pixels};
    }
    if (!hasOwnReader(*format))
        if (const std::optional<std::uint64_t> memory = decoder.decodeMemory(head, *format))
            return {fileSize + *memory, *memory / (2 * kPixelBytes)};
    // Nothing is known of the size, so the largest picture allowed is assumed, with the highest
    // buffer count used above.
    const auto most = static_cast<std::uint64_t>(kMaxPixels);
    return {fileSize + most * kPixelBytes * 3, most};
}

Image readPictureFile(const std::string& path, PictureDecoder& decoder,
                      std::vector<std::string>* warnings) {
    const FileBytes bytes = readFileBytes(path);
    return readPicture({bytes.data(), bytes.size()}, path, decoder, warnings);
}

std::size_t readPictureFrames(const std::string& path, PictureDecoder& decoder,
                              const PictureDecoder::FrameSink& sink,
                              std::vector<std::string>* warnings) {
    // The start of the file tells its format and declared size; the decoder
    // then reads the file itself as the frames need it.
    InputFile file(path);
    std::vector<std::uint8_t> head(kFramesHead);
    // Cut to the bytes really read, so that a short file's head does not end in zeros that are not
    // in the file.
    head.resize(file.readAt(0, head.data(), head.size()));
    const std::optional<PictureFormat> named = pictureFormat(head, path);
    // An unknown format takes this branch too: readNamed() throws its extension error before
    // readOwn() is reached.
    if (!named || hasOwnReader(*named)) {
        const FileBytes bytes = readFileBytes(path);
        const std::span<const std::uint8_t> data(bytes.data(), bytes.size());
        return readNamed(data, path, [&](PictureFormat format) -> std::size_t {
            PictureDecoder::Frame frame{readOwn(data, format), std::nullopt};
            sink(frame);
            return 1;
        });
    }
    // Only the head goes in here, for the format and the size check. If the size lies beyond it,
    // the check is skipped and limits are left to the decoder.
    return readNamed(head, path, [&](PictureFormat format) -> std::size_t {
        std::vector<std::string> noted;
        const std::size_t count = decoder.decodeFileFrames(file, format, sink, noted);
        // Reached only once decoding has finished; if it throws midway, the sink may already have
        // received frames but the caller gets no warnings.
        addWarnings(warnings, noted);
        return count;
    });
}

std::size_t pictureFrameCount(const std::string& path, PictureDecoder& decoder) {
    const FileBytes bytes = readFileBytes(path);
    const std::span<const std::uint8_t> data(bytes.data(), bytes.size());
    // Counting goes through the same checks as reading, so an unknown or oversized picture throws
    // instead of giving a count.
    return readNamed(data, path, [&](PictureFormat format) -> std::size_t {
        return hasOwnReader(format) ? 1 : decoder.frameCount(data, format);
    });
}

} // namespace dm
