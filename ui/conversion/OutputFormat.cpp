#include "ui/conversion/OutputFormat.h"

#include "base/Error.h"
#include "ui/common/ControlText.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"
#include "ui/common/SettingsFile.h"

#include <QLineEdit>

#include <string>

OutputFormat::OutputFormat(const OutputFormatControls& controls, Dialogs& dialogs,
                           SettingsFile& settings)
    : c_(controls), dialogs_(dialogs), settings_(settings) {}

void OutputFormat::load() {
    // Held as the edits show them until the file has been read, so a file that
    // cannot be read leaves settings that match the window, not empty ones.
    setup_ = {latin1Text(c_.edLineHdr), latin1Text(c_.edLineTrlr), latin1Text(c_.edFrmt),
              latin1Text(c_.edNumSep), latin1Text(c_.edExt)};
    setup_ = dm::readOutputSetup(*settings_.file());
    // Each edit whose text differs runs its change handler, which stores the
    // value quoted; an edit already showing the value keeps it bare.
    const dm::TSetup loaded = setup_;
    setLatin1Text(c_.edLineHdr, loaded.LineHdr);
    setLatin1Text(c_.edLineTrlr, loaded.LineTrlr);
    setLatin1Text(c_.edFrmt, loaded.Frmt);
    setLatin1Text(c_.edNumSep, loaded.NumSep);
    setLatin1Text(c_.edExt, loaded.Ext);
}

void OutputFormat::changed(Field field) {
    dm::TSetup& setup = setup_;
    switch (field) {
    case Field::LineHdr:
        setup.LineHdr = dm::quotedSetting(latin1Text(c_.edLineHdr));
        break;
    case Field::LineTrlr:
        setup.LineTrlr = dm::quotedSetting(latin1Text(c_.edLineTrlr));
        break;
    case Field::Frmt:
        setup.Frmt = dm::quotedSetting(latin1Text(c_.edFrmt));
        break;
    case Field::NumSep:
        setup.NumSep = dm::quotedSetting(latin1Text(c_.edNumSep));
        break;
    case Field::Ext:
        setup.Ext = latin1Text(c_.edExt);
        break;
    }
}

bool OutputFormat::saveForClose(const std::function<void(dm::ProfileFile&)>& alsoWrite) {
    // Once released, a later close has nothing left to write.
    dm::ProfileFile* file = settings_.file();
    if (file == nullptr)
        return true;
    try {
        dm::writeOutputSetup(*file, setup_);
        if (alsoWrite)
            alsoWrite(*file);
    } catch (const dm::Error& error) {
        dialogs_.showError(c_.window, errorBoxQText(error.what()));
        if (!dialogs_.askYesNo(
                c_.window, QStringLiteral("Dotmason"),
                QStringLiteral("The settings could not be saved. Close without saving them?")))
            return false;
    }
    settings_.release();
    return true;
}
