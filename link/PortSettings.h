#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dm {

enum class DataBits { Five, Six, Seven, Eight };
enum class StopBits { One, OneAndHalf, Two };
enum class Parity { None, Odd, Even, Mark, Space };
// Custom means "leave the detailed flow-control flags as they are".
enum class FlowControl { Hardware, Software, None, Custom };

// The basic line settings of a port: the ones the set-up dialog shows and the
// settings store keeps. Buffer sizes and time-outs are not part of them.
struct LineSettings {
    std::string port = "COM1";
    int baudRate = 19200;
    DataBits dataBits = DataBits::Eight;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::Software;

    bool operator==(const LineSettings&) const = default;
};

// The texts the set-up dialog lists and the settings store holds, in list order.
const std::vector<std::string>& baudRateTexts(); // "Custom", "110", ... "256000"
const std::vector<std::string>& dataBitsTexts();
const std::vector<std::string>& stopBitsTexts();
const std::vector<std::string>& parityTexts();
const std::vector<std::string>& flowControlTexts();

// "Custom" for a rate that is not one of the listed ones.
std::string baudRateText(int baudRate);
std::string dataBitsText(DataBits bits);
std::string stopBitsText(StopBits bits);
std::string parityText(Parity parity);
std::string flowControlText(FlowControl flow);

// One stored value as text, or nothing when it is missing.
using StoredValue = std::optional<std::string>;

// The values written to the store, by value name. "CustomBaudRate" is present
// only when "BaudRate" is "Custom".
std::vector<std::pair<std::string, std::string>> storedPortValues(const LineSettings& settings);

// Settings read back from the store, given a lookup of one value by name. A
// missing text reads as empty; a text that matches no choice (case ignored)
// gives 9600 baud, 8 data bits, 1 stop bit, no parity and, for the flow
// control, Custom. A missing "Port" thus gives an empty device name.
LineSettings loadedPortSettings(const std::function<StoredValue(const std::string&)>& lookup);

} // namespace dm
