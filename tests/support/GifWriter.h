#pragma once

// Writes animated black-and-white GIFs for the tests and benchmarks, so that
// what the frames hold is known without a GIF library on the writing side.
// The picture data is LZW in its plainest form: every pixel a code of its own,
// the table cleared after every second pixel so the codes stay 3 bits wide.

#include "picture/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::test {

struct GifFrame {
    Image picture;         // dark pixels black, the rest white
    std::int32_t left = 0; // where it goes on the screen
    std::int32_t top = 0;
    int delayCentiseconds = 10;
};

inline std::string gifFile(std::int32_t width, std::int32_t height,
                           const std::vector<GifFrame>& frames) {
    std::string out = "GIF89a";
    const auto word = [&out](std::int32_t value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8 & 0xFF);
    };
    word(width);
    word(height);
    out += '\x80'; // a global table of two colours
    out += '\0';   // background colour 0
    out += '\0';
    out += std::string("\xFF\xFF\xFF\x00\x00\x00", 6); // 0 white, 1 black
    // Loop for ever (the application extension browsers read).
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifFrame& frame : frames) {
        // Graphic control: disposal "leave in place", the delay, no transparency.
        out += std::string("\x21\xF9\x04\x04", 4);
        word(frame.delayCentiseconds);
        out += std::string("\x00\x00", 2);
        out += '\x2C';
        word(frame.left);
        word(frame.top);
        word(frame.picture.width());
        word(frame.picture.height());
        out += '\0';
        out += '\x02'; // LZW minimum code size
        std::string data;
        std::uint32_t bits = 0;
        int count = 0;
        const auto code = [&](std::uint32_t value) {
            bits |= value << count;
            count += 3;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        std::int64_t pixel = 0;
        for (std::int32_t y = 0; y < frame.picture.height(); ++y)
            for (std::int32_t x = 0; x < frame.picture.width(); ++x, ++pixel) {
                if (pixel % 2 == 0)
                    code(4); // clear
                code(isDark(frame.picture.pixel(x, y)) ? 1 : 0);
            }
        code(5); // end
        if (count > 0)
            data += static_cast<char>(bits & 0xFF);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    out += '\x3B';
    return out;
}

} // namespace dm::test
