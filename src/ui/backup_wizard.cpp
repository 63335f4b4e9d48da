/*
 * Runs the three-step backup wizard over a copy of a pattern's sources, destination and
 * destination login. The constructor hides panels 2 and 3 and the finish button, sets the list up
 * so the main list's delegate draws it, and wires the buttons; FormCreate then copies the pattern
 * into the widgets. Next and Back move step_ between 0 and 2 and swap the panels, while both
 * folder buttons share one picker whose selection callback records lastPickedFolder_. Run shows
 * the wizard modally and, only when finished_ was set, calls ApplyTo, the single place that writes
 * back into the pattern.
 */
#include "ui/backup_wizard.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidgetItem>

#include "core/source_rows.h"
#include "platform/file_attributes.h"
#include "platform/path_style.h"
#include "ui/folder_picker.h"
#include "ui/message_box.h"
#include "ui/open_file_dialog.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"
#include "ui/source_row_delegate.h"
#include "ui/trailing_column_grip.h"
#include "ui_backup_wizard.h"

namespace kasaneru::ui {

namespace {

// The seven values of a row are the source row's cells Login to EncryptKey.
constexpr std::size_t kValueCount = SourceItem::CellCount - SourceItem::Login;
// These asserts tie the header's column constants to the SourceItem cell layout, so adding or
// reordering cells fails the build instead of shifting the columns; kColumnCount 8 needs exactly
// seven values.
static_assert(TFrmWiz::kColumnCount == 1 + kValueCount);
// The password column is its offset from Login plus one for the path column: with kPasswordColumn
// 4, Password must be Login + 3.
static_assert(TFrmWiz::kPasswordColumn == 1 + SourceItem::Password - SourceItem::Login);

// Wide enough for a long path, narrow enough to leave room right of it for opening the closed
// columns.
constexpr int kPathColumnWidth = 420;

// A failed attribute read yields an empty optional and so counts as not compressed.
bool hasCompressedAttribute(const QString& path) {
    const auto attributes = platform::readAttributes(path.toStdString());
    return attributes && (*attributes & platform::kAttrCompressed) != 0;
}

// A row of the wizard's list answers the source rows' drawing roles, so the main list's
// delegate draws it: its tick as the enabled state, and whether the path was compressed when
// the row was added.
class WizardRow : public QTreeWidgetItem {
public:
    // The compressed flag is fixed when the row is made and never checked again.
    explicit WizardRow(bool compressed) : compressed_(compressed) {}

    // Both custom roles answer for any column, so the delegate sees the row's tick and compressed
    // flag whichever cell it draws.
    QVariant data(int column, int role) const override {
        if (role == SourceListModel::EnabledRole) {
            return checkState(0) == Qt::Checked;
        }
        if (role == SourceListModel::CompressedRole) {
            return compressed_;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    bool compressed_;
};

// The values of a row added by hand: those of a fresh source item.
QStringList freshValues() {
    // SetLoginCells with empty TransferValues fills the login cells of a default item, so a
    // hand-added row gets the same defaults as a new source item.
    SourceItem item;
    SetLoginCells(item, TransferValues{});
    QStringList values;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        values << QString::fromStdString(item.Cells[SourceItem::Login + i]);
    }
    return values;
}

QString withTrailingSeparator(const QString& folder) {
    return QString::fromStdString(
        platform::nativePathStyle().withTrailingSeparator(folder.toStdString()));
}

}  // namespace

// setupUi must run before any ui_ access; FormCreate and FormActivate run last so the rows exist
// and the value columns are closed before the first show.
TFrmWiz::TFrmWiz(const BackupPattern& pattern, const QtShellInfo& shell, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmWiz>()), shell_(shell) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui_->Panel2->hide();
    ui_->Panel3->hide();
    ui_->BtnEnd->hide();
    ui_->BtnBack->setEnabled(false);

