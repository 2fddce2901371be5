/*
 * Holds a settings text as a list of line views and edits that list. Parsing stores the text and
 * splits it; lookups then walk the lines in order, classifying each one as they go, with no
 * separate index to keep in step. A written line gets storage of its own and its view goes into
 * the list, while the other views stay on the text they came from. On disk, a write reads the
 * file, applies its entries in memory, and then replaces the target.
 */
#include "settings/Profile.h"

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/OutputFile.h"
#include "base/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <sys/stat.h>

namespace dm {

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Text after the first ']' is ignored: "[ Prepare ] x" gives "Prepare". "[]" is still a header,
// with an empty name, while a '[' with no ']' is neither header nor entry.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c". The result views
// the given line and must not outlive its text.
std::optional<Entry> entryOf(std::string_view line) {
    const std::string_view content = trimBlanks(line);
    if (content.empty() || content.front() == ';' || content.front() == '[')
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Entry{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
}

// The size check keeps a lone quote from counting as a pair. The length limit applies after the
// quotes are gone.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, ProfileText::kMaxValueLength));
}

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

ProfileText::ProfileText() : source_(std::make_unique<std::string>()) {}

// Copying the members would leave the new lines viewing the other profile's storage, so the text
// is rebuilt and parsed again.
ProfileText::ProfileText(const ProfileText& other) : ProfileText(parse(other.text())) {}

ProfileText& ProfileText::operator=(const ProfileText& other) {
    if (this != &other)
        *this = parse(other.text());
    return *this;
}

ProfileText ProfileText::parse(std::string text) {
    ProfileText profile;
    *profile.source_ = std::move(text);
    // The views are taken from the stored string, not from the parameter, which ends with this
    // call.
    std::string_view rest = *profile.source_;
    // Left in place, the mark would hide a '[' on the first line from sectionOf.
    if (rest.starts_with(kByteOrderMark)) {
        profile.byteOrderMark_ = true;
        rest.remove_prefix(kByteOrderMark.size());
    }
    profile.lines_ = splitLines(rest);
    return profile;
}

std::string ProfileText::text() const {
    std::string out;
    writeTo([&](std::string_view piece) { out += piece; });
    return out;
}

// A deque does not move its elements when one is added at the end, so views handed out earlier
// stay valid.
std::string_view ProfileText::keep(std::string line) {
    return written_.emplace_back(std::move(line));
}

bool ProfileText::hasSection(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](std::string_view line) {
        const auto name = sectionOf(line);
        return name && equalIgnoringCase(*name, section);
    });
}

// The walk goes on past the section's end, so a second section of the same name is searched too.
std::string ProfileText::readString(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const auto& line : lines_) {
        if (const auto name = sectionOf(line)) {
            inSection = equalIgnoringCase(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = entryOf(line); entry && equalIgnoringCase(entry->key, key))
            return unquoted(entry->value);
    }
    return {};
}

void ProfileText::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // Checked before anything is stored, so a refused entry leaves the profile unchanged.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value))
        throw Error("A setting cannot hold a line break");
    const std::string_view line = keep(std::string(key) + "=" + std::string(value));

    auto header = std::find_if(lines_.begin(), lines_.end(), [&](std::string_view l) {
        const auto name = sectionOf(l);
        return name && equalIgnoringCase(*name, section);
    });
    if (header == lines_.end()) {
        lines_.push_back(keep("[" + std::string(section) + "]"));
        lines_.push_back(line);
        return;
    }
    // Starts at the header so that an empty section gets the entry right below it. Blank lines do
    // not move it: in "[A]", "x=1", "", "[B]" a new entry lands after "x=1" and the gap before
    // "[B]" stays.
    auto lastFilled = header;
    for (auto it = std::next(header); it != lines_.end() && !sectionOf(*it); ++it) {
        if (const auto entry = entryOf(*it); entry && equalIgnoringCase(entry->key, key)) {
            *it = line;
            return;
        }
        if (!trimBlanks(*it).empty())
            lastFilled = it;
    }
    lines_.insert(std::next(lastFilled), line);
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

bool ProfileFile::exists() const {
    // A directory at the path does not count as existing.
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ProfileText ProfileFile::read() const {
    auto text = readFileIfPresent(path_);
    return text ? ProfileText::parse(std::move(*text)) : ProfileText();
}

void ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const ProfileEntry entry{key, value};
    writeStrings(section, {&entry, 1});
}

void ProfileFile::writeStrings(std::string_view section, std::span<const ProfileEntry> entries) {
    // All entries are applied before the output is opened, so one that throws leaves the disk
    // alone.
    ProfileText profile = read();
    for (const auto& entry : entries)
        profile.writeString(section, entry.key, entry.value);
    OutputFile out(path_, Durability::Kept);
    profile.writeTo([&](std::string_view piece) { out.append(piece); });
    // The target is replaced last: an exception from append or finish skips that step.
    out.finish();
    out.replaceTarget();
}

} // namespace dm
