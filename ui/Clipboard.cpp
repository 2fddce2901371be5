/*
 * Moves pictures between the program and the system clipboard and passes on the system's change
 * signal as changed. A picture is offered as a Qt image and as PNG and BMP bytes, so that programs
 * asking for either type by name find it. Failures in both directions are thrown as dm::Error.
 */
#include "ui/Clipboard.h"

#include "base/Error.h"
#include "ui/QtImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw dm::Error(std::string("Cannot encode the picture as ") + format);
    return bytes;
}

} // namespace

Clipboard::Clipboard(QObject* parent) : QObject(parent), system_(QGuiApplication::clipboard()) {
    connect(system_, &QClipboard::dataChanged, this, &Clipboard::changed);
}

bool Clipboard::holdsPicture() const {
    const QMimeData* data = system_->mimeData();
    return data != nullptr && data->hasImage();
}

void Clipboard::putPicture(const dm::Image& picture) {
    const QImage image = qtimage::toQImage(picture);
    // Both encodings are made before the clipboard is touched, so a failure leaves its contents as
    // they were and no QMimeData to free.
    const QByteArray png = encoded(image, "PNG");
    const QByteArray bmp = encoded(image, "BMP");
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/bmp"), bmp);
    // The clipboard owns data from here on; it must not be deleted, and is only compared by
    // address below.
    system_->setMimeData(data);
    // The toolkit reports no failure to take the clipboard; it then keeps
    // showing the other owner's contents instead of ours.
    if (system_->mimeData() != data)
        throw dm::Error("Cannot open clipboard");
}

dm::Image Clipboard::picture() const {
    const QMimeData* data = system_->mimeData();
    if (data == nullptr || !data->hasImage())
        throw dm::Error("The clipboard holds no picture");
    const auto image = qvariant_cast<QImage>(data->imageData());
    // hasImage() tells only that an image is offered; converting it can still give a null one.
    if (image.isNull())
        throw dm::Error("The picture on the clipboard cannot be read");
    return qtimage::fromQImage(image);
}
