#include "ui/gui_run_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "ui/deletion_question.h"
#include "ui/destination_list_view.h"
#include "ui/log_pane.h"
#include "ui/main_tray.h"
#include "ui/message_box.h"
#include "ui/status_panels.h"

namespace kasaneru::ui {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

GuiRunHost::GuiRunHost(Widgets widgets, Callbacks callbacks)
    : widgets_(widgets), callbacks_(std::move(callbacks)) {}

void GuiRunHost::beep() {
    QApplication::beep();
}

void GuiRunHost::showMessage(MessageKind kind, const std::string& text) {
    MessageBox::show(&widgets_.window, kind, qt(text));
}

void GuiRunHost::showBalloon(const std::string& title, const std::string& text, int seconds) {
    widgets_.tray.showBalloon(qt(title), qt(text), seconds);
}

void GuiRunHost::pumpEvents() {
    if (sinceLastPump_.isValid() && sinceLastPump_.elapsed() < kPumpIntervalMilliseconds) {
        return;
    }
    widgets_.log.flushLines();
    QApplication::processEvents();
    sinceLastPump_.start();
}

void GuiRunHost::appendPaneLine(const std::string& line) {
    widgets_.log.appendLine(qt(line));
}

void GuiRunHost::clearPane() {
    widgets_.log.clearLines();
}

void GuiRunHost::setOverallProgress(int position, int maximum) {
    QProgressBar& bar = widgets_.overall;
    // A bar with no range at all would show Qt's busy animation; an empty run shows an empty bar.
    const int top = maximum > 0 ? maximum : 1;
    const int value = maximum > 0 ? position : 0;
    if (bar.maximum() != top) {
        bar.setRange(0, top);
    }
    // A run reports every file, and each new value costs the bar its whole look worked out again
    // (text, style, geometry): a step is shown once it moves the bar by a pixel, and the ends
    // are always shown.
    const qint64 moved = qAbs(qint64(value) - bar.value()) * qMax(1, bar.width());
    if (value == 0 || value >= top || moved >= top) {
        bar.setValue(value);
    }
}

void GuiRunHost::setProgressText(const std::string& text) {
    widgets_.status.setPanelText(StatusPanels::Percentage, qt(text));
}

void GuiRunHost::setFileProgress(int percent) {
    widgets_.file.setValue(percent);
}

void GuiRunHost::setDestinationCaption(const std::string& caption) {
    widgets_.destination.setCaptionText(qt(caption));
}

DeleteAnswer GuiRunHost::askDeletion(const std::string& text) {
    QApplication::beep();
    widgets_.log.flushLines();
    if (deletionAnswerer_) {
        return deletionAnswerer_(qt(text));
    }
    return AskDeletion(&widgets_.window, qt(text));
}

void GuiRunHost::waitMilliseconds(int milliseconds) {
    widgets_.log.flushLines();
    // The copy delay: the window stays usable, so the cancel command still gets through.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

Answer GuiRunHost::ask(MessageKind kind, const std::string& text, bool placed) {
    widgets_.log.flushLines();
    return MessageBox::ask(&widgets_.window, kind, qt(text), placed);
}

std::string GuiRunHost::windowTitle() const {
    return widgets_.window.windowTitle().toStdString();
}

void GuiRunHost::setWindowTitle(const std::string& title) {
    widgets_.window.setWindowTitle(qt(title));
}

void GuiRunHost::focusLogPane() {
    if (widgets_.window.isVisible()) {
        widgets_.log.setFocus();
    }
}

void GuiRunHost::setTrayImage(int image) {
    widgets_.tray.setImage(image);
}

void GuiRunHost::patternChanged() {
    if (callbacks_.patternChanged) {
        callbacks_.patternChanged();
    }
}

void GuiRunHost::showUnexpectedError(const std::string& text) {
    widgets_.log.flushLines();
    MessageBox::show(&widgets_.window, MessageKind::Error, qt(text));
}

void GuiRunHost::afterRunActions(const RunSettings& settings) {
    widgets_.log.flushLines();
    if (callbacks_.afterRunActions) {
        callbacks_.afterRunActions(settings);
    }
}

}  // namespace kasaneru::ui
