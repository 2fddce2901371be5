/*
 * Turns a stream of characters into frames and warnings for the sink. Each character first goes
 * through the start text finder, and what that releases goes to handle, which acts on it by the
 * current state: hunting, command digit, fields, data or data past the end. At the delimiter the
 * field digits are cut in all possible ways, and the data that follows decides between the cuts
 * when finishData calls resolve. Frames, pauses and the session's end share the same closing
 * steps, so the order in which these set and read the members matters.
 */
#include "receiver/FrameParser.h"

#include "base/Hex.h"

#include <algorithm>
#include <cstdio>

namespace dm {

namespace {

// Used only to notice a header that differs from the fixed width form; it is no limit.
int usualDigits(Command command) {
    int total = 0;
    for (const FieldFormat& format : fieldsOf(command))
        total += format.width;
    return total;
}

// Eight digits is the longest a field can be in possibleReadings, so an LCD write with its five
// fields may take 40.
int mostDigits(Command command) {
    return 8 * static_cast<int>(fieldsOf(command).size());
}

bool isLcdWrite(Command command) {
    return command == Command::LcdWrite || command == Command::LcdWriteCleared;
}

// A char above 0x7E may be negative or large depending on the platform; both fail the range test.
// The cast keeps a negative one from being sign-extended into 0xFFFFFFE9 instead of 0xE9.
std::string quoted(char c) {
    char text[32];
    if (c >= 0x20 && c < 0x7F)
        std::snprintf(text, sizeof text, "'%c' (0x%02X)", c, static_cast<unsigned char>(c));
    else
        std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(c));
    return text;
}

// How many of a write's first data bytes land inside the EEPROM or on the
// LCD in either layout (the one fixed, if any): a frame keeps no more, so
// what it announces cannot make it hold more memory than the device has.
std::int64_t usefulBytes(Command command, const FieldReading& reading, const ParserSetup& setup) {
    const auto& v = reading.values;
    if (command == Command::EepromWrite) {
        const auto size = static_cast<std::int64_t>(setup.eepromSize);
        const std::int64_t address = std::max<std::int64_t>(v[field::eepromAddress], 0);
        // The inner max keeps the upper bound at 0 or above, as std::clamp needs. With 32768
        // bytes, address 32760 and count 16, 8 bytes are useful.
        return std::clamp<std::int64_t>(v[field::eepromCount], 0,
                                        std::max<std::int64_t>(size - address, 0));
    }
    if (!isLcdWrite(command))
        return 0;
    std::int64_t most = 0;
    // The layout of a frame is known only once its data has ended, so both are tried unless the
    // setup fixes one, and the larger result wins.
    for (const Layout layout : {Layout::Vertical, Layout::Horizontal}) {
        if (setup.layout && *setup.layout != layout)
            continue;
        const std::int64_t width = v[field::lcdWidth];
        const std::int64_t rows =
            std::min(v[field::lcdHeight], setup.lcd.rowUnits(layout) - v[field::lcdY]);
        const std::int64_t columns =
            std::min(width, setup.lcd.columnUnits(layout) - v[field::lcdX]);
        // The last useful byte is in the last visible row, at the last visible column; the rows
        // before it count in full, clipped part included. On a 128x64 display in the vertical
        // layout, X 120, Y 6, width 16 and height 2 give 2 rows and 8 columns, so 16 + 8 = 24 of
        // the 32 bytes.
        if (rows > 0 && columns > 0)
            most = std::max(most, (rows - 1) * width + columns);
    }
    return most;
}

} // namespace

// Negative sizes count as 0, so the result is never negative. The values are 32-bit, so their
// product fits in 64 bits. A copy from EEPROM to LCD carries no data and announces 0.
std::int64_t announcedBytes(Command command, const FieldReading& reading) {
    const auto& v = reading.values;
    if (isLcdWrite(command))
        return std::max<std::int64_t>(v[field::lcdWidth], 0) *
               std::max<std::int64_t>(v[field::lcdHeight], 0);
    if (command == Command::EepromWrite)
        return std::max<std::int64_t>(v[field::eepromCount], 0);
    return 0;
}

