// Any text as a character set: refused, or a sorted set of distinct Unicode
// codes that reads back the same when written as single codes; any text as
// the UTF-8 of a firmware's strings likewise.

#include "base/Error.h"
#include "font/CharSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "character set broken: %s\n", what);
    std::abort();
}

void checkSet(const dm::font::CharSet& set) {
    if (!std::is_sorted(set.begin(), set.end()) ||
        std::adjacent_find(set.begin(), set.end()) != set.end())
        fail("not sorted and distinct");
    if (!set.empty() && set.back() > dm::font::kMaxCodePoint)
        fail("code past U+10FFFF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const dm::font::CharSet set = dm::font::parseCharSet(text);
        checkSet(set);
        if (set.empty())
            fail("empty set accepted");
        if (set.size() < 4096) {
            std::string again;
            for (char32_t c : set)
                again += (again.empty() ? "" : ",") + dm::font::codeName(c);
            if (dm::font::parseCharSet(again) != set)
                fail("codes do not read back");
        }
    } catch (const dm::Error&) {
    }
    try {
        checkSet(dm::font::charSetOfText(text));
    } catch (const dm::Error&) {
    }
    return 0;
}
