#include "picture/qt/QtPictureDecoder.h"

#include "base/Error.h"
#include "base/InputFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QIODevice>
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
// `byteAt(i)` is byte i of a GIF of `size` bytes.
template <class ByteAt>
bool skipGifSubBlocks(const ByteAt& byteAt, std::uint64_t size, std::uint64_t& at) {
    while (at < size) {
        const std::uint64_t length = byteAt(at);
        at += 1 + length;
        if (length == 0)
            return true;
    }
    return false;
}

// Whether a GIF holds the data of its first picture to the end. Qt's reader
// shows what there is of a picture cut short and reports success.
template <class ByteAt> bool gifFirstPictureComplete(const ByteAt& byteAt, std::uint64_t size) {
    constexpr std::uint64_t kScreen = 13, kPicture = 10;
    const auto colourTable = [](std::uint8_t flags) {
        return (flags & 0x80) != 0 ? std::uint64_t{3} << ((flags & 7) + 1) : 0;
    };
    if (size < kScreen)
        return false;
    std::uint64_t at = kScreen + colourTable(byteAt(10));
    while (at < size && byteAt(at) == 0x21) { // extensions: introducer, label, sub-blocks
        at += 2;
        if (!skipGifSubBlocks(byteAt, size, at))
            return false;
    }
    if (at + kPicture > size || byteAt(at) != 0x2C)
        return false;
    at += kPicture + colourTable(byteAt(at + 9)) + 1; // the descriptor, its colours, LZW size
    return skipGifSubBlocks(byteAt, size, at);
}

