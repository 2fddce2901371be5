#pragma once

#include <QGuiApplication>
#include <QtGlobal>

// An offscreen application for the decoders that need one (SVG text), with
// Qt's log silenced: it would only slow the search.
inline void startQuietQt(const char* program) {
    static int argc = 3;
    static const char* argv[] = {program, "-platform", "offscreen", nullptr};
    static auto* application = new QGuiApplication(argc, const_cast<char**>(argv));
    (void)application;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
