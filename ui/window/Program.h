#pragma once

#include "ui/window/QtDialogs.h"
#include "ui/window/StartUp.h"

#include <QApplication>

#include <memory>

class TImageForm;

// The program as it starts, in its order: the font configuration read beside
// connecting to the display, the application's look, the image plugins and
// the session bus made ready beside building the windows, then the windows,
// all hidden. Everything ends with the object.
class Program {
public:
    // argc must outlive the object, as the application object wants.
    Program(int& argc, char** argv);
    ~Program();

    TImageForm& window() { return *window_; }

private:
    FontsReadEarly fonts_;
    QApplication application_;
    ServicesReadEarly services_;
    QtDialogs dialogs_;
    std::unique_ptr<TImageForm> window_;
};
