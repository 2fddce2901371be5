/*
 * Builds the three controller commands as text from the window's edits and the state of the last
 * conversion. Text fields are trimmed, number fields are parsed and written back in hexadecimal,
 * and the pieces are joined between start text and delimiter. A bad number throws while its field
 * is read into a local, so the order of those locals, not the order within the frame, decides
 * which error is reported.
 */
#include "link/Frames.h"

#include "base/Hex.h"
#include "base/IntText.h"
#include "base/Text.h"

namespace dm {

namespace {

std::string textField(const std::string& text) {
    return std::string(trimControls(text));
}

// The digit count is a minimum: with 2, "64" becomes "40" but "256" becomes "100", which makes the
// frame longer.
std::string hexField(const std::string& text, int minDigits) {
    return intToHex(strToInt(text), minDigits);
}

} // namespace

std::string buildLcdWriteFrame(const FrameInputs& inputs, const ConversionState& state) {
    const std::string delim = textField(inputs.txDelim);
    const char command = inputs.clearFirst ? '1' : '0';
    const std::string start = textField(inputs.startChr);
    const std::string buffer = hexField(inputs.mcuBuff, 2);
    const std::string x = hexField(inputs.lcdX, 2);
    const std::string y = hexField(inputs.lcdY, 2);
    // A 128x64 picture is sent as 16 by 64 ("10", "40") in the horizontal layout and as 128 by 8
    // ("80", "08") in the other.
    const std::int32_t width = state.horizontalLayout ? state.convWidth / 8 : state.convWidth;
    const std::int32_t height = state.horizontalLayout ? state.convHeight : state.convHeight / 8;
    return start + command + buffer + x + y + intToHex(width, 2) + intToHex(height, 2) + delim;
}

EepromWriteFrame buildEepromWriteFrame(const FrameInputs& inputs, const ConversionState& state) {
    EepromWriteFrame result;
    // 144 pixels make 18 bytes, sent as "0012", with "0011" as the last byte field.
    result.byteCount = state.pixelCount / 8;
    result.addressField = hexField(inputs.eepAddr, 4);
    result.lastByteField = intToHex(result.byteCount - 1, 4);
    const std::string delim = textField(inputs.txDelim);
    const std::string start = textField(inputs.startChr);
    const std::string buffer = hexField(inputs.mcuBuff, 2);
    result.frame =
        start + '2' + buffer + result.addressField + intToHex(result.byteCount, 4) + delim;
    return result;
}

std::string buildEepromToLcdFrame(const FrameInputs& inputs) {
    const std::string address = hexField(inputs.eepAddr, 4);
    // Y is read before X although X comes first in the frame; if both are bad, Y is the one
    // reported.
    const std::string y = hexField(inputs.lcdY, 2);
    const std::string x = hexField(inputs.lcdX, 2);
    const std::string delim = textField(inputs.txDelim);
    const std::string start = textField(inputs.startChr);
    const std::string buffer = hexField(inputs.mcuBuff, 2);
    return start + '3' + buffer + address + x + y + delim;
}

} // namespace dm
