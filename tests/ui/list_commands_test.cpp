// The user's commands on the source and destination lists, with a scripted item editor and
// scripted message dialogs.

#include <QCollator>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <deque>
#include <memory>
#include <vector>

#include "core/backup_pattern.h"
#include "core/settings_store.h"
#include "core/settings_table.h"
#include "support/temp_dir.h"
#include "ui/destination_list_view.h"
#include "ui/item_editor.h"
#include "ui/list_commands.h"
#include "ui/message_box.h"
#include "ui/qt_shell_info.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"

using kasaneru::Answer;
using kasaneru::BackupPattern;
using kasaneru::DestinationItem;
using kasaneru::EditorState;
using kasaneru::MessageKind;
using kasaneru::SettingsStore;
using kasaneru::SourceItem;
using kasaneru::TransferValues;
using kasaneru::test::TempDir;
using kasaneru::ui::DestinationListView;
using kasaneru::ui::ListCommands;
using kasaneru::ui::MessageBox;
using kasaneru::ui::QtShellInfo;
using kasaneru::ui::SourceListView;
using kasaneru::ui::TFrmItemEdit;

// Registers std::vector<std::string> with Qt's meta-type system so moveRows_data can carry the
// expected path order as a data column and moveRows can QFETCH it.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Builds a source row with eleven cells. The first four are display text: size, type, a fixed date
// and the attributes. The last seven are Login "False", Logoff "False", an empty login name and
// password, Encrypt "False", EncryptMode "1" and an empty key. Tests change single cells through
// the SourceItem index constants.
SourceItem row(const std::string& path, const std::string& size = "1KB",
               const std::string& type = "テキスト") {
    SourceItem item;
    item.Path = path;
    item.Cells = {size, type, "2008/03/05 10:00:00 水曜日", "A ", "False", "False", "", "", "False",
                  "1",  ""};
    return item;
}

// Collects the source paths in list order, so one QCOMPARE can check both the content and the
// order of the pattern.
std::vector<std::string> pathsOf(const BackupPattern& pattern) {
    std::vector<std::string> paths;
    for (const auto& item : pattern.Sources) {
        paths.push_back(item.Path);
    }
    return paths;
}

// What the user does in the item editor: OK with these values, or cancel (no path).
struct EditorAnswer {
    // An empty path makes the scripted editor cancel, the same as an empty answer queue.
    std::string path;
    bool login = false;
    bool logoff = false;
    std::string loginName;
    std::string password;
};

// OK with a path and no login.
EditorAnswer confirm(const std::string& path) {
    EditorAnswer answer;
    answer.path = path;
    return answer;
}

// One recorded editor invocation. The values are copied before the scripted answer overwrites
// them, so tests can check what each command handed to the editor.
struct EditorCall {
    QString title;
    TransferValues values;  // as the editor received them
};

// One recorded dialog. The question flag separates yes/no prompts (clearAll) from plain warnings
// and errors.
struct Message {
    MessageKind kind;
    QString text;
    bool question;
};

// The main window's share of the commands: the pattern, the two lists and the commands, with
// the editor and the dialogs answered from scripts.
struct Fixture {
    // Members are built in declaration order. The views get the window, and the commands get the
    // pattern, the shell and both views. The spy is built last and destroyed first, so it never
    // outlives the commands it watches.
    Fixture()
        : settingsPath(dir.path() + "settings.reg"),
          sources(new SourceListView(pattern, shell, &window)),
          destination(new DestinationListView(pattern, shell, &window)),
          commands(pattern, shell, *sources, *destination, &window),
          edited(&commands, &ListCommands::patternEdited) {
        // Replaces the real dialog. Each call takes at most one queued answer, front first. With
        // the queue empty every call cancels, which the cancel tests rely on by queuing nothing. A
        // confirmed answer is written back into the TransferValues reference that the command
        // reads after the call.
        commands.setEditor(
            [this](QWidget*, TransferValues& values, const QString& title, const SettingsStore&) {
                editorCalls.push_back({title, values});
                if (answers.empty() || answers.front().path.empty()) {
                    values.State = EditorState::Cancelled;
                } else {
                    const EditorAnswer& reply = answers.front();
                    values.Path = reply.path;
                    values.Login = reply.login;
                    values.Logoff = reply.logoff;
                    values.LoginName = reply.loginName;
                    values.Password = reply.password;
                }
                if (!answers.empty()) {
                    answers.pop_front();
                }
            });
        // Every settings read by the commands goes to a file in the temporary directory. Tests
        // write FreeDisk there before chooseDestination runs.
        commands.setSettingsFactory([this] { return SettingsStore(settingsPath); });
        // Captures every message box and returns the scripted answer. The answer defaults to No,
        // so confirmation prompts are declined unless a test sets Yes.
        MessageBox::setTestHook([this](MessageKind kind, const QString& text, bool question) {
            messages.push_back({kind, text, question});
            return answer;
        });
    }
    // Clears the static hook so later code does not call a lambda that captured a destroyed
    // fixture.
    ~Fixture() { MessageBox::setTestHook({}); }

