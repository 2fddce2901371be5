#include "convert/Conversion.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "base/IntText.h"
#include "base/OutputFile.h"
#include "base/Text.h"
#include "convert/PixelBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace dm {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

char* put(char* out, std::string_view text) {
    if (text.empty())
        return out;
    if (text.size() == 1) {
        *out = text[0];
        return out + 1;
    }
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* putHex(char* out, std::uint8_t byte) {
    std::memcpy(out, kHexPairs.of(byte), 2);
    return out + 2;
}

// A name and the file it denotes, when one exists.
struct NamedFile {
    explicit NamedFile(const std::string& path) : name(path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            file = std::pair(info.st_dev, info.st_ino);
    }
    const std::string& name;
    std::optional<std::pair<dev_t, ino_t>> file;
};

// Names that denote one file: equal, equal on a file system that ignores
// case, or two existing names of the same file (a link).
bool sameFile(const NamedFile& a, const NamedFile& b) {
    return equalIgnoringCase(a.name, b.name) || (a.file && a.file == b.file);
}

} // namespace

void checkListingExtension(std::string_view extension) {
    if (extension.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        throw Error("The listing cannot have the extension '" + printable(extension) +
                    "': an extension holds no \"/\", \"\\\" or NUL character");
}

namespace {

// Opening one file twice does not fail here, so without these checks the two
// writers would spoil each other, or a writer would replace the picture.
void refuseCollidingNames(const std::string& documentPath, const std::string& listingPath,
                          const std::string& hexPath, const std::string& extension) {
    const NamedFile document(documentPath), listing(listingPath), hex(hexPath);
    if (sameFile(listing, hex))
        throw Error("The listing cannot have the extension '" + extension +
                    "': it would overwrite the hex stream file");
    if (sameFile(listing, document))
        throw Error("The listing cannot have the extension '" + extension +
                    "': it would overwrite the picture \"" + utf8ToLatin1(documentPath) + "\"");
    if (sameFile(hex, document))
        throw Error("The hex stream file would overwrite the picture \"" +
                    utf8ToLatin1(documentPath) + "\"");
}

// The texts of a data line, read when the first data line is formed.
class LineTexts {
public:
    explicit LineTexts(ConversionInput& input)
        : header_(input.lineHeader()), prefix_(input.valuePrefix()), separator_(input.separator()),
          trailer_(input.lineTrailer()), lineEnds_(input.lineEnds()) {
        // Values but the last of a line are "prefix, digits, separator": with
        // short texts each is one fixed-size copy from a table.
        cellSize_ = prefix_.size() + 2 + separator_.size();
        if (cellSize_ <= kCellStride) {
            cells_.resize(256 * kCellStride);
            for (int b = 0; b < 256; ++b) {
                char* cell = cells_.data() + b * kCellStride;
                put(putHex(put(cell, prefix_), static_cast<std::uint8_t>(b)), separator_);
            }
        }
    }

    bool lineEnds() const { return lineEnds_; }

    // The header, then prefix and two digits per value with the separator
    // between values and the trailer after the last one.
    void formLine(std::string& line, const std::uint8_t* bytes, std::int32_t count) const {
        const auto n = static_cast<std::size_t>(count);
        std::size_t size = header_.size();
        if (n > 0)
            size += n * cellSize_ - separator_.size() + trailer_.size();
        line.resize(size + kCellStride); // whole cells may be copied past the last value
        char* out = put(line.data(), header_);
        std::size_t i = 0;
        if (!cells_.empty()) {
            for (; i + 1 < n; ++i) {
                std::memcpy(out, cells_.data() + bytes[i] * kCellStride, kCellStride);
                out += cellSize_;
            }
        }
        for (; i < n; ++i) {
            out = putHex(put(out, prefix_), bytes[i]);
            out = put(out, i + 1 < n ? std::string_view(separator_) : std::string_view(trailer_));
        }
        line.resize(size);
    }

private:
    static constexpr std::size_t kCellStride = 16;

    std::string header_, prefix_, separator_, trailer_;
    bool lineEnds_;
    std::size_t cellSize_;
    std::vector<char> cells_;
};

void appendHex(std::string& hex, const std::uint8_t* bytes, std::int32_t count) {
    const std::size_t start = hex.size();
    hex.resize(start + 2 * static_cast<std::size_t>(count));
    char* out = hex.data() + start;
    for (std::int32_t i = 0; i < count; ++i)
        out = putHex(out, bytes[i]);
}

// Where the horizontal hex stream takes the chunk delimiter: after every
// (buffer size div 2)-th byte counted over the whole picture.
class ChunkDelimiter {
public:
    explicit ChunkDelimiter(ConversionInput& input) : input_(input) {}

    // Appends the hex digits of a row's bytes with the delimiter where it falls.
    void appendRow(std::string& hex, const std::uint8_t* bytes, std::int32_t count) {
        for (std::int32_t done = 0; done < count;) {
            // The bytes up to the next one that may take a delimiter; the
            // buffer text is read only once the first byte exists.
            std::int32_t run = count - done;
            if (!chunk_)
                run = 1;
            else if (*chunk_ >= 1)
                run = std::min(run, *chunk_ - counter_ + 1);
            appendHex(hex, bytes + done, run);
            done += run;
            counter_ += run - 1;
            afterByte(hex);
        }
    }

private:
    void afterByte(std::string& hex) {
        if (!chunk_)
            chunk_ = strToInt(input_.bufferSize()) / 2;
        if (counter_ == *chunk_) {
            if (!delimiter_)
                delimiter_ = std::string(trimControls(input_.delimiter()));
            hex += *delimiter_;
            counter_ = 0;
        }
        ++counter_;
    }

    ConversionInput& input_;
    std::int32_t counter_ = 1;
    std::optional<std::int32_t> chunk_;
    std::optional<std::string> delimiter_;
};

} // namespace

std::string outputBaseName(const std::string& documentPath) {
    const std::size_t nameStart = documentPath.rfind('/') + 1; // 0 when there is no folder
    const std::size_t dot = documentPath.rfind('.');
    return dot == std::string::npos || dot < nameStart ? documentPath : documentPath.substr(0, dot);
}

std::string outputBaseName(const std::string& documentPath, const std::string& folder) {
    if (folder.empty())
        return outputBaseName(documentPath);
    const std::string name = documentPath.substr(documentPath.rfind('/') + 1);
    return outputBaseName(folder.back() == '/' ? folder + name : folder + "/" + name);
}

OutputNames outputNames(const std::string& documentPath, std::string_view listingExtension,
                        const std::string& folder) {
    const std::string base = outputBaseName(documentPath, folder);
    return {base + "." + std::string(listingExtension), base + ".eep"};
}

namespace {

// The window's counts are ints; no picture it holds has more pixels.
std::int32_t countOf(std::int64_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::string conversionSizeText(std::int32_t width, std::int32_t height) {
    // A picture read row by row may have more pixels than an int counts.
    const std::int64_t pixels = std::int64_t{width} * height;
    return "SIZE: " + std::to_string(pixels) + " pixels X:=" + std::to_string(width) +
           " Y:=" + std::to_string(height) + " Bytes:=" + std::to_string(pixels / 8);
}

ConversionOutcome convertLines(Layout layout, std::int32_t width, std::int32_t height,
                               LineSource& lines, const std::string& documentPath,
                               ConversionInput& input, ConversionState& state) {
    const bool horizontal = layout == Layout::Horizontal;
    state.hexLine.clear();
    state.pixelCount =
        countOf(horizontal ? std::int64_t{width / 8} * height : std::int64_t{width} * height / 8);
    const std::int32_t lineCount = horizontal ? height : bandCount(height);
    const std::int32_t bytesPerLine = horizontal ? rowByteCount(width) : width;

    state.convertedPath = documentPath;
    const std::string extension = input.extension();
    checkListingExtension(extension);
    const auto [listingPath, hexPath] =
        outputNames(documentPath, latin1ToUtf8(extension), input.outputFolder());
    refuseCollidingNames(documentPath, listingPath, hexPath, extension);

    OutputFile listing(listingPath);
    state.hexStreamPath = hexPath;
    OutputFile hexStream(hexPath);
    input.clearMemo();

    const std::string title = ";" + utf8ToLatin1(documentPath) + " (" + std::to_string(width) +
                              " x " + std::to_string(height) + ")";
    listing.append(title);
    listing.append(kLineEnd);
    input.addMemoLine(title);

    if (lineCount > 0) {
        const LineTexts texts(input);
        ChunkDelimiter delimiter(input);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(bytesPerLine));
        std::string line;
        for (std::int32_t i = 0; i < lineCount; ++i) {
            state.hexLine.clear();
            lines.next(bytes.data());
            if (horizontal)
                delimiter.appendRow(state.hexLine, bytes.data(), bytesPerLine);
            else
                appendHex(state.hexLine, bytes.data(), bytesPerLine);
            texts.formLine(line, bytes.data(), bytesPerLine);
            listing.append(line);
            if (texts.lineEnds())
                listing.append(kLineEnd);
            hexStream.append(state.hexLine);
            input.addMemoLine(line);
        }
    }

    listing.append(kLineEnd);
    hexStream.append(kLineEnd);
    listing.finish();
    hexStream.finish();
    listing.replaceTarget();
    hexStream.replaceTarget();

    state.convWidth = width;
    state.convHeight = height;
    state.pixelCount = countOf(std::int64_t{width} * height);
    state.horizontalLayout = horizontal;

    ConversionOutcome outcome;
    outcome.sizeText = conversionSizeText(width, height);
    outcome.unitX = horizontal ? "BYTES" : "BITS";
    outcome.unitY = horizontal ? "BITS" : "BYTES";
    return outcome;
}

ConversionOutcome convertPicture(Layout layout, const Image& picture,
                                 const std::string& documentPath, ConversionInput& input,
                                 ConversionState& state) {
    class Lines : public LineSource {
    public:
        Lines(const Image& picture, Layout layout)
            : picture_(picture), horizontal_(layout == Layout::Horizontal) {}
        void next(std::uint8_t* out) override {
            if (horizontal_)
                picture_.row(at_++, out);
            else
                picture_.band(at_++, out);
        }

    private:
        PictureLines picture_;
        bool horizontal_;
        std::int32_t at_ = 0;
    };
    Lines lines(picture, layout);
    return convertLines(layout, picture.width(), picture.height(), lines, documentPath, input,
                        state);
}

} // namespace dm
