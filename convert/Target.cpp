/*
 * Reads what a target takes from the rows of kTargets, with a C header in PROGMEM standing in when
 * no target is given. The framebuf mode comes in two forms: frameBufferMode() returns nothing for
 * a format without one, and frameBufferModeOf() turns that into an error.
 */
#include "convert/Target.h"

#include "base/Error.h"

namespace dm {

const TargetName& targetName(Target target) {
    return choiceOf(kTargets, target);
}

FileKind fileOf(std::optional<Target> target) {
    return target ? targetName(*target).file : FileKind::CHeader;
}

Declaration declarationOf(std::optional<Target> target) {
    return target ? targetName(*target).declaration : Declaration::Progmem;
}

std::vector<Target> headerTargetsOf(ByteFormat format) {
    std::vector<Target> targets;
    // The result keeps the order of the table: HorizontalLsb gives U8g2 alone, and
    // VerticalPagesMsb gives an empty list because no row has it.
    for (const TargetName& name : kTargets)
        if (name.format == format && name.file == FileKind::CHeader)
            targets.push_back(name.value);
    return targets;
}

std::string_view fileSuffix(FileKind file) {
    switch (file) {
    case FileKind::CHeader:
        return ".h";
    case FileKind::PythonModule:
        return ".py";
    case FileKind::RawBytes:
        // Falls to the return below, which also keeps a value outside the enumeration from running
        // off the end.
        break;
    }
    return ".bin";
}

std::optional<std::string_view> frameBufferMode(ByteFormat format) {
    // framebuf counts its horizontal modes from the other end: MONO_HLSB keeps
    // the leftmost pixel in bit 7, MONO_HMSB in bit 0.
    switch (format) {
    case ByteFormat::VerticalPages:
        return "MONO_VLSB";
    case ByteFormat::HorizontalMsb:
        return "MONO_HLSB";
    case ByteFormat::HorizontalLsb:
        return "MONO_HMSB";
    case ByteFormat::VerticalPagesMsb:
        break;
    }
    return std::nullopt;
}

std::string_view frameBufferModeOf(ByteFormat format) {
    const std::optional<std::string_view> mode = frameBufferMode(format);
    if (!mode)
        throw Error("MicroPython's framebuf has no mode for " + std::string(formatKey(format)) +
                    ": use vpages, hmsb or hlsb");
    return *mode;
}

} // namespace dm
