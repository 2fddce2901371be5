/*
 * Feeds encoded pictures to the decoding code and checks the pixels, the error text or the
 * warnings that come back. The helpers make the input in memory: a small block pattern is turned
 * into a QImage, written by Qt in the wanted format or packed by hand as a GIF, and then cut or
 * altered where a test needs damage. The fixture passes those bytes with a file name through
 * readPicture, or saves them in the scratch directory and runs a whole conversion to compare its
 * hex stream. SVG tests must start the application object before they decode, as the drawing of
 * text depends on it.
 */
#include "picture/qt/QtPictureDecoder.h"

#include "base/Error.h"
#include "convert/Conversion.h"
#include "picture/Bmp.h"
#include "picture/PictureDecoder.h"
#include "picture/Png.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/ScratchDir.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 16 x 10 pixels of black and white blocks, 2 x 2 each so that a lossy
// encoding keeps every pixel on its side of the threshold.
Image blocks() {
    Image picture(16, 10);
    // The sum test blackens the blocks of every third diagonal, in the top row blocks 0, 3 and 6.
    // The second test adds block 7 in the top right corner, whose sum leaves 1 and would otherwise
    // stay white.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x / 2 + y / 2) % 3 == 0 || (x / 2 == 7 && y / 2 == 0))
                picture.setPixel(x, y, kBlack);
    return picture;
}

// The target format has no alpha, so an encoder that is given this image has no transparency to
// store and the decoded pixels can be compared with the source directly.
QImage toQImage(const Image& picture) {
    QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Color c = picture.pixel(x, y);
            image.setPixel(x, y, qRgb(redOf(c), greenOf(c), blueOf(c)));
        }
    return image;
}

// A quality of -1 leaves the choice to Qt's writer. The turn is handed to the writer as a property
// of the picture and the pixels of the image itself are not rotated here, which is what the
// orientation test relies on. A failed write is reported but does not stop the test, so the
// returned bytes may then be empty or incomplete.
Bytes encoded(const QImage& image, const char* format, int quality = -1,
              QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return {data.begin(), data.end()};
}

// Qt writes no GIF, so the test does: a two-colour GIF whose LZW stream
// holds only literal codes, with a clear code after every two so that the
// code width stays at 3 bits.
Bytes gif(const Image& picture) {
    // GIF stores its sizes low byte first: 40000, which is 0x9C40, goes out as 0x40 and then 0x9C.
    // The limit test patches widths in the same order.
    const auto le16 = [](Bytes& out, int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    le16(out, picture.width());
    le16(out, picture.height());
    // With the 10 bytes before them these 14 bring the length to 24, so the frame's width starts
    // at offset 24, as the screen's does at 6. The limit test writes to both offsets, and adding
    // or removing a byte here would move the second one.
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0});
    le16(out, picture.width());
    le16(out, picture.height());
    out.insert(out.end(), {0, 2});
    Bytes stream;
    std::uint32_t bits = 0;
    int used = 0;
    // Codes are packed from the low bit up, and a byte leaves as soon as 8 bits are waiting. A
    // clear code, a dark and a light pixel are 4, 0 and 1: 4 + (0 << 3) + (1 << 6) is 0x44, which
    // is pushed when 9 bits are held, and one bit stays for the next code.
    const auto put = [&](std::uint32_t code) {
        bits |= code << used;
        for (used += 3; used >= 8; used -= 8, bits >>= 8)
            stream.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    };
    // Starting at 2 makes the first pixel emit a clear code before itself, as the stream has to
    // begin with one.
    int sinceClear = 2;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (sinceClear == 2) {
                put(4);
                sinceClear = 0;
            }
            // Code 0 is the first colour of the table above, black, and code 1 the second, white.
            put(isDark(picture.pixel(x, y)) ? 0 : 1);
            ++sinceClear;
        }
    // With a smallest code size of 2, code 4 clears the table and code 5 ends the stream. The bits
    // still held after it go out as one last byte, filled up with zeros.
    put(5);
    if (used > 0)
        stream.push_back(static_cast<std::uint8_t>(bits));
    // The stream is stored in pieces of at most 255 bytes because each has its length in a single
    // byte before it. The 16 x 10 blocks need 160 pixel codes, 80 clears and an end, 723 bits or
    // 91 bytes, so they fit in one piece.
    for (std::size_t at = 0; at < stream.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, stream.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), stream.begin() + at, stream.begin() + at + n);
    }
    // The zero is an empty piece that ends the picture data, and the last byte is the file's
    // trailer. A test drops exactly that last byte and expects the picture to open all the same.
    out.insert(out.end(), {0, 0x3B});
    return out;
}