bool readingFits(Command command, const FieldReading& reading, Layout layout,
                 const ParserSetup& setup) {
    const auto& v = reading.values;
    const auto eeprom = static_cast<std::int64_t>(setup.eepromSize);
    if (isLcdWrite(command))
        return setup.lcd.fits(
            layout, {v[field::lcdX], v[field::lcdY], v[field::lcdWidth], v[field::lcdHeight]});
    if (command == Command::EepromWrite)
        return v[field::eepromAddress] >= 0 && v[field::eepromCount] >= 0 &&
               v[field::eepromAddress] + v[field::eepromCount] <= eeprom;
    // In a copy X and Y are the extent of the picture, drawn from the top left corner, not a
    // position. The fit test comes first, so the product is taken only of sizes within the
    // display. A 128 by 8 copy from address 31744 ends at exactly 32768 and still fits a
    // 32768-byte EEPROM.
    const std::int64_t x = v[field::copyX];
    const std::int64_t y = v[field::copyY];
    return setup.lcd.fits(layout, {0, 0, x, y}) && v[field::copyAddress] >= 0 &&
           v[field::copyAddress] + x * y <= eeprom;
}

// The finders are built from setup_, not from the parameter, which has been moved from by then.
// This relies on setup_ being declared before them in the class. The sink is held by reference and
// must outlive the parser.
FrameParser::FrameParser(ParserSetup setup, FrameSink& sink)
    : setup_(std::move(setup)), sink_(sink), start_(setup_.start), delim_(setup_.delim) {}

void FrameParser::feed(char c, double time) {
    ++characters_;
    // With nothing held back, this character may be the first of a start text. The time given is
    // that of its arrival, so it began one character time earlier.
    if (start_.held().empty())
        heldSince_ = time - setup_.characterSeconds;
    const double since = heldSince_;
    if (start_.add(c, [&](char released) { handle(released, time); })) {
        // startText may finish the frame before, whose duration is still measured from the old
        // frameStart_, so the new value is stored only afterwards.
        startText(time);
        frameStart_ = since;
    }
}

// Stray characters and a partly received start text count as well, because a pause reports them
// even when no frame is open.
bool FrameParser::busy() const {
    return state_ != State::Hunt || stray_ > 0 || !start_.held().empty();
}

// The caller measures the quiet time. The 2 s in the text repeats pauseSeconds, so the two must
// change together.
void FrameParser::pause() {
    cutShort("a pause of more than 2 s");
}

void FrameParser::endOfSession() {
    cutShort("the end of the session");
}

void FrameParser::cutShort(const char* cause) {
    // Stored before the switch because resolve puts it into its warning. Both a pause and the
    // session's end reach finishData as End::Pause, and only this text tells them apart.
    cause_ = cause;
    // A start text that was begun but not completed belongs to no frame, so its characters join
    // the stray count that flushStray reports at the end.
    stray_ += start_.held().size();
    start_.drop();
    switch (state_) {
    case State::Hunt:
        break;
    case State::Command:
    case State::Header:
        warn(std::string("frame cut short by ") + cause_ + " before its delimiter");
        break;
    case State::Data:
        finishData(End::Pause);
        break;
    case State::Trailing:
        flushTrailing();
        break;
    }
    state_ = State::Hunt;
    flushStray();
}

void FrameParser::warn(const std::string& text) {
    sink_.warning(text);
}

void FrameParser::handle(char c, double time) {
    switch (state_) {
    case State::Hunt:
        ++stray_;
        break;
    case State::Command:
        if (const auto command = commandOf(c)) {
            // Everything left by the frame before is cleared here, including delimiter characters
            // still held from a header that was abandoned; they would otherwise count towards this
            // frame's delimiter.
            frame_ = Frame{};
            frame_.command = *command;
            lowerCase_ = false;
            lastTime_ = time;
            delim_.drop();
            state_ = State::Header;
        } else {
            // The character is named in this warning and so is not added to the stray count.
            warn(quoted(c) + " after the start text is not a command (0 to 3)");
            state_ = State::Hunt;
        }
        break;
    case State::Header:
        lastTime_ = time;
        // The state is tested after add has run, since a released character may have ended the
        // header with a fault; a delimiter completed after that must not open the data.
        if (delim_.add(c, [&](char released) { headerChar(released); }) && state_ == State::Header)
            headerDone();
        break;
    case State::Data:
    case State::Trailing:
        if (delim_.add(c, [&](char released) { dataChar(released, time); })) {
            // A delimiter among the data is not data itself: its characters are not passed to
            // dataChar. Seeing one is what tells the horizontal layout from the vertical in
            // frameLayout.
            if (state_ == State::Data)
                sawDelimiter_ = true;
        }
        break;
    }
}

