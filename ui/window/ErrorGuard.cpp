#include "ui/window/ErrorGuard.h"

#include "base/Error.h"
#include "ui/window/Dialogs.h"

#include <exception>
#include <string>

QString errorBoxQText(const std::string& message) {
    const std::string text = dm::errorBoxText(message);
    QString shown = QString::fromUtf8(text);
    if (shown.contains(QChar::ReplacementCharacter))
        shown = QString::fromLatin1(text);
    return shown;
}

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
    dialogs_->showError(parent_, errorBoxQText(message));
}
