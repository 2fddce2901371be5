/*
 * Checks how line settings are turned into named texts for storage and read back. Saving yields
 * name and value pairs, which the tests copy into a map; loading asks for each value through a
 * lookup function, played here by that same map. Known values must survive the round trip, and
 * missing or unknown ones must fall back to fixed values that differ from the start-up settings.
 */
#include "link/PortSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using dm::LineSettings;
using Values = std::map<std::string, std::string>;

LineSettings loadFrom(const Values& values) {
    // A name that is not in the map gives nullopt, which differs from a stored empty text.
    return dm::loadedPortSettings([&values](const std::string& name) -> dm::StoredValue {
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    });
}

TEST(PortSettings, StoredValuesUseTheDialogTexts) {
    LineSettings settings;
    settings.port = "/dev/ttyUSB0";
    settings.baudRate = 115200;
    settings.dataBits = dm::DataBits::Seven;
    settings.stopBits = dm::StopBits::OneAndHalf;
    settings.parity = dm::Parity::Mark;
    settings.flowControl = dm::FlowControl::Hardware;
    const auto values = dm::storedPortValues(settings);
    // Comparing as maps ignores the order of the pairs but not extra ones, so a listed rate must
    // not bring a custom rate with it.
    EXPECT_EQ(Values(values.begin(), values.end()), (Values{{"Port", "/dev/ttyUSB0"},
                                                            {"BaudRate", "115200"},
                                                            {"StopBits", "1.5"},
                                                            {"DataBits", "7"},
                                                            {"Parity", "Mark"},
                                                            {"FlowControl", "Hardware"}}));
}

TEST(PortSettings, UnlistedRateIsStoredAsCustomAndReadBack) {
    LineSettings settings;
    // Not among the listed rates, so it takes two entries: the word Custom and the figure under
    // its own name.
    settings.baudRate = 31250;
    const auto stored = dm::storedPortValues(settings);
    const Values values(stored.begin(), stored.end());
    EXPECT_EQ(values.at("BaudRate"), "Custom");
    EXPECT_EQ(values.at("CustomBaudRate"), "31250");
    EXPECT_EQ(loadFrom(values), settings);
}

TEST(PortSettings, StartUpSettingsSurviveTheRoundTrip) {
    const LineSettings startUp;
    EXPECT_EQ(startUp.port, "COM1");
    EXPECT_EQ(startUp.baudRate, 19200);
    EXPECT_EQ(startUp.flowControl, dm::FlowControl::Software);
    const auto stored = dm::storedPortValues(startUp);
    EXPECT_EQ(loadFrom(Values(stored.begin(), stored.end())), startUp);
}

TEST(PortSettings, LoadingReadsTextsWithoutRegardToCase) {
    const LineSettings loaded = loadFrom({{"Port", "COM3"},
                                          {"BaudRate", "38400"},
                                          {"StopBits", "2"},
                                          {"DataBits", "6"},
                                          {"Parity", "eVEN"},
                                          {"FlowControl", "none"}});
    EXPECT_EQ(loaded.port, "COM3");
    EXPECT_EQ(loaded.baudRate, 38400);
    EXPECT_EQ(loaded.stopBits, dm::StopBits::Two);
    EXPECT_EQ(loaded.dataBits, dm::DataBits::Six);
    // Stored as "eVEN", so the match cannot depend on case.
    EXPECT_EQ(loaded.parity, dm::Parity::Even);
    EXPECT_EQ(loaded.flowControl, dm::FlowControl::None);
}

TEST(PortSettings, MissingOrUnknownValuesGiveTheFallbacks) {
    // Four ways to have no usable value: nothing stored, texts that match no choice, Custom
    // without a figure, and Custom with a rate of 0. The rate 19201 is not rounded to the listed
    // 19200.
    for (const Values& values : {Values{},
                                 Values{{"BaudRate", "19201"},
                                        {"StopBits", "3"},
                                        {"DataBits", "9"},
                                        {"Parity", "Sometimes"},
                                        {"FlowControl", "Telepathy"}},
                                 Values{{"BaudRate", "Custom"}},
                                 Values{{"BaudRate", "Custom"}, {"CustomBaudRate", "0"}}}) {
        const LineSettings loaded = loadFrom(values);
        // The fallbacks are not the start-up settings: the port is empty instead of COM1 and the
        // rate 9600 instead of 19200.
        EXPECT_EQ(loaded.port, "");
        EXPECT_EQ(loaded.baudRate, 9600);
        EXPECT_EQ(loaded.stopBits, dm::StopBits::One);
        EXPECT_EQ(loaded.dataBits, dm::DataBits::Eight);
        EXPECT_EQ(loaded.parity, dm::Parity::None);
        // Applied to a port, Custom keeps the flow control in use, so an unreadable value changes
        // nothing there.
        EXPECT_EQ(loaded.flowControl, dm::FlowControl::Custom);
    }
}

} // namespace
