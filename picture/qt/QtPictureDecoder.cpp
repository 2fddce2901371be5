#include "picture/qt/QtPictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <span>
#include <string_view>

namespace {

const char* qtFormatName(dm::PictureFormat format) {
    switch (format) {
    case dm::PictureFormat::Png:
        return "png";
    case dm::PictureFormat::Jpeg:
        return "jpeg";
    case dm::PictureFormat::Gif:
        return "gif";
    case dm::PictureFormat::Tiff:
        return "tiff";
    case dm::PictureFormat::WebP:
        return "webp";
    case dm::PictureFormat::Pnm:
        return "ppm"; // Qt's reader of all six kinds
    case dm::PictureFormat::Xbm:
        return "xbm";
    case dm::PictureFormat::Svg:
        return "svg";
    case dm::PictureFormat::Bmp:
        break;
    }
    throw dm::PictureDecoder::Unreadable{"no decoder for this format"};
}

// Enough for the largest picture within the limits at 8 bytes a pixel (16-bit
// channels), which Qt's 128 MB default would refuse.
constexpr int kAllocationLimitMb = static_cast<int>(dm::kMaxPixels * 8 / (1024 * 1024) + 64);

// value * alpha + white * (1 - alpha), alpha in 0..255, rounded.
constexpr std::uint32_t onWhite(std::uint32_t value, std::uint32_t alpha) {
    return (value * alpha + 255 * (255 - alpha) + 127) / 255;
}

// Qt's 0xAARRGGBB words to colours 0x00BBGGRR, transparency laid on white.
void copyPixels(const QImage& image, dm::Image& picture) {
    const bool alpha = image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        dm::Color* out = picture.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t p = in[x];
            std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (alpha) {
                const std::uint32_t a = p >> 24;
                r = onWhite(r, a);
                g = onWhite(g, a);
                b = onWhite(b, a);
            }
            out[x] = r | g << 8 | b << 16;
        }
    }
}

// Whether a buffer of 8 bytes a pixel (the deepest Qt decodes into) can be
// had for a picture of this size.
bool memoryAvailable(QSize size) {
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, size.width())) *
                              static_cast<std::size_t>(std::max(0, size.height())) * 8;
    void* probe = std::malloc(bytes);
    std::free(probe);
    return probe != nullptr || bytes == 0;
}

// Qt's readers tell why a file failed mostly in log messages ("Invalid JPEG
// file structure: missing SOS marker") while the reader itself says "Unknown
// error". While a thread decodes, its messages are kept as the reason instead
// of going to the log; everything else goes where it went before.
struct DecodeMessages {
    std::string last;
    // The JPEG reader fills a picture whose data stops early with grey and
    // reports success; only its warning tells that the picture is incomplete.
    std::string cutShort;
};
thread_local DecodeMessages* decodeMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void keepDecodeMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (decodeMessages != nullptr) {
        // The buffer's own complaints ("QBuffer::seek: Invalid pos: 63326")
        // say nothing a user can act on; the reader's do.
        if (text.startsWith(QStringLiteral("QBuffer::")))
            return;
        decodeMessages->last = text.toStdString();
        if (decodeMessages->cutShort.empty() &&
            text.contains(QStringLiteral("premature end"), Qt::CaseInsensitive))
            decodeMessages->cutShort = decodeMessages->last;
        return;
    }
    if (previousHandler != nullptr)
        previousHandler(type, context, text);
}

class MessagesKept {
public:
    explicit MessagesKept(DecodeMessages& into) { decodeMessages = &into; }
    ~MessagesKept() { decodeMessages = nullptr; }
    MessagesKept(const MessagesKept&) = delete;
    MessagesKept& operator=(const MessagesKept&) = delete;
};

