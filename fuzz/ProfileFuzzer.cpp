// Any text: the settings reader takes it, writes it out in a form it reads back
// the same, and an entry written into it reads back as written.

#include "base/Error.h"
#include "convert/LcdPreview.h"
#include "picture/LcdLook.h"
#include "settings/PreviewSetup.h"
#include "settings/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "settings text broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    dm::ProfileText profile = dm::ProfileText::parse(std::string(input));
    const std::string text = profile.text();
    if (dm::ProfileText::parse(text).text() != text)
        fail("text not stable");

    for (const char* key : {"edLineHdr", "edLineTrlr", "edFrmt", "edNumSep", "edExt"})
        if (profile.readString("Setup", key).size() > dm::ProfileText::kMaxValueLength)
            fail("value too long");

    // Whatever the section holds, the preview is told a zoom and a look it has.
    if (const std::optional<dm::PreviewSetup> preview = dm::readPreviewSetup(profile))
        if (preview->zoom < dm::kMinPreviewZoom || preview->zoom > dm::kMaxPreviewZoom ||
            preview->look >= dm::allLcdLooks().size())
            fail("preview setup out of range");

    // The first line of the input serves as a section name, the second as a value.
    const std::size_t lineEnd = input.find_first_of("\r\n");
    const std::string section(input.substr(0, std::min<std::size_t>(lineEnd, 40)));
    const std::string value = "v" + std::to_string(size) + "w";
    try {
        profile.writeString(section, "edExt", value);
    } catch (const dm::Error&) {
        return 0;
    }
    if (section.find_first_of("[]") == std::string::npos &&
        section.find('=') == std::string::npos && !section.empty() && section.front() > ' ' &&
        section.back() > ' ' && profile.readString(section, "edExt") != value)
        fail("written entry does not read back");
    if (dm::ProfileText::parse(profile.text()).readString(section, "edExt") !=
        profile.readString(section, "edExt"))
        fail("written entry lost in the text");
    return 0;
}
