/*
 * Keeps a log of EEPROM writes in step between editable lines in UTF-8 and a Latin-1 file. Loading
 * fills the lines from the file; a new entry goes to the lines first and then to the file, which
 * is rewritten whole or, if it could not be read, only added to. One flag set by load() decides
 * between the two, so load() has to run before any save or entry for an unreadable file to be
 * spared.
 */
#include "link/EepromLogBook.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/OutputFile.h"
#include "base/Text.h"

namespace dm {

std::string eepromLogDateTimeLine(const EntryMoment& moment) {
    return moment.midnight ? moment.shortDate : moment.shortDate + " " + moment.longTime;
}

// The byte count is decimal but the address fields are hexadecimal: 18 bytes at 0100 end the line
// in "Bytes: 18 Addr: 0100 to 0011".
std::string eepromLogEntryLine(const ConversionState& state, const EepromWriteFrame& frame) {
    return "File: " + state.convertedPath + " Res:" + std::to_string(state.convWidth) + "x" +
           std::to_string(state.convHeight) + " Bytes: " + std::to_string(frame.byteCount) +
           " Addr: " + frame.addressField + " to " + frame.lastByteField;
}

std::string eepromLogFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += utf8ToLatin1(line);
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> eepromLogLines(std::string_view fileText) {
    std::vector<std::string> lines;
    for (const std::string_view line : splitLines(fileText))
        lines.push_back(latin1ToUtf8(line));
    return lines;
}

EepromLogBook::EepromLogBook(LogLines& lines, const std::string& directory)
    : lines_(lines), path_(directory + std::string(kEepromLogFileName)) {}

void EepromLogBook::load() {
    std::optional<std::string> text;
    try {
        text = readFileIfPresent(path_);
    } catch (const Error&) {
        fileKept_ = true;
        throw;
    }
    // A missing file clears the flag as well, so the next entry takes the path through save().
    fileKept_ = false;
    if (text)
        lines_.setLines(eepromLogLines(*text));
}

void EepromLogBook::save() const {
    if (fileKept_)
        throw fileError("Cannot save file", path_,
                        "It could not be read at start, so it is kept as it is");
    OutputFile out(path_, Durability::Kept);
    out.append(eepromLogFileText(lines_.lines()));
    out.finish();
    out.replaceTarget();
}

void EepromLogBook::clear() {
    lines_.setLines({std::string(kEepromLogTitle)});
}

void EepromLogBook::appendEntry(const EntryMoment& moment, const ConversionState& state,
                                const EepromWriteFrame& frame) {
    const std::vector<std::string> entry{eepromLogDateTimeLine(moment),
                                         eepromLogEntryLine(state, frame)};
    for (const auto& line : entry)
        lines_.appendLine(line);
    if (fileKept_)
        appendToFile(path_, eepromLogFileText(entry));
    else
        save();
}

} // namespace dm
