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

// What an exception of none of the expected kinds does when it escapes a
// handler: it is a bug in the program.
enum class BugResponse {
    // "Internal error: WHAT" on stderr, then abort, so that no test run and
    // no debugging session goes on past it unnoticed.
    Abort,
    // The same line in the error box and on stderr; the program goes on.
    Report,
};
// Debug builds abort, release builds report; test programs choose Abort.
void setBugResponse(BugResponse response);

// Runs one event handler and shows an error that escapes it in the
// application error box: the program's own errors (dm::Error), and the ones
// the user's situation can cause (no memory left, a system call refused). The
// handler stops where the error was raised; what it already changed stays
// changed and the program goes on with the next event.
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