    // Parented to the dialog, so Qt deletes the picker with it.
    picker_ = new TSHBrowseForFolderEx(this);
    picker_->setObjectName(QStringLiteral("SHBrowseForFolder"));
    // Only the highlighted path is used; the callback leaves the caption and OK-button arguments
    // untouched.
    picker_->setOnSelectionChanged(
        [this](TSHBrowseForFolderEx&, QWidget*, const QString& path, QString&,
               TSHBrowseForFolderEx::TOKButtonState&) { SHBrowseForFolderSelectionChanged(path); });

    QTreeWidget* list = ui_->LView_Bitem;
    list->setItemDelegate(new SourceRowDelegate(list));
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(16, 16));
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->resizeSection(0, kPathColumnWidth);
    TrailingColumnGrip::install(*header);

    connect(ui_->SpbForder, &QAbstractButton::clicked, this, &TFrmWiz::SpbForderClick);
    connect(ui_->SpbFile, &QAbstractButton::clicked, this, &TFrmWiz::SpbFileClick);
    connect(ui_->BtnAdd, &QAbstractButton::clicked, this, &TFrmWiz::BtnAddClick);
    connect(ui_->BtnDel, &QAbstractButton::clicked, this, &TFrmWiz::BtnDelClick);
    connect(ui_->SpeedButton1, &QAbstractButton::clicked, this, &TFrmWiz::SpeedButton1Click);
    connect(ui_->BtnNext, &QAbstractButton::clicked, this, &TFrmWiz::BtnNextClick);
    connect(ui_->BtnBack, &QAbstractButton::clicked, this, &TFrmWiz::BtnBackClick);
    connect(ui_->BtnEnd, &QAbstractButton::clicked, this, &TFrmWiz::BtnEndClick);
    // Cancel rejects without setting finished_, so Run returns false and the pattern stays as it
    // was.
    connect(ui_->BtnCancel, &QAbstractButton::clicked, this, &QDialog::reject);

    FormCreate(pattern);
    FormActivate();
}

TFrmWiz::~TFrmWiz() = default;

// The main window's state is saved before minimising and restored without the minimised bit, so a
// maximised window comes back maximised.
bool TFrmWiz::Run(QWidget* mainWindow, BackupPattern& pattern, const QtShellInfo& shell,
                  const std::function<void()>& closed) {
    Qt::WindowStates before;
    if (mainWindow != nullptr) {
        before = mainWindow->windowState();
        mainWindow->showMinimized();
    }
    // Without a parent: a dialog that belongs to a minimised window would be minimised with it.
    TFrmWiz wizard(pattern, shell);
    // Centres the wizard on the main window's screen, else the primary one: a 600×400 wizard on an
    // available area of 1920×1040 at the origin lands at (660, 320).
    QScreen* screen =
        mainWindow != nullptr ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(), wizard.size());
        frame.moveCenter(screen->availableGeometry().center());
        wizard.move(frame.topLeft());
    }
    // exec blocks until the wizard closes; the wizard lives on the stack, so its result must be
    // read before Run returns.
    wizard.exec();
    if (mainWindow != nullptr) {
        mainWindow->setWindowState(before & ~Qt::WindowMinimized);
        mainWindow->show();
        mainWindow->activateWindow();
    }
    // closed runs whatever the outcome, and before ApplyTo touches the pattern.
    if (closed) {
        closed();
    }
    // finished() is checked rather than the exec result, because only the finish button sets it.
    if (!wizard.finished()) {
        return false;
    }
    wizard.ApplyTo(pattern);
    return true;
}

// Only the pattern's one destination row is copied; each source row contributes its path, tick and
// the seven cells starting at Login.
void TFrmWiz::FormCreate(const BackupPattern& pattern) {
    step_ = 0;
    ui_->LstWizAfter->clear();
    if (const DestinationItem* destination = pattern.Destination()) {
        ui_->LstWizAfter->addItem(QString::fromStdString(destination->Path));
    }
    destinationLogin_ = pattern.DestinationLogin;
    for (const SourceItem& source : pattern.Sources) {
        QStringList values;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            values << QString::fromStdString(source.Cells[SourceItem::Login + i]);
        }
        addRow(QString::fromStdString(source.Path), source.Enabled, values);
    }
}

