#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// A profile-style settings text: "[Section]" headers and "key=value" entries.
// Section and key names match without regard to letter case. Lines that are
// neither (blank lines, ";" comments, anything else) are kept as they stand,
// so writing an entry changes only that entry's line. Text is 8-bit. A UTF-8
// byte-order mark at the start (an editor's mark) is no part of the first line
// and is kept in front of the text.
class ProfileText {
public:
    // The longest value a read gives; longer values are cut.
    static constexpr std::size_t kMaxValueLength = 2047;

    ProfileText();
    ProfileText(const ProfileText& other);
    ProfileText& operator=(const ProfileText& other);
    ProfileText(ProfileText&&) noexcept = default;
    ProfileText& operator=(ProfileText&&) noexcept = default;

    // Any text is accepted; CR LF, LF and a lone CR each end a line.
    static ProfileText parse(std::string text);

    // Every line followed by CR LF.
    std::string text() const;
    // The same text in pieces, in order, without gathering it in one string.
    template <typename Sink> void writeTo(Sink&& append) const {
        if (byteOrderMark_)
            append(kByteOrderMark);
        for (const std::string_view line : lines_) {
            append(line);
            append(std::string_view("\r\n"));
        }
    }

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
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::string_view keep(std::string line);

    // The lines are views into the parsed text and into the lines written
    // since; both stay where they are when the profile is moved.
    std::unique_ptr<std::string> source_;
    std::deque<std::string> written_;
    std::vector<std::string_view> lines_;
    bool byteOrderMark_ = false;
};

// One entry to write.
struct ProfileEntry {
    std::string_view key;
    std::string_view value;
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
    // Writes the entries in order with one read and one write of the file; the
    // bytes are those that writing them one by one gives. Nothing is written
    // when one of them is refused.
    void writeStrings(std::string_view section, std::span<const ProfileEntry> entries);

private:
    std::string path_;
};

} // namespace dm
