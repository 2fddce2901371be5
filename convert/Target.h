#pragma once

#include "base/Choice.h"
#include "convert/ByteFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// What will draw the bytes: a drawing call of a library, a display
// controller's memory, an interpreter's frame buffer or a file system.
enum class Target {
    AdafruitGfx,
    U8g2,
    Ssd1306,
    Sh1106,
    Ks0108,
    T6963c,
    Sed1330,
    St7920,
    MicroPython,
    Raw,
};

// How the bytes are declared in the file a target writes.
enum class Declaration {
    Progmem,     // static const uint8_t NAME[] PROGMEM (program memory on AVR)
    Const,       // static const uint8_t NAME[], to copy into a display's buffer
    FrameBuffer, // NAME = framebuf.FrameBuffer(bytearray(b'...'), ...)
    Bytes,       // the bytes alone
};

enum class FileKind {
    CHeader,      // BASE.h
    PythonModule, // BASE.py
    RawBytes,     // BASE.bin
};

// A choice (base/Choice.h) with what the target takes.
struct TargetName {
    Target value;
    std::string_view key;     // in the settings file
    std::string_view word;    // on the command line
    std::string_view caption; // what it is for, in the window's list and in --help
    ByteFormat format;        // the byte format it takes unless another is asked for
    Declaration declaration;
    FileKind file;
};
inline constexpr TargetName kTargets[] = {
    {Target::AdafruitGfx, "adafruit-gfx", "adafruit-gfx", "drawBitmap() of Adafruit GFX",
     ByteFormat::HorizontalMsb, Declaration::Progmem, FileKind::CHeader},
    {Target::U8g2, "u8g2", "u8g2", "drawXBM() and drawXBMP() of U8g2", ByteFormat::HorizontalLsb,
     Declaration::Progmem, FileKind::CHeader},
    {Target::Ssd1306, "ssd1306", "ssd1306", "SSD1306 OLED page buffer", ByteFormat::VerticalPages,
     Declaration::Const, FileKind::CHeader},
    {Target::Sh1106, "sh1106", "sh1106", "SH1106 OLED page buffer", ByteFormat::VerticalPages,
     Declaration::Const, FileKind::CHeader},
    {Target::Ks0108, "ks0108", "ks0108", "KS0108-type LCD pages", ByteFormat::VerticalPages,
     Declaration::Const, FileKind::CHeader},
    {Target::T6963c, "t6963c", "t6963c", "T6963C LCD, 8-pixel font mode", ByteFormat::HorizontalMsb,
     Declaration::Const, FileKind::CHeader},
    {Target::Sed1330, "sed1330", "sed1330", "SED1330 LCD graphics layer", ByteFormat::HorizontalMsb,
     Declaration::Const, FileKind::CHeader},
    {Target::St7920, "st7920", "st7920", "ST7920 LCD graphics memory", ByteFormat::HorizontalMsb,
     Declaration::Const, FileKind::CHeader},
    {Target::MicroPython, "micropython", "micropython", "MicroPython framebuf.FrameBuffer",
     ByteFormat::VerticalPages, Declaration::FrameBuffer, FileKind::PythonModule},
    {Target::Raw, "raw", "raw", "raw bytes for an SD card or a flash file system",
     ByteFormat::VerticalPages, Declaration::Bytes, FileKind::RawBytes},
};

const TargetName& targetName(Target target);

// The file and declaration of the target, or without one those of a plain
// C export: a C header with the bytes in PROGMEM.
FileKind fileOf(std::optional<Target> target);
Declaration declarationOf(std::optional<Target> target);

// The targets that write a C header in this format: the first line of a
// header names them. Empty when none does.
std::vector<Target> headerTargetsOf(ByteFormat format);

// The file's extension with its dot: ".h", ".py", ".bin".
std::string_view fileSuffix(FileKind file);

// Whether MicroPython's framebuf has a mode for the format (every one but
// vpages-msb), and its name: "MONO_VLSB", "MONO_HLSB" or "MONO_HMSB".
std::optional<std::string_view> frameBufferMode(ByteFormat format);
// The same, or dm::Error "MicroPython's framebuf has no mode for vpages-msb".
std::string_view frameBufferModeOf(ByteFormat format);

} // namespace dm
