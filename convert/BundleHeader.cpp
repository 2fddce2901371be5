/*
 * Builds one C header or one MicroPython module out of many pictures, without holding their bytes
 * in memory. The constructor checks the name and the style and writes the opening; each add() then
 * converts a picture and appends its array, or an alias when the same bytes were written before.
 * What the closing tables need is gathered in pictures_, whose indexes link names_, hashes_ and
 * sameAs. finish() comes last: it turns those records into tables through numbers() and only then
 * moves the file to its path.
 */
#include "convert/BundleHeader.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/CSource.h"
#include "convert/Conversion.h"
#include "convert/PythonModule.h"
#include "convert/RleBytes.h"

#include <algorithm>
#include <functional>

namespace dm {
namespace {

// The words the header defines besides the pictures' arrays.
constexpr std::string_view kMacroWords[] = {"_H", "_COUNT", "_WIDTH", "_HEIGHT", "_SIZE"};
// These follow the NAME itself, not its macro form. They are reserved even when their table is not
// written in the end, since whether sizes differ or delays exist is known only in finish(), after
// the arrays are out.
constexpr std::string_view kTableWords[] = {"_frames", "_widths",       "_heights",   "_delays_ms",
                                            "_sizes",  "_stored_sizes", "_compressed"};
// The names a MicroPython module of a bundle defines besides the pictures.
constexpr std::string_view kModuleWords[] = {"framebuf", "COUNT",   "WIDTH",     "HEIGHT", "SIZE",
                                             "widths",   "heights", "delays_ms", "frames"};

// Stands in for the bytes in the key of hashes_, so that they can be dropped after writing. The
// value is used within one run only and never reaches the file.
std::size_t hashOf(const std::vector<std::uint8_t>& bytes) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes twelve numbers to a line, with no comma after the last. Thirteen values give a line of
// twelve ending in a comma and a second line holding one.
template <class Value>
void appendNumbers(std::string& out, const std::vector<Value>& values, std::string_view indent) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 12 == 0)
            out += indent;
        out += std::to_string(values[i]);
        if (i + 1 < values.size())
            out += ',';
        out += i + 1 == values.size() || (i + 1) % 12 == 0 ? '\n' : ' ';
    }
}

// Looks for the first pair of neighbours that differ. An empty list also counts as all the same,
// so callers that go on to take front() rely on finish() having refused an empty bundle.
bool allSame(const std::vector<std::size_t>& values) {
    return std::adjacent_find(values.begin(), values.end(), std::not_equal_to<>()) == values.end();
}

// The name checked for the language: a C array or a Python variable.
std::string checkedName(std::string name, bool python) {
    // Runs while name_ is being initialised, which is before file_ is made, so a bad name throws
    // before an output file is opened.
    checkNameIn(name, python);
    return name;
}

} // namespace

std::string bundlePartName(const std::string& path, bool python) {
    const std::string base = outputBaseName(path);
    // Without a slash rfind() gives npos, and npos + 1 wraps to 0.
    const std::string stem = base.substr(base.rfind('/') + 1); // all of it when there is no folder
    return python ? pythonNameFrom(stem) : arrayNameFrom(stem);
}

// The initialisers depend on the order in which the class declares its members: macro_ reads
// name_, so name_ must stay ahead of it.
BundleHeader::BundleHeader(const std::string& path, std::string name, BundleStyle style)
    : path_(path), name_(checkedName(std::move(name), style.python)), macro_(macroName(name_)),
      style_(style), progmem_(!style.python && style.array.declaration == Declaration::Progmem),
      file_(path) {
    if (style_.python && style_.array.compress)
        throw Error("MicroPython's framebuf takes the bytes plain: RLE goes with C headers");
    // Called for its exception alone; the mode is asked for again with each picture.
    if (style_.python)
        frameBufferModeOf(style_.format); // refuses a format framebuf has no mode for
    const std::string title = name_ + ": pictures in " + std::string(formatCaption(style_.format)) +
                              ", " + onesPhrase(style_.array.ones) + "; ";
    // Module names carry no NAME prefix, so the words are reserved bare. They can clash with a
    // picture that takes the NAME itself, such as a bundle named "frames".
    if (style_.python) {
        for (std::string_view word : kModuleWords)
            headerWords_.insert(std::string(word));
        file_.append("# " + commentSafe(title) + "frames at the end lists them in order\n" +
                     "import framebuf\n\n");
        return;
    }
    for (std::string_view word : kMacroWords)
        headerWords_.insert(macro_ + std::string(word));
    for (std::string_view word : kTableWords)
        headerWords_.insert(name_ + std::string(word));
    // The guard opened here is closed by the #endif at the end of writeHeaderTables().
    std::string head =
        cHeaderOpening(title + name_ + "_frames[] at the end lists them in order", name_, progmem_);
    if (style_.array.compress)
        head += rleHeaderLines("The arrays whose " + name_ + "_compressed[] entry is 1 are");
    file_.append(head + "\n");
}

