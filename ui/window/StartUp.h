#pragma once

#include <memory>
#include <string>

class Dialogs;
class TImageForm;

// Creates the program's windows in their start-up order and sets the
// application title. The secondary windows belong to the main window and are
// reached through it; all start hidden.
std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs);

// The working directory, ending in "/", as the settings and log files are
// looked for in it. A directory removed while the program was starting has no
// name any more: "./" then lets every use of it fail with a message.
std::string startDirectory();
