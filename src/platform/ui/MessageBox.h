#pragma once
// Message and question boxes that show exactly the text, title, buttons, default button and
// icon asked, and answer with the codes the screens compare (vbOK ... vbNo).
#include <QList>
#include <QString>
#include <functional>

namespace pelkan::ui {

enum VbMsgResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class MsgButtons { OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

// The title shown when a box is given none of its own.
inline const QString ApplicationTitle = QStringLiteral("Pelkan");

struct MsgBoxRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OKOnly;
    MsgIcon icon = MsgIcon::None;
    QString title;          // as shown (ApplicationTitle when the caller gave none)
    int defaultButton = 1;  // 1-based position among the buttons
};

// Answers of the buttons of a box, left to right.
QList<int> buttonAnswers(MsgButtons buttons);

// Tests answer boxes through a hook: while one is set, no box is shown and the hook's answer
// (one of the box's own answers) is returned. An empty hook restores real boxes.
using MsgBoxHook = std::function<int(const MsgBoxRequest&)>;
void setMsgBoxHook(MsgBoxHook hook);

// Shows a modal box and returns the answer. Enter presses the default button; Esc answers
// Cancel when the box has one, OK when OK is its only button, and does nothing otherwise.
int MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OKOnly, MsgIcon icon = MsgIcon::None,
           const QString& title = QString(), int defaultButton = 1);

}  // namespace pelkan::ui