// This also runs on every window activation, so any value column the user dragged open is shrunk
// back to width 0 each time the wizard regains focus.
void TFrmWiz::FormActivate() {
    // The values columns stay out of sight; the user may drag them open again, except the
    // password column, which never opens.
    QHeaderView* header = ui_->LView_Bitem->header();
    for (int column = 1; column < kColumnCount; ++column) {
        if (column != kPasswordColumn) {
            header->setSectionResizeMode(column, QHeaderView::Interactive);
            header->resizeSection(column, 0);
        }
    }
    KeepColumnsClosed(*header, kPasswordColumn, kPasswordColumn);
}

bool TFrmWiz::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QDialog::event(event);
}

// Rows are checkable but not editable; values.value(i) yields an empty string past the list's end,
// so a short list leaves the remaining columns blank.
QTreeWidgetItem* TFrmWiz::addRow(const QString& path, bool ticked, const QStringList& values) {
    auto* row = new WizardRow(hasCompressedAttribute(path));
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                  Qt::ItemNeverHasChildren);
    row->setText(0, path);
    row->setIcon(0, shell_.iconFor(path));
    row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < static_cast<int>(kValueCount); ++i) {
        row->setText(1 + i, values.value(i));
    }
    ui_->LView_Bitem->addTopLevelItem(row);
    return row;
}

void TFrmWiz::refuse(const QString& text) {
    QApplication::beep();
    MessageBox::show(this, MessageKind::Warning, text);
}

// Fails when the picker is cancelled or nothing was ever highlighted. lastPickedFolder_ outlives
// each call, so the next pick is handed the previous folder.
bool TFrmWiz::pickFolder(const QString& title, QString& folder) {
    picker_->setCaption(title);
    // Only looked at with a manually chosen start folder; the picker opens at the drives.
    picker_->setSelectFolderName(lastPickedFolder_);
    if (!picker_->Execute() || lastPickedFolder_.isEmpty()) {
        return false;
    }
    folder = lastPickedFolder_;
    return true;
}

void TFrmWiz::SHBrowseForFolderSelectionChanged(const QString& path) {
    lastPickedFolder_ = path;
}

// At the destination step the chosen folder replaces the destination; otherwise it goes into
// EdtAdd with a trailing separator, such as "/home/a" becoming "/home/a/". Unlike
// SpeedButton1Click, this keeps the destination login.
void TFrmWiz::SpbForderClick() {
    QString folder;
    if (!pickFolder(QStringLiteral("バックアップ元のフォルダを選択"), folder)) {
        return;
    }
    if (step_ == 1) {
        replaceDestination(folder);
        return;
    }
    ui_->EdtAdd->setText(withTrailingSeparator(folder));
}

void TFrmWiz::replaceDestination(const QString& folder) {
    // The destination is kept without its trailing separator.
    ui_->LstWizAfter->clear();
    ui_->LstWizAfter->addItem(folder);
}

void TFrmWiz::SpbFileClick() {
    QFileDialog dialog(this);
    prepareOpenFileDialog(dialog);
    dialog.setNameFilters(qtFileFilters(QStringLiteral("すべてのファイル|*.*")));
    // chosenFile gives an empty string when the dialog is cancelled, which leaves EdtAdd as it
    // was.
    if (const QString file = chosenFile(dialog); !file.isEmpty()) {
        ui_->EdtAdd->setText(file);
    }
}

// An empty path is ignored silently. Duplicates are matched case-insensitively, so "C:\Data"
// refuses a later "c:\data".
void TFrmWiz::BtnAddClick() {
    const QString path = ui_->EdtAdd->text();
    if (path.isEmpty()) {
        return;
    }
    QTreeWidget* list = ui_->LView_Bitem;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (list->topLevelItem(row)->text(0).compare(path, Qt::CaseInsensitive) == 0) {
            refuse(path + QStringLiteral(" は既に登録されてます。"));
            return;
        }
    }
    addRow(path, true, freshValues());
}

