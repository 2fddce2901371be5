#pragma once

class QStyle;

// Fusion, as the program shows it, except that the menu bar's and tool bars'
// extension icons are read from Qt's resources when first drawn, not when the
// bar is made: reading them makes Qt ask every image plugin about the file,
// which costs start-up a good part of its time for a button that is seldom
// shown.
QStyle* createProgramStyle();
