#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

namespace dm::test {

// The control of a window that assistive tools and the tests know by its
// object name; a window without it fails the test that asked.
template <class T> T* child(const QObject& window, const char* name) {
    T* const found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(window.objectName().toStdString() + " has no control " + name);
    return found;
}

} // namespace dm::test
