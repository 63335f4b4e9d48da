// The backup wizard: its steps and buttons, adding and removing sources, the folder and file
// pickers, the closed columns, and what finishing or cancelling does to the pattern.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/backup_pattern.h"
#include "ui/backup_wizard.h"
#include "ui/folder_picker.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_model.h"
#include "ui/source_row_delegate.h"
#include "widget_lookup.h"
#include "window_test_home.h"

using kasaneru::BackupPattern;
using kasaneru::DestinationItem;
using kasaneru::DestinationLoginFields;
using kasaneru::MessageKind;
using kasaneru::SourceItem;
using kasaneru::test::child;
using kasaneru::test::click;
using kasaneru::test::WindowTestHome;
using kasaneru::ui::QtShellInfo;
using kasaneru::ui::SourceListModel;
using kasaneru::ui::SourceRowDelegate;
using kasaneru::ui::TFrmWiz;
using kasaneru::ui::TSHBrowseForFolderEx;

namespace {

// Finds the wizard's source list by its object name "LView_Bitem"; every check on source rows in
// this file goes through it.
QTreeWidget* list(QWidget& wizard) {
    return child<QTreeWidget>(wizard, "LView_Bitem");
}

// Collects the column-0 caption of each top-level row in list order, so a whole source list can be
// compared with one QStringList, e.g. {"/srv/data/", "/srv/mail/"} for loadedPattern().
QStringList captions(QWidget& wizard) {
    QStringList texts;
    for (int row = 0; row < list(wizard)->topLevelItemCount(); ++row) {
        texts << list(wizard)->topLevelItem(row)->text(0);
    }
    return texts;
}

// Reads the destination list box "LstWizAfter" row by row, in the order it shows them.
QStringList destinations(QWidget& wizard) {
    QStringList texts;
    auto* box = child<QListWidget>(wizard, "LstWizAfter");
    for (int row = 0; row < box->count(); ++row) {
        texts << box->item(row)->text();
    }
    return texts;
}

// Which of the three panels shows, as "1", "2" or "3" ("" or several when that is wrong).
QString panelShown(QWidget& wizard) {
    QString shown;
    for (const char* name : {"Panel1", "Panel2", "Panel3"}) {
        // isHidden() is asked rather than isVisible(), because the first test never shows the
        // wizard and isVisible() would then be false for all three panels, giving "".
        if (!child<QWidget>(wizard, name)->isHidden()) {
            // name[5] is the digit of "PanelN": "Panel2"[5] is '2', so two panels showing at once
            // give a string such as "12".
            shown += QChar(name[5]);
        }
    }
    return shown;
}

// The picker answers with these highlighted folders, confirmed or not, and records its titles.
void answerPicker(QStringList highlighted, bool confirmed, QStringList* titles = nullptr) {
    // The hook stays installed for every later picker opening until the next call or cleanup()
    // clears it, so one answer can serve several buttons within a test.
    TSHBrowseForFolderEx::setTestHook(
        [highlighted, confirmed, titles](const TSHBrowseForFolderEx& picker) {
            // Each opening adds its Caption, so the number of titles counts how often a picker
            // opened, confirmed or not.
            if (titles != nullptr) {
                *titles << picker.Caption();
            }
            return TSHBrowseForFolderEx::Script{highlighted, confirmed};
        });
}

// Puts a path into EdtAdd through the folder button and adds it.
void addFolder(QWidget& wizard, const QString& folder) {
    // The confirmed one-folder answer makes SpbForder write that folder into EdtAdd, which BtnAdd
    // then turns into a row; the answer remains installed afterwards.
    answerPicker({folder}, true);
    click(wizard, "SpbForder");
    click(wizard, "BtnAdd");
}

// The seven values fill the cells from SourceItem::Login onward; the default matches what the
// wizard gives a freshly added row, and SizeText is set to "stale" so a later check can see
// display cells recomputed rather than carried over.
SourceItem sourceRow(const std::string& path, bool enabled,
                     std::array<std::string, 7> values = {"False", "False", "", "", "False", "1",
                                                          ""}) {
    SourceItem item;
    item.Path = path;
    item.Enabled = enabled;
    item.Cells[SourceItem::SizeText] = "stale";
    for (std::size_t i = 0; i < values.size(); ++i) {
        item.Cells[SourceItem::Login + i] = values[i];
    }
    return item;
}

DestinationItem destinationRow(const std::string& path) {
    DestinationItem row;
    row.Path = path;
    // Destination cells carry a login name and password, which the finishing and cancelling checks
    // expect to survive unchanged.
    row.Cells = {"1,000 バイト", "ext4", "True", "True", "taro", "pw"};
    return row;
}

// A pattern as the window holds it after loading: saved, with a destination and its login.
BackupPattern loadedPattern() {
    // The second source is disabled and has every login and encryption cell set, so it shows
    // whether such values are carried through; MirrorSource and StatusLine let checks see that
    // finishing leaves options and status alone.
    BackupPattern pattern;
    pattern.Sources.push_back(sourceRow("/srv/data/", true));
    pattern.Sources.push_back(
        sourceRow("/srv/mail/", false, {"True", "True", "user", "secret", "True", "7", "KEY"}));
    pattern.DestinationRows.push_back(destinationRow("/mnt/backup"));
    pattern.DestinationLogin = {"True", "True", "taro", "pw"};
    pattern.Options.MirrorSource = true;
    pattern.StatusLine = "status";
    return pattern;
}

// Runs `action` on the wizard once its modal loop has started; a wizard the action left open
// is cancelled, so a failed check cannot hang the test.
void onWizard(std::function<void(TFrmWiz&)> action) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop of
    // TFrmWiz::Run, so activeModalWidget() is the wizard by then.
    QTimer::singleShot(0, [action] {
        auto* wizard = qobject_cast<TFrmWiz*>(QApplication::activeModalWidget());
        if (wizard == nullptr) {
            qFatal("no wizard");
        }
        // QPointer becomes null if the action destroyed the wizard, so the step below never
        // touches a deleted widget.
        QPointer<TFrmWiz> guard(wizard);
        action(*wizard);
        if (guard && guard->isVisible()) {
            // Rejecting a wizard still open ends the modal loop, letting Run return and the test
            // report its failures.
            guard->reject();
        }
    });
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Press and release name LeftButton as the button that changed while a move names none; the
    // buttons argument gives what is held after the event, and the global position is mapped from
    // the local one.
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A drag with the left button on the header, from x to x + distance, in the header's middle.
void dragHeader(QHeaderView* header, int x, int distance) {
    QWidget* viewport = header->viewport();
    const int y = header->height() / 2;
    // A move without buttons comes first, so the header has seen the pointer at x before the
    // press, as with a real mouse.
    sendMouse(viewport, QEvent::MouseMove, {x, y}, Qt::NoButton);
    sendMouse(viewport, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton);
    // The drag reaches its end in two moves of half the distance each, e.g. x=100 and distance 20
    // moves to 110 then 120 before releasing at 120.
    sendMouse(viewport, QEvent::MouseMove, {x + distance / 2, y}, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, {x + distance, y}, Qt::LeftButton);
    // The release carries no held buttons, since the left one has just been let go.
    sendMouse(viewport, QEvent::MouseButtonRelease, {x + distance, y}, Qt::NoButton);
}

// The delegate's style option for a cell, as it would draw it.
class ProbeDelegate : public SourceRowDelegate {
public:
    using SourceRowDelegate::initStyleOption;
};

bool samePattern(const BackupPattern& a, const BackupPattern& b) {
    // Compares only these fields: sources by path, tick and all cells, destination rows by path
    // and cells, the four login fields, the two modified flags, the save flag, the options and the
    // status line; a size mismatch returns false before any element is read.
    if (a.Sources.size() != b.Sources.size() ||
        a.DestinationRows.size() != b.DestinationRows.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Sources.size(); ++i) {
        if (a.Sources[i].Path != b.Sources[i].Path ||
            a.Sources[i].Enabled != b.Sources[i].Enabled ||
            a.Sources[i].Cells != b.Sources[i].Cells) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.DestinationRows.size(); ++i) {
        if (a.DestinationRows[i].Path != b.DestinationRows[i].Path ||
            a.DestinationRows[i].Cells != b.DestinationRows[i].Cells) {
            return false;
        }
    }
    // std::tie turns the four login strings into tuples of references, so one == compares them
    // all, e.g. a difference only in Password makes the result false.
    const auto login = [](const DestinationLoginFields& f) {
        return std::tie(f.Login, f.Logoff, f.LoginName, f.Password);
    };
    return login(a.DestinationLogin) == login(b.DestinationLogin) &&
           a.SourcesModified == b.SourcesModified && a.OptionsModified == b.OptionsModified &&
           a.SaveCommandEnabled == b.SaveCommandEnabled && a.Options == b.Options &&
           a.StatusLine == b.StatusLine;
}

}  // namespace