// `frame` names a frame past the first that failed ("frame 3: ").
[[noreturn]] void unreadable(const QImageReader& reader, std::string_view logged,
                             std::string_view frame = {}) {
    std::string reason;
    if (reader.error() != QImageReader::UnknownError)
        reason = reader.errorString().toStdString();
    else if (!logged.empty())
        reason = logged;
    else
        reason = "the picture data is damaged";
    // libpng puts its name in front ("libpng error: Read Error").
    constexpr std::string_view kLibraryPrefix = "error: ";
    if (const std::size_t at = reason.find(kLibraryPrefix); at != std::string::npos && at < 12)
        reason.erase(0, at + kLibraryPrefix.size());
    throw dm::PictureDecoder::Unreadable{std::string(frame) + reason};
}

// Steps over a run of GIF sub-blocks; false when the data ends first.
bool skipGifSubBlocks(std::span<const std::uint8_t> gif, std::size_t& at) {
    while (at < gif.size()) {
        const std::size_t length = gif[at];
        at += 1 + length;
        if (length == 0)
            return true;
    }
    return false;
}

// Whether a GIF holds the data of its first picture to the end. Qt's reader
// shows what there is of a picture cut short and reports success.
bool gifFirstPictureComplete(std::span<const std::uint8_t> gif) {
    constexpr std::size_t kScreen = 13, kPicture = 10;
    const auto colourTable = [](std::uint8_t flags) {
        return (flags & 0x80) != 0 ? std::size_t{3} << ((flags & 7) + 1) : 0;
    };
    if (gif.size() < kScreen)
        return false;
    std::size_t at = kScreen + colourTable(gif[10]);
    while (at < gif.size() && gif[at] == 0x21) { // extensions: introducer, label, sub-blocks
        at += 2;
        if (!skipGifSubBlocks(gif, at))
            return false;
    }
    if (at + kPicture > gif.size() || gif[at] != 0x2C)
        return false;
    at += kPicture + colourTable(gif[at + 9]) + 1; // the descriptor, its colours, LZW size
    return skipGifSubBlocks(gif, at);
}

// Whether an X bitmap's list holds a byte for every 8 pixels of every row.
// Qt's reader shows what there is of a picture cut short and reports success.
bool xbmComplete(std::string_view text, int width, int height) {
    const std::size_t open = text.find('{');
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos)
        return false;
    std::int64_t numbers = 0;
    for (std::size_t at = text.find("0x", open); at < close; at = text.find("0x", at + 2))
        ++numbers;
    return numbers >= std::int64_t{(width + 7) / 8} * height;
}

// Whether the root element of an SVG gives a size (width or viewBox); Qt
// would otherwise take the bounds of what is drawn.
bool svgDeclaresSize(std::string_view text) {
    const std::size_t root = text.find("<svg");
    if (root == std::string_view::npos)
        return false;
    const std::string_view tag = text.substr(root, text.find('>', root) - root);
    for (const std::string_view attribute : {"width", "viewBox"})
        for (std::size_t at = tag.find(attribute); at != std::string_view::npos;
             at = tag.find(attribute, at + 1)) {
            const std::size_t after = at + attribute.size();
            const bool alone =
                std::string_view(" \t\r\n").find(tag[at - 1]) != std::string_view::npos;
            if (alone && after < tag.size() && (tag[after] == '=' || tag[after] == ' '))
                return true;
        }
    return false;
}

// What an SVG names as an address: the value of an attribute called href in
// any namespace (xlink:href, SVG 2's plain href); empty when it has none.
QString hrefOf(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.name() == QLatin1String("href"))
            return attribute.value().toString().trimmed();
    return {};
}

void leftOut(std::vector<std::string>& warnings, const QString& address) {
    warnings.push_back("the SVG's reference to \"" + address.toStdString() +
                       "\" is left out: only pictures held in the file itself (data: "
                       "addresses) are drawn");
}