    // Replaces the pattern's rows and reloads the view. The tests compare pattern.Sources with the
    // view's row count, so both must start from the same list.
    void setSources(std::vector<SourceItem> rows) {
        pattern.Sources = std::move(rows);
        sources->reload();
    }
    // Counts rows in the view's model, not in the pattern. Comparing it with pattern.Sources shows
    // whether each command refreshed the view.
    int shownRows() { return sources->model().rowCount(); }

    TempDir dir;
    std::string settingsPath;
    BackupPattern pattern;
    QtShellInfo shell;
    QWidget window;
    SourceListView* sources;
    DestinationListView* destination;
    ListCommands commands;
    // Counts patternEdited signals. Tests expect exactly one per accepted change and none when a
    // change is cancelled or refused.
    QSignalSpy edited;

    std::deque<EditorAnswer> answers;
    std::vector<EditorCall> editorCalls;
    std::vector<Message> messages;
    // Returned by the message hook for every dialog, questions included.
    Answer answer = Answer::No;
};

}  // namespace

class ListCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every test function and every data row, so the
    // temporary directory, the pattern and the recorded calls never carry over between cases.
    void init() { f_ = std::make_unique<Fixture>(); }
    void cleanup() { f_.reset(); }

    void addSourceOpensTheEditorAndAddsTheRow();
    void addSourceCancelledChangesNothing();
    void addSourceRefusesDuplicates_data();
    void addSourceRefusesDuplicates();
    void editSourceKeepsEncryptionAndDisplayCells();
    void editSourceWithEncryptModeNotANumber();
    void editSourceNeedsSelectionAndConfirmation();
    void editSourceAfterTheListWasReloaded();
    void deleteSelected();
    void clearAll_data();
    void clearAll();
    void moveRows_data();
    void moveRows();
    void sizeSortKey_data();
    void sizeSortKey();
    void compareByLocaleAndDirection();
    void sortBySizePutsFoldersFirstAndFlips();
    void sortByAnotherColumnStartsAscending();
    void sortKeepsTheSelectedRow();
    void dropFoldersAndFiles();
    void dropRefusesDuplicates();
    void chooseNewDestination_data();
    void chooseNewDestination();
    void editExistingDestination();
    void destinationCancelledChangesNothing();
    void unreadableSettingShowsErrorAndKeepsDestination();

private:
    std::unique_ptr<Fixture> f_;
};

void ListCommandsTest::addSourceOpensTheEditorAndAddsTheRow() {
    Fixture& f = *f_;
    const std::string file = f.dir.writeFile("a.txt", "x");
    // The answer turns login on, with logoff off and a name and password, so the seven login cells
    // of the new row can be checked below.
    f.answers.push_back({file, true, false, "user", "pw"});
    f.commands.addSource();

    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    const EditorCall& call = f.editorCalls[0];
    QCOMPARE(call.title, TFrmItemEdit::sourceTitle());
    // A new source opens the editor with an empty path and EncryptMode 1. The login flag arrives
    // off.
    QCOMPARE(call.values.State, EditorState::NewSource);
    QCOMPARE(call.values.Path, std::string());
    QVERIFY(!call.values.Login);
    QCOMPARE(call.values.EncryptMode, 1);

    QCOMPARE(f.pattern.Sources.size(), std::size_t(1));
    const SourceItem& item = f.pattern.Sources[0];
    QCOMPARE(item.Path, file);
    QVERIFY(item.Enabled);
    // The file holds one byte and shows as "1KB". In dropFiles a 1500-byte file shows as "2KB".
    // Both results fit sizes rounded up to whole kilobytes.
    QCOMPARE(item.Cells[SourceItem::SizeText], std::string("1KB"));
    // The seven cells from SourceItem::Login on are Login, Logoff, LoginName, Password, Encrypt,
    // EncryptMode and EncryptKey. Encryption stays at its defaults.
    const std::array<std::string, 7> login = {"True", "False", "user", "pw", "False", "1", ""};
    for (std::size_t i = 0; i < login.size(); ++i) {
        QCOMPARE(item.Cells[SourceItem::Login + i], login[i]);
    }
    QVERIFY(f.pattern.SourcesModified);
    QVERIFY(f.pattern.SaveCommandEnabled);
    QCOMPARE(f.edited.count(), 1);
    QCOMPARE(f.shownRows(), 1);
}

