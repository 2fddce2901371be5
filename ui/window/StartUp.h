#pragma once

#include <memory>

class Dialogs;
class TImageForm;

// Creates the program's windows in their start-up order and sets the
// application title. The secondary windows belong to the main window and are
// reached through it; all start hidden.
std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs);
