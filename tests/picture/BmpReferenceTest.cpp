// The good files of the BMP suite against their reference renderings. Qt only
// decodes the reference PNGs here; the picture library itself knows no Qt.

#include "tests/support/SuiteFiles.h"

#include "base/Error.h"
#include "picture/Bmp.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace dm {
namespace {

// Each entry of the suite's page shows its reference PNGs (one or more
// acceptable renderings) and then the BMP they belong to.
std::map<std::string, std::vector<std::string>> referencesByFile() {
    // The suite's page is read whole into one string because the regex below walks over all of it
    // at once. If the file can't be opened, the string stays empty, no entry is found, and each
    // good file is then reported as having no reference.
    std::ifstream in(test::suiteDir() / "html" / "bmpsuite.html");
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    // [^>]* keeps a match inside one tag, and the group takes the address up to its closing quote.
    const std::regex img(R"(<img[^>]*src="([^"]+)\")");
    std::map<std::string, std::vector<std::string>> refs;
    // PNGs wait here until their BMP turns up. With a.png, b.png, x.bmp in page order, x.bmp gets
    // both PNGs; without the clear() the next BMP would inherit them too.
    std::vector<std::string> pending;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), img);
         it != std::sregex_iterator(); ++it) {
        const std::string src = (*it)[1];
        if (src.ends_with(".png")) {
            pending.push_back(src);
        } else if (src.ends_with(".bmp")) {
            refs[src] = pending;
            pending.clear();
        }
    }
    return refs;
}

// Returns an empty string when the two agree, otherwise the first difference found, going row by
// row.
std::string differenceFrom(const Image& image, const std::filesystem::path& png) {
    QImage ref(QString::fromStdString(png.string()));
    if (ref.isNull())
        return "cannot load " + png.string();
    // Dropping alpha leaves three colour channels to compare.
    ref = ref.convertToFormat(QImage::Format_RGB32);
    if (ref.width() != image.width() || ref.height() != image.height())
        return "size differs from " + png.filename().string();
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb want = ref.pixel(x, y);
            // A QRgb holds red in its high byte while Color is printed as BGR, so the value is
            // rebuilt through rgb() rather than compared directly.
            if (image.pixel(x, y) != rgb(qRed(want), qGreen(want), qBlue(want))) {
                std::ostringstream out;
                out << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y)
                    << " in BGR, " << png.filename().string() << " has " << (want & 0xFFFFFF)
                    << " in RGB";
                return out.str();
            }
        }
    return {};
}

TEST(BmpSuiteReference, GoodFilesShowTheirReferencePictures) {
    const auto refs = referencesByFile();
    for (const auto& file : test::suiteFiles("g")) {
        const std::string name = file.filename().string();
        // The keys are addresses as the page writes them, relative to the html folder.
        const auto found = refs.find("../g/" + name);
        if (found == refs.end() || found->second.empty()) {
            ADD_FAILURE() << name << " has no reference on the suite's page";
            continue;
        }
        Image image;
        try {
            image = readBmpFile(file.string());
        } catch (const Error& e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        std::string why;
        bool matched = false;
        for (const std::string& png : found->second) {
            const std::string diff = differenceFrom(image, test::suiteDir() / "html" / png);
            // One matching rendering is enough; the differences from the others are kept only for
            // the failure message.
            matched = matched || diff.empty();
            why += diff + "; ";
        }
        EXPECT_TRUE(matched) << name << ": " << why;
    }
}

} // namespace
} // namespace dm
