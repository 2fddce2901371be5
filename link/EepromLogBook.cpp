#include "link/EepromLogBook.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace dm {

namespace {

[[noreturn]] void failToRead(const std::string& path, const char* reason) {
    throw Error("Cannot open file \"" + utf8ToLatin1(path) + "\". " + reason);
}

// The file's bytes, or nothing when there is no file.
std::optional<std::string> readLogFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        failToRead(path, std::strerror(errno));
    }
    // Reading a pipe or a device would hang the start-up.
    if (S_ISDIR(info.st_mode))
        failToRead(path, std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode))
        failToRead(path, "It is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        failToRead(path, std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        failToRead(path, std::strerror(errno));
    return text.str();
}

} // namespace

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
    std::size_t start = 0;
    while (start < fileText.size()) {
        const auto end = fileText.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(latin1ToUtf8(fileText.substr(start)));
            break;
        }
        lines.push_back(latin1ToUtf8(fileText.substr(start, end - start)));
        const bool crLf =
            fileText[end] == '\r' && end + 1 < fileText.size() && fileText[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

EepromLogBook::EepromLogBook(LogLines& lines, const std::string& directory)
    : lines_(lines), path_(directory + std::string(kEepromLogFileName)) {}

void EepromLogBook::load() {
    if (const auto text = readLogFile(path_))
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
