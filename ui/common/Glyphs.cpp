/*
 * Paints the button pictures and the program icon into transparent pixmaps at run time. The tool,
 * pen and brush pictures share one helper, which prepares a small pixmap and a thin black pen and
 * hands the painter to a lambda for the shape itself; the program icon is larger and sets up its
 * own painter. Since they use QPixmap, these functions need the QApplication to exist first.
 */
#include "ui/common/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace glyphs {
namespace {

constexpr int kSize = 16;

// The lambda may change the pen, brush or hints freely, as each picture gets a new painter.
template <typename Draw> QIcon drawn(Draw draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    draw(painter);
    // Painting is finished before the icon takes its copy of the pixmap.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon tool(Tool kind) {
    return drawn([kind](QPainter& p) {
        switch (kind) {
        case Tool::Select:
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // An outline drawn with a one-pixel pen covers one pixel more than its size each way,
            // here 12 x 10.
            p.drawRect(2, 3, 11, 9);
            break;
        case Tool::Line:
            p.drawLine(2, 13, 13, 2);
            break;
        case Tool::Rectangle:
            p.drawRect(2, 3, 11, 9);
            break;
        case Tool::Freehand: {
            QPainterPath path({2, 12});
            path.cubicTo(5, 0, 9, 16, 13, 3);
            p.drawPath(path);
            break;
        }
        case Tool::Ellipse:
            p.setRenderHint(QPainter::Antialiasing);
            // With antialiasing, whole coordinates are pixel edges; the halves run the outline's
            // extremes through pixel centres and keep them crisp.
            p.drawEllipse(QRectF(1.5, 2.5, 12, 10));
            break;
        case Tool::RoundRect:
            p.drawRoundedRect(QRectF(2, 3, 11, 9), 2, 2);
            break;
        case Tool::Fill: {
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygon({{3, 8}, {8, 3}, {13, 8}, {8, 13}}));
            p.drawLine(13, 9, 13, 13);
            break;
        }
        }
    });
}

QIcon pen(dm::PenStyle style) {
    // In the order of dm::PenStyle.
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return drawn([style](QPainter& p) {
        // An invisible pen would leave the button blank, so this style is shown as a hollow grey
        // bar.
        if (style == dm::PenStyle::Clear) {
            p.setPen(QPen(Qt::gray, 1));
            p.drawRect(1, 6, 13, 3);
            return;
        }
        p.setPen(QPen(Qt::black, 1, styles[static_cast<int>(style)]));
        p.drawLine(0, 7, 15, 7);
    });
}

QIcon brush(dm::BrushStyle style) {
    // In the order of dm::BrushStyle.
    static constexpr Qt::BrushStyle styles[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return drawn([style](QPainter& p) {
        // Pattern brushes leave the gaps between their lines unpainted, and NoBrush paints
        // nothing, so white goes underneath first.
        p.fillRect(1, 1, 14, 14, Qt::white);
        p.fillRect(1, 1, 14, 14, QBrush(Qt::black, styles[static_cast<int>(style)]));
        // With the pen's extra pixel, this frame runs along the outermost pixels of the 14 x 14
        // fill.
        p.drawRect(1, 1, 13, 13);
    });
}

QIcon program() {
    // The set dots, as column and row of a 9 x 5 grid.
    static constexpr int dots[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2},
                                      {0, 3}, {0, 4}, {1, 4}, {2, 4}, {4, 0}, {4, 1},
                                      {4, 2}, {4, 3}, {4, 4}, {5, 1}, {6, 2}, {7, 1},
                                      {8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}};
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x3b, 0x1d));
    p.drawRoundedRect(2, 10, 60, 44, 4, 4);
    p.fillRect(7, 15, 50, 34, QColor(0xa8, 0xc6, 0x4e));
    // Dots of 4 pixels every 5 leave a gap of one; the last column starts at 11 + 8 * 5 = 51 and
    // ends at 54, inside the panel, which ends at 56.
    for (const auto& dot : dots)
        p.fillRect(11 + dot[0] * 5, 19 + dot[1] * 5, 4, 4, QColor(0x1a, 0x2a, 0x10));
    p.end();
    return QIcon(pixmap);
}

} // namespace glyphs