void ListCommandsTest::addSourceCancelledChangesNothing() {
    Fixture& f = *f_;
    f.commands.addSource();
    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    QVERIFY(f.pattern.Sources.empty());
    QVERIFY(!f.pattern.SourcesModified);
    QCOMPARE(f.edited.count(), 0);
}

// The duplicate check ignores letter case but compares the whole string. A missing trailing
// separator or an extra segment makes a different path, so "/data/docs" is accepted next to
// "/Data/Docs/".
void ListCommandsTest::addSourceRefusesDuplicates_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same") << "/Data/Docs/" << true;
    QTest::newRow("lower case") << "/data/docs/" << true;
    QTest::newRow("upper case") << "/DATA/DOCS/" << true;
    QTest::newRow("without the separator") << "/data/docs" << false;
    QTest::newRow("longer") << "/Data/Docs/x/" << false;
}

void ListCommandsTest::addSourceRefusesDuplicates() {
    QFETCH(QString, path);
    QFETCH(bool, refused);
    Fixture& f = *f_;
    f.setSources({row("/Data/Docs/")});
    f.answers.push_back(confirm(path.toStdString()));
    f.commands.addSource();

    QCOMPARE(f.pattern.Sources.size(), std::size_t(refused ? 1 : 2));
    QCOMPARE(f.shownRows(), refused ? 1 : 2);
    QCOMPARE(f.pattern.SourcesModified, !refused);
    QCOMPARE(f.edited.count(), refused ? 0 : 1);
    // A refusal shows one warning that is not a question. Its text starts with the path as the
    // user typed it, not as the listed row spells it.
    if (refused) {
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages[0].kind, MessageKind::Warning);
        QCOMPARE(f.messages[0].text, path + " は既に登録されてます。");
        QVERIFY(!f.messages[0].question);
    } else {
        QVERIFY(f.messages.empty());
    }
}

// Editing replaces only the path and the four login cells. The display cells, the Enabled tick,
// the icon index and all three encryption cells of the edited row stay as they were.
void ListCommandsTest::editSourceKeepsEncryptionAndDisplayCells() {
    Fixture& f = *f_;
    SourceItem encrypted = row("/src/b/", "<DIR>", "フォルダー");
    encrypted.Enabled = false;
    encrypted.Cells[SourceItem::Login] = "True";
    encrypted.Cells[SourceItem::Logoff] = "True";
    encrypted.Cells[SourceItem::LoginName] = "old";
    encrypted.Cells[SourceItem::Password] = "oldpw";
    encrypted.Cells[SourceItem::Encrypt] = "True";
    encrypted.Cells[SourceItem::EncryptMode] = "2";
    encrypted.Cells[SourceItem::EncryptKey] = "KEY";
    encrypted.IconIndex = 7;
    f.setSources({row("/src/a/"), encrypted});
    f.sources->selectRow(1);
    // An edit may give a path that is already listed.
    f.answers.push_back({"/SRC/A/", false, true, "new", "newpw"});
    f.commands.editSource();

    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    const TransferValues& given = f.editorCalls[0].values;
    QCOMPARE(f.editorCalls[0].title, TFrmItemEdit::sourceTitle());
    // The editor receives the selected row's current path, its login cells as booleans and
    // strings, and its encryption settings, with EncryptMode parsed from "2".
    QCOMPARE(given.State, EditorState::EditSource);
    QCOMPARE(given.Path, std::string("/src/b/"));
    QVERIFY(given.Login);
    QVERIFY(given.Logoff);
    QCOMPARE(given.LoginName, std::string("old"));
    QCOMPARE(given.Password, std::string("oldpw"));
    QVERIFY(given.Encrypt);
    QCOMPARE(given.EncryptMode, 2);
    QCOMPARE(given.EncryptKey, std::string("KEY"));

    QCOMPARE(f.pattern.Sources.size(), std::size_t(2));
    const SourceItem& item = f.pattern.Sources[1];
    QCOMPARE(item.Path, std::string("/SRC/A/"));
    QVERIFY(!item.Enabled);
    const std::array<std::string, 11> cells = {"<DIR>", "フォルダー", "2008/03/05 10:00:00 水曜日",
                                               "A ",    "False",      "True",
                                               "new",   "newpw",      "True",
                                               "2",     "KEY"};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        QCOMPARE(item.Cells[i], cells[i]);
    }
    QCOMPARE(item.IconIndex, 7);
    QVERIFY(f.pattern.SourcesModified);
    // The pattern has no destination here, and the edit does not turn the run commands on.
    QVERIFY(!f.pattern.RunCommandsEnabled);
    // The new path "/SRC/A/" matches row 0 ignoring case, yet no warning appears. The duplicate
    // refusal seen in addSource is not applied on an edit.
    QVERIFY(f.messages.empty());
    QCOMPARE(f.edited.count(), 1);
    // The selection stays on the edited row after the view is refreshed.
    QCOMPARE(f.sources->selectedRow(), 1);
}

