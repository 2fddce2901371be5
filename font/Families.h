#pragma once

#include "font/CharSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::font {

// A font file fontconfig found for a family.
struct FamilyMatch {
    std::string file;
    int index = 0;
    std::string family;
};

// The installed fonts as fontconfig sees them through the program's own
// configuration: the system's, with bitmap fonts accepted (Debian's set-up
// rejects them, yet they are what small displays want).
class Families {
public:
    Families();
    ~Families();
    Families(const Families&) = delete;
    Families& operator=(const Families&) = delete;

    // The file of "Family" or "Family:style" ("DejaVu Sans Mono:bold"). With
    // `pixels`, a bitmap font of that size is preferred and a bitmap family
    // without it refused with its sizes; the characters steer the choice
    // among files of one family (Terminus comes in one file per encoding).
    // fontconfig answers every question with some font: a match of another
    // family is refused, naming up to three installed families whose names
    // hold the words asked.
    FamilyMatch find(std::string_view request, std::optional<int> pixels,
                     const CharSet& chars) const;

    // Every installed family, sorted, each once.
    std::vector<std::string> list() const;
    // The styles of an installed family ("Book", "Bold"), sorted, each once.
    std::vector<std::string> styles(const std::string& family) const;

private:
    struct Config;
    Config* config_;
};

} // namespace dm::font
