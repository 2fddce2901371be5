#pragma once

#include "picture/Image.h"

#include <QObject>

class QClipboard;

// The system clipboard as the picture editor uses it: pictures in and out, and
// a signal on every change of its contents, whoever made the change (this
// program included). Watching ends when the object is destroyed.
class Clipboard : public QObject {
    Q_OBJECT
public:
    explicit Clipboard(QObject* parent = nullptr);

    bool holdsPicture() const;

    // Replaces all the clipboard's contents with the picture, offered as PNG,
    // BMP and the toolkit's own image so that any other program can paste it.
    // Throws dm::Error when the clipboard did not take it.
    void putPicture(const dm::Image& picture);

    // The picture the clipboard holds, whichever program put it there and in
    // whichever image format. Throws dm::Error when it holds none.
    dm::Image picture() const;

signals:
    void changed();

private:
    QClipboard* system_;
};
