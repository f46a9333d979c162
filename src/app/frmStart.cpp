#include "app/frmStart.h"

#include "app/MDIFormTop.h"
#include "common/FormWindows.h"
#include "app/Password.h"
#include "common/FormRegistry.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedLength.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace pelkan::app {

frmStart::frmStart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QString());
    ui::setBackColor(this, 0xFFFFC0);  // light cyan
    setFixedSize(ui::twipsToPixels(5400), ui::twipsToPixels(2700));

    // Tab order follows creation: the code box, 実行, the labels, ｷｬﾝｾﾙ.
    PassWord = new QLineEdit(this);
    PassWord->setObjectName(QStringLiteral("PassWord"));
    PassWord->setEchoMode(QLineEdit::Password);
    // One "*" per digit typed, whatever the style would draw instead.
    PassWord->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    ui::SetTypedMaxLength(PassWord, 4);
    ui::SetBoxCaption(PassWord, QStringLiteral("パスワード"));
    CloseIme(PassWord);  // no kana-kanji conversion in the code box
    ui::placeTwips(PassWord, 1800, 1560, 1800, 360);

    cmdOK = new QPushButton(QStringLiteral("実行"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    ui::placeTwips(cmdOK, 1200, 2100, 1320, 420);

    Label2 = new QLabel(ProductName(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(ui::vbFont(QStringLiteral("ＭＳ ゴシック"), 24));
    Label2->setAlignment(Qt::AlignCenter);
    ui::placeTwips(Label2, 240, 120, 4920, 720);

    Label4 = new QLabel(QStringLiteral("４桁のパスワードを入力してください。"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    ui::placeTwips(Label4, 240, 960, 4920, 360);

    Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    ui::placeTwips(Cancel, 2880, 2100, 1320, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frmStart::cmdOK_Click);
    connect(PassWord, &QLineEdit::returnPressed, this, &frmStart::cmdOK_Click);
    connect(Cancel, &QPushButton::clicked, this, [this] {
        done_ = true;
        Q_EMIT cancelled();
    });
}

frmStart* frmStart::showInFrame() {
    auto* w = new frmStart;
    QMdiSubWindow* sub = MDIFormTop::instance().showChild(w);
    // A title bar without buttons: the window is left by a code or by ｷｬﾝｾﾙ.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->adjustSize();
    sub->show();
    CenterForm(w);
    w->PassWord->setFocus();
    return w;
}

void frmStart::cmdOK_Click() {
    if (done_)
        return;
    if (!CheckStartCode(PassWord->text(), sharedSettings())) {
        ShowMsg(QStringLiteral("パスワードが違います。"));
        PassWord->setFocus();
        PassWord->setSelection(0, PassWord->text().size());
        return;
    }
    done_ = true;
    ShowMainMenu();
    Q_EMIT accepted();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmStart::closeEvent(QCloseEvent* event) {
    // Closing the window any other way than by a code counts as ｷｬﾝｾﾙ.
    if (!done_) {
        done_ = true;
        Q_EMIT cancelled();
    }
    event->accept();
}

void ShowMainMenu() {
    ShowMenu();
    // Every screen reads the business settings: a new installation is told where to begin.
    if (sharedSettings().JigyosyoMei.trimmed().isEmpty())
        ShowMsg(RegisterJigyosyoFirstMessage());
}

}  // namespace pelkan::app
