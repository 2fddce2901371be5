/*
 * Gathers the pictures of one call into a single header. runBundle refuses a batch with a bad
 * argument, then lends a BundleHeader to BundleFiller, where addFile reads a file, addPicture cuts
 * it into tiles when asked, and add prepares each piece, puts it in the header and prints its
 * line. The header's finish runs after the last file, so an Error on the way skips it and ends in
 * exit status 1. Labels and warnings travel as Latin-1 and become UTF-8 when printed.
 */
#include "tools/convert/ConvertBundle.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/BundleHeader.h"
#include "convert/CSource.h"
#include "convert/Conversion.h"
#include "convert/PythonModule.h"
#include "convert/RleBytes.h"
#include "picture/PictureDecoder.h"
#include "picture/Tiles.h"

#include <filesystem>
#include <new>

namespace dm::tool {
namespace {

// Adds the pictures of the call to the header, one at a time.
class BundleFiller {
public:
    BundleFiller(BundleHeader& header, const ConvertOptions& options, std::FILE* errors)
        : header_(header), options_(options), errors_(errors) {}

    void addFile(const std::string& path, PictureDecoder& decoder) {
        // Keep this test of the target the same as the one that fills the BundleStyle in
        // runBundle, so that the names and the header follow the same rules.
        const std::string base =
            bundlePartName(path, options_.source.target == Target::MicroPython);
        const std::string label = utf8ToLatin1(path);
        std::vector<std::string> warnings;
        if (options_.sets.frames) {
            std::size_t index = 0;
            const std::size_t frames = readPictureFrames(
                path, decoder,
                [&](PictureDecoder::Frame& frame) {
                    // Frames count from 0: a base of logo gives logo_0, logo_1 and so on. With
                    // tiles as well, tile 5 of frame 2 is logo_2_5.
                    const std::string n = std::to_string(index++);
                    addPicture(frame.picture, base + "_" + n, label + " frame " + n, frame.delayMs);
                },
                &warnings);
            // The single frame is in the header by now, with _0 in its name; the warning does not
            // take it out.
            if (frames == 1)
                warnings.push_back(label + " has no frames past the first");
        } else {
            Image picture = readPictureFile(path, decoder, &warnings);
            addPicture(picture, base, label, std::nullopt);
        }
        for (const std::string& warning : warnings)
            std::fprintf(errors_, "warning: %s\n", latin1ToUtf8(warning).c_str());
    }

private:
    void addPicture(Image& picture, const std::string& name, const std::string& label,
                    std::optional<std::int32_t> delay) {
        const SetOptions& set = options_.sets;
        if (!set.tiles()) {
            add(picture, name, label, delay);
            return;
        }
        const TileGrid grid =
            tileGrid(picture.width(), picture.height(), set.tileWidth, set.tileHeight, label);
        // A tilesCount of 0 means every tile. Otherwise it caps each picture or frame by itself:
        // 10 asked of a grid of 6 gives 6, and a cap of 4 on three frames lets through up to 12.
        const std::size_t count =
            set.tilesCount != 0 ? std::min(set.tilesCount, grid.count()) : grid.count();
        for (std::size_t t = 0; t < count; ++t) {
            Image tile = tileOf(picture, grid, t);
            add(tile, name + "_" + std::to_string(t), label + " tile " + std::to_string(t), delay);
        }
    }

    void add(Image& picture, const std::string& name, const std::string& label,
             std::optional<std::int32_t> delay) {
        // Preparing follows the cutting, so --size fits each tile, not the picture it came from.
        // The result replaces the caller's image.
        if (options_.prepare)
            picture = prepare::prepare(picture, *options_.prepare);
        const BundlePicture& added = header_.add(picture, name, label, delay);
        std::string line = label + ": " + added.arrayName + ", " + std::to_string(added.width) +
                           " x " + std::to_string(added.height) + " pixels, ";
        // Tested before the compression, so a repeated picture names the array it shares instead
        // of a size or a saving.
        if (added.sameAs)
            line += "the bytes of " + header_.picture(*added.sameAs).arrayName;
        else if (options_.sets.compress)
            line += savingText(added.size, added.storedSize, added.compressed);
        else
            line += std::to_string(added.size) + " bytes";
        std::fputs((latin1ToUtf8(line) + "\n").c_str(), stdout);
    }

    // Borrowed, not owned: runBundle declares the header before the filler, so the header outlives
    // it.
    BundleHeader& header_;
    const ConvertOptions& options_;
    std::FILE* errors_;
};

} // namespace

int runBundle(const std::vector<BatchItem>& items, const ConvertOptions& options,
              PictureDecoder& decoder, std::FILE* errors) {
    const std::string path = bundlePath(options);
    // Looks at the whole batch before any picture is read: one bad argument refuses the call, even
    // when the others are fine.
    for (const BatchItem& item : items)
        if (!item.problem.empty()) {
            std::fprintf(errors, "%s: %s\n%s is not written\n", item.path.c_str(),
                         item.problem.c_str(), path.c_str());
            return 1;
        }
    const SourceOptions& s = options.source;
    const Declaration declaration = declarationOf(s.target);
    const BundleStyle style{arrayFormat(options),
                            {onesRule(options), declaration, options.sets.compress},
                            s.target == Target::MicroPython};
    try {
        // Needs options.sets.bundle to hold a name, since it is dereferenced without a test.
        BundleHeader header(path, *options.sets.bundle, style);
        BundleFiller filler(header, options, errors);
        for (const BatchItem& item : items)
            filler.addFile(item.path, decoder);
        header.finish();
        // The decoder lands in the header's own folder: for out/icons.h that is out.
        if (options.sets.compress)
            writeRleDecoder(std::filesystem::path(path).parent_path().string());
        std::printf("%s: %zu %s, %zu bytes\n", path.c_str(), header.count(),
                    header.count() == 1 ? "picture" : "pictures", header.storedBytes());
        // Only a warning: the header is finished by now and the exit status stays 0.
        if (declaration == Declaration::Progmem && header.storedBytes() > kAvrNearFlash)
            std::fprintf(errors,
                         "warning: %s holds %zu bytes of pictures: on AVR, flash past the first "
                         "64 KB needs far pointers (pgm_read_byte_far)\n",
                         path.c_str(), header.storedBytes());
        return 0;
    } catch (const Error& e) {
        std::fprintf(errors, "%s\n%s is not written\n",
                     latin1ToUtf8(errorBoxText(e.what())).c_str(), path.c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(errors, "Out of memory.\n%s is not written\n", path.c_str());
    }
    return 1;
}

} // namespace dm::tool