// Runs when a start text is complete, whatever the state, so a new frame can begin in the middle
// of another. The old frame is closed before lastTime_ changes, which keeps the start text's time
// out of its duration.
void FrameParser::startText(double time) {
    switch (state_) {
    case State::Hunt:
        break;
    case State::Command:
        warn("start text without a command");
        break;
    case State::Header:
        warn("frame cut short by the next start text before its delimiter");
        break;
    case State::Data:
        finishData(End::StartText);
        break;
    case State::Trailing:
        flushTrailing();
        break;
    }
    flushStray();
    state_ = State::Command;
    lastTime_ = time;
}

void FrameParser::headerChar(char c) {
    // Several held characters can be released in one go; once one of them has caused a fault, the
    // others are only counted as stray.
    if (state_ != State::Header) {
        ++stray_;
        return;
    }
    if (hexDigitValue(c) < 0) {
        warn(quoted(c) + " in the fields is not a hex digit");
        state_ = State::Hunt;
        return;
    }
    frame_.digits += c;
    lowerCase_ = lowerCase_ || (c >= 'a' && c <= 'f');
    // Bounds the digits kept when the delimiter never comes: for an LCD write the 41st digit ends
    // the frame.
    if (static_cast<int>(frame_.digits.size()) > mostDigits(frame_.command)) {
        warn("no delimiter \"" + setup_.delim + "\" within " +
             std::to_string(mostDigits(frame_.command)) + " digits of fields");
        state_ = State::Hunt;
    }
}

// Prepares the data stage: the possible readings, the byte count at which to stop and the number
// of bytes to keep. Which reading holds is left open until resolve.
void FrameParser::headerDone() {
    const Command command = frame_.command;
    readings_ = possibleReadings(command, frame_.digits);
    if (static_cast<int>(frame_.digits.size()) != usualDigits(command)) {
        const FixedWidthReading fixed = fixedWidthReading(command, frame_.digits);
        std::string note =
            fixed.values.empty()
                ? "firmware that reads fixed widths finds " + std::to_string(frame_.digits.size()) +
                      " digits, too few for the " + fieldsOf(command).front().name + " field"
                : "firmware that reads fixed widths takes " + describeFields(command, fixed.values);
        if (!fixed.leftOver.empty())
            note += " and then \"" + std::string(fixed.leftOver) + "\" as data";
        frame_.notes.push_back(note);
    }
    // With several readings the largest announced count is the end, so that no longer reading is
    // cut off. Between 16 and 256 bytes the parser waits for 256, and a 16-byte frame then ends at
    // a pause or the next start text. With no reading the end stays empty, and only such an event
    // or a fault stops the data.
    dataEnd_.reset();
    if (command == Command::EepromToLcd) {
        dataEnd_ = 0;
    } else if (readings_.size() == 1) {
        dataEnd_ = announcedBytes(command, readings_.front());
    } else {
        for (const FieldReading& reading : readings_)
            dataEnd_ = std::max(dataEnd_.value_or(0), announcedBytes(command, reading));
    }
    // The chosen reading is not known yet, so enough is kept for the most demanding one. With no
    // readings nothing is kept, though bytes are still counted.
    kept_ = 0;
    for (const FieldReading& reading : readings_)
        kept_ = std::max(kept_, std::min(usefulBytes(command, reading, setup_),
                                         announcedBytes(command, reading)));
    sawDelimiter_ = false;
    nibble_ = -1;
    dataCharacters_ = 0;
    state_ = State::Data;
    // An empty dataEnd_ does not equal 0, so only a known count of nothing ends the frame at once,
    // as in a copy.
    if (dataEnd_ == 0)
        finishData(End::Complete);
}

