#pragma once

#include <QString>
#include <functional>

#include "core/pattern_host.h"
#include "run/run_host.h"

class QWidget;

namespace kasaneru::ui {

// The program's message dialogs: four kinds with their Japanese titles ("警告", "エラー", "情報",
// "確認"), "はい(&Y)" / "いいえ(&N)" for questions, a single "はい(&Y)" for errors and warnings and
// "OK" for information. A placed dialog sits at a quarter of its parent's width and a third of
// its height from the parent's top-left corner.
class MessageBox {
public:
    // A question with Yes and No.
    static Answer ask(QWidget* parent, MessageKind kind, const QString& text, bool placed = false);
    // A message with its single button.
    static void show(QWidget* parent, MessageKind kind, const QString& text, bool placed = false);

    // Tests answer instead of a person: while a hook is set no dialog appears; the hook gets
    // every message (questions and plain ones) and its answer is used for questions.
    using Hook = std::function<Answer(MessageKind kind, const QString& text, bool question)>;
    static void setTestHook(Hook hook);

    static QString titleOf(MessageKind kind);
};

}  // namespace kasaneru::ui
