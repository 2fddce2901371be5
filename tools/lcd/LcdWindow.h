#pragma once

#include "tools/lcd/LcdPicture.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QTimer;

namespace dm {

// What the window shows, fetched from the receiving thread: the display when
// it changed, and the report lines printed since the last call.
struct LcdUpdate {
    std::optional<Image> pixels;
    std::vector<std::string> lines;
};

// The receiver's window: the display live at 4x in a panel look, and the
// report lines below it.
class LcdWindow : public QWidget {
    Q_OBJECT
public:
    LcdWindow(const QString& title, std::function<LcdUpdate()> fetch);

private:
    void refresh();
    void showPixels();

    std::function<LcdUpdate()> fetch_;
    Image pixels_;
    class LcdView* view_;
    QComboBox* look_;
    QPlainTextEdit* lines_;
    QTimer* timer_;
};

} // namespace dm