void FrameParser::dataChar(char c, double time) {
    const int value = hexDigitValue(c);
    // The frame has already gone to the sink, so extra digits are just counted for flushTrailing.
    if (state_ == State::Trailing) {
        if (value >= 0)
            ++trailingDigits_;
        else
            ++stray_;
        return;
    }
    if (state_ != State::Data) {
        ++stray_;
        return;
    }
    // Counted before the check, so the position in the warning starts at 1 and includes the faulty
    // character.
    ++dataCharacters_;
    lastTime_ = time;
    lowerCase_ = lowerCase_ || (c >= 'a' && c <= 'f');
    if (value < 0) {
        frame_.warnings.push_back(quoted(c) + " at data character " +
                                  std::to_string(dataCharacters_) + " is not a hex digit");
        finishData(End::Fault);
        return;
    }
    // The first digit of a pair is the high half: "A" then "5" gives 10 * 16 + 5, or 0xA5. A value
    // of -1 means that no half is waiting.
    if (nibble_ < 0) {
        nibble_ = value;
        return;
    }
    if (static_cast<std::int64_t>(frame_.data.size()) < kept_)
        frame_.data.push_back(static_cast<std::uint8_t>(nibble_ << 4 | value));
    // Counts bytes beyond kept_ too, since resolve compares this count with the announced ones.
    ++frame_.received;
    nibble_ = -1;
    if (dataEnd_ && frame_.received >= *dataEnd_)
        finishData(End::Complete);
}

Layout FrameParser::frameLayout() const {
    if (setup_.layout)
        return *setup_.layout;
    // A copy has no data to judge by, so it takes the layout found at the last EEPROM write, whose
    // bytes it shows.
    if (frame_.command == Command::EepromToLcd)
        return eepromLayout_.value_or(Layout::Vertical);
    return sawDelimiter_ ? Layout::Horizontal : Layout::Vertical;
}

std::string FrameParser::deviceName() const {
    return frame_.command == Command::EepromWrite
               ? std::to_string(setup_.eepromSize) + "-byte EEPROM"
               : std::to_string(setup_.lcd.width) + "x" + std::to_string(setup_.lcd.height) +
                     " LCD";
}

// Of readings alike in every other way: the one whose buffer the frames
// before used, then (EEPROM to LCD) the one whose extent the last EEPROM
// write filled, then the one whose fields keep their usual widths longest,
// then the first.
const FieldReading* FrameParser::likeliest(const std::vector<const FieldReading*>& readings,
                                           std::string& because) const {
    // The list must not be empty: the result is its front, and narrow never removes the last
    // entry.
    std::vector<const FieldReading*> left = readings;
    const auto narrow = [&](auto&& keep, const char* reason) {
        std::vector<const FieldReading*> kept;
        for (const FieldReading* reading : left)
            if (keep(*reading))
                kept.push_back(reading);
        // A test that keeps none or all of the readings decides nothing and is skipped. The reason
        // reported is that of the first test that did narrow the list.
        if (!kept.empty() && kept.size() < left.size()) {
            left = kept;
            if (because.empty())
                because = reason;
        }
    };
    if (lastBuffer_)
        narrow([&](const FieldReading& r) { return r.values[field::buffer] == *lastBuffer_; },
               "the buffer of the frames before");
    if (frame_.command == Command::EepromToLcd && lastEepromCount_)
        narrow(
            [&](const FieldReading& r) {
                // After an EEPROM write of 1024 bytes, a copy cut as 128 by 8 is preferred to one
                // cut as 12 by 88.
                return r.values[field::copyX] * r.values[field::copyY] == *lastEepromCount_;
            },
            "the extent of the last EEPROM write");
    const auto longFields = [&](const FieldReading& r) { return longFieldWarnings(r).size(); };
    std::size_t fewest = longFields(*left.front());
    for (const FieldReading* reading : left)
        fewest = std::min(fewest, longFields(*reading));
    narrow([&](const FieldReading& r) { return longFields(r) == fewest; },
           "the usual field widths");
    if (because.empty() && left.size() > 1)
        because = "the first cut";
    return left.front();
}

