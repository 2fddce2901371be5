#include "link/QtPortStore.h"

#include "base/Error.h"

#include <QSettings>

namespace dm {

namespace {

constexpr char group[] = "ComPort1";

std::string statusText(QSettings::Status status) {
    return status == QSettings::AccessError ? "the file cannot be written or read"
                                            : "the file is not a valid settings file";
}

QString fileOf(const QSettings& settings) {
    return settings.fileName();
}

} // namespace

void storePortSettings(const LineSettings& line) {
    QSettings settings("Dotmason", "Dotmason");
    settings.beginGroup(group);
    settings.remove("CustomBaudRate");
    for (const auto& [name, value] : storedPortValues(line)) {
        if (name == "CustomBaudRate")
            settings.setValue(QString::fromStdString(name), std::stoi(value));
        else
            settings.setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error("Could not store the port settings in " + fileOf(settings).toStdString() +
                    ": " + statusText(settings.status()));
}

LineSettings loadPortSettings() {
    QSettings settings("Dotmason", "Dotmason");
    if (settings.status() != QSettings::NoError)
        throw Error("Could not load the port settings from " + fileOf(settings).toStdString() +
                    ": " + statusText(settings.status()));
    settings.beginGroup(group);
    return loadedPortSettings([&settings](const std::string& name) -> StoredValue {
        const QVariant value = settings.value(QString::fromStdString(name));
        if (!value.isValid())
            return std::nullopt;
        return value.toString().toStdString();
    });
}

} // namespace dm
