#include "link/EepromLogBook.h"

#include "base/InputFile.h"
#include "base/OutputFile.h"
#include "base/Text.h"

namespace dm {

std::string eepromLogDateTimeLine(const EntryMoment& moment) {
    return moment.midnight ? moment.shortDate : moment.shortDate + " " + moment.longTime;
}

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
    if (const auto text = readFileIfPresent(path_))
        lines_.setLines(eepromLogLines(*text));
}

void EepromLogBook::save() const {
    OutputFile out(path_);
    out.append(eepromLogFileText(lines_.lines()));
    out.finish();
    out.replaceTarget();
}

void EepromLogBook::clear() {
    lines_.setLines({std::string(kEepromLogTitle)});
}

void EepromLogBook::appendEntry(const EntryMoment& moment, const ConversionState& state,
                                const EepromWriteFrame& frame) {
    lines_.appendLine(eepromLogDateTimeLine(moment));
    lines_.appendLine(eepromLogEntryLine(state, frame));
    save();
}

} // namespace dm