// The list allows single selection, so at most one row is deleted; deleting the item also removes
// it from the tree.
void TFrmWiz::BtnDelClick() {
    const QList<QTreeWidgetItem*> selected = ui_->LView_Bitem->selectedItems();
    if (!selected.isEmpty()) {
        delete selected.front();
    }
}

// The destination login is cleared on every confirmed pick, even when the folder only goes into
// EdtAdd.
void TFrmWiz::SpeedButton1Click() {
    QString folder;
    if (!pickFolder(QStringLiteral("バックアップ先のフォルダ選択"), folder)) {
        return;
    }
    if (step_ == 1) {
        replaceDestination(folder);
    } else {
        ui_->EdtAdd->setText(withTrailingSeparator(folder));
    }
    // A folder picked here comes without the old destination's login.
    destinationLogin_ = DestinationLoginFields{};
}

// The source check applies on every Next. From step 1 with no destination, step_ first becomes 2,
// then the refusal puts it back to 1 while panel 2 stays shown.
void TFrmWiz::BtnNextClick() {
    if (step_ >= 2) {
        return;
    }
    if (ui_->LView_Bitem->topLevelItemCount() == 0) {
        refuse(QStringLiteral("バックアップ元を指定してください。"));
        return;
    }
    ui_->Panel1->hide();
    ui_->BtnBack->setEnabled(true);
    ++step_;
    if (step_ == 1) {
        ui_->Panel2->show();
        return;
    }
    if (ui_->LstWizAfter->count() > 0) {
        ui_->Panel2->hide();
        ui_->Panel3->show();
        ui_->BtnNext->hide();
        ui_->BtnEnd->show();
        return;
    }
    refuse(QStringLiteral("バックアップ先を指定してください。"));
    step_ = 1;
}

// Going back from step 2 restores Next in place of the finish button; going back from step 1
// disables Back again.
void TFrmWiz::BtnBackClick() {
    if (step_ <= 0) {
        return;
    }
    --step_;
    if (step_ == 0) {
        ui_->BtnBack->setEnabled(false);
        ui_->Panel1->show();
        ui_->Panel2->hide();
    } else {
        ui_->Panel2->show();
        ui_->Panel3->hide();
        ui_->BtnNext->show();
        ui_->BtnEnd->hide();
    }
}

// finished_ is set before accept, so Run sees it once exec returns.
void TFrmWiz::BtnEndClick() {
    finished_ = true;
    accept();
}

// Sources are rebuilt in the list's order from scratch, which drops any earlier sources left out
// of the list.
void TFrmWiz::ApplyTo(BackupPattern& pattern) const {
    const QTreeWidget* list = ui_->LView_Bitem;
    std::vector<SourceItem> sources;
    sources.reserve(static_cast<std::size_t>(list->topLevelItemCount()));
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        SourceItem source;
        source.Path = item->text(0).toStdString();
        source.Enabled = item->checkState(0) == Qt::Checked;
        ComputeDisplayCells(source, shell_);
        // These cells are written after ComputeDisplayCells, so the wizard's values are the ones
        // kept for cells Login to EncryptKey.
        for (std::size_t i = 0; i < kValueCount; ++i) {
            source.Cells[SourceItem::Login + i] = item->text(1 + static_cast<int>(i)).toStdString();
        }
        sources.push_back(std::move(source));
    }
    pattern.Sources = std::move(sources);

    // With LstWizAfter empty the pattern ends up with no destination row, although Next lets the
    // user reach the finish button only once one exists.
    pattern.DestinationRows.clear();
    if (ui_->LstWizAfter->count() > 0) {
        DestinationItem destination;
        destination.Path = ui_->LstWizAfter->item(0)->text().toStdString();
        destination.IconIndex = shell_.iconIndex(destination.Path);
        pattern.DestinationRows.push_back(std::move(destination));
    }
    pattern.DestinationLogin = destinationLogin_;
    pattern.MarkSourcesModified();
    pattern.EnableRunCommands();
}

}  // namespace kasaneru::ui
