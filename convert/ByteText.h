#pragma once

#include "base/OutputFile.h"
#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dm {

// The text of an output made of a picture's bytes (a C header, an X bitmap,
// a MicroPython module, the raw bytes): an opening, the bytes' text a run at
// a time in order, a closing. A writer of such text can take the bytes as a
// conversion forms them, so that a picture read row by row is never held.
class ByteText {
public:
    virtual ~ByteText() = default;
    virtual std::string opening() const = 0;
    // The text of the next run of bytes; runs come in order, all of them once.
    virtual void appendBytes(std::string& out, std::span<const std::uint8_t> bytes) = 0;
    virtual std::string closing() const = 0;
};

// The whole text for all the bytes at once.
std::string byteText(ByteText& text, std::span<const std::uint8_t> bytes);

// The bytes of a width x height picture in a format, formed from its colour
// rows given one at a time from the top, as pictureBytes() forms them: the
// bytes of each row (horizontal formats) or of each band of eight rows
// (vertical formats), handed on as they are complete.
class FormatRows {
public:
    FormatRows(std::int32_t width, std::int32_t height, ByteFormat format, OnesRule ones);
    // Takes the next row; returns the bytes it completes (none while a band fills).
    std::span<const std::uint8_t> row(const Color* colours);
    // The same for the row packed by packColorBits().
    std::span<const std::uint8_t> rowBits(const std::uint8_t* bits);

private:
    std::int32_t width_, height_;
    ByteFormat format_;
    OnesRule ones_;
    bool vertical_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> bits_, out_;
    std::int32_t y_ = 0;
};

// An output file written from rows as they come: the opening at once, the
// bytes' text as the rows complete them, the closing by close(), and the file
// put in place by putInPlace() (both by finish()). A file not put in place is
// left out, and an old one of that name kept.
class StreamedText {
public:
    StreamedText(const std::string& path, std::unique_ptr<ByteText> text, std::int32_t width,
                 std::int32_t height, ByteFormat format, OnesRule ones);
    void row(const Color* colours);
    // The same for the row packed by packColorBits().
    void rowBits(const std::uint8_t* bits);
    // Adds the closing: the text is complete.
    void close();
    // Writes what the file still holds and puts it in place.
    void putInPlace();
    void finish();

private:
    void take(std::span<const std::uint8_t> bytes);

    std::unique_ptr<ByteText> text_;
    FormatRows bytes_;
    OutputFile file_;
    std::string buffer_;
};

} // namespace dm