// The SVG as Qt's renderer would draw it, less everything it would read from
// other files: <image> elements whose picture is not held in a data: address
// and style sheets named by processing instructions. Each is named in a
// warning. The document is written anew from what the XML reader made of it,
// so an address hidden in an entity is seen expanded, as the renderer would
// see it; the document type declaration is left out with its entities.
QByteArray withoutOutsideFiles(const QByteArray& svg, std::vector<std::string>& warnings) {
    QXmlStreamReader reader(svg);
    QByteArray kept;
    QXmlStreamWriter writer(&kept);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.isDTD())
            continue;
        if (reader.isProcessingInstruction()) {
            if (reader.processingInstructionTarget() != QLatin1String("xml"))
                leftOut(warnings, reader.processingInstructionData().toString().trimmed());
            continue;
        }
        if (reader.isStartElement()) {
            const QString href = hrefOf(reader.attributes());
            // The renderer takes an image's address for a file name unless it
            // holds the data; other elements' "#name" point inside the file.
            const bool image = reader.name() == QLatin1String("image");
            const bool inside = href.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) ||
                                (!image && href.startsWith(QLatin1Char('#')));
            // A hyperlink's address is never fetched; its content draws.
            if ((image || !href.isEmpty()) && !inside && reader.name() != QLatin1String("a")) {
                leftOut(warnings, href);
                reader.skipCurrentElement();
                continue;
            }
        }
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError())
        throw dm::PictureDecoder::Unreadable{reader.errorString().toStdString()};
    return kept;
}

} // namespace

QtPictureDecoder::QtPictureDecoder() {
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = qInstallMessageHandler(keepDecodeMessages); });
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kAllocationLimitMb));
}

namespace {

// A picture of Qt's, read as it is, in the program's colours on white.
dm::Image pictureOf(QImage& image) {
    try {
        if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            if (image.isNull())
                throw std::bad_alloc();
        }
        dm::Image picture(image.width(), image.height(), dm::Image::Unset{});
        copyPixels(image, picture);
        return picture;
    } catch (const std::bad_alloc&) {
        throw dm::PictureDecoder::OutOfMemory{image.width(), image.height()};
    }
}

