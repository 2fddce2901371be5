#pragma once

#include "convert/ConversionState.h"
#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

enum class Layout {
    Vertical,   // eight rows of one column per byte, top row in bit 0
    Horizontal, // eight columns of one row per byte, leftmost column in bit 7
};

// The window side of a conversion: the output-format edits, read when the
// conversion first needs each of them, and the memo it fills. All texts are
// 8-bit Latin-1 and are used exactly as they stand.
//
// A conversion blocks the window from start to end, so an edit cannot change
// while it runs; each text is therefore asked for at most once per conversion,
// at the moment of its first use. That moment matters for bufferSize(): it is
// only read once a byte exists, so a picture without bytes never fails on it.
class ConversionInput {
public:
    virtual ~ConversionInput() = default;

    virtual std::string lineHeader() = 0;  // edLineHdr
    virtual std::string valuePrefix() = 0; // edFrmt
    virtual std::string separator() = 0;   // edNumSep
    virtual std::string lineTrailer() = 0; // edLineTrlr
    virtual std::string extension() = 0;   // edExt, without the dot
    virtual bool lineEnds() = 0;           // cbLF: every data line ends with CR LF
    virtual std::string bufferSize() = 0;  // edMCUBuff, horizontal layout only
    virtual std::string delimiter() = 0;   // edTxDelim as typed, horizontal layout only
    // The folder the listing and the hex stream go to (UTF-8); empty: the
    // picture's own.
    virtual std::string outputFolder() { return {}; }

    // Memo1: cleared once both output files have been created, then one line
    // per added text (the title line, then one line per data line).
    virtual void clearMemo() = 0;
    virtual void addMemoLine(std::string_view line) = 0;
};

// A ConversionInput holding fixed texts and collecting the memo lines, for the
// batch converter and for tests. The defaults are the window's first-run texts.
class FixedConversionInput : public ConversionInput {
public:
    std::string header = "Data: ";
    std::string prefix = "$";
    std::string valueSeparator = ",";
    std::string trailer = ";";
    std::string ext = "bas";
    bool addLineEnds = true;
    std::string buffer = "64";
    std::string chunkDelimiter = "]";
    bool keepMemo = true; // false: the memo lines are dropped
    std::string folder;   // outputFolder()
    std::vector<std::string> memo;

    std::string lineHeader() override { return header; }
    std::string valuePrefix() override { return prefix; }
    std::string separator() override { return valueSeparator; }
    std::string lineTrailer() override { return trailer; }
    std::string extension() override { return ext; }
    bool lineEnds() override { return addLineEnds; }
    std::string bufferSize() override { return buffer; }
    std::string delimiter() override { return chunkDelimiter; }
    std::string outputFolder() override { return folder; }
    void clearMemo() override { memo.clear(); }
    void addMemoLine(std::string_view line) override {
        if (keepMemo)
            memo.emplace_back(line);
    }
};

// What the window shows after a successful conversion.
struct ConversionOutcome {
    std::string sizeText; // lbSize: "SIZE: <W*H> pixels X:=<W> Y:=<H> Bytes:=<W*H div 8>"
    std::string unitX;    // lblXu: "BITS" (vertical) or "BYTES" (horizontal)
    std::string unitY;    // lblYu: "BYTES" (vertical) or "BITS" (horizontal)
};

// The document path less its extension ("logo.jpeg" gives "logo"), whatever
// its length; a file name without a dot is kept whole.
std::string outputBaseName(const std::string& documentPath);

// outputBaseName() of the document's file name in another folder; with an
// empty folder the same as outputBaseName(documentPath).
std::string outputBaseName(const std::string& documentPath, const std::string& folder);

// Throws dm::Error naming the extension when it holds "/", "\\" or a NUL
// character: the listing would be written in another folder than the picture's.
void checkListingExtension(std::string_view extension);

// The files a conversion of the document writes: the listing (base name, ".",
// the listing's extension given as UTF-8) and the hex stream (base name +
// ".eep"), in `folder` when one is given.
struct OutputNames {
    std::string listing;
    std::string hexStream;
};
OutputNames outputNames(const std::string& documentPath, std::string_view listingExtension,
                        const std::string& folder = {});

// lbSize after a conversion of a width x height picture.
std::string conversionSizeText(std::int32_t width, std::int32_t height);

// Converts the picture and writes the listing (base name + "." + extension)
// and the hex stream file (base name + ".eep"), where the base name is
// documentPath less its extension (see outputBaseName()). documentPath is a file-system
// path as given to open(); relative paths resolve against the current
// directory. It is written into the listing's title line as Latin-1.
//
// Error messages are Latin-1, like every text of the core.
//
// On success the state holds the new conversion and the window enables the
// transfer buttons and shows the outcome. On failure dm::Error is thrown and
// the files of the previous conversion are left as they were; the state then
// holds only what was set before the failing step (convertedPath and the
// start value of pixelCount, and hexStreamPath once the listing was created).
ConversionOutcome convertPicture(Layout layout, const Image& picture,
                                 const std::string& documentPath, ConversionInput& input,
                                 ConversionState& state);

// The bytes a conversion writes, line by line from the top: in the vertical
// layout the width bytes of each band, in the horizontal one the
// rowByteCount(width) bytes of each row. A source may throw dm::Error, which
// ends the conversion like any other failure.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual void next(std::uint8_t* out) = 0;
};

// convertPicture() for a width x height picture whose bytes come from `lines`.
ConversionOutcome convertLines(Layout layout, std::int32_t width, std::int32_t height,
                               LineSource& lines, const std::string& documentPath,
                               ConversionInput& input, ConversionState& state);

} // namespace dm
