#pragma once

#include "convert/Conversion.h"
#include "receiver/FieldReading.h"
#include "receiver/Lcd.h"
#include "receiver/TextFinder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// What the parser knows of the controller it plays.
struct ParserSetup {
    std::string start = "@"; // not empty
    std::string delim = "]"; // not empty
    LcdSize lcd;
    std::size_t eepromSize = 32768;
    std::optional<Layout> layout; // fixed, else found from the data
    double characterSeconds = 0;  // line time of one character (0: not paced)
};

// One frame as received: the command, the fields once they could be read, and
// the data bytes. The notes and warnings belong below the frame's line.
struct Frame {
    Command command = Command::LcdWrite;
    std::string digits; // between the command digit and the delimiter
    std::optional<FieldReading> reading;
    Layout layout = Layout::Vertical;
    // The data bytes the EEPROM or the LCD can take, from the first on; the
    // rest are only counted in `received`.
    std::vector<std::uint8_t> data;
    std::int64_t received = 0;
    double seconds = 0;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
};

// The announced number of data bytes of a reading, and whether its sizes fit
// the display and the EEPROM in the layout.
std::int64_t announcedBytes(Command command, const FieldReading& reading);
bool readingFits(Command command, const FieldReading& reading, Layout layout,
                 const ParserSetup& setup);

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void frame(Frame& frame) = 0;
    // A fault seen outside a frame, or after it was reported.
    virtual void warning(const std::string& text) = 0;
};

// Reads the frames the program sends, character by character, and hands each
// one to the sink as soon as its data has ended: at the announced length, at
// the next start text, at a character that is not a hex digit, or at a pause
// of the line. After a fault it waits for the next start text.
class FrameParser {
public:
    FrameParser(ParserSetup setup, FrameSink& sink);

    // A character that has arrived, and when (in seconds on any steady clock).
    void feed(char c, double time);
    void feed(std::string_view text, double time) {
        for (char c : text)
            feed(c, time);
    }
    // The line has been quiet for longer than a frame may pause.
    void pause();
    // Nothing more will arrive: a frame still being received ends here.
    void endOfSession();
    // Whether a pause would end something.
    bool busy() const;

    std::uint64_t characters() const { return characters_; }

    static constexpr double pauseSeconds = 2.0;

private:
    enum class State { Hunt, Command, Header, Data, Trailing };
    enum class End { Complete, StartText, Fault, Pause };

    void cutShort(const char* cause);
    void handle(char c, double time);
    void startText(double time);
    void headerChar(char c);
    void headerDone();
    void dataChar(char c, double time);
    void finishData(End end);
    void resolve(End end);
    std::vector<std::string> longFieldWarnings(const FieldReading& reading) const;
    const FieldReading* likeliest(const std::vector<const FieldReading*>& readings,
                                  std::string& because) const;
    std::string deviceName() const;
    void flushTrailing();
    void flushStray();
    void warn(const std::string& text);
    Layout frameLayout() const;

    ParserSetup setup_;
    FrameSink& sink_;
    TextFinder start_;
    TextFinder delim_;
    State state_ = State::Hunt;
    Frame frame_;
    std::vector<FieldReading> readings_;
    std::optional<std::int64_t> dataEnd_;
    std::int64_t kept_ = 0; // data bytes kept at most
    std::int64_t lastAnnounced_ = 0;
    bool sawDelimiter_ = false;
    int nibble_ = -1;
    std::uint64_t dataCharacters_ = 0;
    std::uint64_t trailingDigits_ = 0;
    std::uint64_t stray_ = 0;
    double heldSince_ = 0;  // when the start text now held back began
    double frameStart_ = 0; // when the frame's start text began
    double lastTime_ = 0;
    std::optional<Layout> eepromLayout_;
    std::optional<std::int64_t> lastBuffer_;      // the buffer field of the frame before
    std::optional<std::int64_t> lastEepromCount_; // the byte count of the last EEPROM write
    bool lowerCase_ = false;                      // a lower-case hex digit in this frame
    std::uint64_t characters_ = 0;
    const char* cause_ = ""; // what cut the frame short
};

} // namespace dm
