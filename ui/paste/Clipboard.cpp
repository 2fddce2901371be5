/*
 * Carries pictures between the program's image type and the system clipboard, with QImage as the
 * step between. Writing encodes every format before it touches the clipboard, so a failed encoding
 * leaves the old contents there. Reading prefers the toolkit's ready image and falls back to
 * decoding the offered bytes.
 */
#include "ui/paste/Clipboard.h"

#include "base/Error.h"
#include "ui/common/QtImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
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

// A picture offered only as encoded bytes under an image MIME type, as some
// programs put it there; null when none of those formats decodes.
QImage decodedPicture(const QMimeData& data) {
    for (const QString& format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QImage image;
        if (image.loadFromData(data.data(format)))
            return image;
    }
    return {};
}

bool offersEncodedPicture(const QMimeData& data) {
    // Compares type names without decoding anything, so a true answer does not promise that the
    // bytes can be read; picture() can still throw after it.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data.formats())
        if (readable.contains(format.toLatin1()))
            return true;
    return false;
}

} // namespace

Clipboard::Clipboard(QObject* parent) : QObject(parent), system_(QGuiApplication::clipboard()) {
    // Passes the toolkit's notification straight on as this object's own signal.
    connect(system_, &QClipboard::dataChanged, this, &Clipboard::changed);
}

bool Clipboard::holdsPicture() const {
    const QMimeData* data = system_->mimeData();
    return data != nullptr && (data->hasImage() || offersEncodedPicture(*data));
}

void Clipboard::putPicture(const dm::Image& picture) {
    const QImage image = qtimage::toQImage(picture);
    const QByteArray png = encoded(image, "PNG");
    const QByteArray bmp = encoded(image, "BMP");
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/bmp"), bmp);
    // The clipboard takes ownership of the data object here, so it must not be deleted in this
    // method.
    system_->setMimeData(data);
    // The toolkit reports no failure to take the clipboard; it then keeps
    // showing the other owner's contents instead of ours.
    if (system_->mimeData() != data)
        throw dm::Error("Cannot open clipboard");
}

dm::Image Clipboard::picture() const {
    const QMimeData* data = system_->mimeData();
    if (data == nullptr || !(data->hasImage() || offersEncodedPicture(*data)))
        throw dm::Error("The clipboard holds no picture");
    QImage image;
    if (data->hasImage())
        image = qvariant_cast<QImage>(data->imageData());
    // Reached with a null image in two cases: no ready image was offered, or the one offered did
    // not convert to a QImage.
    if (image.isNull())
        image = decodedPicture(*data);
    if (image.isNull())
        throw dm::Error("The picture on the clipboard cannot be read");
    return qtimage::fromQImage(image);
}
