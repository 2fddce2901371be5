#pragma once

// Messages built the way the program builds them: its conversion writes the
// hex stream, its frame builders make the frame, the transfer joins them.
// Header only, so that tests and benchmarks of every folder can use it.

#include "convert/Conversion.h"
#include "link/Frames.h"
#include "link/Transfer.h"
#include "picture/Image.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace dm::test {

// A picture with a pattern no shift or mirror maps onto itself.
inline Image patternPicture(std::int32_t width, std::int32_t height) {
    Image picture(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if ((x * 7 + y * 3 + x * y) % 5 < 2 || x == y)
                picture.setPixel(x, y, kBlack);
    return picture;
}

class ProgramMessages {
public:
    // Converts the picture in a fresh directory, with the window's first-run
    // output settings and the given controller buffer and delimiter.
    ProgramMessages(const Image& picture, Layout layout, FrameInputs inputs = {})
        : inputs_(std::move(inputs)) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "dm-messages-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        directory_ = pattern;
        FixedConversionInput input;
        input.buffer = inputs_.mcuBuff;
        input.chunkDelimiter = inputs_.txDelim;
        input.keepMemo = false;
        convertPicture(layout, picture, (directory_ / "picture.bmp").string(), input, state_);
        hexLine_ = readFirstLine(state_.hexStreamPath);
    }
    ~ProgramMessages() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    ProgramMessages(const ProgramMessages&) = delete;
    ProgramMessages& operator=(const ProgramMessages&) = delete;

    FrameInputs& inputs() { return inputs_; }
    const std::string& hexLine() const { return hexLine_; }

    std::string lcdWrite() const { return buildLcdWriteFrame(inputs_, state_) + hexLine_; }
    std::string eepromWrite() const {
        return buildEepromWriteFrame(inputs_, state_).frame + hexLine_;
    }
    std::string eepromToLcd() const { return buildEepromToLcdFrame(inputs_); }

private:
    FrameInputs inputs_;
    ConversionState state_;
    std::filesystem::path directory_;
    std::string hexLine_;
};

} // namespace dm::test
