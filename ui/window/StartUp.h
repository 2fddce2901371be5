#pragma once

#include <memory>

class Dialogs;
class TImageForm;

// Creates the program's windows in their start-up order and sets the
// application title. The secondary windows belong to the main window and are
// reached through it; all start hidden, and the About box and the New
// picture dialog are made when first wanted.
std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs);