// When the EncryptMode cell is not a number, the editor gets mode 1, and the row's cell is
// rewritten as "1" once the edit is confirmed.
void ListCommandsTest::editSourceWithEncryptModeNotANumber() {
    Fixture& f = *f_;
    SourceItem item = row("/src/a/");
    item.Cells[SourceItem::EncryptMode] = "x3";
    f.setSources({item});
    f.sources->selectRow(0);
    f.answers.push_back(confirm("/src/a/"));
    f.commands.editSource();
    QCOMPARE(f.editorCalls.at(0).values.EncryptMode, 1);
    QCOMPARE(f.pattern.Sources[0].Cells[SourceItem::EncryptMode], std::string("1"));
}

void ListCommandsTest::editSourceNeedsSelectionAndConfirmation() {
    Fixture& f = *f_;
    f.setSources({row("/src/a/")});
    // With no row selected, editSource returns before opening the editor.
    f.commands.editSource();
    QVERIFY(f.editorCalls.empty());

    f.sources->selectRow(0);
    // No answer is queued, so the scripted editor cancels. The row, the modified flag and the
    // signal count must all stay untouched.
    f.commands.editSource();  // cancelled
    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    QCOMPARE(f.pattern.Sources[0].Path, std::string("/src/a/"));
    QVERIFY(!f.pattern.SourcesModified);
    QCOMPARE(f.edited.count(), 0);
}

// editorClosed fires after the editor returns and before its result is applied. The handler swaps
// in a one-row list, so the selected row index 1 no longer exists. The confirmed edit must then be
// dropped rather than written into the new list.
void ListCommandsTest::editSourceAfterTheListWasReloaded() {
    Fixture& f = *f_;
    f.setSources({row("/src/a/"), row("/src/b/")});
    f.sources->selectRow(1);
    // The window reloads the pattern file when the editor hands the focus back.
    QSignalSpy closed(&f.commands, &ListCommands::editorClosed);
    QObject::connect(&f.commands, &ListCommands::editorClosed, &f.window, [&f] {
        // At the moment of editorClosed nothing has been applied yet, so the signal count is still
        // zero.
        QCOMPARE(f.edited.count(), 0);
        f.setSources({row("/file/only/")});
    });
    f.answers.push_back(confirm("/src/c/"));
    f.commands.editSource();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/file/only/"}));
    QCOMPARE(f.edited.count(), 0);
}

void ListCommandsTest::deleteSelected() {
    Fixture& f = *f_;
    f.setSources({row("/a/"), row("/b/"), row("/c/")});
    // Without a selection nothing is deleted and no confirmation is asked.
    f.commands.deleteSelected();
    QCOMPARE(f.pattern.Sources.size(), std::size_t(3));
    QVERIFY(!f.pattern.SourcesModified);

    f.sources->selectRow(1);
    f.commands.deleteSelected();
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/a/", "/c/"}));
    QCOMPARE(f.shownRows(), 2);
    // After the delete no row is selected, and no confirmation dialog is shown for a single row.
    QCOMPARE(f.sources->selectedRow(), -1);
    QVERIFY(f.pattern.SourcesModified);
    QVERIFY(f.pattern.SaveCommandEnabled);
    QVERIFY(f.messages.empty());
    QCOMPARE(f.edited.count(), 1);
}

void ListCommandsTest::clearAll_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the list") << false;
    QTest::newRow("Yes empties it") << true;
}

// clearAll always asks first. The scripted answer decides the outcome, and Yes empties only the
// sources, leaving the destination row in place.
void ListCommandsTest::clearAll() {
    QFETCH(bool, yes);
    Fixture& f = *f_;
    f.setSources({row("/a/"), row("/b/")});
    DestinationItem destination;
    destination.Path = "/backup";
    f.pattern.DestinationRows = {destination};
    f.answer = yes ? Answer::Yes : Answer::No;
    f.commands.clearAll();

    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, QString("バックアップリストが全クリアされます。よろしいですか？"));
    QVERIFY(f.messages[0].question);
    QCOMPARE(f.pattern.Sources.size(), std::size_t(yes ? 0 : 2));
    QCOMPARE(f.shownRows(), yes ? 0 : 2);
    QCOMPARE(f.pattern.DestinationRows.size(), std::size_t(1));
    QCOMPARE(f.pattern.SourcesModified, yes);
    QCOMPARE(f.edited.count(), yes ? 1 : 0);
}

