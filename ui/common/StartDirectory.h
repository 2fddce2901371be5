#pragma once

#include <string>

// The working directory, ending in "/", as the settings and log files are
// looked for in it. A directory removed while the program was starting has no
// name any more: "./" then lets every use of it fail with a message.
std::string startDirectory();
