/*
 * Checks AddSourceItem, which appends a row to a BackupPattern's Sources from a path, a set of
 * TransferValues, shell information and a host that records beeps and messages. The first test
 * checks the size, type and modified cells, the seven transfer-value cells from Login onward, and
 * the pattern flags an add sets. The second checks that a path equal to a stored one apart from
 * letter case is refused with one beep and one message, leaving the rows and SourcesModified
 * unchanged.
 */
#include "core/source_rows.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace kasaneru {
namespace {

TEST(SourceRows, NewRowGetsTheTransferValuesAndDisplayCells) {
    test::TempDir dir;
    // A 2000-byte file, which the size cell is expected to show as "2KB".
    const auto file = dir.writeFile("Notes.TXT", std::string(2000, 'x'));
    BackupPattern pattern;
    test::RecordingPatternHost host;
    platform::PlainShellInfo shell;

    ASSERT_TRUE(AddSourceItem(pattern, file, TransferValues{}, shell, host));
    ASSERT_EQ(pattern.Sources.size(), 1u);
    const auto& row = pattern.Sources[0];
    EXPECT_TRUE(row.Enabled);
    EXPECT_EQ(row.Cells[SourceItem::SizeText], "2KB");
    // The type cell carries the extension exactly as the name Notes.TXT spells it.
    EXPECT_EQ(row.Cells[SourceItem::TypeText], "TXT ファイル");
    EXPECT_FALSE(row.Cells[SourceItem::ModifiedText].empty());
    // Default TransferValues give these seven cells in order from Login: booleans written as
    // "False", empty text fields, and "1" in the sixth.
    const std::array<std::string, 7> defaults = {"False", "False", "", "", "False", "1", ""};
    for (std::size_t c = 0; c < defaults.size(); ++c) {
        EXPECT_EQ(row.Cells[SourceItem::Login + c], defaults[c]) << c;
    }
    EXPECT_TRUE(pattern.SourcesModified);
    EXPECT_TRUE(pattern.SaveCommandEnabled);
    EXPECT_FALSE(pattern.RunCommandsEnabled);  // no destination yet

    TransferValues values;
    values.Login = true;
    values.LoginName = "taro";
    values.EncryptMode = 2;
    // One destination row is enough for the next add to turn RunCommandsEnabled on.
    pattern.DestinationRows.resize(1);
    ASSERT_TRUE(AddSourceItem(pattern, dir / "other/", values, shell, host));
    EXPECT_EQ(pattern.Sources[1].Cells[SourceItem::Login], "True");
    EXPECT_EQ(pattern.Sources[1].Cells[SourceItem::LoginName], "taro");
    EXPECT_EQ(pattern.Sources[1].Cells[SourceItem::EncryptMode], "2");
    EXPECT_TRUE(pattern.RunCommandsEnabled);
    EXPECT_EQ(host.beeps, 0);
}

TEST(SourceRows, DuplicateIgnoringLetterCaseIsRefused) {
    BackupPattern pattern;
    test::RecordingPatternHost host;
    platform::PlainShellInfo shell;
    ASSERT_TRUE(AddSourceItem(pattern, "/Data/Photos/", TransferValues{}, shell, host));
    // Cleared so the refused add can be seen leaving the flag untouched.
    pattern.SourcesModified = false;

    EXPECT_FALSE(AddSourceItem(pattern, "/data/PHOTOS/", TransferValues{}, shell, host));
    EXPECT_EQ(pattern.Sources.size(), 1u);
    EXPECT_EQ(host.beeps, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    // The message quotes the path of the refused call, not the stored spelling.
    EXPECT_EQ(host.messages[0].text, "/data/PHOTOS/ は既に登録されてます。");
    EXPECT_FALSE(pattern.SourcesModified);

    // Without the trailing separator the text no longer matches, so case is folded but separators
    // still count.
    EXPECT_TRUE(AddSourceItem(pattern, "/data/Photos", TransferValues{}, shell, host));
}

}  // namespace
}  // namespace kasaneru
