#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <string>

namespace kasaneru::ui {

// The run log pane "RichEdit1": read-only, both scroll bars, no wrapping, on the button-face
// colour. Lines are gathered and added in one go when the event loop next runs, so a run of
// many small files does not lay the text out once per line.
class LogPane : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LogPane(QWidget* parent = nullptr);

    void appendLine(const QString& line);
    // Empties the pane (and drops lines still waiting).
    void clearLines();
    // Adds the waiting lines now.
    void flushLines();
    // Everything shown, waiting lines included, one line per entry.
    QStringList lines();

    // The memo lines of the user memo command: the heading, then the memo or the note that none
    // is set.
    void appendMemo(const std::string& userMemo);

private:
    QStringList pending_;
    bool flushScheduled_ = false;
};

}  // namespace kasaneru::ui
