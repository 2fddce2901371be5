#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace dm {

// A file written beside its target and put in the target's place only when it
// is complete, so a failure never leaves a half-written file or spoils the
// file it would replace. The new file keeps the old one's permission bits, and
// a target that is a link is replaced where the link points. A target that
// exists and is no regular file (a directory, a FIFO, a device) is refused.
//
// In a folder that takes no new names, a regular file the user may write is
// written in place instead: finish() reserves the new size on disk first, and
// only once that succeeded does replaceTarget() overwrite the old contents, so
// a full disk still leaves the old file as it was.
//
// A new file is written without a name where the file system allows it and
// named when complete; an existing one is replaced by a temporary beside it.
// The file is created readable by its owner only and given its final mode
// just before it takes the target's place: the replaced file's
// permission bits, or 0666 less the umask for a new file. A file kept for good
// (Durability::Kept) is also flushed to the disk before the rename and its
// folder after it, so a power cut leaves the old file or the new, never an
// empty one; outputs a conversion can make again skip that, so batches stay
// fast.
//
// Text is buffered and written in large blocks. Errors throw dm::Error naming
// the target: "Cannot create file ..." when it cannot be made, "Cannot write
// file ..." when writing fails.
// Whether a file must survive a power cut once written (what the user cannot
// make again: a saved picture, the settings, the EEPROM log) or can be made
// again from what it came from (a conversion's outputs).
enum class Durability { Replaceable, Kept };

class OutputFile {
public:
    explicit OutputFile(std::string target, Durability durability = Durability::Replaceable);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void append(std::string_view text);

    // Writes what is buffered and closes the file; the target is still as it was.
    void finish();
    // Puts the finished file in the target's place.
    void replaceTarget();

private:
    friend void writeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                          Durability durability);
    OutputFile(std::string target, std::string_view writeFailure, Durability durability);

    void flush();
    void closeFile();
    int renameThroughTemporary();
    void openInPlace();
    void undoReservation();
    [[noreturn]] void fail(std::string_view what, int error) const;

    std::string target_;
    std::string_view writeFailure_;
    Durability durability_;
    std::string place_; // the target, or the file it links to
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
    bool inPlace_ = false;
    bool unnamed_ = false; // written without a name until it takes the target's place
    off_t oldSize_ = 0;
    mode_t mode_ = 0; // the permission bits the file will have
};

// Writes the bytes as the whole new contents of the file at path, in the way
// of OutputFile; every failure reads "Cannot create file ...".
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes,
               Durability durability = Durability::Replaceable);

// Adds the text at the end of the file (made when missing), leaving what it
// holds as it is: room for the text is reserved first, so a full disk adds
// nothing, and the text is on the disk when it returns. Throws "Cannot write
// file ..." naming the file.
void appendToFile(const std::string& path, std::string_view text);

} // namespace dm
