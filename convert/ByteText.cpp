#include "convert/ByteText.h"

#include "convert/PixelBytes.h"

#include <string_view>

namespace dm {

namespace {

// What the bytes' text is gathered in before it goes to the file.
constexpr std::size_t kFlushBytes = std::size_t{64} << 10;

} // namespace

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
    const std::int32_t y = y_++;
    if (!vertical_) {
        packColorBits(colours, width_, out_.data());
    } else {
        const int k = y % 8;
        packColorBits(colours, width_, bits_.data() + static_cast<std::size_t>(k) * rowBytes_);
        if (k != 7 && y + 1 != height_)
            return {};
        formBandFromRowBits(bits_.data(), rowBytes_, k + 1, width_, out_.data());
    }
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
    const std::span<const std::uint8_t> bytes = bytes_.row(colours);
    if (bytes.empty())
        return;
    text_->appendBytes(buffer_, bytes);
    if (buffer_.size() >= kFlushBytes) {
        file_.append(buffer_);
        buffer_.clear();
    }
}

void StreamedText::finish() {
    buffer_ += text_->closing();
    file_.append(buffer_);
    buffer_.clear();
    file_.finish();
    file_.replaceTarget();
}

const Color* RowsToOutputs::next() {
    const Color* row = rows_.next();
    for (const std::unique_ptr<StreamedText>& output : outputs_)
        output->row(row);
    return row;
}

} // namespace dm
