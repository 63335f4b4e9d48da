/*
 * Answers the two lists' questions about a path from the MIME database and the theme's file icon
 * provider. The type name is the MIME type's comment, and an empty result marks an unknown type.
 * Icons are cached once per MIME type name: each new one is appended to icons_, and its position
 * is the index that iconIndex returns and iconAt reads back. Index 0 is the plain file icon put in
 * by the constructor, so every fallback points at it.
 */
#include "ui/qt_shell_info.h"

#include <QFileInfo>
#include <QMimeType>

namespace kasaneru::ui {

namespace {

// What the MIME database answers for content it cannot identify.
constexpr const char* kUnknownType = "application/octet-stream";

QFileInfo infoOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path));
}

}  // namespace

QtShellInfo::QtShellInfo() {
    // This entry must exist before any lookup, because iconIndex answers 0 for missing paths and
    // null icons, and iconAt returns front() for a bad index.
    icons_.push_back(provider_.icon(QAbstractFileIconProvider::File));
}

std::string QtShellInfo::typeName(const std::string& path) const {
    const QFileInfo info = infoOf(path);
    if (!info.exists()) {
        return {};
    }
    const QMimeType type = mimes_.mimeTypeForFile(info);
    // The generic octet-stream type counts as unnamed, so the caller shows the extension text
    // instead of a vague comment.
    if (!type.isValid() || type.name() == QLatin1String(kUnknownType)) {
        return {};
    }
    return type.comment().toStdString();
}

int QtShellInfo::iconIndex(const std::string& path) const {
    const QFileInfo info = infoOf(path);
    if (!info.exists()) {
        return 0;
    }
    const QString type = mimes_.mimeTypeForFile(info).name();
    if (const auto found = indexByType_.constFind(type); found != indexByType_.cend()) {
        return *found;
    }
    const QIcon icon = provider_.icon(info);
    if (icon.isNull()) {
        return 0;
    }
    // The new icon's index is the list size before the push. With only the plain icon stored, the
    // first new type gets 1, and later paths of that type are answered from indexByType_.
    const int index = static_cast<int>(icons_.size());
    icons_.push_back(icon);
    indexByType_.insert(type, index);
    return index;
}

QIcon QtShellInfo::iconFor(const QString& path) const {
    return iconAt(iconIndex(path.toStdString()));
}

QIcon QtShellInfo::iconAt(int index) const {
    if (index < 0 || index >= static_cast<int>(icons_.size())) {
        return icons_.front();
    }
    return icons_[static_cast<std::size_t>(index)];
}

}  // namespace kasaneru::ui
