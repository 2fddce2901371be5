// dotmason-sim reads whatever file it is given as firmware: any bytes must
// end in a firmware it can run or in a clear refusal, never in a crash.

#include "base/Error.h"
#include "sim/Firmware.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("firmware.elf", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
        try {
            const dm::sim::Firmware firmware =
                dm::sim::readFirmware("/proc/self/fd/" + std::to_string(fd));
            for (const auto& [name, variable] : firmware.variables)
                if (name.empty() || variable.address > 0xFFFF)
                    __builtin_trap();
        } catch (const dm::Error&) {
        }
    }
    ::close(fd);
    return 0;
}
