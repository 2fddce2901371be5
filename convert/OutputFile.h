#pragma once

#include <string>
#include <string_view>

namespace dm {

// The document path less its last four characters (the ".bmp" a document
// carries), whatever they are; a shorter path is kept whole.
std::string outputBaseName(const std::string& documentPath);

// A file written beside its target and put in the target's place only when it
// is complete, so a failure never leaves a half-written file or spoils the
// file it would replace. Text is buffered and written in large blocks.
// Errors throw dm::Error naming the target.
class OutputFile {
public:
    explicit OutputFile(std::string target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void append(std::string_view text);

    // Writes what is buffered and closes the file; it still lies beside the target.
    void finish();
    // Puts the finished file in the target's place.
    void replaceTarget();

    const std::string& target() const { return target_; }

private:
    void flush();
    [[noreturn]] void fail(std::string_view what, int error);

    std::string target_;
    std::string place_; // the target, or the file it links to
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
};

} // namespace dm
