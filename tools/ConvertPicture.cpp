/*
 * Converts one picture file and returns the result or the error as text in the outcome, so that a
 * batch can go on after a picture that fails.
 */
#include "tools/ConvertPicture.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/ConversionState.h"
#include "picture/PictureDecoder.h"

#include <exception>
#include <new>

namespace dm::tool {

PictureOutcome convertOnePicture(const std::string& path, const ConvertOptions& options,
                                 PictureDecoder& decoder) {
    PictureOutcome outcome;
    try {
        Image picture = readPictureFile(path, decoder);
        if (options.prepare)
            picture = prepare::prepare(picture, *options.prepare);
        // The options are const, so the conversion gets its own copy, and a fresh state keeps one
        // picture from affecting the next.
        FixedConversionInput input = options.input;
        ConversionState state;
        outcome.out = convertPicture(options.layout, picture, path, input, state).sizeText + "\n";
        outcome.converted = true;
    } catch (const Error& e) {
        outcome.err = latin1ToUtf8(errorBoxText(e.what())) + "\n";
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, the base class of
        // bad_alloc.
        outcome.err = errorBoxText("Out of memory") + "\n";
    } catch (const std::exception& e) {
        outcome.err = errorBoxText(e.what()) + "\n";
    }
    return outcome;
}

} // namespace dm::tool
