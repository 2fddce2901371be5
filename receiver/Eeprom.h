#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dm {

// The controller's external EEPROM: a fixed number of bytes, erased to 0xFF,
// held in memory or kept in a file so that it survives restarts.
class Eeprom {
public:
    // Memory only.
    explicit Eeprom(std::size_t size);
    // Kept in the file, which is created (erased) when missing. A file of
    // another size than the EEPROM's, one that is no regular file, or one that
    // cannot be read or written, throws dm::Error naming it. Every write is on
    // the disk when write() returns.
    Eeprom(std::size_t size, const std::string& path);
    ~Eeprom();
    Eeprom(const Eeprom&) = delete;
    Eeprom& operator=(const Eeprom&) = delete;

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // Stores what falls inside the EEPROM and gives how many bytes that was;
    // the rest is dropped. Written through to the file at once.
    std::size_t write(std::int64_t address, std::span<const std::uint8_t> data);
    // The bytes from the address on, as many as lie inside the EEPROM.
    std::span<const std::uint8_t> read(std::int64_t address, std::int64_t count) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::string path_;
    int fd_ = -1;
};

} // namespace dm
