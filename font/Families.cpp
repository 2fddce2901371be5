/*
 * Finds installed fonts through fontconfig: the file and face index for a requested family, and
 * the names of families and styles. The constructor builds a private configuration that find, list
 * and styles query and the destructor releases. find lets fontconfig rank the fonts for a request,
 * but accepts only one that bears the family's name, because the ranking also offers substitutes.
 * When nothing fits, it throws an Error that lists the family's sizes or similar installed names.
 */
#include "font/Families.h"

#include "base/Error.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

namespace dm::font {

namespace {

// Bitmap fonts are taken whatever the system's configuration rejects.
constexpr const char* kAcceptBitmaps = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <acceptfont><pattern><patelt name="scalable"><bool>false</bool></patelt></pattern></acceptfont>
  </selectfont>
</fontconfig>
)";

// Used when the system has no configuration file at all.
constexpr const char* kFallbackDirs = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

// These deleters let the fontconfig objects go on every way out, including the throws in find.
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;

// Family names compare as fontconfig compares them: case and blanks ignored.
std::string folded(std::string_view name) {
    // "DejaVu Sans" becomes "dejavusans". The cast to unsigned char is needed because std::tolower
    // is undefined for negative values.
    std::string out;
    for (char c : name)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A font can carry several family names, for instance in different languages; they are read by
// index until fontconfig has no more. The strings belong to the pattern, so they are copied.
std::vector<std::string> familiesOf(FcPattern* pattern) {
    std::vector<std::string> names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        names.emplace_back(reinterpret_cast<const char*>(name));
    return names;
}

bool isFamily(FcPattern* pattern, const std::string& asked) {
    const std::vector<std::string> names = familiesOf(pattern);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return folded(n) == folded(asked); });
}

std::vector<double> pixelSizesOf(FcPattern* pattern) {
    std::vector<double> sizes;
    double size = 0;
    for (int i = 0; FcPatternGetDouble(pattern, FC_PIXEL_SIZE, i, &size) == FcResultMatch; ++i)
        sizes.push_back(size);
    return sizes;
}

bool isScalable(FcPattern* pattern) {
    // Stays true when the pattern does not say, so such a font counts as scalable.
    FcBool scalable = FcTrue;
    FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable);
    return scalable != FcFalse;
}

// Hyphens and underscores separate words here, while folded keeps them: "DejaVu-Sans_Mono" gives
// "dejavu", "sans" and "mono".
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '_') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // The last word has no separator after it to store it.
    if (!word.empty())
        out.push_back(word);
    return out;
}

// Up to three families whose names hold every word asked, else any of them.
std::string similarFamilies(const std::vector<std::string>& installed, std::string_view asked) {
    const std::vector<std::string> wanted = words(asked);
    const auto holds = [](const std::string& family, const std::string& word) {
        return folded(family).find(word) != std::string::npos;
    };
    std::vector<std::string> found;
    // The looser pass runs only when no family holds all the words, so weak matches never mix with
    // full ones.
    for (bool all : {true, false}) {
        for (const std::string& family : installed) {
            if (found.size() == 3)
                break;
            const bool match =
                all ? std::all_of(wanted.begin(), wanted.end(),
                                  [&](const std::string& w) { return holds(family, w); })
                    : std::any_of(wanted.begin(), wanted.end(),
                                  [&](const std::string& w) { return holds(family, w); });
            if (match && std::find(found.begin(), found.end(), family) == found.end())
                found.push_back(family);
        }
        if (!found.empty())
            break;
    }
    std::string out;
    for (const std::string& family : found)
        out += (out.empty() ? "" : ", ") + ("\"" + family + "\"");
    return out;
}

// The set hands the sizes over in ascending order and without repeats.
std::string sizeList(std::set<int> sizes) {
    std::string out;
    for (int s : sizes)
        out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out;
}

} // namespace

// Owned through config_: allocated by the constructor, freed by the destructor.
struct Families::Config {
    FcConfig* fc = nullptr;
};

