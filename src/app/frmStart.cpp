#include "app/frmStart.h"

#include "app/MDIFormTop.h"
#include "app/Password.h"
#include "common/FormRegistry.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace pelkan::app {

namespace {
constexpr int px(int twips) { return twips / 15; }
}  // namespace

frmStart::frmStart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(pal);
    setFixedSize(px(5400), px(2700));

    // Tab order follows creation: the code box, 実行, the labels, ｷｬﾝｾﾙ.
    PassWord = new QLineEdit(this);
    PassWord->setObjectName(QStringLiteral("PassWord"));
    PassWord->setEchoMode(QLineEdit::Password);
    PassWord->setMaxLength(4);
    PassWord->setAttribute(Qt::WA_InputMethodEnabled, false);  // no kana-kanji conversion
    PassWord->setGeometry(px(1800), px(1560), px(1800), px(360));

    cmdOK = new QPushButton(QStringLiteral("実行"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setGeometry(px(1200), px(2100), px(1320), px(420));

    Label2 = new QLabel(ProductName(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont big = Label2->font();
    big.setPointSize(24);
    Label2->setFont(big);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(px(240), px(120), px(4920), px(720));

    Label4 = new QLabel(QStringLiteral("４桁のパスワードを入力してください。"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setGeometry(px(240), px(960), px(4920), px(360));

    Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(px(2880), px(2100), px(1320), px(420));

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
    CenterChild(w);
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
    if (QWidget* menu = FormRegistry::create(QStringLiteral("frmMenu"), nullptr))
        MDIFormTop::instance().showChild(menu);
}

}  // namespace pelkan::app
