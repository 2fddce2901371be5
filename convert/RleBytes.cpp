/*
 * Packs bytes into run and literal packets and supplies the text that goes with them in exported
 * headers. rleEncode() walks the input once, keeping a literal packet open until a run worth
 * storing or the end of the input closes it. Decoding goes through the exported C decoder, so both
 * sides must agree on the packet limits here.
 */
#include "convert/RleBytes.h"

#include "base/OutputFile.h"

#include "convert/dotmason_rle.h"

#include <algorithm>
#include <cstring>

namespace dm {
namespace {

// The count byte sets both limits: 127 + 1 literal bytes, and 255 - 126 repeats.
constexpr std::size_t kMaxLiteral = 128;
constexpr std::size_t kMaxRun = 129;

// Splits a long stretch into packets of at most kMaxLiteral bytes; a count of zero writes nothing.
std::uint8_t* putLiteral(std::uint8_t* out, const std::uint8_t* from, std::size_t count) {
    while (count > 0) {
        const std::size_t n = std::min(count, kMaxLiteral);
        *out++ = static_cast<std::uint8_t>(n - 1);
        std::memcpy(out, from, n);
        out += n;
        from += n;
        count -= n;
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> rleEncode(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    // Sized for the worst case, literals throughout, and cut to the bytes used at the end.
    std::vector<std::uint8_t> stored(size + (size + kMaxLiteral - 1) / kMaxLiteral);
    const std::uint8_t* in = bytes.data();
    std::uint8_t* out = stored.data();
    std::size_t literal = 0; // where the open literal packet starts
    std::size_t at = 0;
    while (at < size) {
        const std::size_t end = std::min(size, at + kMaxRun);
        std::size_t run = at + 1;
        while (run < end && in[run] == in[at])
            ++run;
        const std::size_t length = run - at;
        // A pair inside an open literal stays there, since a run packet would save nothing and
        // could cost another count byte. AABCCC becomes 128 A, 0 B, 129 C.
        if (length >= 3 || (length == 2 && literal == at)) {
            out = putLiteral(out, in + literal, at - literal);
            *out++ = static_cast<std::uint8_t>(length + 126);
            *out++ = in[at];
            literal = run;
        }
        at = run;
    }
    // Writes the literal still open when the input ends.
    out = putLiteral(out, in + literal, size - literal);
    stored.resize(static_cast<std::size_t>(out - stored.data()));
    return stored;
}

std::size_t rleDecode(std::span<const std::uint8_t> stored, std::span<std::uint8_t> out) {
    return dm_rle_decode(stored.data(), stored.size(), out.data(), out.size());
}

std::string rleHeaderLines(std::string_view which) {
    return "\n/* " + std::string(which) +
           "\n"
           " * run-length encoded: packets of a count byte C, then C + 1 literal bytes\n"
           " * (C below 128) or one byte repeated C - 126 times (C 128 and up).\n"
           " * dm_rle_decode(stored, storedSize, out, outSize) of dotmason_rle.h decodes\n"
           " * them into out; otherwise the bytes are plain. */\n"
           "#include \"dotmason_rle.h\"\n";
}

void writeRleDecoder(const std::string& folder) {
    const std::string_view text = rleDecoderText();
    std::string path = folder;
    // An empty folder gets no slash, which would turn the path into one from the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += kRleDecoderFile;
    writeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace dm
