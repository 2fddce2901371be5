#pragma once

#include "convert/ConversionState.h"
#include "settings/OutputSetup.h"
#include "settings/Profile.h"

#include <cstdint>
#include <memory>
#include <string>

// The program-wide state of the main window's module: one instance for the
// whole run, kept by the main window. Paths are file-system paths (UTF-8).
struct ModuleState {
    std::string StartDir;              // working directory at start-up, ending in "/"
    std::int32_t PanelNormalWidth = 0; // Panel1 as laid out, restored by Normal
    std::int32_t PanelNormalHeight = 0;
    std::string DocumentPath;       // the last New (bare name) or Open (full path)
    dm::ConversionState Conversion; // ConvWidth, ConvHeight, PixelCount, HexStreamPath, ...
    dm::TSetup OutputSetup;         // the five format edits in their stored form
    // StartDir + "dotmason.ini"; released by the close that writes it.
    std::unique_ptr<dm::ProfileFile> SetupIni;
};