// A move swaps the selected row with its neighbour, and the selection follows it. For example,
// "middle down" starts at row 1 (/b/) and ends as /a/, /c/, /b/ with row 2 selected. At either
// end, or with no selection (-1), the order and selection are unchanged.
void ListCommandsTest::moveRows_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<std::vector<std::string>>("order");
    QTest::addColumn<int>("selectedAfter");

    const std::vector<std::string> unchanged = {"/a/", "/b/", "/c/"};
    QTest::newRow("middle up") << 1 << true << std::vector<std::string>{"/b/", "/a/", "/c/"} << 0;
    QTest::newRow("middle down") << 1 << false << std::vector<std::string>{"/a/", "/c/", "/b/"}
                                 << 2;
    QTest::newRow("last up") << 2 << true << std::vector<std::string>{"/a/", "/c/", "/b/"} << 1;
    QTest::newRow("first down") << 0 << false << std::vector<std::string>{"/b/", "/a/", "/c/"} << 1;
    QTest::newRow("first up") << 0 << true << unchanged << 0;
    QTest::newRow("last down") << 2 << false << unchanged << 2;
    QTest::newRow("none selected up") << -1 << true << unchanged << -1;
    QTest::newRow("none selected down") << -1 << false << unchanged << -1;
}

void ListCommandsTest::moveRows() {
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(std::vector<std::string>, order);
    QFETCH(int, selectedAfter);
    Fixture& f = *f_;
    // Row /b/ differs from the others in its tick, its size and its key, so the checks below can
    // tell that the whole row moved, not only its path.
    SourceItem b = row("/b/", "5KB");
    b.Enabled = false;
    b.Cells[SourceItem::EncryptKey] = "KEY";
    f.setSources({row("/a/"), b, row("/c/")});
    f.sources->selectRow(selected);

    // A conditional expression picks the command for this data row.
    up ? f.commands.moveUp() : f.commands.moveDown();

    QCOMPARE(pathsOf(f.pattern), order);
    QCOMPARE(f.sources->selectedRow(), selectedAfter);
    // The moved row takes its tick and every cell along.
    for (const SourceItem& item : f.pattern.Sources) {
        if (item.Path == "/b/") {
            QVERIFY(!item.Enabled);
            QCOMPARE(item.Cells[SourceItem::SizeText], std::string("5KB"));
            QCOMPARE(item.Cells[SourceItem::EncryptKey], std::string("KEY"));
        }
    }
    // The view's first cell must show the new first path, which proves the view was refreshed as
    // well as the pattern.
    QCOMPARE(f.sources->model().data(f.sources->model().index(0, 0)).toString(),
             QString::fromStdString(order[0]));
    // Moving never counts as a change of the pattern.
    QVERIFY(!f.pattern.SourcesModified);
    // Unlike a sort, a move neither enables the save command nor emits patternEdited-backed
    // changes to the modified flag.
    QVERIFY(!f.pattern.SaveCommandEnabled);
}

// The key is the digits of the size text without commas, left-padded with zeros to nine places.
// For example, "1,024KB" gives 1024 and then "000001024". A ten-digit value keeps all ten digits
// unpadded. Folders, empty cells, the one-character cell "7" and 3,000,000,000, which exceeds 32
// bits, all give nine zeros.
void ListCommandsTest::sizeSortKey_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("key");
    QTest::newRow("folder") << "<DIR>"
                            << "000000000";
    QTest::newRow("empty file") << "0KB"
                                << "000000000";
    QTest::newRow("one KB") << "1KB"
                            << "000000001";
    QTest::newRow("grouped") << "1,024KB"
                             << "000001024";
    QTest::newRow("nine digits") << "123,456,789KB"
                                 << "123456789";
    QTest::newRow("ten digits stay ten") << "1,234,567,890KB"
                                         << "1234567890";
    QTest::newRow("beyond 32 bits") << "3,000,000,000KB"
                                    << "000000000";
    QTest::newRow("empty") << ""
                           << "000000000";
    QTest::newRow("one character") << "7"
                                   << "000000000";
}

void ListCommandsTest::sizeSortKey() {
    QFETCH(QString, cell);
    QFETCH(QString, key);
    QCOMPARE(kasaneru::ui::SizeSortKey(cell.toStdString()), key);
}

