/*
 * Builds and runs the program's dialog for opening one existing file. qtFileFilters turns a
 * "description|pattern|" string into Qt name filters, prepareOpenFileDialog sets up a QFileDialog,
 * and chosenFile runs it. A caller uses them in that order and sets the filters between the last
 * two.
 */
#include "ui/open_file_dialog.h"

#include <QFileDialog>

namespace kasaneru::ui {

QStringList qtFileFilters(const QString& pairs) {
    QStringList filters;
    const QStringList parts = pairs.split(u'|');
    // Parts are taken two at a time. The closing "|" leaves an empty last part with no partner, so
    // "A|*.a|" splits into three parts and gives one filter; a part left over without a partner is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // "*.*" means every file, also those without a dot in their name.
            patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        // A pair with both halves empty, as "||" gives, adds no filter.
        if (description.isEmpty() && patterns.isEmpty()) {
            continue;
        }
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

void prepareOpenFileDialog(QFileDialog& dialog) {
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
}

QString chosenFile(QFileDialog& dialog) {
    // A cancel, or an accept with no file selected, gives the empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace kasaneru::ui
