#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/sound_player.h"

namespace Ui {
class TFrmOption;
}

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace kasaneru::ui {

class TSHBrowseForFolderEx;

// The common options: every program-wide setting of section Settings and the fonts and colours
// of section logWin, on nine pages. Opening reads them all into the controls; OK writes them all
// back as they stand, without checking them; Cancel writes nothing.
class TFrmOption : public QDialog {
    Q_OBJECT

public:
    // Creates the dialog and reads the settings into it (FormCreate).
    explicit TFrmOption(QWidget* parent = nullptr);
    ~TFrmOption() override;

    // Shows the dialog modally at the main window's top-left corner + (25, 20). True when the
    // user confirmed it with OK (the settings are then written).
    static bool Open(QWidget* mainWindow);

    // What the dialog asks the desktop for. The defaults show the real dialogs and play the
    // sound; tests answer instead.
    struct Choosers {
        // The font dialog with its text colour; false when cancelled.
        std::function<bool(QWidget* parent, QFont& font, QColor& colour)> font;
        // The colour dialog; false when cancelled.
        std::function<bool(QWidget* parent, QColor& colour)> colour;
        // A file to open through `filter` ("description|pattern|"); empty when cancelled.
        std::function<QString(QWidget* parent, const QString& filter)> file;
        // Plays a sound file without waiting for it.
        std::function<void(const QString& path)> play;
    };
    Choosers& choosers() { return choosers_; }

    // The picker behind the two folder buttons (tests script its answers).
    TSHBrowseForFolderEx& folderPicker() { return *picker_; }

    // A sample's font and colours as they would be stored: colours in the stored form
    // (0x00BBGGRR or a desktop colour reference 0xFF0000nn).
    struct SampleStyle {
        QFont font;
        std::uint32_t fontColour = 0;
        std::uint32_t backColour = 0;
    };
    SampleStyle logSample() const { return logSample_; }
    SampleStyle listSample() const { return listSample_; }

    // The reset values of the samples: the desktop's Japanese sans font at 9 points, window
    // text on the button face (log pane) or on the window background (lists).
    static SampleStyle resetLogSample();
    static SampleStyle resetListSample();

    // The text the style is stored as: "[fsBold]", "[fsItalic]", "[fsBold..fsItalic]" or "[]".
    static QString fontStyleText(const QFont& font);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void readSettings();
    void readSamples();
    void applyDependencies();
    void BitBtn1Click();
    void writeSettings();
    void SpbHelpClick();
    void SpbOpenClick();
    void SpbPlayClick();
    void SpdEditClick();
    void Spb_log_dirClick();
    void Spb_ini_dirClick();
    void chooseFont(SampleStyle& sample, QLabel& label);
    void chooseBackground(SampleStyle& sample, QLabel& label);
    void showSample(const SampleStyle& sample, QLabel& label);
    // The warning of a number field after a key that is no digit, backspace, "." or Enter.
    void warnKey(QObject* field);
    void showSoundFrame(bool shown);

    std::unique_ptr<Ui::TFrmOption> ui_;
    Choosers choosers_;
    TSHBrowseForFolderEx* picker_ = nullptr;
    SoundPlayer sound_{*this};
    // The folder last highlighted in the picker.
    QString pickedPath_;
    SampleStyle logSample_;
    SampleStyle listSample_;
};

}  // namespace kasaneru::ui
