#include "ui/conversion/ListingBox.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Characters a piece holds: laying out this much takes the box a few
// milliseconds, so a piece never holds the window noticeably.
constexpr std::size_t kPieceChars = std::size_t{1} << 17;

} // namespace

ListingBox::ListingBox(QPlainTextEdit* box) : box_(box) {
    // A listing is plain ASCII in a fixed-pitch font: laid out without
    // shaping, its long lines take a fraction of the time and look the same.
    QFont font = box_->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    box_->setFont(font);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { addPiece(false); });
}

void ListingBox::show(std::vector<std::string> lines) {
    timer_.stop();
    lines_ = std::move(lines);
    next_ = 0;
    addPiece(true);
}

// Lines added below the view change nothing on screen, yet the layout asks
// for the whole view to be repainted, and repainting long lines costs more
// than laying them out: the box repaints only when the end was in view, and
// its scroll bars follow the new size.
void ListingBox::appendQuietly(const QString& piece) {
    QTextDocument* document = box_->document();
    const int bottomBlock =
        box_->cursorForPosition(QPoint(0, box_->viewport()->height() - 1)).blockNumber();
    const bool endInView = bottomBlock >= document->blockCount() - 1;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    {
        const QSignalBlocker quiet(layout);
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.insertText(piece);
    }
    if (endInView || !filling())
        emit layout->documentSizeChanged(layout->documentSize());
    if (endInView)
        box_->viewport()->update();
}

void ListingBox::addPiece(bool first) {
    QString piece;
    std::size_t chars = 0;
    for (; next_ < lines_.size() && (chars == 0 || chars + lines_[next_].size() <= kPieceChars);
         ++next_) {
        if (!first || chars > 0)
            piece += QLatin1Char('\n');
        piece += QString::fromLatin1(lines_[next_]);
        chars += lines_[next_].size() + 1;
    }
    QTextDocument* document = box_->document();
    if (first) {
        box_->setPlainText(piece);
        // Pieces added later are no edits of the user's to undo.
        document->setUndoRedoEnabled(!filling());
    } else {
        appendQuietly(piece);
    }
    if (filling()) {
        timer_.start();
        return;
    }
    timer_.stop();
    lines_.clear();
    next_ = 0;
    document->setUndoRedoEnabled(true);
}
