/*
 * Turns serial line settings into stored key and text pairs and back. Each choice has a list of
 * texts whose order must match the values of its enum: saving uses the value as an index, loading
 * searches for the text and casts the index back. A baud rate outside its list is stored as the
 * list's first text, with the number under a key of its own. On loading, a missing or unknown text
 * gives way to a default, so a damaged entry does not stop the others from being read.
 */
#include "link/PortSettings.h"

#include "base/IntText.h"
#include "base/Text.h"

#include <algorithm>

namespace dm {

namespace {

// Index of the text among the choices, case ignored, or -1.
int choiceIndex(const std::vector<std::string>& texts, const StoredValue& text) {
    // A missing entry and an unknown text both end as -1, so callers treat them alike.
    if (!text)
        return -1;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (equalIgnoringCase(texts[i], *text))
            return static_cast<int>(i);
    return -1;
}

template <typename E>
E choice(const std::vector<std::string>& texts, const StoredValue& text, E fallback) {
    const int index = choiceIndex(texts, text);
    // The stored parity "even" is found at index 2 and becomes the enum value 2; a text not in the
    // list gives the fallback.
    return index < 0 ? fallback : static_cast<E>(index);
}

template <typename E> std::string textOf(const std::vector<std::string>& texts, E value) {
    // at() throws std::out_of_range for a value that has no text, instead of reading past the
    // list.
    return texts.at(static_cast<std::size_t>(value));
}

} // namespace

const std::vector<std::string>& baudRateTexts() {
    // "Custom" has to stay first: baudRateText() starts its search after it and returns it for
    // other rates, and loadedPortSettings() takes index 0 as the custom case. The texts after it
    // must be plain integers, as loading parses them.
    static const std::vector<std::string> texts{
        "Custom", "110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",
        "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
    return texts;
}

const std::vector<std::string>& dataBitsTexts() {
    static const std::vector<std::string> texts{"5", "6", "7", "8"};
    return texts;
}

const std::vector<std::string>& stopBitsTexts() {
    // The texts are stored, not their positions, so "2" is looked up as index 2 and does not mean
    // the value 2 by itself.
    static const std::vector<std::string> texts{"1", "1.5", "2"};
    return texts;
}

const std::vector<std::string>& parityTexts() {
    static const std::vector<std::string> texts{"None", "Odd", "Even", "Mark", "Space"};
    return texts;
}

const std::vector<std::string>& flowControlTexts() {
    static const std::vector<std::string> texts{"Hardware", "Software", "None", "Custom"};
    return texts;
}

std::string baudRateText(int baudRate) {
    const std::string text = std::to_string(baudRate);
    const auto& texts = baudRateTexts();
    // The search skips "Custom": 9600 gives "9600", while 250000 is not listed and gives "Custom".
    return std::find(texts.begin() + 1, texts.end(), text) != texts.end() ? text : texts.front();
}

std::string dataBitsText(DataBits bits) {
    return textOf(dataBitsTexts(), bits);
}
std::string stopBitsText(StopBits bits) {
    return textOf(stopBitsTexts(), bits);
}
std::string parityText(Parity parity) {
    return textOf(parityTexts(), parity);
}
std::string flowControlText(FlowControl flow) {
    return textOf(flowControlTexts(), flow);
}

std::vector<std::pair<std::string, std::string>> storedPortValues(const LineSettings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("Port", settings.port);
    const std::string baud = baudRateText(settings.baudRate);
    values.emplace_back("BaudRate", baud);
    // A rate of 250000 is stored as BaudRate "Custom" and CustomBaudRate "250000". For a listed
    // rate no CustomBaudRate is returned, and loading does not look for one.
    if (baud == baudRateTexts().front())
        values.emplace_back("CustomBaudRate", std::to_string(settings.baudRate));
    values.emplace_back("StopBits", stopBitsText(settings.stopBits));
    values.emplace_back("DataBits", dataBitsText(settings.dataBits));
    values.emplace_back("Parity", parityText(settings.parity));
    values.emplace_back("FlowControl", flowControlText(settings.flowControl));
    return values;
}

LineSettings loadedPortSettings(const std::function<StoredValue(const std::string&)>& lookup) {
    constexpr int fallbackBaud = 9600;
    LineSettings settings;
    settings.port = lookup("Port").value_or(std::string());

    const int baudIndex = choiceIndex(baudRateTexts(), lookup("BaudRate"));
    if (baudIndex == 0) {
        // A custom rate that is missing or no positive number cannot be used.
        const StoredValue custom = lookup("CustomBaudRate");
        const auto rate = custom ? tryStrToInt(*custom) : std::nullopt;
        // A custom rate of "0", "-5" or "abc" ends as 9600.
        settings.baudRate = rate && *rate > 0 ? *rate : fallbackBaud;
    } else if (baudIndex > 0) {
        settings.baudRate = strToInt(baudRateTexts()[static_cast<std::size_t>(baudIndex)]);
    } else {
        // A number that is not in the list, such as "9601", also lands here; it is not taken as a
        // custom rate.
        settings.baudRate = fallbackBaud;
    }
    settings.stopBits = choice(stopBitsTexts(), lookup("StopBits"), StopBits::One);
    settings.dataBits = choice(dataBitsTexts(), lookup("DataBits"), DataBits::Eight);
    settings.parity = choice(parityTexts(), lookup("Parity"), Parity::None);
    settings.flowControl = choice(flowControlTexts(), lookup("FlowControl"), FlowControl::Custom);
    return settings;
}

} // namespace dm
