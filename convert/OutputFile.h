#pragma once

#include <string>
#include <string_view>

namespace dm {

// The document path less its extension ("logo.jpeg" gives "logo"), whatever
// its length; a file name without a dot is kept whole.
std::string outputBaseName(const std::string& documentPath);

// The files a conversion of the document writes: the listing (base name, ".",
// the listing's extension given as UTF-8) and the hex stream (base name + ".eep").
struct OutputNames {
    std::string listing;
    std::string hexStream;
};
OutputNames outputNames(const std::string& documentPath, std::string_view listingExtension);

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
