#pragma once

#include "convert/ByteFormat.h"
#include "convert/CSource.h"
#include "picture/Image.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dm {

// Throws dm::Error with a message saying why, when the name cannot name a
// variable in Python: letters, digits and "_", not starting with a digit, no
// keyword, no name the module itself uses.
void checkPythonName(std::string_view name);

// A name that passes checkPythonName, made from a file's base name as
// arrayNameFrom() makes one for C.
std::string pythonNameFrom(std::string_view baseName);

// checkPythonName() for a MicroPython module, else checkArrayName().
void checkNameIn(std::string_view name, bool python);

// A MicroPython module: `import framebuf`, WIDTH, HEIGHT and
// NAME = framebuf.FrameBuffer(bytearray(b'...'), WIDTH, HEIGHT, MODE), the
// bytes in one bytes literal. Throws dm::Error for vpages-msb, which framebuf
// has no mode for.
// The same as ByteText, for bytes that come a run at a time.
std::unique_ptr<ByteText> pythonByteText(std::int32_t width, std::int32_t height, ByteFormat format,
                                         const ArrayTexts& texts, OnesRule ones);
std::string pythonModuleText(const Image& picture, ByteFormat format, const ArrayTexts& texts,
                             OnesRule ones);
void writePythonModule(const std::string& path, const Image& picture, ByteFormat format,
                       const ArrayTexts& texts, OnesRule ones);

// The bytes as the inside of a bytes literal in single quotes (b'...'), as
// the modules above hold them.
void appendPythonBytes(std::string& out, std::span<const std::uint8_t> bytes);

} // namespace dm
