#pragma once

#include <QString>

#include <optional>
#include <string_view>

class QMimeData;

// What a file dropped on the window opens.
enum class DropTarget {
    Picture,     // opened as Open opens it
    ImportBytes, // asked about in Import Bytes
    FontTable,   // shown in Font to Table
};

// The files that open something other than a picture, by the end of their
// name after a dot (any letter case, "pcf.gz" too). A new kind of file
// dropped is one more row.
struct DropRoute {
    std::string_view extension;
    DropTarget target;
};
inline constexpr DropRoute kDropRoutes[] = {
    {"h", DropTarget::ImportBytes},    {"c", DropTarget::ImportBytes},
    {"eep", DropTarget::ImportBytes},  {"bin", DropTarget::ImportBytes},
    {"ttf", DropTarget::FontTable},    {"otf", DropTarget::FontTable},
    {"ttc", DropTarget::FontTable},    {"otc", DropTarget::FontTable},
    {"bdf", DropTarget::FontTable},    {"pcf", DropTarget::FontTable},
    {"pcf.gz", DropTarget::FontTable}, {"otb", DropTarget::FontTable},
};

// The one local file a drop carries, or nothing.
std::optional<QString> droppedFile(const QMimeData* data);

// Where the file goes: a route's extension first, then a picture known by
// its extension or by the signature its first bytes carry. Nothing for any
// other file, which the drag then refuses.
std::optional<DropTarget> dropTarget(const QString& file);