// The third argument is the sort state: its sign is the direction and its absolute value the
// column. Column 1 is the path, 2 the size, 3 the type and 4 the date, and state 0 always compares
// equal.
void ListCommandsTest::compareByLocaleAndDirection() {
    const QCollator collator{QLocale(QLocale::English)};
    const SourceItem lower = row("/a/", "2KB", "b type");
    const SourceItem upper = row("/B/", "10KB", "A type");
    // The locale puts "a" before "B", which the character codes would not.
    QVERIFY(kasaneru::ui::ListView_mainCompare(lower, upper, 1, collator) < 0);
    QVERIFY(kasaneru::ui::ListView_mainCompare(lower, upper, -1, collator) > 0);
    // Sizes compare as numbers through their padding, not as "10KB" < "2KB".
    QVERIFY(kasaneru::ui::ListView_mainCompare(lower, upper, 2, collator) < 0);
    QVERIFY(kasaneru::ui::ListView_mainCompare(lower, upper, 3, collator) > 0);
    QCOMPARE(kasaneru::ui::ListView_mainCompare(lower, lower, 4, collator), 0);
    QCOMPARE(kasaneru::ui::ListView_mainCompare(lower, upper, 0, collator), 0);
}

// Folders and the empty file share key 000000000, so they keep their input order /d1/, /e0, /d2/
// in both directions. In descending order the equal run is not reversed, and only the files flip:
// /f1024, /f5, /f1.
void ListCommandsTest::sortBySizePutsFoldersFirstAndFlips() {
    Fixture& f = *f_;
    f.setSources({row("/f5", "5KB"), row("/d1/", "<DIR>"), row("/f1024", "1,024KB"),
                  row("/f1", "1KB"), row("/e0", "0KB"), row("/d2/", "<DIR>")});
    f.commands.sortByColumn(2);
    QCOMPARE(f.commands.sortState(), 2);
    QCOMPARE(pathsOf(f.pattern),
             std::vector<std::string>({"/d1/", "/e0", "/d2/", "/f1", "/f5", "/f1024"}));
    // Unlike moving, a sort counts as a change: it sets the modified flag, enables save and emits
    // patternEdited once.
    QVERIFY(f.pattern.SourcesModified);
    QVERIFY(f.pattern.SaveCommandEnabled);
    QCOMPARE(f.edited.count(), 1);
    QCOMPARE(f.sources->model().data(f.sources->model().index(5, 0)).toString(), QString("/f1024"));

    f.commands.sortByColumn(2);
    QCOMPARE(f.commands.sortState(), -2);
    QCOMPARE(pathsOf(f.pattern),
             std::vector<std::string>({"/f1024", "/f5", "/f1", "/d1/", "/e0", "/d2/"}));
}

void ListCommandsTest::sortByAnotherColumnStartsAscending() {
    Fixture& f = *f_;
    f.setSources({row("/c", "1KB", "bbb"), row("/a", "3KB", "ccc"), row("/b", "2KB", "aaa")});
    // Clicking the same column twice flips the state from 1 to -1, giving the paths in descending
    // order.
    f.commands.sortByColumn(1);
    f.commands.sortByColumn(1);
    QCOMPARE(f.commands.sortState(), -1);
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/c", "/b", "/a"}));

    // A different column always starts ascending, whatever the previous direction. Column 3 orders
    // the types aaa, bbb, ccc, and column 2 the sizes 1KB, 2KB, 3KB.
    f.commands.sortByColumn(3);
    QCOMPARE(f.commands.sortState(), 3);
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/b", "/c", "/a"}));
    f.commands.sortByColumn(2);
    QCOMPARE(f.commands.sortState(), 2);
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/c", "/b", "/a"}));

    // A header outside the columns sorts nothing.
    f.commands.sortByColumn(0);
    f.commands.sortByColumn(13);
    QCOMPARE(f.commands.sortState(), 2);
}

// The selection follows its row, not its index. /c is selected at row 0 and ends at row 2 after
// sorting by path.
void ListCommandsTest::sortKeepsTheSelectedRow() {
    Fixture& f = *f_;
    f.setSources({row("/c"), row("/a"), row("/b")});
    f.sources->selectRow(0);
    f.commands.sortByColumn(1);
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({"/a", "/b", "/c"}));
    QCOMPARE(f.sources->selectedRow(), 2);
}

