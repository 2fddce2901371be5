/*
 * Keeps exceptions of event handlers from reaching the event loop. run turns expected errors into
 * box text through errorBoxQText; others go to reportBug, which prints them and, as bugResponse
 * says, aborts or returns the line for the box.
 */
#include "ui/window/ErrorGuard.h"

#include "base/Error.h"
#include "ui/window/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <system_error>

namespace {

#ifdef NDEBUG
BugResponse bugResponse = BugResponse::Report;
#else
BugResponse bugResponse = BugResponse::Abort;
#endif

QString reportBug(const std::string& what) {
    const std::string line = "Internal error: " + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (bugResponse == BugResponse::Abort)
        std::abort();
    return QString::fromStdString(line);
}

} // namespace

void setBugResponse(BugResponse response) {
    bugResponse = response;
}

QString errorBoxQText(const std::string& message) {
    const std::string text = dm::errorBoxText(message);
    QString shown = QString::fromUtf8(text);
    // A replacement character marks bytes that are no valid UTF-8. Latin-1 has a character for
    // every byte, so a lone E9 shows as an accented e.
    if (shown.contains(QChar::ReplacementCharacter))
        shown = QString::fromLatin1(text);
    return shown;
}

void ErrorGuard::run(const std::function<void()>& handler) const {
    QString shown;
    try {
        handler();
        return;
    } catch (const dm::Error& error) {
        shown = errorBoxQText(error.what());
    } catch (const std::bad_alloc&) {
        shown = errorBoxQText("Not enough memory.");
    } catch (const std::system_error& error) {
        // Must be caught before std::exception, its base class, whose clause would report it as a
        // bug.
        shown = errorBoxQText(error.what());
    } catch (const std::exception& error) {
        shown = reportBug(error.what());
    } catch (...) {
        shown = reportBug("an exception of unknown type");
    }
    dialogs_->showError(parent_, shown);
}
