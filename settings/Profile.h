#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// A profile-style settings text: "[Section]" headers and "key=value" entries.
// Section and key names match without regard to letter case. Lines that are
// neither (blank lines, ";" comments, anything else) are kept as they stand,
// so writing an entry changes only that entry's line. Text is 8-bit.
class ProfileText {
public:
    // The longest value a read gives; longer values are cut.
    static constexpr std::size_t kMaxValueLength = 2047;

    // Any text is accepted; CR LF, LF and a lone CR each end a line.
    static ProfileText parse(std::string_view text);

    // Every line followed by CR LF.
    std::string text() const;

    bool hasSection(std::string_view section) const;

    // The entry's value with blanks removed at both ends and then one pair of
    // matching double or single quotes around it, up to kMaxValueLength
    // characters. Of two entries with the same key the first counts. A missing
    // key or section reads as an empty text.
    std::string readString(std::string_view section, std::string_view key) const;

    // Replaces the first entry of the key where it stands, or adds it after the
    // section's last entry; a missing section is added at the end. Nothing in
    // the value is escaped, so a value holding a line break is refused with
    // dm::Error.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::vector<std::string> lines_;
};

// A settings file on disk. Every write reads the file afresh, changes the one
// entry and replaces the file with the whole text, so an edit made by hand to
// other lines survives and a failed write leaves the old file. Errors name the
// file.
class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    const std::string& path() const { return path_; }
    bool exists() const;

    // The file's contents; a missing file is an empty profile. A file that
    // exists but cannot be read throws dm::Error.
    ProfileText read() const;

    // Creates the file when missing. Throws dm::Error when it cannot be written
    // (a read-only file or directory); the file is then left as it was.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string path_;
};

} // namespace dm