void ListCommandsTest::dropFoldersAndFiles() {
    Fixture& f = *f_;
    const std::string folder = f.dir.makeDir("photos");
    const std::string other = f.dir.makeDir("music");
    const std::string file = f.dir.writeFile("notes.txt", std::string(1500, 'x'));
    // The last one comes with a separator already, as some file managers send folders.
    f.commands.dropFiles({QString::fromStdString(folder.substr(0, folder.size() - 1)),
                          QString::fromStdString(file), QString::fromStdString(other)});

    // Rows are appended in the order they were dropped. Folders show "<DIR>", and the 1500-byte
    // file shows "2KB".
    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({folder, file, other}));
    QCOMPARE(f.pattern.Sources[0].Cells[SourceItem::SizeText], std::string("<DIR>"));
    QCOMPARE(f.pattern.Sources[1].Cells[SourceItem::SizeText], std::string("2KB"));
    // Dropped rows carry no login.
    const std::array<std::string, 7> fresh = {"False", "False", "", "", "False", "1", ""};
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        QCOMPARE(f.pattern.Sources[1].Cells[SourceItem::Login + i], fresh[i]);
    }
    QVERIFY(f.pattern.SourcesModified);
    QCOMPARE(f.edited.count(), 1);
    QCOMPARE(f.shownRows(), 3);
    QVERIFY(f.messages.empty());
}

void ListCommandsTest::dropRefusesDuplicates() {
    Fixture& f = *f_;
    const std::string folder = f.dir.makeDir("Photos");
    const std::string file = f.dir.writeFile("a.txt");
    f.setSources({row(folder)});
    // Clears the flag so that this check starts from an unmodified pattern.
    f.pattern.SourcesModified = false;
    // Built from the existing folder with the separator removed and the name upper-cased. Without
    // the separator it is not a case-insensitive duplicate, by the rule tested in
    // addSourceRefusesDuplicates.
    QString upper = QString::fromStdString(folder);
    upper.chop(1);
    upper.replace("Photos", "PHOTOS");
    // The folder is already listed and is refused with one warning. The file in the same drop is
    // still added.
    f.commands.dropFiles({QString::fromStdString(folder), QString::fromStdString(file)});

    QCOMPARE(pathsOf(f.pattern), std::vector<std::string>({folder, file}));
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, QString::fromStdString(folder) + " は既に登録されてます。");

    // A name that does not exist is added as it was given.
    f.commands.dropFiles({upper});
    QCOMPARE(f.pattern.Sources.back().Path, upper.toStdString());
}

// The unit is the FreeDisk setting. 0 means the test writes no setting, which must give the same
// byte format as 1. Unit 2 gives megabytes with a leading prefix.
void ListCommandsTest::chooseNewDestination_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bytes by default") << 0 << ""
                                      << " バイト";
    QTest::newRow("bytes") << 1 << ""
                           << " バイト";
    QTest::newRow("megabytes") << 2 << "約 "
                               << " MB";
}

void ListCommandsTest::chooseNewDestination() {
    QFETCH(int, unit);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    Fixture& f = *f_;
    if (unit != 0) {
        SettingsStore(f.settingsPath).write(kasaneru::settings::FreeDisk, unit);
    }
    f.setSources({row("/src/")});
    const std::string target = f.dir.makeDir("backup");
    // The path is confirmed without a trailing separator, and the row must keep it exactly as
    // given.
    const std::string path = target.substr(0, target.size() - 1);
    f.answers.push_back({path, true, false, "user", "pw"});
    f.commands.chooseDestination();

    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    QCOMPARE(f.editorCalls[0].title, TFrmItemEdit::destinationTitle());
    QCOMPARE(f.editorCalls[0].values.State, EditorState::NewDestination);
    QCOMPARE(f.editorCalls[0].values.Path, std::string());

    QCOMPARE(f.pattern.DestinationRows.size(), std::size_t(1));
    const DestinationItem& row = f.pattern.DestinationRows[0];
    QCOMPARE(row.Path, path);
    const QString free = QString::fromStdString(row.Cells[DestinationItem::FreeSpaceText]);
    QVERIFY2(free.startsWith(prefix) && free.endsWith(suffix), qPrintable(free));
    // The file-system cell must be filled with a value other than 取得不可, so the lookup on the real
    // temporary folder has to produce a value.
    QVERIFY(!row.Cells[DestinationItem::FileSystemText].empty());
    QVERIFY(row.Cells[DestinationItem::FileSystemText] != "取得不可");
    // The login is stored twice: in pattern.DestinationLogin as strings, and in the row's four
    // cells from DestinationItem::Login on.
    QCOMPARE(f.pattern.DestinationLogin.Login, std::string("True"));
    QCOMPARE(f.pattern.DestinationLogin.Logoff, std::string("False"));
    QCOMPARE(f.pattern.DestinationLogin.LoginName, std::string("user"));
    QCOMPARE(f.pattern.DestinationLogin.Password, std::string("pw"));
    const std::array<std::string, 4> login = {"True", "False", "user", "pw"};
    for (std::size_t i = 0; i < login.size(); ++i) {
        QCOMPARE(row.Cells[DestinationItem::Login + i], login[i]);
    }
    QVERIFY(f.pattern.SourcesModified);
    QVERIFY(f.pattern.SaveCommandEnabled);
    // With a source and a destination both present, the run commands are enabled.
    // editExistingDestination shows they stay off without sources.
    QVERIFY(f.pattern.RunCommandsEnabled);
    QCOMPARE(f.edited.count(), 1);

    // The destination view shows the path in column 0 and the same free-space text in column 1.
    QAbstractItemModel& shown = *f.destination->treeView().model();
    QCOMPARE(shown.rowCount(), 1);
    QCOMPARE(shown.data(shown.index(0, 0)).toString(), QString::fromStdString(path));
    QCOMPARE(shown.data(shown.index(0, 1)).toString(), free);
}

