/*
 * Lets the user pick a font and a text colour together, with a sample. The constructor loads the
 * given font into the name, style, size and two effect controls, and every control change redraws
 * the sample label through showSample. selectedFont rebuilds a QFont from the controls on each
 * call, while the colour lives only in colour_, which the colour button replaces through the
 * standard colour dialog. choose runs the dialog modally and writes both values back only on OK.
 */
#include "ui/font_colour_dialog.h"

#include <QColorDialog>
#include <QPixmap>

#include "ui_font_colour_dialog.h"

namespace kasaneru::ui {

namespace {

// The style list in its order: regular, italic, bold, bold italic.
int styleIndexOf(const QFont& font) {
    // Bold adds 2 and italic adds 1, so a bold italic font gives index 3 and a plain one 0;
    // selectedFont reverses this mapping.
    return (font.bold() ? 2 : 0) + (font.italic() ? 1 : 0);
}

constexpr int kSwatchSize = 14;

}  // namespace

FontColourDialog::FontColourDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FontColourDialog>()), colour_(colour) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui_->CboFontName->setCurrentFont(font);
    ui_->CboFontStyle->setCurrentIndex(styleIndexOf(font));
    // A font sized in pixels reports a point size of -1, so such a font, or any non-positive size,
    // starts the size box at 9.
    const int points = font.pointSize() > 0 ? font.pointSize() : 9;
    ui_->CboFontSize->setCurrentText(QString::number(points));
    ui_->CBoxStrikeOut->setChecked(font.strikeOut());
    ui_->CBoxUnderline->setChecked(font.underline());

    connect(ui_->CboFontName, &QFontComboBox::currentFontChanged, this,
            &FontColourDialog::showSample);
    connect(ui_->CboFontStyle, &QComboBox::currentIndexChanged, this,
            &FontColourDialog::showSample);
    connect(ui_->CboFontSize, &QComboBox::currentTextChanged, this, &FontColourDialog::showSample);
    connect(ui_->CBoxStrikeOut, &QCheckBox::toggled, this, &FontColourDialog::showSample);
    connect(ui_->CBoxUnderline, &QCheckBox::toggled, this, &FontColourDialog::showSample);
    connect(ui_->BtnColour, &QPushButton::clicked, this, &FontColourDialog::chooseColour);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The connections are made only after the controls are filled, so the sample and the colour
    // swatch are drawn once here by hand.
    showSample();
}

FontColourDialog::~FontColourDialog() = default;

QFont FontColourDialog::selectedFont() const {
    QFont font = ui_->CboFontName->currentFont();
    const int style = ui_->CboFontStyle->currentIndex();
    font.setBold(style >= 2);
    font.setItalic(style == 1 || style == 3);
    bool isNumber = false;
    const int points = ui_->CboFontSize->currentText().toInt(&isNumber);
    // Text that is not a whole number, or lies outside 1..512, falls back to 9; for example "600"
    // and "12.5" both give 9.
    font.setPointSize(isNumber && points > 0 && points <= 512 ? points : 9);
    font.setStrikeOut(ui_->CBoxStrikeOut->isChecked());
    font.setUnderline(ui_->CBoxUnderline->isChecked());
    return font;
}

void FontColourDialog::showSample() {
    ui_->LblSample->setFont(selectedFont());
    QPalette colours = ui_->LblSample->palette();
    colours.setColor(QPalette::WindowText, colour_);
    ui_->LblSample->setPalette(colours);
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(colour_);
    ui_->BtnColour->setIcon(QIcon(swatch));
}

void FontColourDialog::chooseColour() {
    const QColor chosen = QColorDialog::getColor(colour_, this, QStringLiteral("色の設定"));
    // A cancelled colour dialog returns an invalid colour, which leaves the current colour and the
    // sample as they were.
    if (chosen.isValid()) {
        colour_ = chosen;
        showSample();
    }
}

bool FontColourDialog::choose(QWidget* parent, QFont& font, QColor& colour) {
    FontColourDialog dialog(font, colour, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    font = dialog.selectedFont();
    colour = dialog.selectedColour();
    return true;
}

}  // namespace kasaneru::ui
