#pragma once

#include <QString>

#include <string>

// A file name as the file system spells it, also for names that are not
// UTF-8, and back.
std::string toPath(const QString& name);
QString fromPath(const std::string& path);
