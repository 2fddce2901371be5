#pragma once

#include "convert/ConversionState.h"

#include <cstdint>
#include <string>

namespace dm {

// The texts of the main window's edits that feed a command frame, as they
// stand (8-bit Latin-1), and the state of "Cl&r first". The builders read them
// in the order the controller protocol has always used, so that of several bad
// edits the same one is reported.
struct FrameInputs {
    std::string startChr = "@";   // edStartChr
    std::string txDelim = "]";    // edTxDelim
    std::string mcuBuff = "64";   // edMCUBuff
    std::string lcdX = "00";      // edLcdX
    std::string lcdY = "00";      // edLcdY
    std::string eepAddr = "0000"; // edEepAddr
    bool clearFirst = false;      // cbCLR
};

// The EEPROM write frame together with the figures its log entry repeats.
struct EepromWriteFrame {
    std::string frame;
    std::int32_t byteCount = 0; // PixelCount div 8
    std::string addressField;   // the frame's address, at least 4 hex digits
    std::string lastByteField;  // byteCount - 1, at least 4 hex digits
};

// Each builder returns the frame as the bytes to send, or throws dm::Error
// "'<text>' is not a valid integer value" for the first edit that holds no
// integer. They have no side effects.

// Start, "0" or "1" (cleared first), buffer, X, Y, width, height, delimiter.
// Width and height are in the units of the last layout: the dimension packed
// eight pixels to a byte is sent in bytes (truncated), the other in pixels.
std::string buildLcdWriteFrame(const FrameInputs& inputs, const ConversionState& state);

// Start, "2", buffer, address, byte count, delimiter.
EepromWriteFrame buildEepromWriteFrame(const FrameInputs& inputs, const ConversionState& state);

// Start, "3", buffer, address, X, Y, delimiter. The caller refuses a zero X or
// Y before building it.
std::string buildEepromToLcdFrame(const FrameInputs& inputs);

} // namespace dm
