#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QString>
#include <string>
#include <vector>

#include "platform/shell_info.h"

namespace kasaneru::ui {

// The desktop's knowledge of a path for the two lists: the MIME type's comment in the user's
// language as the type name, and the theme's file icon. Rows carry an icon index, so the icons are
// kept in a list here and looked up by index when a row is drawn.
class QtShellInfo final : public platform::ShellInfo {
public:
    QtShellInfo();

    // "" for a path that does not exist and for content the desktop cannot name, so that the
    // caller falls back to the extension text.
    std::string typeName(const std::string& path) const override;
    // The index of the path's icon in the list; 0 is the plain file icon.
    int iconIndex(const std::string& path) const override;

    // The icon of a path (the same as iconAt(iconIndex(path))).
    QIcon iconFor(const QString& path) const;
    // The icon at an index; the plain file icon for an unknown index.
    QIcon iconAt(int index) const;

private:
    QMimeDatabase mimes_;
    QFileIconProvider provider_;
    // Filled lazily from the const queries; one icon per MIME type.
    mutable std::vector<QIcon> icons_;
    mutable QHash<QString, int> indexByType_;
};

}  // namespace kasaneru::ui
