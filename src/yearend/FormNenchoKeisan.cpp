#include "yearend/FormNenchoKeisan.h"

#include "app/frmMenu.h"
#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/ui/Twips.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace pelkan::yearend {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int leftTwips) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(ui::twipsToPixels(leftTwips), ui::twipsToPixels(240), ui::twipsToPixels(1575), ui::twipsToPixels(555));
    return b;
}

}  // namespace

FormNenchoKeisan::FormNenchoKeisan(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FormNenchoKeisan"));
    setWindowTitle(kNenchoDialogCaption);
    setFixedSize(ui::twipsToPixels(5460), ui::twipsToPixels(1035));
    CommandZenin = button(this, "CommandZenin", QStringLiteral("全員計算"), 240);
    CommandHenko = button(this, "CommandHenko", QStringLiteral("変更者の計算"), 1935);
    CommandCan = button(this, "CommandCan", QStringLiteral("ｷｬﾝｾﾙ"), 3630);
    connect(CommandZenin, &QPushButton::clicked, this, [this] { CommandZenin_Click(); });
    connect(CommandHenko, &QPushButton::clicked, this, [this] { CommandHenko_Click(); });
    connect(CommandCan, &QPushButton::clicked, this, [this] { CommandCan_Click(); });
    CenterForm(this);
    app::frmMenu::NenchoExec = false;
    ZeninExec = false;
}

void FormNenchoKeisan::CommandZenin_Click() {
    // Every row is reset: only on the user's word, and by the run itself, in its one
    // transaction, so that a run cut short leaves the rows as they were.
    if (AskYesNo(kAskZenin) != 6)
        return;
    ZeninExec = true;
    app::frmMenu::NenchoExec = true;
    closeDialog();
}

void FormNenchoKeisan::CommandHenko_Click() {
    ZeninExec = false;
    app::frmMenu::NenchoExec = true;
    closeDialog();
}

void FormNenchoKeisan::CommandCan_Click() {
    app::frmMenu::NenchoExec = false;
    closeDialog();
}

void FormNenchoKeisan::closeDialog() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace pelkan::yearend