// Chooses in stages: cuts that make sense, then those agreeing with the byte count, then those
// that fit the device, then likeliest. The lists point into readings_, which must stay unchanged
// meanwhile; the chosen reading is copied into the frame.
void FrameParser::resolve(End end) {
    const Command command = frame_.command;
    const std::int64_t received = frame_.received;
    // A copy of no width or height is never sent: no candidate.
    std::vector<const FieldReading*> candidates;
    for (const FieldReading& reading : readings_)
        if (command != Command::EepromToLcd ||
            (reading.values[field::copyX] > 0 && reading.values[field::copyY] > 0))
            candidates.push_back(&reading);
    // The frame still goes to the sink, with its reading left empty.
    if (candidates.empty()) {
        frame_.warnings.push_back("the fields \"" + frame_.digits + "\" cannot be cut into the " +
                                  fieldNames(command) + " of " + commandName(command) +
                                  (readings_.empty() ? "" : " with an X and a Y above 0") +
                                  "; nothing done");
        return;
    }
    const bool cut = end == End::Pause || end == End::StartText;
    // The readings the data agrees with: those announcing what came, or, for
    // data that stopped early, those announcing at least that much.
    std::vector<const FieldReading*> agreeing;
    for (const FieldReading* reading : candidates)
        if (announcedBytes(command, *reading) == received)
            agreeing.push_back(reading);
    // If 96 bytes came before a pause and the readings announce 64 and 128, only 128 agrees. After
    // a fault character this step is skipped, and both stay in the running as unmatched.
    if (agreeing.empty() && cut)
        for (const FieldReading* reading : candidates)
            if (announcedBytes(command, *reading) > received)
                agreeing.push_back(reading);
    const bool matched = !agreeing.empty();
    if (!matched)
        agreeing = candidates;
    std::vector<const FieldReading*> fitting;
    for (const FieldReading* reading : agreeing)
        if (readingFits(command, *reading, frame_.layout, setup_))
            fitting.push_back(reading);
    std::string because;
    const FieldReading* chosen = likeliest(fitting.empty() ? agreeing : fitting, because);
    frame_.reading = *chosen;

    const std::vector<std::string> longFields = longFieldWarnings(*chosen);
    // Put in front of the warnings gathered while the data came in.
    frame_.warnings.insert(frame_.warnings.begin(), longFields.begin(), longFields.end());
    const std::int64_t announced = announcedBytes(command, *chosen);
    // Data stopped by a fault gets no count here; the faulty character already has its own
    // warning.
    if (received < announced) {
        const std::string counts =
            std::to_string(announced) + " bytes announced, " + std::to_string(received) + " sent";
        if (end == End::StartText)
            frame_.warnings.push_back("data shorter than announced: " + counts);
        else if (end == End::Pause)
            frame_.warnings.push_back(std::string("frame cut short by ") + cause_ + ": " + counts);
    }
    // No explanation is needed with a single candidate, or when just one matching reading fits and
    // the data was not cut short.
    if (candidates.size() == 1 || (fitting.size() == 1 && matched && !cut))
        return;
    // Several cuts were possible: say which was taken and why, and name the others.
    const std::string bytes = std::to_string(received) + " bytes received";
    // The last case has at least two fitting readings, and for these likeliest always sets a
    // reason, if only "the first cut".
    std::string how;
    if (!matched)
        how = "no reading matches the " + bytes + "; taken";
    else if (fitting.empty())
        how = std::string(announced == received ? "matches" : "could have been cut short to") +
              " the " + bytes + " but does not fit the " + deviceName() +
              (command == Command::EepromWrite ? "; what fits is stored" : "; drawn clipped");
    else if (cut && fitting.size() == 1)
        how = "the one reading that could have been cut short to the " + bytes + " and fits the " +
              deviceName();
    else if (fitting.size() == 1)
        how = "the one reading that matches the " + bytes + " and fits the " + deviceName();
    else
        how = "of " + std::to_string(fitting.size()) + " readings that " +
              (cut ? "could have been cut short to" : "match") + " the " + bytes + " and fit the " +
              deviceName() + ", taken for " + because;
    std::string others;
    for (const FieldReading* reading : candidates)
        if (reading != chosen)
            others += (others.empty() ? "" : "; ") + describeFields(command, reading->values);
    frame_.warnings.push_back("the fields \"" + frame_.digits + "\" read as " +
                              describeFields(command, chosen->values) + " (" + how +
                              "); other readings: " + others);
}

