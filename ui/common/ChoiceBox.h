#pragma once

#include "base/Choice.h"

#include <QComboBox>
#include <QString>

#include <algorithm>
#include <iterator>

// A drop-down listing a choice's captions in the order of its table, so the
// position of an item is the position of its value in the table.
namespace choicebox {

template <class Table> void fill(QComboBox* box, const Table& table) {
    for (const auto& choice : table)
        box->addItem(QString::fromLatin1(choice.caption.data(), qsizetype(choice.caption.size())));
}

// The chosen value, the table's first when nothing is chosen.
template <class Table> auto chosen(const QComboBox* box, const Table& table) {
    const auto count = static_cast<int>(std::size(table));
    return table[static_cast<std::size_t>(std::clamp(box->currentIndex(), 0, count - 1))].value;
}

template <class Table, class T> void choose(QComboBox* box, const Table& table, T value) {
    box->setCurrentIndex(dm::choiceIndex(table, value));
}

} // namespace choicebox
