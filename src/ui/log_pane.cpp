/*
 * Batches log lines: appendLine queues the text and schedules one zero-delay flush, which appends
 * everything queued as a single block and scrolls to the end.
 */
#include "ui/log_pane.h"

#include <QScrollBar>
#include <QTimer>

namespace kasaneru::ui {

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("RichEdit1"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setToolTip(QStringLiteral("更新の実行結果です。"));
    setBackgroundRole(QPalette::Button);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    setPalette(colours);
}

void LogPane::appendLine(const QString& line) {
    pending_.append(line);
    if (!flushScheduled_) {
        flushScheduled_ = true;
        // The flag keeps a single timer pending however many lines arrive before the event loop
        // runs again; flushLines clears it.
        QTimer::singleShot(0, this, &LogPane::flushLines);
    }
}

void LogPane::clearLines() {
    // Dropping the queue keeps a scheduled flush from bringing lines back after the clear; the
    // timer still fires and finds nothing to add.
    pending_.clear();
    clear();
}

void LogPane::flushLines() {
    // Reset first, so that a line added after this flush schedules a new one, even when this call
    // came from lines() while a timer was still pending.
    flushScheduled_ = false;
    if (pending_.isEmpty()) {
        return;
    }
    appendPlainText(pending_.join(QLatin1Char('\n')));
    pending_.clear();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList LogPane::lines() {
    flushLines();
    const QString text = toPlainText();
    // An empty pane gives an empty list rather than the single empty entry that splitting an empty
    // text would give.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void LogPane::appendMemo(const std::string& userMemo) {
    appendLine(QStringLiteral("-- <ユーザーメモ> --"));
    if (userMemo.empty()) {
        appendLine(QStringLiteral("メモは設定されていません。-- 【system】"));
    } else {
        appendLine(QString::fromStdString(userMemo));
    }
}

}  // namespace kasaneru::ui
