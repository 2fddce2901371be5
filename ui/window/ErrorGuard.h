#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class Dialogs;

// The error box's text for a message: the full-stop rule applied, file paths
// in it taken as UTF-8 or, failing that, as 8-bit text.
QString errorBoxQText(const std::string& message);

// Runs one event handler and shows any error that escapes it in the
// application error box. The handler stops where the error was raised; what it
// already changed stays changed and the program goes on with the next event.
class ErrorGuard {
public:
    ErrorGuard(Dialogs& dialogs, QWidget* parent) : dialogs_(&dialogs), parent_(parent) {}

    void run(const std::function<void()>& handler) const;

    // connect() whose slot runs under this guard. The slot takes all the
    // signal's arguments or none of them.
    template <typename Sender, typename Signal, typename Slot>
    QMetaObject::Connection connect(Sender* sender, Signal signal, Slot slot) const {
        ErrorGuard guard = *this;
        return QObject::connect(
            sender, signal, parent_, [guard, slot = std::move(slot)](auto&&... args) {
                guard.run([&] {
                    if constexpr (std::is_invocable_v<const Slot&, decltype(args)...>)
                        slot(args...);
                    else
                        slot();
                });
            });
    }

private:
    Dialogs* dialogs_;
    QWidget* parent_;
};
