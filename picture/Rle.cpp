#include "picture/Rle.h"

#include "base/Error.h"

#include <algorithm>

namespace dm {
namespace {

class Expander {
public:
    Expander(std::int32_t width, std::int32_t height, int bitsPerIndex)
        : width_(width), height_(height), bits_(bitsPerIndex),
          out_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

    bool inside() const { return y_ < height_; }
    void endLine() {
        x_ = 0;
        ++y_;
    }
    void move(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }

    // A run of `count` pixels; 4-bit runs alternate the two nibbles of `value`.
    void run(int count, std::uint8_t value) {
        const std::uint8_t first = bits_ == 8 ? value : value >> 4;
        const std::uint8_t second = bits_ == 8 ? value : value & 0x0F;
        const std::int64_t end = std::min<std::int64_t>(x_ + count, width_);
        std::uint8_t* row = rowStart();
        for (std::int64_t x = x_; x < end; ++x)
            row[x] = ((x - x_) & 1) ? second : first;
        x_ += count;
    }

    // `count` pixels given one by one: a byte each, or a nibble each, high first.
    void literal(std::span<const std::uint8_t> bytes, int count) {
        const std::int64_t end = std::min<std::int64_t>(x_ + count, width_);
        std::uint8_t* row = rowStart();
        for (std::int64_t x = x_; x < end; ++x) {
            const std::int64_t i = x - x_;
            row[x] = bits_ == 8 ? bytes[i] : (i & 1) ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4;
        }
        x_ += count;
    }

    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    std::uint8_t* rowStart() {
        return out_.data() + static_cast<std::size_t>(y_) * static_cast<std::size_t>(width_);
    }

    std::int64_t width_;
    std::int64_t height_;
    int bits_;
    std::vector<std::uint8_t> out_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

} // namespace

std::vector<std::uint8_t> expandRle(std::span<const std::uint8_t> data, int bitsPerIndex,
                                    std::int32_t width, std::int32_t height) {
    Expander out(width, height, bitsPerIndex);
    std::size_t at = 0;
    const auto need = [&](std::size_t n) {
        if (data.size() - at < n)
            throw Error("Stream read error");
    };
    // Every command takes at least two bytes, so this ends on any data.
    while (out.inside() && at < data.size()) {
        need(2);
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (count > 0) {
            out.run(count, code);
            continue;
        }
        switch (code) {
        case 0:
            out.endLine();
            break;
        case 1:
            return out.take();
        case 2:
            need(2);
            out.move(data[at], data[at + 1]);
            at += 2;
            break;
        default: {
            const std::size_t bytes = bitsPerIndex == 8 ? code : (code + 1u) / 2;
            need(bytes);
            out.literal(data.subspan(at, bytes), code);
            // Literal runs are padded to a 16-bit boundary; a missing final pad byte is harmless.
            at = std::min(data.size(), at + bytes + (bytes & 1));
            break;
        }
        }
    }
    return out.take();
}

} // namespace dm
