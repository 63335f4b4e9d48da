#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;

namespace kasaneru::ui {

// Converts a filter of "description|pattern|" pairs, patterns separated by ";", into the filter
// list of a Qt file dialog ("すべてのファイル (*.*)|*.*|" gives "すべてのファイル (*.*) (*)").
QStringList qtFileFilters(const QString& pairs);

// Makes `dialog` the program's dialog for opening one existing file, "OpenDialog1": Qt's own
// dialog, alike on every desktop, whose filters show by their descriptions alone.
void prepareOpenFileDialog(QFileDialog& dialog);

// Shows the dialog modally: the file chosen, or "" when it was cancelled.
QString chosenFile(QFileDialog& dialog);

}  // namespace kasaneru::ui
