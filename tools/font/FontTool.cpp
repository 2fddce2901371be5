// dotmason-font: makes a font file or an installed family into a glyph table
// for a display's firmware.

#include "base/Error.h"
#include "base/InputFile.h"
#include "base/Text.h"
#include "convert/CSource.h"
#include "font/Families.h"
#include "font/FontTable.h"
#include "picture/PngWriter.h"
#include "tools/font/FontOptions.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using namespace dm;

// A FONT that names a file: one that exists, or one spelt as a path or a font
// file's name; anything else is a family for fontconfig.
bool namesFile(const std::string& font) {
    // With an error code, exists() answers false for a path the system cannot look up, where the
    // other overload would throw. An existing file wins over a family of the same name.
    std::error_code error;
    if (std::filesystem::exists(font, error) || font.find('/') != std::string::npos)
        return true;
    // extension() gives just the last part, so "font.pcf.gz" is known by ".gz". A missing "my.ttf"
    // still counts as a file, and the error is then about that file and not about an unknown
    // family.
    const std::string ext = std::filesystem::path(font).extension().string();
    for (const char* known :
         {".ttf", ".otf", ".ttc", ".otc", ".bdf", ".pcf", ".gz", ".otb", ".pfb", ".woff", ".woff2"})
        if (equalIgnoringCase(ext, known))
            return true;
    return false;
}

font::CharSet charsOfFile(const std::string& path) {
    InputFile file(path);
    // 64 << 20 is 67108864 bytes; a text of exactly that size still passes.
    constexpr std::size_t kLimit = std::size_t{64} << 20;
    const auto text = readRest<std::string>(file, kLimit);
    if (text.size() > kLimit)
        throw fileError("Cannot read characters from", path, "It is larger than 64 MB");
    try {
        return font::charSetOfText(text);
    } catch (const Error& e) {
        throw fileError("Cannot read characters from", path, e.what());
    }
}

// --face counts only for a file; for a family the index comes from the match. The search is given
// the wanted characters, so run must have put those of --chars-from in place before this call.
font::Font openFont(const tool::FontOptions& o) {
    if (namesFile(o.font))
        return font::Font::open(o.font, o.face);
    const font::Families families;
    // Without --px or --pt the search gets no size, rather than the default as if it had been
    // asked for.
    const std::optional<int> pixels =
        o.choice.size.given ? std::optional<int>(o.choice.size.pixels()) : std::nullopt;
    const font::FamilyMatch match = families.find(o.font, pixels, o.choice.chars);
    return font::Font::open(match.file, match.index);
}

int run(const tool::FontOptions& options) {
    // A copy, because the characters read from --chars-from replace those in choice, which both
    // openFont and makeTable use.
    tool::FontOptions o = options;
    if (o.charsFrom)
        o.choice.chars = charsOfFile(*o.charsFrom);
    font::Font font = openFont(o);
    font::MadeTable made;
    try {
        made = font::makeTable(font, o.choice);
    } catch (const Error& e) {
        const std::string message = e.what();
        // A message that already has the quoted font name goes on unchanged; others get the name
        // in front, so it does not appear twice.
        if (message.find("\"" + font.name() + "\"") != std::string::npos)
            throw;
        throw Error("\"" + font.name() + "\": " + message);
    }
    // Everything is made before anything is written, so a failure writes nothing.
    std::string header;
    std::string name = o.arrayName;
    if (o.out) {
        if (name == "auto")
            name = font::autoTableName(font, o.choice.size);
        header = font::tableHeaderText(made, name);
    }
    std::optional<Image> sheet, sample;
    if (o.sheet)
        sheet = font::glyphSheet(made);
    if (o.sample)
        sample = font::drawSample(made, font::decodeUtf8(*o.sample));
    // Warnings go to stderr, which leaves stdout with the summary line alone.
    for (const std::string& warning : made.warnings)
        std::fprintf(stderr, "dotmason-font: warning: %s: %s\n", font.name().c_str(),
                     warning.c_str());
    if (o.out)
        writeTextFile(*o.out, header);
    if (sheet)
        writePngOrBmpFile(*sheet, *o.sheet);
    if (sample)
        writePngOrBmpFile(*sample, *o.sampleOut);
    // Counts on makeTable to fill gfx whenever fixed is empty, as gfx is read without a test.
    const std::size_t bytes = made.fixed ? made.fixed->bytes.size() : made.gfx->bitmap.size();
    // The temporary string with the cell size lives until printf returns, so its c_str() may be
    // passed here but not kept. Without --out the name may still be "auto", and an empty text is
    // printed in its place.
    std::printf("%s: %s, %zu glyphs, %s, %zu bytes of glyph data%s%s\n", font.name().c_str(),
                made.caption.c_str(), made.set.glyphs.size(),
                made.fixed ? ("fixed cells " + std::to_string(made.grid.cell.width) + " x " +
                              std::to_string(made.grid.cell.height))
                                 .c_str()
                           : "GFX font",
                bytes, o.out ? " -> " : "", o.out ? name.c_str() : "");
    return 0;
}

} // namespace

// Exit status 2 is for a command line that cannot be used, 1 for a failure in the work, 0 for
// success and for help. Help goes to stdout, but the usage after an error goes to stderr.
int main(int argc, char** argv) {
    std::optional<tool::FontOptions> options;
    try {
        options = tool::parseFontOptions(argc, argv);
    } catch (const tool::UsageError& e) {
        std::fprintf(stderr, "dotmason-font: %s\n%s", e.problem.c_str(), tool::kFontUsage);
        return 2;
    }
    if (!options) {
        std::fputs(tool::kFontUsage, stdout);
        return 0;
    }
    try {
        // Handled before run, since options->font is empty in this case.
        if (options->listFamilies) {
            for (const std::string& family : font::Families().list())
                std::printf("%s\n", family.c_str());
            return 0;
        }
        return run(*options);
    } catch (const Error& e) {
        std::fprintf(stderr, "dotmason-font: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "dotmason-font: there is not enough memory to make the table\n");
        return 1;
    }
}
