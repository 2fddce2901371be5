/*
 * Turns a text font into a Qt font, and renders a line of text into a mask of one byte per pixel,
 * 1 for ink and 0 for none. The text is painted black on white in a scratch image just as wide as
 * the columns asked for, and then cut to pure ink at mid grey. The font conversion stands apart
 * from the rendering, so the font dialog can show its preview with the same settings.
 */
#include "ui/editor/GlyphSource.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <new>

QFont toQFont(const dm::Font& font) {
    QFont q;
    const QString face = QString::fromStdString(font.face);
    // Qt would pick some face for a missing one; a sans face keeps the
    // look of the faces these pictures were made with.
    q.setFamilies({face, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Sans Serif")});
    q.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // Qt does not accept a pixel size of zero or less, so such a height becomes 1.
    q.setPixelSize(std::max(font.height, 1));
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    q.setKerning(false);
    return q;
}

dm::GlyphRun QtGlyphSource::render(const dm::Font& font, const std::string& utf8Text,
                                   std::int32_t from, std::int32_t to) const {
    const QFont q = toQFont(font);
    const QString text = QString::fromStdString(utf8Text);
    const QFontMetrics metrics(q);
    // Italic glyphs may reach past the advance; their ink is kept.
    const int cells =
        std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    dm::GlyphRun run;
    run.left = std::max(from, 0);
    // The column `to` is exclusive. With 50 cells, from 10 and to 30, left is 10 and width 20; a
    // `from` past the text's end gives no positive width and so an empty run.
    run.width = std::min(cells, to) - run.left;
    run.height = metrics.height();
    if (run.width <= 0 || run.height <= 0)
        return {};
    QImage canvas(run.width, run.height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing.
    if (canvas.isNull())
        throw std::bad_alloc();
    canvas.fill(Qt::white);
    {
        // The painter must end before the pixels are read, hence the block around it.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(q);
        painter.setPen(Qt::black);
        // The shift brings text column run.left to image column 0, and the ascent sets the
        // baseline so that the line's top is at row 0.
        painter.drawText(-run.left, metrics.ascent(), text);
    }
    run.ink.resize(static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height));
    for (int y = 0; y < run.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < run.width; ++x)
            run.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width) +
                    static_cast<std::size_t>(x)] = qGray(line[x]) < 128 ? 1 : 0;
    }
    return run;
}
