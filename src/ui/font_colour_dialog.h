#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <memory>

namespace Ui {
class FontColourDialog;
}

namespace kasaneru::ui {

// The font dialog of the colour settings: family, style, size, strike-out and underline, and the
// text colour with them, as one choice with a sample.
class FontColourDialog : public QDialog {
    Q_OBJECT

public:
    FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent = nullptr);
    ~FontColourDialog() override;

    QFont selectedFont() const;
    QColor selectedColour() const { return colour_; }

    // Shows the dialog starting from `font` and `colour`; on OK both take the choice.
    static bool choose(QWidget* parent, QFont& font, QColor& colour);

private:
    void showSample();
    void chooseColour();

    std::unique_ptr<Ui::FontColourDialog> ui_;
    QColor colour_;
};

}  // namespace kasaneru::ui