Bytes text(std::string_view s) {
    return {s.begin(), s.end()};
}

// The one application object of the SVG tests (SVG text needs fonts). The
// other tests run without one, as the command-line tools may.
void startGuiApplication() {
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // as well. The static pointer makes a second call do nothing, which lets each SVG test call
    // this without knowing which of them runs first.
    static int argc = 3;
    static const char* argv[] = {"picture_decoder_test", "-platform", "offscreen", nullptr};
    static auto* application = new QGuiApplication(argc, const_cast<char**>(argv));
    (void)application;
}

// Adds one decoder and the helpers that use it to the scratch directory. The helpers differ in
// where the bytes come from: read and errorOf work from memory, while eepOf needs a file that was
// put in dir_ beforehand.
class DecoderTest : public ScratchDirTest {
protected:
    // Decoding needs no display and no platform plugin: the command-line tools
    // run where there is none.
    static void SetUpTestSuite() {
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    // Nothing is written to disk here; the name serves to choose a format by its extension and to
    // appear in messages.
    Image read(const Bytes& bytes, const std::string& name) {
        return readPicture(bytes, name, decoder);
    }
    // Success is turned into the word "opened", so a table can list good and bad input in one
    // column. An exception of a type other than Error is not caught and fails the test.
    std::string errorOf(const Bytes& bytes, const std::string& name) {
        try {
            read(bytes, name);
        } catch (const Error& e) {
            return e.what();
        }
        return "opened";
    }
    // The hex stream a conversion of the file writes.
    std::string eepOf(const std::string& name) {
        // The path of the output is not assumed but taken from the state that the conversion fills
        // in. The text is read before returning, so a later conversion that writes to the same
        // place does not disturb the result.
        const std::string path = (dir_ / name).string();
        const Image picture = readPictureFile(path, decoder);
        FixedConversionInput input;
        ConversionState state;
        convertPicture(Layout::Vertical, picture, path, input, state);
        return fileText(state.hexStreamPath);
    }
    void save(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when save returns and can be read at once. Binary mode keeps newline bytes
        // inside the picture data as they are.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    QtPictureDecoder decoder;
};

TEST_F(DecoderTest, EveryFormatGivesTheHexStreamOfTheBmpOfItsPixels) {
    const Image want = blocks();
    writeBmpFile(want, (dir_ / "reference.bmp").string());
    const std::string reference = eepOf("reference.bmp");
    // Guards the comparisons below: without it, conversions that all wrote an empty stream would
    // agree with one another and pass.
    ASSERT_GT(reference.size(), 16u);
    const QImage image = toQImage(want);
    // A case that is not lossless is held to the hex stream alone, since its colours may shift a
    // little while each pixel stays on its side of the threshold. WebP counts as lossless here
    // because quality 100 asks Qt's writer for that mode.
    struct Case {
        std::string name;
        Bytes bytes;
        bool lossless;
    } cases[] = {
        {"p.png", encoded(image, "png"), true},
        {"p.jpg", encoded(image, "jpeg", 95), false},
        {"p.jpeg", encoded(image.convertToFormat(QImage::Format_Grayscale8), "jpeg", 95), false},
        {"p.gif", gif(want), true},
        {"p.tif", encoded(image, "tiff"), true},
        {"p.webp", encoded(image, "webp", 100), true},
        {"p.ppm", encoded(image, "ppm"), true},
        {"p.pgm", encoded(image, "pgm"), true},
        {"p.pbm", encoded(image, "pbm"), true},
        {"p.xbm", encoded(image, "xbm"), true},
        {"p.png.bmp", encoded(image, "png"), true}, // the content decides
        {"P.PNG", encoded(image.convertToFormat(QImage::Format_Indexed8), "png"), true},
        {"p16.png", encoded(image.convertToFormat(QImage::Format_RGBA64), "png"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(c.name, c.bytes);
        const Image got = read(c.bytes, c.name);
        // This holds for the sources of one bit or with a palette too: the form of the file they
        // came from is not carried over.
        EXPECT_EQ(got.form(), PictureForm{}); // full colour: saved as 24 bits
        if (c.lossless) {
            EXPECT_TRUE(test::samePixels(got, want));
        }
        EXPECT_EQ(eepOf(c.name), reference);
    }
}

TEST_F(DecoderTest, FormatIsChosenByBmpMarkThenSignatureThenExtension) {
    const Bytes png = encoded(toQImage(blocks()), "png");
    const Bytes tiff = encoded(toQImage(blocks()), "tiff");
    const Bytes wholeGif = gif(blocks());
    const Bytes xbm = encoded(toQImage(blocks()), "xbm");
    // The outcome is the beginning of the expected text, not the whole of it. One that ends in a
    // space also demands that a reason follows, so an outcome must not be empty and its last
    // character matters. Among the cuts, 20 bytes of PNG stop between the width and the height,
    // and 30 bytes of GIF stop right before the pixel data.
    struct Case {
        Bytes bytes;
        std::string name, outcome;
    } cases[] = {
        {png, "logo.txt", "opened"},
        {text("BM not really"), "logo.png", kStreamReadError},
        {text("hello"), "logo.bmp", kBmpNotValid},
        {text("hello"), "logo.dat", "Unknown picture file extension (.dat)"},
        {text("hello"), "logo", "Unknown picture file extension (.)"},
        {text("hello"), "logo.png", "Cannot read logo.png: "},
        {text("P6 2 2 255\n"), "cut.ppm", "Cannot read cut.ppm: "},
        {text("f"), "short.ppm", "Cannot read short.ppm: "}, // ends before its size
        {{png.begin(), png.begin() + static_cast<long>(png.size()) / 2},
         "cut.png",
         "Cannot read cut.png: "},
        {{png.begin(), png.begin() + 20}, "cut2.png", "Cannot read cut2.png: "},
        {{tiff.begin(), tiff.begin() + static_cast<long>(tiff.size()) / 2},
         "cut.tif",
         "Cannot read cut.tif: "},
        {{wholeGif.begin(), wholeGif.end() - 1}, "no-trailer.gif", "opened"},
        {{wholeGif.begin(), wholeGif.begin() + static_cast<long>(wholeGif.size()) / 2},
         "cut.gif",
         "Cannot read cut.gif: "},
        {{wholeGif.begin(), wholeGif.begin() + 30}, "cut2.gif", "Cannot read cut2.gif: "},
        {xbm, "whole.xbm", "opened"},
        {{xbm.begin(), xbm.begin() + static_cast<long>(xbm.size()) * 3 / 4},
         "cut.xbm",
         "Cannot read cut.xbm: Premature end of XBM data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = errorOf(c.bytes, c.name);
        EXPECT_EQ(error.substr(0, c.outcome.size()), c.outcome);
        if (c.outcome.back() == ' ') {
            EXPECT_GT(error.size(), c.outcome.size()); // a reason follows
            // The text must speak of the picture by its file name; the name of the in-memory
            // device that Qt reads from would mean nothing to a user.
            EXPECT_EQ(error.find("QBuffer"), std::string::npos) << error;
        }
    }
}

TEST_F(DecoderTest, DamagedJpegIsRefusedWithTheLibrarysReason) {
    // Busy enough that most of the file is picture data: a cut at three
    // quarters falls inside it, one at 40 bytes inside the headers.
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 4, (x * y) % 256, (x ^ y) * 4));
    const Bytes jpeg = encoded(photo, "jpeg", 90);
    for (const std::size_t keep : {jpeg.size() * 3 / 4, jpeg.size() / 2, std::size_t{40}}) {
        SCOPED_TRACE(keep);
        const std::string error =
            errorOf({jpeg.begin(), jpeg.begin() + static_cast<long>(keep)}, "photo.jpg");
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests a prefix.
        EXPECT_EQ(error.rfind("Cannot read photo.jpg: ", 0), 0u);
        // Qt reports this phrase when it has no message of its own, and it would tell the user
        // nothing about the damage.
        EXPECT_EQ(error.find("Unknown error"), std::string::npos) << error;
    }
}

TEST_F(DecoderTest, DeclaredSizesPastTheLimitsAreRefusedBeforeReadingPixels) {
    Bytes bigGif = gif(Image(2, 2));
    // Both widths become 0x9C40, which is 40000, while the height stays 2. The total of 80000
    // pixels is small, so this case is refused for its side alone.
    for (const std::size_t width : {6, 24}) { // the screen's and the frame's
        bigGif[width] = 0x40;
        bigGif[width + 1] = 0x9C;
    }
    const std::string tooLarge =
        " pixels is too large (at most 32768 pixels a side and 67108864 pixels in all)";
    // Each library has words of its own for a size it refuses, or none.
    Bytes png = text(std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF"
                                 "\x08\x02\0\0\0\0\0\0\0",
                                 33));
    Bytes jpeg = text(std::string("\xFF\xD8\xFF\xE0\0\x04JF\xFF\xC0\0\x11\x08\xFF\xFF\xFF\xFF\x03"
                                  "\x01\x11\0\x02\x11\x01\x03\x11\x01",
                                  27));
    // The sizes reach the two limits separately: 30000 is an allowed side, but 30000 x 30000 is
    // 900000000 pixels and too many in all, whereas 65535 is already too long as a side.
    struct Case {
        Bytes bytes;
        std::string name, size;
    } cases[] = {
        {text("P6\n30000 30000\n255\n"), "big.ppm", "30000 x 30000"},
        {text("P5 # wide\n65535\n65535 255\n"), "big.pgm", "65535 x 65535"},
        {png, "big.png", "2147483647 x 2147483647"},
        {jpeg, "big.jpg", "65535 x 65535"},
        {bigGif, "wide.gif", "40000 x 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.bytes, c.name),
                  "Cannot read " + c.name + ": Picture of " + c.size + tooLarge);
    // Within the limits but past Qt's own default allocation limit.
    QImage deep(4096, 4096, QImage::Format_RGBA64);
    deep.fill(QColor(10, 20, 30));
    const Image got = read(encoded(deep, "png", 90), "deep.png"); // fastest compression
    EXPECT_EQ(got.width(), 4096);
    EXPECT_EQ(got.pixel(4095, 4095), rgb(10, 20, 30));
}

// libspng reads PNG here; the picture must be the one Qt's reader gives,
// 16-bit samples rounded to 8 bits, not cut, transparency laid on white.
TEST_F(DecoderTest, SixteenBitPngGivesThePixelsOfQtsReader) {
    QImage rgba(256, 4, QImage::Format_RGBA64);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            // A step of 257 walks through the exact 8-bit levels, and the offsets for channel and
            // row move the samples between them. Blue at x 0, y 1 is 2 * 935 + 61 = 1931: rounded
            // it is 8, as 8 * 257 is 2056, but cut to its high byte it would be 7. Rows 0 and 1
            // are opaque, rows 2 and 3 have varying alpha.
            const auto v = [&](int k) {
                return static_cast<quint16>((x * 257 + k * 0x3A7 + y * 61) & 0xFFFF);
            };
            rgba.setPixelColor(x, y, QColor::fromRgba64(v(0), v(1), v(2), y < 2 ? 0xFFFF : v(3)));
        }
    struct Case {
        const char* what;
        QImage image;
    } cases[] = {
        {"RGBA", rgba},
        {"RGB", rgba.convertToFormat(QImage::Format_RGBX64)},
        {"grey", rgba.convertToFormat(QImage::Format_Grayscale16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = encoded(c.image, "png");
        std::vector<std::string> warnings;
        // Calling the decoder directly bypasses the choice made by readPicture and gets Qt's
        // result for the same bytes.
        const Image qts = decoder.decode(bytes, PictureFormat::Png, warnings);
        EXPECT_TRUE(test::samePixels(readPng(bytes), qts));
    }
}

TEST_F(DecoderTest, TransparencyLiesOnWhiteAndExifOrientationTurnsThePicture) {
    QImage clear(3, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
    clear.setPixel(1, 0, qRgba(0, 0, 0, 128));
    clear.setPixel(2, 0, qRgba(200, 100, 0, 255));
    for (const char* format : {"png", "webp", "tiff"}) {
        SCOPED_TRACE(format);
        const Image got = read(encoded(clear, format, 100), std::string("a.") + format);
        // Black with alpha 128 leaves 255 - 128 = 127 of the white below it. The fully clear pixel
        // is stored as black and must come out white, which shows that its hidden colour is not
        // used.
        EXPECT_TRUE(test::samePixels(
            got, test::picture(3, 1, {kWhite, rgb(127, 127, 127), rgb(200, 100, 0)})));
    }

    QImage tall(8, 16, QImage::Format_RGB32);
    tall.fill(Qt::white);
    tall.setPixel(0, 0, qRgb(0, 0, 0)); // top left
    const Image turned =
        read(encoded(tall, "jpeg", 100, QImageIOHandler::TransformationRotate90), "turned.jpg");
    EXPECT_EQ(turned.width(), 16);
    EXPECT_EQ(turned.height(), 8);
    // A clockwise quarter turn takes (x, y) to (height - 1 - y, x), so (0, 0) of a picture 16 high
    // lands on (15, 0). Darkness is tested instead of an exact colour because JPEG is lossy.
    EXPECT_TRUE(isDark(turned.pixel(15, 0))); // the top left is now top right
    EXPECT_FALSE(isDark(turned.pixel(0, 0)));
}

TEST_F(DecoderTest, SvgIsDrawnAtItsOwnSizeOr128PixelsWide) {
    startGuiApplication();
    struct Case {
        std::string svg;
        int width, height;
    } cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
         "<rect width='4' height='4'/><text x='8' y='15'>Hi</text></svg>",
         30, 20},
        {"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 10'><rect width='4' "
         "height='4'/></svg>",
         40, 10},
        {"<svg xmlns='http://www.w3.org/2000/svg'><rect width='20' height='10' "
         "fill-opacity='0.5'/><rect width='4' height='4'/></svg>",
         128, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        const Image got = read(text(c.svg), "drawing.svg");
        EXPECT_EQ(got.width(), c.width);
        EXPECT_EQ(got.height(), c.height);
        EXPECT_EQ(got.pixel(0, 0), kBlack);
        // The first two drawings leave this corner bare and white. The third has no size, so its
        // 20 x 10 drawing is scaled to 128 wide and 10 * 128 / 20 = 64 high, and its half opaque
        // rectangle reaches the corner as mid grey.
        EXPECT_EQ(got.pixel(c.width - 1, c.height - 1) & 0xFF, c.width == 128 ? 0x80 : 0xFF)
            << std::hex << got.pixel(c.width - 1, c.height - 1);
    }
    // This is only 900000 pixels in all, so the length of the side is what has it refused.
    EXPECT_EQ(errorOf(text("<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='9'/>"),
                      "huge.svg")
                  .rfind("Cannot read huge.svg: Picture of 100000 x 9 pixels is too large", 0),
              0u);
}

TEST_F(DecoderTest, SvgDrawsNothingFromOtherFilesAndNamesWhatItLeftOut) {
    startGuiApplication();
    const std::string secret = (dir_ / "secret.png").string();
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    // The file must exist and be black: were it missing, the left half would stay white for the
    // wrong reason and the test would prove nothing.
    ASSERT_TRUE(black.save(QString::fromStdString(secret)));
    const std::string pipe = (dir_ / "pipe.png").string();
    // Opening a pipe for reading waits until someone writes to it, so a decoder that tried to open
    // this one would hang instead of merely drawing nothing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    QByteArray inlinePng;
    {
        QBuffer buffer(&inlinePng);
        buffer.open(QIODevice::WriteOnly);
        black.save(&buffer, "PNG");
    }
    const std::string data = "data:image/png;base64," + inlinePng.toBase64().toStdString();
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' "
                             "xmlns:xlink='http://www.w3.org/1999/xlink' width='16' height='8'>";
    // Each case reaches outside in another way: plain href, the xlink form, an address hidden in
    // an entity, and a style sheet. The entity's warning names the path it expands to, not the
    // text &s; in the file. A reference within the document, #x, is left out and named as well.
    struct Case {
        std::string svg;
        std::vector<std::string> leftOut;
        bool rightDark; // the inline picture at x 8 to 15
    } cases[] = {
        {head + "<image width='8' height='8' href='" + secret + "'/></svg>", {secret}, false},
        {head + "<image width='8' height='8' xlink:href='" + pipe + "'/><image x='8' width='8' " +
             "height='8' xlink:href='" + data + "'/></svg>",
         {pipe},
         true},
        {"<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY s '" + secret + "'>]>" + head +
             "<g><image width='8' height='8' xlink:href='&s;'>t</image></g></svg>",
         {secret},
         false},
        {"<?xml-stylesheet type='text/css' href='style.css'?>" + head +
             "<image width='8' height='8' xlink:href='#x'/></svg>",
         {"type='text/css' href='style.css'", "#x"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg.substr(0, 120));
        std::vector<std::string> warnings;
        const Image got = readPicture(text(c.svg), "drawing.svg", decoder, &warnings);
        // Stops here if the size is wrong, since the pixel positions below lie within a picture 16
        // wide.
        ASSERT_EQ(got.width(), 16);
        EXPECT_EQ(got.pixel(2, 2), kWhite);
        EXPECT_EQ(got.pixel(10, 2), c.rightDark ? kBlack : kWhite);
        std::vector<std::string> expected;
        for (const std::string& address : c.leftOut)
            expected.push_back("the SVG's reference to \"" + address +
                               "\" is left out: only pictures held in the file itself (data: "
                               "addresses) are drawn");
        // The whole list is compared, so an extra warning, for instance about the inline picture,
        // fails as much as a missing one. With two references, the order is that of the document.
        EXPECT_EQ(warnings, expected);
    }
}

} // namespace
} // namespace dm
