#pragma once

class QDialog;

// The look and behaviour the secondary windows share: shown without blocking
// the main window, grey, no help button; closing one only hides it.
void makeSecondaryWindow(QDialog& window);
