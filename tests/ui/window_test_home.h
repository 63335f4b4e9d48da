#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/backup_pattern.h"
#include "core/pattern_file.h"
#include "core/settings_store.h"
#include "core/source_rows.h"
#include "platform/shell_info.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"
#include "ui/message_box.h"

namespace kasaneru::test {

// A home of its own for one window test: the settings file and the data folder under a fresh
// temporary folder, and the program's message boxes answered without a dialog.
class WindowTestHome {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        bool question;
    };

    WindowTestHome()
        : config_("XDG_CONFIG_HOME", dir / "config"),
          data_("XDG_DATA_HOME", dir / "data"),
          runtime_("XDG_RUNTIME_DIR", dir.makeDir("runtime")) {
        ui::MessageBox::setTestHook([this](MessageKind kind, const QString& text, bool question) {
            shown.push_back({kind, text, question});
            return answer;
        });
    }
    ~WindowTestHome() { ui::MessageBox::setTestHook({}); }
    WindowTestHome(const WindowTestHome&) = delete;
    WindowTestHome& operator=(const WindowTestHome&) = delete;

    // The user's settings file in this home.
    SettingsStore settings() const { return SettingsStore(); }
    std::string programFolder() const { return dir / "data/komorebi/KSLite/"; }
    std::string defaultPatternPath() const { return programFolder() + "Default_lite.kpt"; }

    // Writes a pattern with these sources (folders end in "/") and destination to a file.
    void writePattern(const std::string& path, const std::vector<std::string>& sources,
                      const std::string& destination, const OptionSet& options = {}) const {
        BackupPattern pattern;
        pattern.SetFilePath(path);
        platform::PlainShellInfo shell;
        for (const auto& source : sources) {
            pattern.Sources.push_back(MakeSourceRow(source, TransferValues{}, shell));
        }
        if (!destination.empty()) {
            DestinationItem row;
            row.Path = destination;
            pattern.DestinationRows.push_back(row);
        }
        pattern.Options = options;
        RecordingPatternHost host;
        dir.makeDir(pattern.PatternFolder.substr(dir.path().size()));
        WritePatternFile(pattern, host);
    }

    // The texts of the messages shown so far.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& message : shown) {
            texts << message.text;
        }
        return texts;
    }

    TempDir dir;
    std::vector<Shown> shown;
    Answer answer = Answer::Yes;

private:
    ScopedEnv config_;
    ScopedEnv data_;
    ScopedEnv runtime_;
};

}  // namespace kasaneru::test