bool gifFirstPictureComplete(std::span<const std::uint8_t> gif) {
    return gifFirstPictureComplete([gif](std::uint64_t at) { return gif[at]; }, gif.size());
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

// A picture file open for reading frame after frame, from the bytes in memory
// or from the file itself, as Qt's reader of its format.
class FrameReader {
public:
    FrameReader(QIODevice& device, dm::PictureFormat format) {
        reader_.setDevice(&device);
        reader_.setFormat(qtFormatName(format));
        reader_.setDecideFormatFromContent(false);
        reader_.setAutoTransform(true);
    }
    QImageReader& reader() { return reader_; }
    DecodeMessages& logged() { return logged_; }

private:
    DecodeMessages logged_;
    MessagesKept kept_{logged_};
    QImageReader reader_;
};

// The frames of the file, the first `limit` of them (0: all), each handed to
// `sink` with its delay (none for a format without animation). `sizeless` is
// an SVG that gives no size of its own; `checkFirst(image)` throws Unreadable
// for a first frame the reader showed although its data was cut short.
// Returns how many were read.
template <class CheckFirst, class Sink>
std::size_t readFrames(FrameReader& frames, std::size_t limit, bool sizeless,
                       const CheckFirst& checkFirst, Sink&& sink) {
    QImageReader& reader = frames.reader();
    const DecodeMessages& logged = frames.logged();
    // Counted before anything else is asked: Qt's TIFF reader finds one page
    // only once it has read the size.
    const int counted = limit == 1 ? 1 : reader.imageCount();
    const std::size_t wanted =
        counted > 0 && (limit == 0 || static_cast<std::size_t>(counted) < limit)
            ? static_cast<std::size_t>(counted)
            : limit;
    const QSize declared = reader.size();
    if (!declared.isValid())
        unreadable(reader, logged.last);
    dm::checkPictureSize(declared.width(), declared.height());
    constexpr int kSizeless = QtPictureDecoder::kSizelessWidth;
    if (sizeless)
        reader.setScaledSize(QSize(
            kSizeless, std::max(1, kSizeless * declared.height() / std::max(1, declared.width()))));
    const bool animated = reader.supportsAnimation();
    std::size_t read = 0;
    for (; wanted == 0 || read < wanted; ++read) {
        // Pages are stepped to; an animation's reader moves on by itself.
        if (read > 0)
            reader.jumpToNextImage();
        QImage image;
        if (!reader.read(&image) || image.isNull()) {
            if (read > 0 && wanted == 0)
                break; // the reader could not say how many there are
            // Qt says "Unable to read image data" when its pixel buffer cannot be
            // had; the memory it needed tells that fault from a damaged file.
            const QSize needed = reader.scaledSize().isValid() ? reader.scaledSize() : declared;
            if (!memoryAvailable(needed))
                throw dm::PictureDecoder::OutOfMemory{needed.width(), needed.height()};
            unreadable(reader, logged.last,
                       read > 0 ? "frame " + std::to_string(read + 1) + ": " : std::string());
        }
        if (read == 0)
            checkFirst(image);
        std::optional<std::int32_t> delay;
        if (animated)
            delay = std::max(0, reader.nextImageDelay());
        sink(pictureOf(image), delay);
    }
    return read;
}

// The frames of a picture in memory, as readFrames() reads them.
template <class Sink>
std::size_t readFrameBytes(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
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
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    FrameReader frames(buffer, format);
    const bool sizeless =
        format == dm::PictureFormat::Svg &&
        !svgDeclaresSize({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    const auto checkFirst = [&](const QImage& image) {
        if (format == dm::PictureFormat::Jpeg && !frames.logged().cutShort.empty())
            throw Unreadable{frames.logged().cutShort};
        if (format == dm::PictureFormat::Gif && !gifFirstPictureComplete(bytes))
            throw Unreadable{"Premature end of GIF data"};
        if (format == dm::PictureFormat::Xbm &&
            !xbmComplete({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, image.width(),
                         image.height()))
            throw Unreadable{"Premature end of XBM data"};
    };
    return readFrames(frames, limit, sizeless, checkFirst, std::forward<Sink>(sink));
}

// A file of ours as a device Qt's readers can read and seek in, a block at a
// time, so that an animation is never held whole.
class InputFileDevice : public QIODevice {
public:
    explicit InputFileDevice(dm::InputFile& file) : file_(file) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(file_.size()); }

protected:
    qint64 readData(char* data, qint64 most) override {
        try {
            return static_cast<qint64>(file_.readAt(static_cast<std::uint64_t>(pos()), data,
                                                    static_cast<std::size_t>(most)));
        } catch (const dm::Error&) {
            return -1;
        }
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    dm::InputFile& file_;
};

} // namespace

dm::Image QtPictureDecoder::decode(std::span<const std::uint8_t> bytes, dm::PictureFormat format,
                                   std::vector<std::string>& warnings) {
    dm::Image picture;
    readFrameBytes(
        bytes, format, 1, warnings,
        [&picture](dm::Image&& frame, std::optional<std::int32_t>) { picture = std::move(frame); });
    return picture;
}

std::size_t QtPictureDecoder::decodeFrames(std::span<const std::uint8_t> bytes,
                                           dm::PictureFormat format, const FrameSink& sink,
                                           std::vector<std::string>& warnings) {
    return readFrameBytes(bytes, format, 0, warnings,
                          [&sink](dm::Image&& picture, std::optional<std::int32_t> delay) {
                              Frame frame{std::move(picture), delay};
                              sink(frame);
                          });
}

std::size_t QtPictureDecoder::decodeFileFrames(dm::InputFile& file, dm::PictureFormat format,
                                               const FrameSink& sink,
                                               std::vector<std::string>& warnings) {
    if (format != dm::PictureFormat::Gif && format != dm::PictureFormat::WebP &&
        format != dm::PictureFormat::Tiff)
        return PictureDecoder::decodeFileFrames(file, format, sink, warnings);
    InputFileDevice device(file);
    FrameReader frames(device, format);
    const auto checkFirst = [&](const QImage&) {
        const auto byteAt = [&file](std::uint64_t at) {
            std::uint8_t byte = 0;
            return file.readAt(at, &byte, 1) == 1 ? byte : std::uint8_t{0};
        };
        if (format == dm::PictureFormat::Gif && !gifFirstPictureComplete(byteAt, file.size()))
            throw Unreadable{"Premature end of GIF data"};
    };
    return readFrames(frames, 0, false, checkFirst,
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