// Needs one length for each field of the command. likeliest also uses the number of warnings as a
// score, where fewer is better.
std::vector<std::string> FrameParser::longFieldWarnings(const FieldReading& reading) const {
    const std::span<const FieldFormat> formats = fieldsOf(frame_.command);
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (reading.lengths[i] > formats[i].width)
            warnings.push_back(std::string(formats[i].name) + " field has " +
                               std::to_string(reading.lengths[i]) +
                               " digits: firmware that reads " + std::to_string(formats[i].width) +
                               " will misread this frame");
    return warnings;
}

void FrameParser::finishData(End end) {
    // Must come before resolve, which tests the fit in this layout.
    frame_.layout = frameLayout();
    if (nibble_ >= 0)
        frame_.warnings.push_back("the data ends in an odd hex digit: its last \"" +
                                  std::string(1, kHexDigits[nibble_]) + "\" is left over");
    if (lowerCase_)
        frame_.warnings.push_back("lower-case hex digits: the program sends upper case, and "
                                  "firmware may take them for other characters");
    lowerCase_ = false;
    resolve(end);
    if (frame_.reading) {
        // Updated after resolve, so that likeliest compares a frame with those before it and not
        // with itself. A frame without a reading leaves this history as it was.
        lastBuffer_ = frame_.reading->values[field::buffer];
        if (frame_.command == Command::EepromWrite) {
            eepromLayout_ = frame_.layout;
            lastEepromCount_ = frame_.reading->values[field::eepromCount];
        }
    }
    lastAnnounced_ =
        frame_.reading ? announcedBytes(frame_.command, *frame_.reading) : frame_.received;
    frame_.seconds = lastTime_ - frameStart_;
    delim_.drop();
    trailingDigits_ = 0;
    // Only data that reached its full count can be followed by surplus digits; after the other
    // ends the parser waits for a start text.
    state_ = end == End::Complete ? State::Trailing : State::Hunt;
    // The sink gets frame_ itself, not a copy. flushTrailing reads its reading and layout later,
    // so changes the sink makes to them show up there.
    sink_.frame(frame_);
}

void FrameParser::flushTrailing() {
    if (trailingDigits_ > 0) {
        // Rounds up, so a half byte counts as one: 3 digits are 2 bytes.
        const auto extra = static_cast<std::int64_t>((trailingDigits_ + 1) / 2);
        std::string why;
        // The program sends a picture's height in whole pages and its data
        // in pages begun: a page more of data tells a height that is no
        // multiple of 8.
        if (frame_.reading && isLcdWrite(frame_.command) && frame_.layout == Layout::Vertical &&
            extra == frame_.reading->values[field::lcdWidth] && extra > 0) {
            // A picture 128 wide and 60 high has 7 whole pages but 8 begun: 896 bytes are
            // announced, 1024 come, and the surplus of 128 equals the width.
            const std::int64_t pages = frame_.reading->values[field::lcdHeight];
            why = ": the picture's height is not a multiple of 8: the field says " +
                  std::to_string(pages) + " pages, the data holds " + std::to_string(pages + 1);
        }
        if (trailingDigits_ % 2 != 0)
            why += " (the last of them an odd hex digit)";
        warn("data longer than announced: " + std::to_string(lastAnnounced_) +
             " bytes announced, " + std::to_string(lastAnnounced_ + extra) + " sent" + why);
    }
    trailingDigits_ = 0;
}

void FrameParser::flushStray() {
    if (stray_ > 0)
        warn(std::to_string(stray_) + " characters outside a frame ignored");
    stray_ = 0;
}

} // namespace dm
