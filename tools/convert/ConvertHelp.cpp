/*
 * Builds the texts of --help and of usage errors. convertHelp joins fixed blocks of text with
 * entries that choiceOption makes from the option tables, then adds a line for each row of
 * kTargets, so the words of a choice come from its table. The fixed blocks hold everything else,
 * including defaults written by hand. The order of the appends is the order on the screen, and
 * headings sit at the end of a block when table entries follow them.
 */
#include "tools/convert/ConvertHelp.h"

#include "base/Choice.h"
#include "convert/ByteFormat.h"
#include "convert/Target.h"
#include "prepare/PrepareChoices.h"

#include <string_view>

namespace dm::tool {

namespace {

// Counted from 0, so 23 characters stand before a description. The fixed blocks below are aligned
// to it by hand ("  --target NAME" is 15 characters and 8 spaces follow); a new value here moves
// only the entries of choiceOption.
constexpr std::size_t kDescriptionColumn = 23;

// Stops after --target because --ones, next in the list, is built from its table. The doubled
// backslash prints as one, which continues the example's command on the next line in a shell.
constexpr std::string_view kOpening =
    "usage: dotmason-convert [OPTION...] PICTURE...\n"
    "       dotmason-convert --decode [--bytes-size WxH] [--c-format F]\n"
    "                        [--ones dark|light] INPUT --out PICTURE.png|.bmp\n"
    "       dotmason-convert --help | --version\n"
    "\n"
    "Converts pictures as the window's conversion buttons do: it writes the listing\n"
    "(BASE.bas) and the hex stream (BASE.eep) beside each PICTURE, and the files the\n"
    "options below ask for. A PICTURE may be a folder: its pictures are converted.\n"
    "The common case, a header for the code that draws the picture:\n"
    "  dotmason-convert --size 128x64 --dither atkinson --target ssd1306 \\\n"
    "                   --no-listing logo.png\n"
    "\n"
    "Output:\n"
    "  --target NAME        write what NAME draws from (see Targets below): its byte\n"
    "                       format, declaration and file, named after the picture\n";

// A block of its own because the entries on both sides of it, --ones and --c-format, come from
// tables.
constexpr std::string_view kAfterOnes =
    "  --c-array NAME|auto  also write the C header BASE.h with the array NAME (auto:\n"
    "                       named after each picture)\n";

// Ends with the Preparing heading and --size, so the --fit entry appended next falls under that
// heading. The defaults named here are plain text: "default vertical" has to follow the initial
// layout in ConvertOptions.
constexpr std::string_view kAfterFormat =
    "  --xbm                also write the X bitmap BASE.xbm\n"
    "  --bin                also write BASE.bin, the bytes alone\n"
    "  --preview FILE.png   write what the LCD will show (one PICTURE only)\n"
    "  --no-listing         leave out the listing and the hex stream\n"
    "  --out-dir DIR        write every output in DIR, made when missing\n"
    "  --jobs N             convert at most N pictures at once (default: one a core)\n"
    "  --layout vertical|horizontal\n"
    "                       byte layout of listing and hex stream (default vertical)\n"
    "  --header TEXT        first text of each listing line (default \"Data: \")\n"
    "  --prefix TEXT        text before each value (default \"$\")\n"
    "  --separator TEXT     text between values (default \",\")\n"
    "  --trailer TEXT       text after each listing line (default \";\")\n"
    "  --ext TEXT           extension of the listing (default bas)\n"
    "  --no-lf              listing lines without line ends\n"
    "  --buffer TEXT        controller buffer size of the horizontal hex stream\n"
    "  --delimiter TEXT     chunk delimiter of the horizontal stream (default \"]\")\n"
    "\n"
    "Preparing (in the order rotate, flip, size, tone or dither, invert):\n"
    "  --size WxH           fit to W x H pixels, sides 1 to 4096\n";

constexpr std::string_view kAfterRotate =
    "  --flip h|v|hv        mirror horizontally, vertically or both\n"
    "  --threshold N|auto   dark below brightness N (default 128; auto: Otsu's)\n";

// Ends with the Targets heading, so the loop over kTargets must come straight after it.
constexpr std::string_view kAfterDither =
    "  --invert             swap dark and light\n"
    "\n"
    "Several pictures in one header:\n"
    "  --bundle NAME        put every picture of the call into NAME.h, with the table\n"
    "                       NAME_frames[]; nothing else is written\n"
    "  --frames             every frame of a GIF or WebP, every page of a TIFF\n"
    "  --tiles WxH          cut each picture into tiles of W x H pixels\n"
    "  --tiles-count N      stop after N tiles\n"
    "  --compress rle       run-length encode the arrays of C headers where that makes\n"
    "                       them smaller; the decoder goes into dotmason_rle.h\n"
    "\n"
    "Decoding:\n"
    "  --decode             turn the bytes of INPUT (.eep, .bin, C source) into a\n"
    "                       picture; a header of ours tells its size, format and rule\n"
    "  --bytes-size WxH     the picture's size in pixels\n"
    "  --out PICTURE        the picture to write, .png or .bmp\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Targets (your library call -> --target):\n";

// An option with a choice of words, "  --fit inside|fill|stretch", and its
// description from column 23: after the words when they leave room, else on
// the next line. The description's further lines start at column 23.
template <class Table>
std::string choiceOption(std::string_view option, const Table& table,
                         std::string_view description) {
    std::string text = "  " + std::string(option) + " " + choiceBar(table);
    // Up to 21 characters are padded to column 23, which leaves a gap of at least two spaces; 22
    // or 23 get two spaces and push the description slightly right; longer ones send it to the
    // next line. "  --ones dark|light" has 19 and gets 4 spaces, "  --fit inside|fill|stretch" has
    // 27 and breaks.
    text += text.size() <= kDescriptionColumn - 2
                ? std::string(kDescriptionColumn - text.size(), ' ')
            : text.size() <= kDescriptionColumn ? std::string(2, ' ')
                                                : "\n" + std::string(kDescriptionColumn, ' ');
    // Each description must end with a line end. Without one, find gives npos, adding 1 wraps it
    // to 0, and from would return to the start again and again.
    for (std::size_t from = 0; from < description.size();) {
        const std::size_t end = description.find('\n', from) + 1;
        // The first line is already in place after the padding above; only further lines need the
        // indent.
        text += (from == 0 ? "" : std::string(kDescriptionColumn, ' ')) +
                std::string(description.substr(from, end - from));
        from = end;
    }
    return text;
}

} // namespace

// Each fixed block is named after the table entry it follows, so moving an option between the two
// kinds means splitting or joining blocks and keeping this order.
std::string convertHelp() {
    std::string text(kOpening);
    text += choiceOption("--ones", kOnesRules,
                         "which pixels are 1 bits in the header, X bitmap, raw and\n"
                         "MicroPython outputs (default dark; light: as on an OLED)\n");
    text += kAfterOnes;
    text += choiceOption("--c-format", kByteFormats,
                         "byte format of the header, raw and MicroPython outputs\n"
                         "(default: the target's, else that of --layout)\n");
    text += kAfterFormat;
    text +=
        choiceOption("--fit", prepare::kFits, "how the picture meets the size (default inside)\n");
    text += choiceOption("--rotate", prepare::kRotations, "turn clockwise by so many degrees\n");
    text += kAfterRotate;
    text +=
        choiceOption("--dither", prepare::kDithers, "dither instead of cutting at the threshold\n");
    text += kAfterDither;
    for (const TargetName& target : kTargets) {
        std::string line = "  " + std::string(target.word);
        // Pads the word to column 16, but would also cut a longer one: a target's word can have at
        // most 13 characters if a space is to remain before the caption. "ssd1306" with its indent
        // takes 9 and gets 7 spaces.
        line.resize(16, ' ');
        text += line + std::string(target.caption) + " (" + std::string(formatKey(target.format)) +
                ")\n";
    }
    // Keep in step with what runBatch and runBundle return; 2 belongs to the UsageError cases.
    text += "\nExit status: 0 when every picture was converted, 1 when one failed, 2 for a\n"
            "command line it cannot use (then nothing is written).\n";
    return text;
}

// Takes the problem without a line end, as the UsageErrors of parseConvertOptions carry it, and
// ends both lines itself.
std::string usageErrorText(const std::string& problem) {
    return "dotmason-convert: " + problem + "\nTry 'dotmason-convert --help'.\n";
}

} // namespace dm::tool
