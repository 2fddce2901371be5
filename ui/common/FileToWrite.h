#pragma once

#include <QString>

class Dialogs;
class QWidget;

// Asks for the name of a file to write. The suffix is added when the name
// lacks it; an existing file is taken only after Yes to the replace question,
// and No offers the save dialog again, as save dialogs do. `name` holds the
// name offered first and is left at the last one chosen. False on Cancel.
bool askFileToWrite(Dialogs& dialogs, QWidget* parent, const QString& title, const QString& filter,
                    const QString& suffix, QString& name);
