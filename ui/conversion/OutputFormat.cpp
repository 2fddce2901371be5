#include "ui/conversion/OutputFormat.h"

#include "base/Error.h"
#include "ui/common/ControlText.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"
#include "ui/window/ModuleState.h"

#include <QLineEdit>

#include <string>

OutputFormat::OutputFormat(const OutputFormatControls& controls, Dialogs& dialogs,
                           ModuleState& state)
    : c_(controls), dialogs_(dialogs), state_(state) {}

void OutputFormat::load() {
    state_.SetupIni =
        std::make_unique<dm::ProfileFile>(state_.StartDir + std::string(dm::kSetupFileName));
    // Held as the edits show them until the file has been read, so a file that
    // cannot be read leaves settings that match the window, not empty ones.
    state_.OutputSetup = {latin1Text(c_.edLineHdr), latin1Text(c_.edLineTrlr),
                          latin1Text(c_.edFrmt), latin1Text(c_.edNumSep), latin1Text(c_.edExt)};
    state_.OutputSetup = dm::readOutputSetup(*state_.SetupIni);
    // Each edit whose text differs runs its change handler, which stores the
    // value quoted; an edit already showing the value keeps it bare.
    const dm::TSetup loaded = state_.OutputSetup;
    setLatin1Text(c_.edLineHdr, loaded.LineHdr);
    setLatin1Text(c_.edLineTrlr, loaded.LineTrlr);
    setLatin1Text(c_.edFrmt, loaded.Frmt);
    setLatin1Text(c_.edNumSep, loaded.NumSep);
    setLatin1Text(c_.edExt, loaded.Ext);
}

void OutputFormat::changed(Field field) {
    dm::TSetup& setup = state_.OutputSetup;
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
    if (!state_.SetupIni)
        return true;
    try {
        dm::writeOutputSetup(*state_.SetupIni, state_.OutputSetup);
        if (alsoWrite)
            alsoWrite(*state_.SetupIni);
    } catch (const dm::Error& error) {
        dialogs_.showError(c_.window, errorBoxQText(error.what()));
        if (!dialogs_.askYesNo(
                c_.window, QStringLiteral("Dotmason"),
                QStringLiteral("The settings could not be saved. Close without saving them?")))
            return false;
    }
    state_.SetupIni.reset();
    return true;
}
