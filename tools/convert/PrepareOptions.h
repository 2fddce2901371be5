#pragma once

#include "prepare/Prepare.h"

#include <string_view>

namespace dm::tool {

// The options that prepare a picture for the display before it is converted:
// --size, --fit, --rotate, --flip, --threshold and --dither take a value,
// --invert stands alone.
bool isPrepareOption(std::string_view name);
bool prepareOptionTakesValue(std::string_view name);

// Sets what the option says; throws UsageError for a value it does not take.
void setPrepareOption(prepare::Options& options, std::string_view name, std::string_view value);

// Throws UsageError for options that do not go together or out of range.
void checkPrepareOptions(const prepare::Options& options);

} // namespace dm::tool
