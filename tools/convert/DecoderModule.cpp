// The module dotmason-convert loads when a picture is not a BMP.

#include "tools/convert/DecoderModule.h"

#include "picture/qt/QtPictureDecoder.h"

#include <QGuiApplication>
#include <QThread>

extern "C" __attribute__((visibility("default"))) dm::PictureDecoder*
dotmason_open_decoder(bool svg) {
    QThread::currentThread(); // the calling thread becomes Qt's main thread
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (svg && !QCoreApplication::instance()) {
        // SVG text is drawn with the fonts of an application object; one on
        // the offscreen platform needs no display. It stays to the end of the
        // process, as destroying it among the libraries' statics would crash.
        static int argc = 3;
        static const char* argv[] = {"dotmason-convert", "-platform", "offscreen", nullptr};
        new QGuiApplication(argc, const_cast<char**>(argv));
    }
    static QtPictureDecoder decoder;
    return &decoder;
}