Families::Families() : config_(new Config) {
    FcConfig* fc = FcConfigCreate();
    // The null name asks for fontconfig's default configuration file; the built-in directories are
    // loaded only if this call reports failure.
    if (!FcConfigParseAndLoad(fc, nullptr, FcFalse))
        FcConfigParseAndLoadFromMemory(fc, reinterpret_cast<const FcChar8*>(kFallbackDirs),
                                       FcFalse);
    // Must be loaded before FcConfigBuildFonts, which applies the accept and reject rules while it
    // gathers the fonts.
    FcConfigParseAndLoadFromMemory(fc, reinterpret_cast<const FcChar8*>(kAcceptBitmaps), FcFalse);
    FcConfigBuildFonts(fc);
    config_->fc = fc;
}

Families::~Families() {
    // The configuration goes first, while the struct holding its pointer still exists.
    FcConfigDestroy(config_->fc);
    delete config_;
}

FamilyMatch Families::find(std::string_view request, std::optional<int> pixels,
                           const CharSet& chars) const {
    // fontconfig needs a terminated string, which a string_view does not promise.
    const std::string text(request);
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str())));
    if (!pattern)
        throw Error("\"" + text + "\" is no font family name");
    // Read before the substitution below, which can add other families to the pattern. Only the
    // first name counts: for "Arial,Helvetica" just Arial is accepted.
    const std::vector<std::string> asked = familiesOf(pattern.get());
    if (asked.empty())
        throw Error("\"" + text + "\" names no font family");
    const std::string& family = asked.front();
    if (pixels)
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, *pixels);
    FcCharSet* wanted = FcCharSetCreate();
    // The characters only influence the ranking; the loop below does not check that the chosen
    // font has them all.
    for (char32_t c : chars)
        FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    // The pattern keeps its own reference, so this one can be dropped at once.
    FcCharSetDestroy(wanted);
    // fontconfig expects both substitutions, in this order, before it matches a pattern.
    FcConfigSubstitute(config_->fc, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off; otherwise fonts that add no new characters would be left out,
    // and a bitmap size wanted below could be among them.
    FontSet sorted(FcFontSort(config_->fc, pattern.get(), FcFalse, nullptr, &result));
    std::set<int> sizes;
    bool familyFound = false;
    // The fonts come best first, so the first one that fits is the answer.
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        if (!isFamily(font, family))
            continue;
        familyFound = true;
        // Starts true when no size was asked for, which also keeps the test in the loop from
        // reading an empty pixels.
        bool fits = isScalable(font) || !pixels;
        for (double size : pixelSizesOf(font)) {
            // Sizes may be fractional and are rounded to whole pixels: 12.7 counts as 13. They are
            // collected even from fonts that do not fit, for the error message.
            sizes.insert(static_cast<int>(size + 0.5));
            fits = fits || static_cast<int>(size + 0.5) == *pixels;
        }
        FcChar8* file = nullptr;
        if (!fits || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // The face within a file that holds several; it stays 0 when the pattern gives none.
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // front() has a name to return because isFamily matched one. It is the font's own first
        // name, which may be spelt differently from the request.
        return {reinterpret_cast<const char*>(file), index, familiesOf(font).front()};
    }
    if (familyFound)
        throw Error("The bitmap font family \"" + family + "\" has no size of " +
                    std::to_string(*pixels) + " pixels; its sizes are " + sizeList(sizes) +
                    " pixels");
    const std::string similar = similarFamilies(list(), family);
    throw Error("The font family \"" + family + "\" is not installed" +
                (similar.empty() ? std::string() : "; installed families like it: " + similar));
}

std::vector<std::string> Families::list() const {
    // An empty pattern matches every font in the configuration.
    Pattern all(FcPatternCreate());
    // The listed patterns carry only the properties named here, so nothing but the family can be
    // read from them.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FontSet fonts(FcFontList(config_->fc, all.get(), objects));
    FcObjectSetDestroy(objects);
    // Many fonts share a family; the set leaves each name once, in byte order, so capitals sort
    // before small letters.
    std::set<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        for (const std::string& name : familiesOf(fonts->fonts[i]))
            names.insert(name);
    return {names.begin(), names.end()};
}

// fontconfig does the family comparison here. An unknown family gives an empty list, not an Error
// as in find.
std::vector<std::string> Families::styles(const std::string& family) const {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_STYLE, nullptr);
    FontSet fonts(FcFontList(config_->fc, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    std::set<std::string> names;
    FcChar8* style = nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &style) == FcResultMatch)
            names.insert(reinterpret_cast<const char*>(style));
    return {names.begin(), names.end()};
}

} // namespace dm::font