// Qt's reader over the bytes, of the format given, whatever they hold.
class BytesReader {
public:
    BytesReader(const QByteArray& data, dm::PictureFormat format) : data_(data) {
        buffer_.setData(data_);
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setFormat(qtFormatName(format));
        reader_.setDecideFormatFromContent(false);
    }
    QImageReader& reader() { return reader_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

QByteArray rawData(std::span<const std::uint8_t> bytes) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
}

// The frames of the file, the first `limit` of them (0: all), each handed to
// `sink` with its delay (none for a format without animation). Returns how
// many were read.
template <class Sink>
std::size_t readFrames(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
                       std::size_t limit, std::vector<std::string>& warnings, Sink&& sink) {
    using Unreadable = dm::PictureDecoder::Unreadable;
    QByteArray data = rawData(bytes);
    // Drawing an SVG's text needs the fonts of an application object; without
    // one Qt would end the process.
    if (format == dm::PictureFormat::Svg &&
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw Unreadable{"SVG pictures can only be drawn once the program has started Qt"};
    if (format == dm::PictureFormat::Svg)
        data = withoutOutsideFiles(data, warnings);
    DecodeMessages logged;
    const MessagesKept kept(logged);
    BytesReader bytesReader(data, format);
    QImageReader& reader = bytesReader.reader();
    reader.setAutoTransform(true);
    // Counted before anything else is asked: Qt's TIFF reader finds one page
    // only once it has read the size.
    const int counted = limit == 1 ? 1 : reader.imageCount();
    const std::size_t frames =
        counted > 0 && (limit == 0 || static_cast<std::size_t>(counted) < limit)
            ? static_cast<std::size_t>(counted)
            : limit;
    const QSize declared = reader.size();
    if (!declared.isValid())
        unreadable(reader, logged.last);
    dm::checkPictureSize(declared.width(), declared.height());
    constexpr int kSizeless = QtPictureDecoder::kSizelessWidth;
    if (format == dm::PictureFormat::Svg &&
        !svgDeclaresSize({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        reader.setScaledSize(QSize(
            kSizeless, std::max(1, kSizeless * declared.height() / std::max(1, declared.width()))));
    const bool animated = reader.supportsAnimation();
    std::size_t read = 0;
    for (; frames == 0 || read < frames; ++read) {
        // Pages are stepped to; an animation's reader moves on by itself.
        if (read > 0)
            reader.jumpToNextImage();
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            if (read > 0 && frames == 0)
                break; // the reader could not say how many there are
            // Qt says "Unable to read image data" when its pixel buffer cannot be
            // had; the memory it needed tells that fault from a damaged file.
            const QSize wanted = reader.scaledSize().isValid() ? reader.scaledSize() : declared;
            if (!memoryAvailable(wanted))
                throw dm::PictureDecoder::OutOfMemory{wanted.width(), wanted.height()};
            unreadable(reader, logged.last,
                       read > 0 ? "frame " + std::to_string(read + 1) + ": " : std::string());
        }
        if (read == 0) {
            if (format == dm::PictureFormat::Jpeg && !logged.cutShort.empty())
                throw Unreadable{logged.cutShort};
            if (format == dm::PictureFormat::Gif && !gifFirstPictureComplete(bytes))
                throw Unreadable{"Premature end of GIF data"};
            if (format == dm::PictureFormat::Xbm &&
                !xbmComplete({reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                             image.width(), image.height()))
                throw Unreadable{"Premature end of XBM data"};
        }
        std::optional<std::int32_t> delay;
        if (animated)
            delay = std::max(0, reader.nextImageDelay());
        sink(pictureOf(image), delay);
    }
    return read;
}

} // namespace

dm::Image QtPictureDecoder::decode(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
                                   std::vector<std::string>& warnings) {
    dm::Image picture;
    readFrames(
        bytes, format, 1, warnings,
        [&picture](dm::Image&& frame, std::optional<std::int32_t>) { picture = std::move(frame); });
    return picture;
}

std::size_t QtPictureDecoder::decodeFrames(std::span<const std::uint8_t> bytes,
                                           dm::PictureFormat format, const FrameSink& sink,
                                           std::vector<std::string>& warnings) {
    return readFrames(bytes, format, 0, warnings,
                      [&sink](dm::Image&& picture, std::optional<std::int32_t> delay) {
                          Frame frame{std::move(picture), delay};
                          sink(frame);
                      });
}

std::size_t QtPictureDecoder::frameCount(std::span<const std::uint8_t> bytes,
                                         dm::PictureFormat format) {
    // An SVG is one picture, and is not handed to Qt before its references to
    // other files are taken out.
    if (format == dm::PictureFormat::Svg)
        return 1;
    DecodeMessages logged;
    const MessagesKept kept(logged);
    BytesReader reader(rawData(bytes), format);
    return static_cast<std::size_t>(std::max(1, reader.reader().imageCount()));
}

std::optional<std::uint64_t> QtPictureDecoder::decodeMemory(std::span<const std::uint8_t> bytes,
                                                            dm::PictureFormat format) {
    // An SVG is only looked at where it can be drawn (see decode()).
    if (format == dm::PictureFormat::Bmp ||
        (format == dm::PictureFormat::Svg &&
         qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr))
        return std::nullopt;
    QByteArray data = rawData(bytes);
    if (format == dm::PictureFormat::Svg) {
        // Qt's SVG reader reads the files an SVG refers to as it parses it.
        try {
            std::vector<std::string> ignored;
            data = withoutOutsideFiles(data, ignored);
        } catch (const Unreadable&) {
            return std::nullopt;
        }
    }
    DecodeMessages logged;
    const MessagesKept kept(logged);
    BytesReader reading(data, format);
    QImageReader& reader = reading.reader();
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    const auto pixels = static_cast<std::uint64_t>(size.width()) * std::uint64_t(size.height());
    const QImage::Format kind = reader.imageFormat();
    const int depth = kind == QImage::Format_Invalid
                          ? 64
                          : std::max(32, int{QImage::toPixelFormat(kind).bitsPerPixel()});
    // Qt's buffer, the full-colour copy when it has another format, the picture.
    const bool converted = kind != QImage::Format_RGB32 && kind != QImage::Format_ARGB32;
    return pixels * static_cast<std::uint64_t>(depth / 8) + pixels * 4 * (converted ? 2 : 1);
}
