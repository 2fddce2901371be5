#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <string>
#include <vector>

class QPlainTextEdit;

// Shows a conversion's listing in its text box without holding the window
// while the box lays out megabytes of text: the first piece goes in at once,
// the rest in pieces from the event loop, each small enough that the window
// keeps answering in between. The box stays the editable box it is; once
// filled, it holds exactly the lines given, one a paragraph.
class ListingBox : public QObject {
    Q_OBJECT
public:
    explicit ListingBox(QPlainTextEdit* box);

    // Replaces what the box shows with these lines; a fill still under way stops.
    void show(std::vector<std::string> lines);
    // Whether lines are still waiting to go in.
    bool filling() const { return next_ < lines_.size(); }

private:
    void addPiece(bool first);
    void appendQuietly(const QString& piece);

    QPlainTextEdit* box_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    QTimer timer_;
};