// The checks come before anything is appended or recorded, so a picture they refuse leaves the
// bundle as it was. The returned reference points into pictures_ and may dangle after the next
// add().
const BundlePicture& BundleHeader::add(const Image& picture, std::string_view pictureName,
                                       std::string source, std::optional<std::int32_t> delayMs) {
    if (picture.width() == 0 || picture.height() == 0)
        throw Error(source + ": a picture without pixels cannot be exported as C source");
    BundlePicture entry;
    entry.arrayName = pictureName.empty() ? name_ : name_ + "_" + std::string(pictureName);
    entry.source = std::move(source);
    entry.width = picture.width();
    entry.height = picture.height();
    entry.delayMs = delayMs;
    if (const auto earlier = names_.find(entry.arrayName); earlier != names_.end())
        throw Error(pictures_[earlier->second].source + " and " + entry.source +
                    " would both be named " + entry.arrayName);
    // For example, NAME "icons" with a picture "widths" gives icons_widths, the name of a table.
    if (headerWords_.count(entry.arrayName) != 0)
        throw Error(entry.source + " would be named " + entry.arrayName +
                    ", which the header uses for itself");
    // The name check knows nothing of the picture, so its message gets the source put in front.
    try {
        checkNameIn(entry.arrayName, style_.python);
    } catch (const Error& e) {
        throw Error(entry.source + ": " + e.what());
    }

    // Equal stored bytes decode to equal bytes, so they tell the same picture.
    const StoredBytes stored = dm::storedBytes(
        pictureBytes(picture, style_.format, style_.array.ones), style_.array.compress);
    entry.size = stored.plainSize;
    entry.compressed = stored.compressed;
    // Width and height belong to the key because different shapes can have equal bytes: 8 x 16 and
    // 16 x 8 both take 16 bytes in vertical pages. The compressed flag keeps RLE data apart from
    // plain data that happens to look alike.
    const auto key =
        std::make_tuple(entry.width, entry.height, stored.compressed, hashOf(stored.bytes));
    const std::string w = std::to_string(entry.width), h = std::to_string(entry.height);
    std::string text = (style_.python ? "# " : "/* ") + commentSafe(entry.source) + ": " + w +
                       " x " + h + " pixels, ";
    const std::string closing = style_.python ? "\n" : " */\n";
    // hashes_ holds only pictures with an array of their own, so sameAs never leads to another
    // alias. storedSize stays 0 here, which keeps the shared array from being counted twice in
    // storedBytes_. In Python both names then mean one FrameBuffer object, so drawing into one
    // changes the other.
    if (const auto same = hashes_.find(key); same != hashes_.end()) {
        const BundlePicture& first = pictures_[same->second];
        entry.sameAs = same->second;
        text += "the bytes of " + first.arrayName + closing + (style_.python ? "" : "#define ") +
                entry.arrayName + (style_.python ? " = " : " ") + first.arrayName + "\n\n";
    } else {
        entry.storedSize = stored.bytes.size();
        storedBytes_ += entry.storedSize;
        text += (entry.compressed ? "RLE, " + std::to_string(entry.storedSize) + " of " : "") +
                std::to_string(entry.size) + " bytes" + closing;
        if (style_.python) {
            text += entry.arrayName + " = framebuf.FrameBuffer(bytearray(b'";
            appendPythonBytes(text, stored.bytes);
            text += "'), " + w + ", " + h + ", framebuf." +
                    std::string(frameBufferModeOf(style_.format)) + ")\n\n";
        } else {
            text += "static const uint8_t " + entry.arrayName + "[" +
                    std::to_string(entry.storedSize) + "]" + (progmem_ ? " PROGMEM" : "") +
                    " = {\n";
            appendArrayBytes(text, stored.bytes);
            text += "};\n\n";
        }
        // The size of pictures_ is the index this entry gets when it is pushed below.
        hashes_.emplace(key, pictures_.size());
    }
    file_.append(text);
    // Must come before the push, which moves arrayName out of entry and changes the size used as
    // its index.
    names_.emplace(entry.arrayName, pictures_.size());
    pictures_.push_back(std::move(entry));
    return pictures_.back();
}

BundleHeader::Numbers BundleHeader::numbers() const {
    Numbers n;
    for (const BundlePicture& p : pictures_) {
        n.widths.push_back(static_cast<std::size_t>(p.width));
        n.heights.push_back(static_cast<std::size_t>(p.height));
        n.sizes.push_back(p.size);
        // An alias reports the stored size of the array it shares, so the table describes what its
        // _frames entry points at.
        n.stored.push_back(p.sameAs ? pictures_[*p.sameAs].storedSize : p.storedSize);
        n.compressed.push_back(p.compressed ? 1 : 0);
        // A picture without a delay counts as 0 once another has one: delays of 100 and none give
        // 100, 0.
        n.delays.push_back(static_cast<std::size_t>(p.delayMs.value_or(0)));
        n.anyDelay = n.anyDelay || p.delayMs.has_value();
    }
    return n;
}

