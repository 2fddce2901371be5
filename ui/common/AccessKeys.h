#pragma once

class QAbstractButton;

// For two buttons whose captions mark the same access key, on which Qt would
// only move the focus between them: the key activates `first` while it is
// enabled and `second` while `first` is not.
void shareAccessKey(QAbstractButton* first, QAbstractButton* second);
