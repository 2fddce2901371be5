/*
 * Opens an ELF file with libelf, refuses builds for other chips, and gathers from sections and
 * symbols where flash code ends, where RAM data ends and which global objects exist. The checks go
 * from coarse to fine: ELF at all, the AVR machine, the core, then the MCU name if the file
 * carries one. Addresses from ramOffset up count as RAM and are stored without that offset.
 */
#include "sim/Firmware.h"

#include "base/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

namespace dm::sim {

namespace {

// The machine number and architecture flag avr-gcc gives the ATmega328P's
// core ("avr5": 32 KB of flash, the enhanced instruction set).
constexpr int machineAvr = 83;
// Flag bits above the low seven do not name the core, so 0x85 still counts as avr5.
constexpr unsigned archMask = 0x7F;
constexpr unsigned archAvr5 = 5;
// The linker puts the chip's RAM at this offset in the ELF's addresses.
constexpr std::uint32_t ramOffset = 0x800000;

// Ends the libelf handle before closing the descriptor it reads from, on every way out of
// readFirmware, throws included. It must not be copied, as both copies would close the same
// descriptor.
struct ElfFile {
    int fd = -1;
    Elf* elf = nullptr;
    ~ElfFile() {
        if (elf)
            elf_end(elf);
        if (fd >= 0)
            ::close(fd);
    }
};

// An empty result means that no name was found, which the caller accepts; it then relies on the
// core flag alone.
std::string mmcuOf(Elf* elf, std::size_t strings) {
    Elf_Scn* section = nullptr;
    while ((section = elf_nextscn(elf, section)) != nullptr) {
        GElf_Shdr header;
        if (!gelf_getshdr(section, &header))
            continue;
        const char* name = elf_strptr(elf, strings, header.sh_name);
        if (!name || std::strcmp(name, ".mmcu") != 0)
            continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        // The section holds tags; the MCU name tag (1) is a length and text.
        if (data && data->d_size > 8) {
            // strnlen stops at the section's end, so a name without a closing zero is not read
            // past it.
            const auto* bytes = static_cast<const unsigned char*>(data->d_buf);
            if (bytes[0] == 1)
                return std::string(
                    reinterpret_cast<const char*>(bytes + 8),
                    strnlen(reinterpret_cast<const char*>(bytes + 8), data->d_size - 8));
        }
    }
    return {};
}

} // namespace

std::optional<Variable> Firmware::variable(const std::string& name) const {
    const auto found = variables.find(name);
    if (found == variables.end())
        return std::nullopt;
    return found->second;
}

Firmware readFirmware(const std::string& path) {
    // libelf wants this call before any other; elf_begin fails without it.
    if (elf_version(EV_CURRENT) == EV_NONE)
        throw Error("cannot read ELF files: libelf is too old");
    ElfFile file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0)
        throw Error("cannot open " + path + ": " + std::strerror(errno));
    file.elf = elf_begin(file.fd, ELF_C_READ, nullptr);
    // elf_begin also succeeds on files of other kinds, so the kind has to be asked for separately.
    if (!file.elf || elf_kind(file.elf) != ELF_K_ELF)
        throw Error(path + " is not an ELF file (build the firmware with avr-gcc and give "
                           "its .elf, not the .hex)");
    GElf_Ehdr header;
    if (!gelf_getehdr(file.elf, &header))
        throw Error(path + " is not an ELF file: its header cannot be read");
    if (header.e_machine != machineAvr)
        throw Error(path + " is not a program for an AVR (ELF machine " +
                    std::to_string(header.e_machine) + ")");
    if ((header.e_flags & archMask) != archAvr5)
        throw Error(path + " is built for another AVR core (avr" +
                    std::to_string(header.e_flags & archMask) +
                    "); the ATmega328P needs avr5 (-mmcu=atmega328p)");
    std::size_t strings = 0;
    if (elf_getshdrstrndx(file.elf, &strings) != 0)
        throw Error(path + " is not an ELF file: its section names cannot be read");
    const std::string mmcu = mmcuOf(file.elf, strings);
    // Several chips share the avr5 core, so an ATmega32 build passes the flag check and is stopped
    // only here.
    if (!mmcu.empty() && mmcu != "atmega328p")
        throw Error(path + " is built for the " + mmcu + ", not the ATmega328P");

    Firmware firmware;
    firmware.path = path;
    Elf_Scn* section = nullptr;
    while ((section = elf_nextscn(file.elf, section)) != nullptr) {
        GElf_Shdr sh;
        if (!gelf_getshdr(section, &sh))
            continue;
        // Debug sections lack SHF_ALLOC and RAM sections start at ramOffset or above, so neither
        // moves the end. A section of 0x1000 bytes at 0x80 puts it at 0x1080.
        if ((sh.sh_flags & SHF_ALLOC) && sh.sh_addr < ramOffset && sh.sh_type == SHT_PROGBITS)
            firmware.codeEnd = std::max<std::uint32_t>(
                firmware.codeEnd, static_cast<std::uint32_t>(sh.sh_addr + sh.sh_size));
        if (sh.sh_type != SHT_SYMTAB)
            continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        // An entry size of zero would divide by zero; it counts as no symbols.
        const std::size_t count = sh.sh_entsize ? sh.sh_size / sh.sh_entsize : 0;
        for (std::size_t i = 0; data && i < count; ++i) {
            GElf_Sym symbol;
            if (!gelf_getsym(data, static_cast<int>(i), &symbol))
                continue;
            const char* name = elf_strptr(file.elf, sh.sh_link, symbol.st_name);
            if (!name || !*name)
                continue;
            const std::uint64_t value = symbol.st_value;
            // The larger of the two symbols wins, in whichever order the table lists them;
            // 0x800123 becomes 0x0123.
            if (std::strcmp(name, "__bss_end") == 0 || std::strcmp(name, "_end") == 0)
                firmware.dataEnd = std::max<std::uint16_t>(
                    firmware.dataEnd, static_cast<std::uint16_t>(value - ramOffset));
            // Functions and tables kept in flash lie below ramOffset and are left out. When two
            // symbols share a name, the later one replaces the earlier.
            if (GELF_ST_TYPE(symbol.st_info) == STT_OBJECT && value >= ramOffset)
                firmware.variables[name] = {static_cast<std::uint16_t>(value - ramOffset),
                                            static_cast<std::uint16_t>(symbol.st_size)};
        }
    }
    if (firmware.codeEnd == 0)
        throw Error(path + " holds no program code");
    return firmware;
}

} // namespace dm::sim
