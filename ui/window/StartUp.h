#pragma once

#include <memory>
#include <thread>

class Dialogs;
class TImageForm;

// Reads the font configuration and the font caches on a thread of its own,
// so that it overlaps with connecting to the display; made before the
// application object, waited for before the first window measures text.
class FontsReadEarly {
public:
    FontsReadEarly();
    void wait();

private:
    std::jthread reading_;
};

// Work the first frame would wait for that needs the application object but
// no window, begun on threads of their own while the windows are built (Qt
// allows both from any thread): loading the image format plugins, which the
// first look at the clipboard needs, and connecting to the session bus, which
// the accessibility bridge does when the first label gets its text. Make it
// once the application object exists, and let it go before that object.
class ServicesReadEarly {
public:
    ServicesReadEarly();

private:
    std::jthread formats_;
    std::jthread bus_;
};

// The application-wide look: the program's style, window icon, desktop entry
// and a menu bar inside the window. Call once the application object exists.
void setUpApplication();

// Creates the program's windows in their start-up order and sets the
// application title. The secondary windows belong to the main window and are
// reached through it; all start hidden, and the About box and the New
// picture dialog are made when first wanted.
std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs);
