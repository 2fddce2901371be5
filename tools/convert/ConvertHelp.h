#pragma once

#include <string>

namespace dm::tool {

// What --help prints: the synopsis, one line for each option, the targets
// and the exit status.
std::string convertHelp();

// The two lines a usage error prints: the problem, then where help is.
std::string usageErrorText(const std::string& problem);

} // namespace dm::tool
