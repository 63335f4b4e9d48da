/*
 * Adapts the main window to AfterRunHost. Sounds go through SoundPlayer, and the progress reset
 * works on the window's bars and status panel. Saving and ending are delegated to the callbacks,
 * while beeps, questions and errors are forwarded to GuiRunHost. The callbacks are called without
 * an emptiness check, so each must be set.
 */
#include "ui/window_exit_host.h"

#include <QApplication>
#include <QProgressBar>
#include <QString>
#include <QWidget>

#include "engine/run_state.h"
#include "ui/gui_run_host.h"
#include "ui/status_panels.h"

namespace kasaneru::ui {

WindowExitHost::WindowExitHost(Widgets widgets, Callbacks callbacks, QObject* parent)
    : QObject(parent), widgets_(widgets), callbacks_(std::move(callbacks)), sound_(*this) {}

void WindowExitHost::playSound(const std::string& wavFile) {
    sound_.play(QString::fromStdString(wavFile));
}

void WindowExitHost::resetProgress() {
    // Pending events are processed before the bars are touched.
    QApplication::processEvents();
    QProgressBar& overall = widgets_.overall;
    const int total = widgets_.state.TotalFileCount;
    // The maximum is at least 1, so a total of 0 gives the range 0 to 1.
    overall.setRange(0, total > 0 ? total : 1);
    // The bar is first set to full and then to 0: a total of 40 sets the value 40, then 0.
    overall.setValue(total > 0 ? total : 0);
    overall.setValue(0);
    widgets_.file.setValue(0);
    // The percentage panel reads 100.00% while both bars are back at 0.
    widgets_.status.setPanelText(StatusPanels::Percentage, QStringLiteral("100.00%"));
}

void WindowExitHost::saveWindowSettings() {
    callbacks_.saveWindowSettings();
}

void WindowExitHost::closeWindow() {
    widgets_.window.close();
}

void WindowExitHost::endApplication() {
    callbacks_.endApplication();
}

void WindowExitHost::savePatternIfModified() {
    callbacks_.savePatternIfModified();
}

void WindowExitHost::beep() {
    widgets_.host.beep();
}

Answer WindowExitHost::ask(MessageKind kind, const std::string& text, bool placed) {
    return widgets_.host.ask(kind, text, placed);
}

void WindowExitHost::showUnexpectedError(const std::string& text) {
    widgets_.host.showUnexpectedError(text);
}

}  // namespace kasaneru::ui
