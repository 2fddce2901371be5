/*
 * Decides what a dropped file opens. droppedFile takes the path from the drag's data, and
 * dropTarget sorts it by name first, reading the file's start when the name settles nothing.
 */
#include "ui/window/DroppedFiles.h"

#include "base/Text.h"
#include "picture/PictureDecoder.h"
#include "ui/common/FilePath.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <span>

std::optional<QString> droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

std::optional<DropTarget> dropTarget(const QString& file) {
    const QFileInfo info(file);
    const std::string name = info.fileName().toStdString();
    for (const DropRoute& route : kDropRoutes) {
        const std::string ending = "." + std::string(route.extension);
        // Something must stand before the dot: a file named just ".bin" does not match this row.
        if (name.size() > ending.size() && dm::endsWithIgnoringCase(name, ending))
            return route.target;
    }
    if (dm::pictureFormatOfName(toPath(file)))
        return DropTarget::Picture;
    // Reading a pipe or a device could wait for data that never comes.
    if (!info.isFile())
        return std::nullopt;
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file shorter than 16 bytes gives a shorter array, hence the span below uses start.size().
    const QByteArray start = opened.read(16);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(start.constData());
    if (dm::pictureFormat(std::span(bytes, std::size_t(start.size())), toPath(file)))
        return DropTarget::Picture;
    return std::nullopt;
}