void ListCommandsTest::editExistingDestination() {
    Fixture& f = *f_;
    DestinationItem current;
    current.Path = "/old/place";
    // Destination cells in order: free-space text, file system, Login, Logoff, LoginName,
    // Password.
    current.Cells = {"1 バイト", "ext4", "True", "True", "name", "secret"};
    DestinationItem extra;
    extra.Path = "/second/row";
    f.pattern.DestinationRows = {current, extra};
    const std::string target = f.dir.makeDir("new");
    f.answers.push_back({target, false, false, "", ""});
    // The editor opens in edit mode with the first row's path and login. After confirming, only
    // one row remains and the extra row is dropped.
    f.commands.chooseDestination();

    const TransferValues& given = f.editorCalls.at(0).values;
    QCOMPARE(given.State, EditorState::EditDestination);
    QCOMPARE(given.Path, std::string("/old/place"));
    QVERIFY(given.Login);
    QVERIFY(given.Logoff);
    QCOMPARE(given.LoginName, std::string("name"));
    QCOMPARE(given.Password, std::string("secret"));

    QCOMPARE(f.pattern.DestinationRows.size(), std::size_t(1));
    QCOMPARE(f.pattern.DestinationRows[0].Path, target);
    QCOMPARE(f.pattern.DestinationLogin.Login, std::string("False"));
    QCOMPARE(f.pattern.DestinationRows[0].Cells[DestinationItem::Password], std::string());
    // Without sources the run commands stay as they were.
    QVERIFY(!f.pattern.RunCommandsEnabled);
    QVERIFY(f.pattern.SourcesModified);
}

void ListCommandsTest::destinationCancelledChangesNothing() {
    Fixture& f = *f_;
    DestinationItem current;
    current.Path = "/old/place";
    f.pattern.DestinationRows = {current};
    f.pattern.DestinationLogin.LoginName = "kept";
    // No answer is queued, so the editor cancels. The destination row and the stored login name
    // must stay unchanged.
    f.commands.chooseDestination();
    QCOMPARE(f.editorCalls.size(), std::size_t(1));
    QCOMPARE(f.pattern.DestinationRows[0].Path, std::string("/old/place"));
    QCOMPARE(f.pattern.DestinationLogin.LoginName, std::string("kept"));
    QVERIFY(!f.pattern.SourcesModified);
    QCOMPARE(f.edited.count(), 0);
}

void ListCommandsTest::unreadableSettingShowsErrorAndKeepsDestination() {
    Fixture& f = *f_;
    // FreeDisk is written raw, so reading it back as the expected type fails. The resulting error
    // stops the whole change, even though the editor answered OK.
    SettingsStore(f.settingsPath).writeRaw("Settings", "FreeDisk", 2);
    DestinationItem current;
    current.Path = "/old/place";
    f.pattern.DestinationRows = {current};
    f.answers.push_back(confirm(f.dir.makeDir("new")));
    f.commands.chooseDestination();

    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].kind, MessageKind::Error);
    QCOMPARE(f.messages[0].text, QString("'FreeDisk' のデータ型が不正です"));
    QCOMPARE(f.pattern.DestinationRows.size(), std::size_t(1));
    QCOMPARE(f.pattern.DestinationRows[0].Path, std::string("/old/place"));
    QVERIFY(!f.pattern.SourcesModified);
    QCOMPARE(f.edited.count(), 0);
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ListCommandsTest)
#include "list_commands_test.moc"
