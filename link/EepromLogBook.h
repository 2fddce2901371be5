#pragma once

#include "convert/ConversionState.h"
#include "link/Frames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// The log's first line, also what "&Clear Log" leaves behind.
inline constexpr std::string_view kEepromLogTitle = "                       Eeprom Transaction Log";
inline constexpr std::string_view kEepromLogFileName = "eeprom.log";

// Where an EEPROM write records itself once its last character has gone out.
// The log window implements it; the transfer only knows this interface.
class EepromLogSink {
public:
    virtual ~EepromLogSink() = default;
    // Appends the date-and-time line and the entry line, then saves the log.
    // Throws dm::Error when the file cannot be written; the lines stay.
    virtual void appendEntry(const ConversionState& state, const EepromWriteFrame& frame) = 0;
};

// The moment of an entry in the user's own formats.
struct EntryMoment {
    std::string shortDate;
    std::string longTime;
    bool midnight = false; // exactly 00:00:00.000
};

// The short date, a blank and the long time; the date alone at midnight.
std::string eepromLogDateTimeLine(const EntryMoment& moment);

// "File: <path> Res:<w>x<h> Bytes: <n> Addr: <address field> to <n - 1>".
// The last figure is the byte count less one on its own, not an end address.
std::string eepromLogEntryLine(const ConversionState& state, const EepromWriteFrame& frame);

// The editable lines the log is kept in (the log window's memo), in UTF-8.
class LogLines {
public:
    virtual ~LogLines() = default;
    virtual std::vector<std::string> lines() const = 0;
    virtual void setLines(const std::vector<std::string>& lines) = 0;
    virtual void appendLine(const std::string& line) = 0;
};

// The file's text: every line, the last included, ended by CR LF, in Latin-1.
std::string eepromLogFileText(const std::vector<std::string>& lines);
// The lines of a file's text; CR LF, LF and a lone CR each end a line.
std::vector<std::string> eepromLogLines(std::string_view fileText);

// The log's behaviour over its lines and its file "eeprom.log" in a directory
// (ending in "/"). File errors throw dm::Error naming the file.
class EepromLogBook {
public:
    EepromLogBook(LogLines& lines, const std::string& directory);

    const std::string& filePath() const { return path_; }

    // Replaces the lines by the file's when the file exists; a missing file
    // leaves them. An unreadable file throws and leaves them too; that file
    // then holds history the lines do not, so from then on nothing replaces
    // it: entries are added at its end and a save is refused.
    void load();
    // Writes all lines, replacing the file; a failed write leaves the old file.
    void save() const;
    // Leaves only the title line; the file keeps the old log until a save.
    void clear();
    // Adds the two lines of an EEPROM write, then saves (or adds them to the
    // end of a file that could not be loaded). A failed save throws with the
    // new lines kept.
    void appendEntry(const EntryMoment& moment, const ConversionState& state,
                     const EepromWriteFrame& frame);

private:
    LogLines& lines_;
    std::string path_;
    bool fileKept_ = false; // the file exists but could not be loaded
};

} // namespace dm