// Each slot gets a fresh WindowTestHome from init(), whose shown list records the messages the
// wizard displays; cleanup() removes the picker hook and the home after every slot, including each
// data row.
class BackupWizardTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh home per slot keeps messages of one test out of the counts of the next.
    void init() { home_ = std::make_unique<WindowTestHome>(); }
    void cleanup() {
        // Clearing the hook stops a scripted picker answer from answering in the next test.
        TSHBrowseForFolderEx::setTestHook({});
        home_.reset();
    }

    void opensOnACopyOfTheListsWithStepOneShowing() {
        const BackupPattern pattern = loadedPattern();
        // The wizard is never shown here; all checks read widget state that holds from
        // construction onward.
        TFrmWiz wizard(pattern, shell_);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("バックアップウィザード"));
        QCOMPARE(
            child<QGroupBox>(wizard, "Panel1")->title(),
            QStringLiteral("ステップ１　バックアップ元のファイル・フォルダを指定してください"));
        QCOMPARE(child<QGroupBox>(wizard, "Panel2")->title(),
                 QStringLiteral("ステップ２　バックアップ先のフォルダを指定してください。"));
        QCOMPARE(child<QGroupBox>(wizard, "Panel3")->title(),
                 QStringLiteral("ステップ３　設定が終了しました。"));
        const std::pair<const char*, const char*> buttons[] = {{"SpbForder", "フォルダを選ぶ"},
                                                               {"SpbFile", "ファイルを選ぶ"},
                                                               {"BtnAdd", "↓ リストに追加"},
                                                               {"BtnDel", "× リストから削除"},
                                                               {"SpeedButton1", "既存のフォルダ"},
                                                               {"BtnBack", "<<　戻る"},
                                                               {"BtnNext", "次へ >>"},
                                                               {"BtnEnd", "完了"},
                                                               {"BtnCancel", "キャンセル"}};
        for (const auto& [name, text] : buttons) {
            QCOMPARE(child<QAbstractButton>(wizard, name)->text(), QString::fromUtf8(text));
        }
        // BtnNext is the default button, so Enter moves to the next step.
        QVERIFY(child<QPushButton>(wizard, "BtnNext")->isDefault());
        QVERIFY(!child<QWidget>(wizard, "BtnBack")->isEnabled());
        QVERIFY(child<QWidget>(wizard, "BtnEnd")->isHidden());
        QVERIFY(child<QLineEdit>(wizard, "EdtAdd")->isReadOnly());
        QCOMPARE(panelShown(wizard), QStringLiteral("1"));
        // step() counts from 0 while the panels are named from 1: step 0 shows Panel1.
        QCOMPARE(wizard.step(), 0);

        const QStringList columns = {"バックアップ元(ファイル・フォルダ)",
                                     "ログオンCHK",
                                     "ログオフCHK",
                                     "ログイン名",
                                     "ログインPASS",
                                     "暗号化有無",
                                     "暗号モード",
                                     "暗号キー"};
        QCOMPARE(list(wizard)->columnCount(), columns.size());
        for (int column = 0; column < columns.size(); ++column) {
            QCOMPARE(list(wizard)->headerItem()->text(column), columns[column]);
        }

        // Captions keep the trailing slash stored in the pattern's paths.
        QCOMPARE(captions(wizard), QStringList({"/srv/data/", "/srv/mail/"}));
        const QTreeWidgetItem* mail = list(wizard)->topLevelItem(1);
        // The check box in column 0 mirrors SourceItem::Enabled: /srv/data/ is enabled, /srv/mail/
        // is not.
        QCOMPARE(list(wizard)->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(mail->checkState(0), Qt::Unchecked);
        const QStringList values = {"True", "True", "user", "secret", "True", "7", "KEY"};
        // The seven stored cells show in columns 1 to 7, one column to the right of their index in
        // values.
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(mail->text(1 + i), values[i]);
        }
        QCOMPARE(destinations(wizard), QStringList({"/mnt/backup"}));
        QCOMPARE(wizard.destinationLogin().LoginName, std::string("taro"));
    }

    void nextRefusesWithoutSourcesOrDestination() {
        // An empty pattern gives empty source and destination lists, so Next has to be refused on
        // step 1.
        TFrmWiz wizard(BackupPattern{}, shell_);
        wizard.show();
        QVERIFY(captions(wizard).isEmpty());
        QVERIFY(destinations(wizard).isEmpty());
        click(wizard, "BtnNext");
        // The refusal is shown as a message and the wizard stays on step 0 with Back still
        // disabled.
        QCOMPARE(home_->shownTexts(), QStringList({"バックアップ元を指定してください。"}));
        QCOMPARE(wizard.step(), 0);
        QCOMPARE(panelShown(wizard), QStringLiteral("1"));
        QVERIFY(!child<QWidget>(wizard, "BtnBack")->isEnabled());

        // Adding one source is enough for step 1 to be passed.
        addFolder(wizard, QStringLiteral("/srv/data"));
        click(wizard, "BtnNext");
        QCOMPARE(wizard.step(), 1);
        QCOMPARE(panelShown(wizard), QStringLiteral("2"));
        // On step 2 Next is refused while the destination list is empty, and End stays hidden.
        click(wizard, "BtnNext");
        QCOMPARE(home_->shownTexts().last(), QStringLiteral("バックアップ先を指定してください。"));
        QCOMPARE(wizard.step(), 1);
        QCOMPARE(panelShown(wizard), QStringLiteral("2"));
        QVERIFY(child<QWidget>(wizard, "BtnEnd")->isHidden());
        QVERIFY(!child<QWidget>(wizard, "BtnNext")->isHidden());
    }

    void stepsForwardAndBack() {
        TFrmWiz wizard(loadedPattern(), shell_);
        wizard.show();
        // Back is checked by being enabled while Next and End by being shown, since Back greys out
        // on step 1 but Next and End swap places on step 3.
        const auto buttonsAre = [&wizard](bool back, bool next, bool end) {
            return child<QWidget>(wizard, "BtnBack")->isEnabled() == back &&
                   !child<QWidget>(wizard, "BtnNext")->isHidden() == next &&
                   !child<QWidget>(wizard, "BtnEnd")->isHidden() == end;
        };
        click(wizard, "BtnNext");
        QCOMPARE(wizard.step(), 1);
        QCOMPARE(panelShown(wizard), QStringLiteral("2"));
        QVERIFY(buttonsAre(true, true, false));
        click(wizard, "BtnNext");
        QCOMPARE(wizard.step(), 2);
        QCOMPARE(panelShown(wizard), QStringLiteral("3"));
        QVERIFY(buttonsAre(true, false, true));
        click(wizard, "BtnBack");
        QCOMPARE(wizard.step(), 1);
        QCOMPARE(panelShown(wizard), QStringLiteral("2"));
        QVERIFY(buttonsAre(true, true, false));
        click(wizard, "BtnBack");
        QCOMPARE(wizard.step(), 0);
        QCOMPARE(panelShown(wizard), QStringLiteral("1"));
        QVERIFY(buttonsAre(false, true, false));
        // Moving between steps with a complete pattern shows no message and does not finish the
        // wizard.
        QVERIFY(home_->shown.empty());
        QVERIFY(!wizard.finished());
    }

    void addRefusesAWholeCaptionThatDiffersOnlyInCase_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("refused");
        // A picked folder gets a trailing separator before it is compared, and the comparison is
        // against whole captions ignoring letter case: "/SRV/Data" becomes "/SRV/Data/", equal to
        // "/srv/data/" but for case, while "/srv/dat/" and "/srv/data/sub/" equal no caption,
        // though one is a prefix of a caption and the other starts with one.
        QTest::newRow("same path") << QStringLiteral("/srv/data") << true;
        QTest::newRow("other letter case") << QStringLiteral("/SRV/Data") << true;
        QTest::newRow("a part of a caption") << QStringLiteral("/srv/dat") << false;
        QTest::newRow("a longer path") << QStringLiteral("/srv/data/sub") << false;
    }
    void addRefusesAWholeCaptionThatDiffersOnlyInCase() {
        QFETCH(QString, picked);
        QFETCH(bool, refused);
        TFrmWiz wizard(loadedPattern(), shell_);
        addFolder(wizard, picked);
        // The expected new caption is the picked folder plus '/', e.g. "/srv/dat" gives
        // "/srv/dat/".
        const QString added = picked + u'/';
        if (refused) {
            QCOMPARE(captions(wizard), QStringList({"/srv/data/", "/srv/mail/"}));
            QCOMPARE(home_->shown.size(), std::size_t{1});
            // The warning names the path as it would have been added, not the caption it clashed
            // with, e.g. "/SRV/Data/ は既に登録されてます。".
            QCOMPARE(home_->shown.front().text, added + QStringLiteral(" は既に登録されてます。"));
            QCOMPARE(home_->shown.front().kind, MessageKind::Warning);
            return;
        }
        QVERIFY(home_->shown.empty());
        QCOMPARE(captions(wizard), QStringList({"/srv/data/", "/srv/mail/", added}));
        const QTreeWidgetItem* row = list(wizard)->topLevelItem(2);
        // A new row starts ticked and with the same seven cells that sourceRow() uses by default.
        QCOMPARE(row->checkState(0), Qt::Checked);
        const QStringList fresh = {"False", "False", "", "", "False", "1", ""};
        for (int i = 0; i < fresh.size(); ++i) {
            QCOMPARE(row->text(1 + i), fresh[i]);
        }
    }

    void addAndDeleteNeedSomethingToActOn() {
        TFrmWiz wizard(loadedPattern(), shell_);
        // With an empty edit and no current row both buttons do nothing and show no message.
        click(wizard, "BtnAdd");  // EdtAdd is empty
        click(wizard, "BtnDel");  // nothing selected
        QCOMPARE(captions(wizard), QStringList({"/srv/data/", "/srv/mail/"}));
        QVERIFY(home_->shown.empty());
        // Delete acts on the current item, so making row 0 current removes /srv/data/.
        list(wizard)->setCurrentItem(list(wizard)->topLevelItem(0));
        click(wizard, "BtnDel");
        QCOMPARE(captions(wizard), QStringList({"/srv/mail/"}));
    }

    void foldersFollowTheSeparatorRules_data() {
        // step is how many Next clicks reach the panel holding the button; edit is the expected
        // EdtAdd text and destination the expected destination list.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<QString>("title");
        const QString source = QStringLiteral("バックアップ元のフォルダを選択");
        const QString target = QStringLiteral("バックアップ先のフォルダ選択");
        const QStringList unchanged = {"/mnt/backup"};
        // The source button writes the folder into EdtAdd with one trailing separator, and the
        // root "/" stays "/" rather than becoming "//"; the destination list is left as loaded.
        QTest::newRow("source folder") << "SpbForder" << 0 << "/usr/share"
                                       << "/usr/share/" << unchanged << source;
        QTest::newRow("source root") << "SpbForder" << 0 << "/"
                                     << "/" << unchanged << source;
        // The destination button bypasses EdtAdd and replaces the destination list with the
        // folder, its trailing separator removed, "/srv/backup/" giving "/srv/backup", while "/"
        // is kept.
        QTest::newRow("destination folder") << "SpeedButton1" << 1 << "/srv/backup/"
                                            << "" << QStringList({"/srv/backup"}) << target;
        QTest::newRow("destination root") << "SpeedButton1" << 1 << "/"
                                          << "" << QStringList({"/"}) << target;
    }
    void foldersFollowTheSeparatorRules() {
        QFETCH(QString, button);
        QFETCH(int, step);
        QFETCH(QString, picked);
        QFETCH(QString, edit);
        QFETCH(QStringList, destination);
        QFETCH(QString, title);
        TFrmWiz wizard(loadedPattern(), shell_);
        wizard.show();
        for (int i = 0; i < step; ++i) {
            click(wizard, "BtnNext");
        }
        QStringList titles;
        // The answer highlights two folders, "/tmp" and then picked, and the checks below expect
        // picked to be the one used.
        answerPicker({QStringLiteral("/tmp"), picked}, true, &titles);
        click(wizard, button.toLatin1().constData());
        // Exactly one title shows the picker opened once, with the caption belonging to that
        // button.
        QCOMPARE(titles, QStringList({title}));
        QCOMPARE(child<QLineEdit>(wizard, "EdtAdd")->text(), edit);
        QCOMPARE(destinations(wizard), destination);
        // The picker keeps opening at the drives; the last folder is handed on all the same.
        answerPicker({}, false);
        click(wizard, button.toLatin1().constData());
        QCOMPARE(wizard.folderPicker().SelectFolder(), TSHBrowseForFolderEx::sfDrives);
        // cleanPath drops a trailing separator except on the root, so "/srv/backup/" is expected
        // as "/srv/backup" and "/" as "/".
        QCOMPARE(wizard.folderPicker().SelectFolderName(), QDir::cleanPath(picked));
    }

    void aCancelledPickerChangesNothing() {
        TFrmWiz wizard(loadedPattern(), shell_);
        wizard.show();
        QStringList titles;
        // The cancelled answer is still recorded in titles, so the count below proves both pickers
        // opened.
        answerPicker({QStringLiteral("/usr")}, false, &titles);
        click(wizard, "SpbForder");
        QCOMPARE(child<QLineEdit>(wizard, "EdtAdd")->text(), QString());
        // Next is passed because loadedPattern() has sources.
        click(wizard, "BtnNext");
        click(wizard, "SpeedButton1");
        QCOMPARE(titles.size(), 2);
        QCOMPARE(destinations(wizard), QStringList({"/mnt/backup"}));
        // The destination login survives because no new destination was taken.
        QCOMPARE(wizard.destinationLogin().LoginName, std::string("taro"));
    }

    void fileButtonPutsTheChosenFileIntoTheEdit() {
        kasaneru::test::TempDir dir;
        const QString file = QString::fromStdString(dir.writeFile("notes.txt", "x"));
        TFrmWiz wizard(loadedPattern(), shell_);
        QStringList filters;
        // The timer fires inside the file dialog's modal loop, checks that dialog's object name,
        // keeps its name filters, selects the file and accepts.
        QTimer::singleShot(0, [&filters, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                qFatal("no file dialog");
            }
            QCOMPARE(dialog->objectName(), QStringLiteral("OpenDialog1"));
            filters = dialog->nameFilters();
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        click(wizard, "SpbFile");
        // One filter matching all files is offered.
        QCOMPARE(filters, QStringList({"すべてのファイル (*)"}));
        QCOMPARE(child<QLineEdit>(wizard, "EdtAdd")->text(), file);
        click(wizard, "BtnAdd");
        // A file is added as it was chosen, without the separator folders receive.
        QCOMPARE(captions(wizard).last(), file);
    }

    void rowsAreDrawnByTheSourceListsLook() {
        TFrmWiz wizard(loadedPattern(), shell_);
        QTreeWidget* rows = list(wizard);
        // The list draws through a SourceRowDelegate; a separate ProbeDelegate is asked for the
        // options, which it builds from the model index it is given.
        QVERIFY(qobject_cast<SourceRowDelegate*>(rows->itemDelegate()) != nullptr);
        ProbeDelegate probe;
        const auto optionOf = [&](int row, int column) {
            QStyleOptionViewItem option;
            option.initFrom(rows);
            probe.initStyleOption(&option, rows->model()->index(row, column));
            return option;
        };
        QVERIFY(!optionOf(0, 0).font.strikeOut());
        QVERIFY(optionOf(1, 0).font.strikeOut());
        // An unticked row is struck out and drawn in grey 0xC0C0C0, while a ticked row is not
        // struck out.
        QCOMPARE(optionOf(1, 0).palette.color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
        // The tick decides, also after the user changed it.
        rows->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        rows->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QVERIFY(optionOf(0, 0).font.strikeOut());
        // Row 1 is ticked now, so column 3 of it is not struck out either.
        QVERIFY(!optionOf(1, 3).font.strikeOut());
        QCOMPARE(rows->model()->index(1, 0).data(SourceListModel::CompressedRole).toBool(), false);
    }

    void passwordColumnStaysShutWhileTheOthersOpen() {
        TFrmWiz wizard(loadedPattern(), shell_);
        wizard.show();
        // The wizard closes its extra columns when activated, as the end of this test shows, so
        // waiting for activation first keeps that reset from undoing a drag below.
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QHeaderView* header = list(wizard)->header();
        // Columns 1 to kColumnCount - 1 start with width 0, leaving only the caption column open.
        for (int column = 1; column < TFrmWiz::kColumnCount; ++column) {
            QCOMPARE(header->sectionSize(column), 0);
        }
        // Column 0 is leftmost, so its width is also the x of its right edge, where the closed
        // columns sit.
        const int end = header->sectionSize(0);

        // The caption column's own edge still resizes it.
        dragHeader(header, end - 2, 20);
        QCOMPARE(header->sectionSize(0), end + 20);
        QCOMPARE(header->sectionSize(7), 0);
        // The edge is now at end + 20, so pressing at end + 18 and dragging back 20 px restores
        // the width end.
        dragHeader(header, end + 18, -20);
        QCOMPARE(header->sectionSize(0), end);

        // Just right of the end, the last closed column opens; each next one opens from the
        // left edge of the one opened before, and the password column is passed over.
        dragHeader(header, end + 1, 50);
        QCOMPARE(header->sectionSize(7), 50);
        dragHeader(header, end + 1, 40);
        QCOMPARE(header->sectionSize(6), 40);
        dragHeader(header, end + 1, 40);
        QCOMPARE(header->sectionSize(5), 40);
        dragHeader(header, end + 1, 40);
        QCOMPARE(header->sectionSize(3), 40);
        QCOMPARE(header->sectionSize(TFrmWiz::kPasswordColumn), 0);

        // Not even the program opens it.
        header->resizeSection(TFrmWiz::kPasswordColumn, 80);
        header->showSection(TFrmWiz::kPasswordColumn);
        QCOMPARE(header->sectionSize(TFrmWiz::kPasswordColumn), 0);
        header->resizeSection(2, 80);
        QCOMPARE(header->sectionSize(2), 80);

        // Coming back to the wizard closes them all again.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&wizard, &activate);
        for (int column = 1; column < TFrmWiz::kColumnCount; ++column) {
            QCOMPARE(header->sectionSize(column), 0);
        }
        QCOMPARE(header->sectionSize(0), end);
    }

    void finishReplacesTheListsAndMarksThePatternModified() {
        kasaneru::test::TempDir dir;
        const std::string folder = dir.makeDir("docs");
        const std::string file = dir.writeFile("one.bin", "x");
        BackupPattern pattern = loadedPattern();
        // The options are copied now so the end can check that finishing leaves them untouched.
        const auto options = pattern.Options;

        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // Both values are taken inside the wizard's loop and checked after Run returns, because a
        // failing check there would only end the lambda.
        bool minimisedMeanwhile = false;
        QPoint offCentre;
        onWizard([&](TFrmWiz& wizard) {
            minimisedMeanwhile = mainWindow.isMinimized();
            // offCentre is the distance from the centre of the screen's available area to the
            // centre of the wizard's frame.
            const QRect area = wizard.screen()->availableGeometry();
            offCentre = wizard.frameGeometry().center() - area.center();
            // Drop the first row, add a folder and a file, untick the file.
            list(wizard)->setCurrentItem(list(wizard)->topLevelItem(0));
            click(wizard, "BtnDel");
            addFolder(wizard, QString::fromStdString(folder));
            // The file path is typed into EdtAdd directly, so no file dialog opens.
            child<QLineEdit>(wizard, "EdtAdd")->setText(QString::fromStdString(file));
            click(wizard, "BtnAdd");
            list(wizard)->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            click(wizard, "BtnNext");
            click(wizard, "BtnNext");
            click(wizard, "BtnEnd");
        });
        bool unchangedWhenClosed = false;
        const BackupPattern before = pattern;
        // The closing callback sees the pattern still as before and the main window no longer
        // minimised, so the lists are written only after it and the window is restored before it.
        const bool finished = TFrmWiz::Run(&mainWindow, pattern, shell_, [&] {
            unchangedWhenClosed = samePattern(pattern, before) && !mainWindow.isMinimized();
        });
        QVERIFY(finished);
        // The main window is minimised while the wizard is open and restored afterwards.
        QVERIFY(minimisedMeanwhile);
        // Off by the window frame at most: it is not known before the wizard shows.
        QVERIFY2(offCentre.manhattanLength() <= 8, "the wizard sits in the middle of the screen");
        QVERIFY(unchangedWhenClosed);
        QVERIFY(!mainWindow.isMinimized());

        // Sources follow the wizard's final row order, each ticked state taken from its check box.
        QCOMPARE(pattern.Sources.size(), std::size_t{3});
        const SourceItem& mail = pattern.Sources[0];
        QCOMPARE(mail.Path, std::string("/srv/mail/"));
        QCOMPARE(mail.Enabled, false);
        const std::array<std::string, 7> kept = {"True", "True", "user", "secret",
                                                 "True", "7",    "KEY"};
        for (std::size_t i = 0; i < kept.size(); ++i) {
            QCOMPARE(mail.Cells[SourceItem::Login + i], kept[i]);
        }
        // Display cells are computed afresh: the missing folder has none of the old ones.
        QCOMPARE(mail.Cells[SourceItem::SizeText], std::string("0KB"));

        QCOMPARE(pattern.Sources[1].Path, folder);
        QCOMPARE(pattern.Sources[1].Enabled, true);
        // Size cells are computed from the disk: "<DIR>" for the folder, "1KB" for the one-byte
        // file, and "0KB" for the missing /srv/mail/ above.
        QCOMPARE(pattern.Sources[1].Cells[SourceItem::SizeText], std::string("<DIR>"));
        QCOMPARE(pattern.Sources[2].Path, file);
        QCOMPARE(pattern.Sources[2].Enabled, false);
        QCOMPARE(pattern.Sources[2].Cells[SourceItem::SizeText], std::string("1KB"));
        QVERIFY(!pattern.Sources[2].Cells[SourceItem::ModifiedText].empty());
        // The added file keeps the default encryption mode "1" of a new row.
        QCOMPARE(pattern.Sources[2].Cells[SourceItem::EncryptMode], std::string("1"));

        QCOMPARE(pattern.DestinationRows.size(), std::size_t{1});
        QCOMPARE(pattern.DestinationRows[0].Path, std::string("/mnt/backup"));
        // Finishing marks the sources modified and enables saving and running, but leaves
        // OptionsModified false and the options and status line as they were.
        QVERIFY(pattern.SourcesModified);
        QVERIFY(pattern.SaveCommandEnabled);
        QVERIFY(pattern.RunCommandsEnabled);
        QVERIFY(!pattern.OptionsModified);
        QVERIFY(pattern.Options == options);
        QCOMPARE(pattern.StatusLine, std::string("status"));
    }

    void destinationLoginIsClearedOnlyByANewDestination_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("login");
        // Picking a new destination clears the login name and password and sets both Login and
        // Logoff to "False"; keeping the loaded one leaves "taro", "pw" and "True".
        QTest::newRow("new folder picked")
            << true << QStringLiteral("/srv/backup") << QString() << QString() << "False";
        QTest::newRow("kept") << false << QStringLiteral("/mnt/backup") << QStringLiteral("taro")
                              << QStringLiteral("pw") << "True";
    }
    void destinationLoginIsClearedOnlyByANewDestination() {
        QFETCH(bool, pick);
        QFETCH(QString, destination);
        QFETCH(QString, loginName);
        QFETCH(QString, password);
        QFETCH(QString, login);
        BackupPattern pattern = loadedPattern();
        // The picker answers "/srv/backup/", which reaches the destination list as "/srv/backup";
        // it is only asked when pick is true.
        answerPicker({QStringLiteral("/srv/backup/")}, true);
        onWizard([pick](TFrmWiz& wizard) {
            click(wizard, "BtnNext");
            if (pick) {
                click(wizard, "SpeedButton1");
            }
            click(wizard, "BtnNext");
            click(wizard, "BtnEnd");
        });
        // Run also works with no parent window, and returns true when End was clicked.
        QVERIFY(TFrmWiz::Run(nullptr, pattern, shell_));
        QCOMPARE(QString::fromStdString(pattern.DestinationRows.at(0).Path), destination);
        QCOMPARE(QString::fromStdString(pattern.DestinationLogin.LoginName), loginName);
        QCOMPARE(QString::fromStdString(pattern.DestinationLogin.Password), password);
        QCOMPARE(QString::fromStdString(pattern.DestinationLogin.Login), login);
        // Logoff is expected to equal Login in both rows, as both are "True" in loadedPattern()
        // and both are cleared.
        QCOMPARE(QString::fromStdString(pattern.DestinationLogin.Logoff), login);
    }

    void cancelLeavesThePatternAsItWas_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("byEscape");
        // steps is how many Next clicks precede the cancel; byEscape cancels with the Escape key
        // instead of the button.
        QTest::newRow("step 1, cancel button") << 0 << false;
        QTest::newRow("step 2, cancel button") << 1 << false;
        QTest::newRow("step 3, cancel button") << 2 << false;
        QTest::newRow("step 3, escape") << 2 << true;
    }
    void cancelLeavesThePatternAsItWas() {
        QFETCH(int, steps);
        QFETCH(bool, byEscape);
        BackupPattern pattern = loadedPattern();
        const BackupPattern before = pattern;
        onWizard([steps, byEscape](TFrmWiz& wizard) {
            // Adding a source and unticking the first row give the cancel changes to throw away.
            addFolder(wizard, QStringLiteral("/srv/new"));
            list(wizard)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            for (int i = 0; i < steps; ++i) {
                click(wizard, "BtnNext");
                if (i == 0) {
                    // The answer addFolder installed still holds, so when the cancel comes from
                    // step 2 or 3 the destination list has been replaced with /srv/new as well.
                    click(wizard, "SpeedButton1");
                }
            }
            if (byEscape) {
                QTest::keyClick(&wizard, Qt::Key_Escape);
            } else {
                click(wizard, "BtnCancel");
            }
            // A failed check here returns only from this lambda; onWizard then rejects the wizard
            // so Run still returns.
            QVERIFY(!wizard.isVisible());
        });
        bool closedCalled = false;
        // Cancelling makes Run return false, yet the closing callback is still called.
        QVERIFY(!TFrmWiz::Run(nullptr, pattern, shell_, [&closedCalled] { closedCalled = true; }));
        QVERIFY(closedCalled);
        // The pattern matches the copy taken before Run in every field samePattern compares.
        QVERIFY(samePattern(pattern, before));
        QVERIFY(!pattern.SourcesModified);
    }

private:
    // Rebuilt for each slot by init() and destroyed by cleanup().
    std::unique_ptr<WindowTestHome> home_;
    // Passed to every wizard this class creates.
    QtShellInfo shell_;
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, once per row of
// its _data slot.
QTEST_MAIN(BackupWizardTest)
#include "backup_wizard_test.moc"
