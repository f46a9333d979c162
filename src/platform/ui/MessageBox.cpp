#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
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

// The style's picture of an icon at a message box's size, as QMessageBox draws it.
QPixmap iconPixmap(QMessageBox::Icon icon, const QWidget* w) {
    const QStyle::StandardPixmap p = icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
                                     : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                     : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                                     : QStyle::SP_MessageBoxInformation;
    const int size = w->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, w);
    return w->style()->standardIcon(p, nullptr, w).pixmap(size, size);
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

QWidget* ownerWindow() { return QApplication::activeWindow(); }

QRect availableArea() {
    QScreen* screen = nullptr;
    if (QWidget* w = ownerWindow()) screen = w->screen();
    if (!screen) screen = QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A text whose lines would make a plain box taller than about half the screen, such as a list of
// employees, goes into a scrolled area instead, so that the box fits and its buttons stay in view.
bool tooTallForABox(const QString& text) {
    const int lines = int(text.count(u'\n')) + 1;
    const int lineHeight = QFontMetrics(QApplication::font()).lineSpacing();
    return lines * lineHeight > availableArea().height() / 2;
}

// The long text's box: the text scrolls, a closing question (its last line, ending in a question
// mark) stays beside the buttons, and the buttons answer as a plain box's do.
class LongMessageBox : public QDialog {
public:
    LongMessageBox(const MsgBoxRequest& req, const QList<int>& answers, int escape, QWidget* parent)
        : QDialog(parent), answers_(answers), escape_(escape) {
        setObjectName(QStringLiteral("LongMessageBox"));
        setWindowTitle(req.title);
        setModal(true);
        QString body = plainText(req.text);
        QString question;
        const qsizetype cut = body.lastIndexOf(u'\n');
        if (cut > 0 && (body.endsWith(u'？') || body.endsWith(u'?'))) {
            question = body.mid(cut + 1);
            body.truncate(cut);
        }
        setProperty("messageText", plainText(req.text));

        auto* top = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        if (QMessageBox::Icon i = qtIcon(req.icon); i != QMessageBox::NoIcon) {
            auto* icon = new QLabel(this);
            icon->setPixmap(iconPixmap(i, this));
            icon->setAlignment(Qt::AlignTop);
            row->addWidget(icon);
        }
        text_ = new QPlainTextEdit(this);
        text_->setObjectName(QStringLiteral("MessageText"));
        text_->setReadOnly(true);
        text_->setPlainText(body);
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        text_->setFocusPolicy(Qt::ClickFocus);  // the keys go to the buttons, as in a plain box
        row->addWidget(text_, 1);
        top->addLayout(row, 1);
        if (!question.isEmpty()) {
            auto* q = new QLabel(question, this);
            q->setObjectName(QStringLiteral("MessageQuestion"));
            q->setTextFormat(Qt::PlainText);
            top->addWidget(q);
        }
        auto* box = new QDialogButtonBox(this);
        for (int a : answers_) {
            QPushButton* b = box->addButton(buttonText(a), QDialogButtonBox::ActionRole);
            b->setAutoDefault(true);
            buttons_ << b;
            connect(b, &QPushButton::clicked, this, [this, a] { answer_ = a; accept(); });
        }
        top->addWidget(box);
        QPushButton* def = buttons_[req.defaultButton - 1];
        def->setDefault(true);
        def->setFocus();

        const QRect area = availableArea();
        const QFontMetrics fm(text_->font());
        int width = 0;
        for (const QString& line : body.split(u'\n')) width = std::max(width, fm.horizontalAdvance(line));
        width = std::clamp(width + 60, 360, area.width() * 4 / 5);
        const int height = std::min(area.height() * 3 / 4, fm.lineSpacing() * int(body.count(u'\n') + 2) + 160);
        resize(width, height);
        setMaximumHeight(area.height() * 9 / 10);
    }

    int answer() const { return answer_; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            if (escape_) {
                answer_ = escape_;
                accept();
            }
            return;
        }
        // A button's underlined letter answers without Alt, as in a plain box.
        if (e->modifiers() == Qt::NoModifier && !e->text().isEmpty()) {
            const QChar key = e->text().at(0).toUpper();
            for (int i = 0; i < buttons_.size(); ++i) {
                const QString t = buttons_[i]->text();
                const qsizetype amp = t.indexOf(u'&');
                if (amp >= 0 && amp + 1 < t.size() && t.at(amp + 1).toUpper() == key) {
                    answer_ = answers_[i];
                    accept();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (!escape_) {
            e->ignore();
            return;
        }
        answer_ = escape_;
        QDialog::closeEvent(e);
    }
    void reject() override {
        if (escape_) {
            answer_ = escape_;
            QDialog::reject();
        }
    }

private:
    QList<int> answers_;
    int escape_ = 0;
    int answer_ = 0;
    QPlainTextEdit* text_ = nullptr;
    QList<QPushButton*> buttons_;
};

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

    // A box that comes up in a run waits for the user: the run's busy cursor gives way meanwhile.
    struct ArrowWhileAsked {
        const bool busy = QGuiApplication::overrideCursor() != nullptr;
        ArrowWhileAsked() {
            if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        }
        ~ArrowWhileAsked() {
            if (busy) QGuiApplication::restoreOverrideCursor();
        }
    } arrow;

    if (tooTallForABox(text)) {
        LongMessageBox box(req, answers, escapeAnswer(answers), ownerWindow());
        box.exec();
        return box.answer() ? box.answer() : answers[req.defaultButton - 1];
    }

    QMessageBox box(qtIcon(icon), req.title, plainText(text), QMessageBox::NoButton, ownerWindow());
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
