#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

namespace pelkan::ui {
namespace {

MsgBoxHook& hook() {
    static MsgBoxHook h;
    return h;
}

QString buttonText(int answer) {
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("キャンセル");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("再試行(&R)");
    case vbIgnore: return QStringLiteral("無視(&I)");
    case vbYes: return QStringLiteral("はい(&Y)");
    case vbNo: return QStringLiteral("いいえ(&N)");
    default: return {};
    }
}

QMessageBox::ButtonRole buttonRole(int answer) {
    switch (answer) {
    case vbOK: return QMessageBox::AcceptRole;
    case vbCancel: return QMessageBox::RejectRole;
    case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The answer of Esc and of closing the window, or 0 when the box has none.
int escapeAnswer(const QList<int>& answers) {
    if (answers.contains(vbCancel)) return vbCancel;
    if (answers.size() == 1) return answers.first();
    return 0;
}

// A box without an escape answer can be left only through one of its buttons.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) return true;
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return false;
    }
};

QString plainText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text;
}

}  // namespace

QList<int> buttonAnswers(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OKOnly: return {vbOK};
    case MsgButtons::OKCancel: return {vbOK, vbCancel};
    case MsgButtons::AbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case MsgButtons::YesNoCancel: return {vbYes, vbNo, vbCancel};
    case MsgButtons::YesNo: return {vbYes, vbNo};
    case MsgButtons::RetryCancel: return {vbRetry, vbCancel};
    }
    return {vbOK};
}

void setMsgBoxHook(MsgBoxHook h) { hook() = std::move(h); }

int MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) {
    const QList<int> answers = buttonAnswers(buttons);
    MsgBoxRequest req;
    req.text = text;
    req.buttons = buttons;
    req.icon = icon;
    req.title = title.isEmpty() ? ApplicationTitle : title;
    req.defaultButton = (defaultButton >= 1 && defaultButton <= answers.size()) ? defaultButton : 1;

    if (hook()) {
        const int answer = hook()(req);
        if (!answers.contains(answer))
            throw std::invalid_argument("message box hook gave an answer the box does not have");
        return answer;
    }

    QMessageBox box(qtIcon(icon), req.title, plainText(text), QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> pushButtons;
    for (int a : answers) pushButtons << box.addButton(buttonText(a), buttonRole(a));
    QPushButton* def = pushButtons[req.defaultButton - 1];
    box.setDefaultButton(def);
    const int esc = escapeAnswer(answers);
    NoEscape noEscape;
    if (esc) box.setEscapeButton(pushButtons[answers.indexOf(esc)]);
    else box.installEventFilter(&noEscape);
    box.exec();
    const int clicked = pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    if (clicked >= 0) return answers[clicked];
    return esc ? esc : answers[req.defaultButton - 1];
}

}  // namespace pelkan::ui
