/*
 * Forms a picture's bytes from its rows and writes their text to a file without needing the whole
 * picture at once. A colour row is packed into bits, becomes a row or part of a band in the wanted
 * format, and its text goes through a buffer to the file. Rows must come from the top, as many as
 * the height, then the closing, then the move into place.
 */
#include "convert/ByteText.h"

#include "convert/PixelBytes.h"

#include <cstring>
#include <string_view>

namespace dm {

namespace {

// What the bytes' text is gathered in before it goes to the file.
constexpr std::size_t kFlushBytes = std::size_t{64} << 10;

} // namespace

// The closing is asked for last, since a text may form itself from the bytes it was given, as the
// compressed header does.
std::string byteText(ByteText& text, std::span<const std::uint8_t> bytes) {
    std::string out = text.opening();
    text.appendBytes(out, bytes);
    out += text.closing();
    return out;
}

FormatRows::FormatRows(std::int32_t width, std::int32_t height, ByteFormat format, OnesRule ones)
    : width_(width), height_(height), format_(format), ones_(ones), vertical_(isVertical(format)),
      rowBytes_(static_cast<std::size_t>(rowByteCount(width))),
      bits_(rowBytes_ * (vertical_ ? 8 : 1)),
      out_(vertical_ ? static_cast<std::size_t>(width) : rowBytes_) {}

std::span<const std::uint8_t> FormatRows::row(const Color* colours) {
    std::uint8_t* bits =
        vertical_ ? bits_.data() + static_cast<std::size_t>(y_ % 8) * rowBytes_ : out_.data();
    packColorBits(colours, width_, bits);
    return rowBits(bits);
}

// The result is a view of out_, which the next row overwrites.
std::span<const std::uint8_t> FormatRows::rowBits(const std::uint8_t* bits) {
    const std::int32_t y = y_++;
    if (!vertical_) {
        if (bits != out_.data())
            std::memcpy(out_.data(), bits, rowBytes_);
    } else {
        const int k = y % 8;
        std::uint8_t* at = bits_.data() + static_cast<std::size_t>(k) * rowBytes_;
        if (bits != at)
            std::memcpy(at, bits, rowBytes_);
        // At height 11 the second band ends at y = 10 with k = 2; passing 3 rows leaves out the
        // older ones still in bits_.
        if (k != 7 && y + 1 != height_)
            return {};
        formBandFromRowBits(bits_.data(), rowBytes_, k + 1, width_, out_.data());
    }
    // Goes before the flip, as flipOnes() is given the final format to tell padding from picture
    // bits.
    if (!isLayoutOrder(format_))
        reverseBits(out_.data(), out_.size());
    // One row, or the band of rows it ends: the padding follows from its height.
    if (ones_ == OnesRule::Light)
        flipOnes(out_.data(), out_.size(), format_, width_, vertical_ ? y % 8 + 1 : 1);
    return out_;
}

StreamedText::StreamedText(const std::string& path, std::unique_ptr<ByteText> text,
                           std::int32_t width, std::int32_t height, ByteFormat format,
                           OnesRule ones)
    : text_(std::move(text)), bytes_(width, height, format, ones), file_(path),
      buffer_(text_->opening()) {}

void StreamedText::row(const Color* colours) {
    take(bytes_.row(colours));
}

void StreamedText::rowBits(const std::uint8_t* bits) {
    take(bytes_.rowBits(bits));
}

void StreamedText::take(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    text_->appendBytes(buffer_, bytes);
    if (buffer_.size() >= kFlushBytes) {
        file_.append(buffer_);
        buffer_.clear();
    }
}

void StreamedText::close() {
    buffer_ += text_->closing();
    file_.append(buffer_);
    buffer_.clear();
}

// Call after close(), or the buffered text is lost.
void StreamedText::putInPlace() {
    file_.finish();
    file_.replaceTarget();
}

void StreamedText::finish() {
    close();
    putInPlace();
}

} // namespace dm
