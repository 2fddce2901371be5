#pragma once

class QButtonGroup;

// The arrow keys move the focus to the nearest button of the group in their
// direction and do nothing else: unlike Qt's own arrow handling in an
// exclusive group, they check no button; Space does that.
void moveFocusWithArrowKeys(QButtonGroup* group);
