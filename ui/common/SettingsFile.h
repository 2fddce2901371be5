#pragma once

#include "settings/Profile.h"

#include <memory>
#include <string>

// The program's settings file, "dotmason.ini" in the start directory, which
// the output format, Prepare for Display and the exports keep their sections
// in. It is opened at start-up and released by the close that writes it, so a
// later close has nothing left to write.
class SettingsFile {
public:
    void open(const std::string& path) { file_ = std::make_unique<dm::ProfileFile>(path); }
    // The file; none before start-up and after the close.
    dm::ProfileFile* file() const { return file_.get(); }
    void release() { file_.reset(); }

private:
    std::unique_ptr<dm::ProfileFile> file_;
};
