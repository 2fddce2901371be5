// Any bytes as a stored array for the exported decoder: it writes no more
// than its buffer and reads no more than the array (ASan watches both), and
// what it decodes, encoded again, decodes to the same bytes.

#include "convert/RleBytes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the buffer's size, the rest is the array.
    const std::size_t room = std::size_t{data[0]} << 4 | data[1];
    const std::vector<std::uint8_t> stored(data + 2, data + size);
    std::vector<std::uint8_t> out(room);
    const std::size_t got = dm::rleDecode(stored, out);
    if (got > room) {
        std::fprintf(stderr, "decoder claims %zu bytes in a buffer of %zu\n", got, room);
        std::abort();
    }
    out.resize(got);
    const std::vector<std::uint8_t> again = dm::rleEncode(out);
    std::vector<std::uint8_t> back(got);
    if (dm::rleDecode(again, back) != got || back != out) {
        std::fprintf(stderr, "encoding the decoded bytes does not give them back\n");
        std::abort();
    }
    return 0;
}
