// The reference controller reads whatever arrives on its line. The first two
// bytes choose its display, EEPROM and texts; after them a NUL byte stands for
// a pause of the line and every other byte arrives as it is.

#include "receiver/Receiver.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Silent : dm::ReceiverReport {
    void line(Kind, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    dm::ParserSetup setup;
    setup.lcd = {1 + data[0] % 160, 1 + data[1] % 80};
    setup.eepromSize = 1 + (static_cast<std::size_t>(data[0]) << 4 | data[1]);
    if (data[0] & 0x80) {
        setup.start = "<@";
        setup.delim = "]]";
    }
    if (data[1] & 0x80)
        setup.layout = (data[1] & 0x40) ? dm::Layout::Horizontal : dm::Layout::Vertical;
    Silent report;
    dm::Receiver receiver(setup, {}, report);
    double time = 0;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0)
            receiver.parser().pause();
        else
            receiver.parser().feed(static_cast<char>(data[i]), time += 0.001);
    }
    receiver.parser().pause();
    return 0;
}
