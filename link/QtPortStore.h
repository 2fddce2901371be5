#pragma once

#include "link/PortSettings.h"

namespace dm {

// The port's line settings in the user's settings store: organisation and
// application "Dotmason", group "ComPort1". Failures are dm::Errors.
void storePortSettings(const LineSettings& settings);
LineSettings loadPortSettings();

} // namespace dm
