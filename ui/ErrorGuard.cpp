#include "ui/ErrorGuard.h"

#include "base/Error.h"
#include "ui/Dialogs.h"

#include <exception>
#include <string>

void ErrorGuard::run(const std::function<void()>& handler) const {
    std::string message;
    try {
        handler();
        return;
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
    } catch (const std::exception& error) {
        message = error.what();
    }
    const std::string text = dm::errorBoxText(message);
    // Messages name files by their paths, which may come as UTF-8 or as the
    // 8-bit text of the core.
    QString shown = QString::fromUtf8(text);
    if (shown.contains(QChar::ReplacementCharacter))
        shown = QString::fromLatin1(text);
    dialogs_->showError(parent_, shown);
}
