#include "ui/conversion/OutputFormat.h"

#include "base/Error.h"
#include "ui/common/ControlText.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ImageWin.h"

#include <QLineEdit>

#include <string>

namespace {} // namespace

OutputFormat::OutputFormat(TImageForm& form) : form_(form) {}

void OutputFormat::load() {
    ModuleState& state = form_.state();
    state.SetupIni =
        std::make_unique<dm::ProfileFile>(state.StartDir + std::string(dm::kSetupFileName));
    // Held as the edits show them until the file has been read, so a file that
    // cannot be read leaves settings that match the window, not empty ones.
    state.OutputSetup = {latin1Text(form_.edLineHdr), latin1Text(form_.edLineTrlr),
                         latin1Text(form_.edFrmt), latin1Text(form_.edNumSep),
                         latin1Text(form_.edExt)};
    state.OutputSetup = dm::readOutputSetup(*state.SetupIni);
    // Each edit whose text differs runs its change handler, which stores the
    // value quoted; an edit already showing the value keeps it bare.
    const dm::TSetup loaded = state.OutputSetup;
    setLatin1Text(form_.edLineHdr, loaded.LineHdr);
    setLatin1Text(form_.edLineTrlr, loaded.LineTrlr);
    setLatin1Text(form_.edFrmt, loaded.Frmt);
    setLatin1Text(form_.edNumSep, loaded.NumSep);
    setLatin1Text(form_.edExt, loaded.Ext);
}

void OutputFormat::changed(Field field) {
    dm::TSetup& setup = form_.state().OutputSetup;
    switch (field) {
    case Field::LineHdr:
        setup.LineHdr = dm::quotedSetting(latin1Text(form_.edLineHdr));
        break;
    case Field::LineTrlr:
        setup.LineTrlr = dm::quotedSetting(latin1Text(form_.edLineTrlr));
        break;
    case Field::Frmt:
        setup.Frmt = dm::quotedSetting(latin1Text(form_.edFrmt));
        break;
    case Field::NumSep:
        setup.NumSep = dm::quotedSetting(latin1Text(form_.edNumSep));
        break;
    case Field::Ext:
        setup.Ext = latin1Text(form_.edExt);
        break;
    }
}

bool OutputFormat::saveForClose() {
    ModuleState& state = form_.state();
    // Once released, a later close has nothing left to write.
    if (!state.SetupIni)
        return true;
    try {
        dm::writeOutputSetup(*state.SetupIni, state.OutputSetup);
    } catch (const dm::Error& error) {
        form_.dialogs().showError(&form_, errorBoxQText(error.what()));
        if (!form_.dialogs().askYesNo(
                &form_, QStringLiteral("Dotmason"),
                QStringLiteral("The settings could not be saved. Close without saving them?")))
            return false;
    }
    state.SetupIni.reset();
    return true;
}