void BundleHeader::writeModuleTables(const Numbers& numbers) {
    const auto tuple = [](const std::vector<std::size_t>& values) {
        std::string out = "(";
        for (std::size_t i = 0; i < values.size(); ++i)
            out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
        // A single value needs the trailing comma: (100) is a number in Python, (100,) a tuple.
        return out + (values.size() == 1 ? ",)" : ")");
    };
    std::string out = "COUNT = " + std::to_string(pictures_.size()) + "\n";
    // Both dimensions must be constant, or both become tuples: 16 x 16 and 16 x 32 give widths
    // (16, 16) and heights (16, 32).
    if (allSame(numbers.widths) && allSame(numbers.heights))
        out += "WIDTH = " + std::to_string(numbers.widths.front()) +
               "\nHEIGHT = " + std::to_string(numbers.heights.front()) + "\n";
    else
        out += "widths = " + tuple(numbers.widths) + "\nheights = " + tuple(numbers.heights) + "\n";
    if (allSame(numbers.sizes))
        out += "SIZE = " + std::to_string(numbers.sizes.front()) + "\n";
    if (numbers.anyDelay)
        out += "delays_ms = " + tuple(numbers.delays) + "\n";
    // The list refers to the pictures' variables, so it has to follow their definitions.
    out += "frames = [\n";
    for (const BundlePicture& p : pictures_)
        out += "    " + p.arrayName + ",\n";
    out += "]\n";
    file_.append(out);
}

void BundleHeader::writeHeaderTables(const Numbers& numbers) {
    // The names bind by position to the fields of Numbers. The six vectors share one type, so
    // reordering the fields there would swap tables without a compile error.
    const auto& [widths, heights, sizes, stored, compressed, delays, anyDelay] = numbers;
    const std::string progmem = progmem_ ? " PROGMEM" : "";
    // The common tail of the table definitions. They take their length from the _COUNT macro, so
    // its #define has to be written ahead of them.
    const std::string counted = "[" + macro_ + "_COUNT]" + progmem + " = {\n";
    std::string out = "#define " + macro_ + "_COUNT " + std::to_string(pictures_.size()) + "\n";
    if (allSame(widths) && allSame(heights)) {
        out += "#define " + macro_ + "_WIDTH " + std::to_string(widths.front()) + "\n";
        out += "#define " + macro_ + "_HEIGHT " + std::to_string(heights.front()) + "\n";
    }
    if (allSame(sizes))
        out += "#define " + macro_ + "_SIZE " + std::to_string(sizes.front()) + "\n";
    out += "\n";
    const auto table = [&](std::string_view type, std::string_view word,
                           const std::vector<std::size_t>& values) {
        out += "static const " + std::string(type) + " " + name_ + std::string(word) + counted;
        appendNumbers(out, values, "    ");
        out += "};\n";
    };
    // The exact opposite of the condition for _WIDTH and _HEIGHT, so a header has either the
    // macros or the tables.
    if (!allSame(widths) || !allSame(heights)) {
        table("uint16_t", "_widths", widths);
        table("uint16_t", "_heights", heights);
    }
    if (anyDelay)
        table("uint32_t", "_delays_ms", delays);
    // Written even when _SIZE is defined, because a reader of mixed arrays needs, picture by
    // picture, the decoded size, the stored size and whether to decode at all.
    if (style_.array.compress) {
        table("uint32_t", "_sizes", sizes);
        table("uint32_t", "_stored_sizes", stored);
        table("uint8_t", "_compressed", compressed);
    }
    if (progmem_ && storedBytes_ > kAvrNearFlash)
        out += "\n/* " + std::to_string(storedBytes_) +
               " bytes of pictures: on an AVR, flash past the first 64 KB is read with\n"
               " * pgm_read_byte_far() from addresses of pgm_get_far_address(). */\n";
    if (progmem_)
        out += "\n/* On AVR the tables are in program memory too: read picture i's array as\n"
               " * (const uint8_t*)pgm_read_ptr(&" +
               name_ +
               "_frames[i]), its bytes with pgm_read_byte()\n"
               " * and the numbers above with pgm_read_byte(), pgm_read_word() and\n"
               " * pgm_read_dword(). */\n";
    // The pointers are const as well as the bytes, as PROGMEM data must be. An alias appears under
    // its own name, which the #define from add() expands to the earlier array.
    out += "static const uint8_t* const " + name_ + "_frames" + counted;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        out += "    " + pictures_[i].arrayName + (i + 1 < pictures_.size() ? ",\n" : "\n");
    out += "};\n\n#endif\n";
    file_.append(out);
}

// The empty check protects the front() calls in both table writers. The target is replaced last,
// after the tables are appended and the file is finished, so an error before that does not touch
// it.
void BundleHeader::finish() {
    if (pictures_.empty())
        throw Error("No pictures for " + utf8ToLatin1(path_));
    if (style_.python)
        writeModuleTables(numbers());
    else
        writeHeaderTables(numbers());
    file_.finish();
    file_.replaceTarget();
}

} // namespace dm
