/*
 * Repeats the save dialog until the user cancels, names a file that doesn't exist yet or agrees to
 * replace one.
 */
#include "ui/common/FileToWrite.h"

#include "ui/window/Dialogs.h"

#include <QDir>
#include <QFileInfo>

bool askFileToWrite(Dialogs& dialogs, QWidget* parent, const QString& title, const QString& filter,
                    const QString& suffix, QString& name) {
    do {
        const std::optional<QString> chosen = dialogs.saveFileName(parent, title, filter, name);
        if (!chosen)
            return false;
        name = *chosen;
        // Added before the existence check, so the question is about the final name: with the
        // suffix ".bmp", "a" is checked as "a.bmp".
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            name += suffix;
    } while (QFileInfo::exists(name) &&
             !dialogs.askReplace(parent, title,
                                 QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(name))));
    return true;
}
