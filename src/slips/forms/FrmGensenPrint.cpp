/*
 * Builds the choice dialog for the slips and checks that a layout, an employment state and a
 * department are set. The constructor creates the controls, limits the layouts to one and fills
 * the department list; the print button then runs the checks in turn and reports the first choice
 * that is absent. Leaving the dialog by any route goes through done(), which brings the menu back.
 */
#include "slips/forms/FrmGensenPrint.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "platform/db/JetError.h"
#include "slips/rules/SlipPrep.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {
// Shared by the window title and the message boxes, so they carry the same caption.
const QString kCaption = u"給与支払報告書"_s;
}

FrmGensenPrint::FrmGensenPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(u"FrmGensenPrint"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);

    Frame1 = new QGroupBox(u"印刷の選択"_s, this);
    auto* fl = new QGridLayout(Frame1);
    fl->addWidget(new QLabel(u"所属"_s, Frame1), 0, 0);
    ComboSyozoku = new QComboBox(Frame1);
    ComboSyozoku->setMinimumWidth(220);
    fl->addWidget(ComboSyozoku, 0, 1);

    // Radio buttons exclude each other within one parent. The separate group boxes for employment
    // and layout therefore keep a click in one from clearing the choice in the other.
    auto* work = new QGroupBox(u"在職・退職の選択"_s, Frame1);
    auto* wl = new QHBoxLayout(work);
    OptionZaisyoku = new QRadioButton(u"在職"_s, work);
    OptionTaisyoku = new QRadioButton(u"退職・その他"_s, work);
    wl->addWidget(OptionZaisyoku);
    wl->addWidget(OptionTaisyoku);
    fl->addWidget(work, 1, 0, 1, 2);

    auto* style = new QGroupBox(u"様式の選択"_s, Frame1);
    auto* sl = new QVBoxLayout(style);
    OptionA4_1 = new QRadioButton(u"Ａ４２枚組（受給者・税務署）（市町村）"_s, style);
    OptionA4_2 = new QRadioButton(u"Ａ４（受給者・税務署）"_s, style);
    OptionA4_3 = new QRadioButton(u"Ａ４（市町村）"_s, style);
    OptionA5_1 = new QRadioButton(u"Ａ５（受給者）"_s, style);
    OptionA5_2 = new QRadioButton(u"Ａ５（税務署）"_s, style);
    OptionA5_3 = new QRadioButton(u"Ａ５（市町村）"_s, style);
    // layouts() returns the member pointers as they stand, so all six buttons must exist before
    // this first call.
    for (QRadioButton* b : layouts()) sl->addWidget(b);
    fl->addWidget(style, 2, 0, 1, 2);
    top->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    CommandPrint = new QPushButton(u"印刷"_s, this);
    CommandServer = new QPushButton(u"ｻｰﾊﾞｰ変更"_s, this);
    CommandCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    for (QPushButton* b : {CommandPrint, CommandServer, CommandCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    connect(CommandPrint, &QPushButton::clicked, this, &FrmGensenPrint::CommandPrint_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &FrmGensenPrint::CommandCancel_Click);
    // The server button has nothing to change.

    CenterForm(this);
    // Enabling is not checking: no layout and no employment state is preselected, so the user has
    // to click both before the checks in CommandPrint_Click pass.
    for (QRadioButton* b : layouts()) b->setEnabled(b == OptionA5_1);
    ComboSyozoku->clear();
    // Added before the database is read, so the list still offers this entry when the read fails.
    // Its -1 marks it apart from the department ids stored with the others.
    ComboSyozoku->addItem(u"すべての所属"_s, -1);
    try {
        // The whole list is read before the first entry is added, so an error thrown by the read
        // leaves no partial list behind. The dialog still opens after the message.
        for (const DepartmentEntry& d : ReadDepartmentMaster(dbs().DbKihon)) ComboSyozoku->addItem(d.text, d.id);
    } catch (const jet::JetError& e) {
        ui::MsgBox(u"所属の一覧を読み込めませんでした。\r\n"_s + e.text(), ui::MsgButtons::OKOnly, ui::MsgIcon::Information,
                   kCaption);
    }
    if (ComboSyozoku->count() > 0) ComboSyozoku->setCurrentIndex(0);
}

// The order here is the order on screen, because the constructor adds the buttons by walking this
// list.
std::array<QRadioButton*, 6> FrmGensenPrint::layouts() const {
    return {OptionA4_1, OptionA4_2, OptionA4_3, OptionA5_1, OptionA5_2, OptionA5_3};
}

// The checks run from layout to employment state to department, and each failure returns at once,
// so the user sees one message per click. With nothing chosen, only the layout message appears.
void FrmGensenPrint::CommandPrint_Click() {
    const auto say = [](const QString& text) {
        ui::MsgBox(text, ui::MsgButtons::OKOnly, ui::MsgIcon::Information, kCaption);
    };
    bool layout = false;
    for (QRadioButton* b : layouts()) layout = layout || b->isChecked();
    if (!layout) return say(u"様式の選択を設定してください。"_s);
    if (!OptionZaisyoku->isChecked() && !OptionTaisyoku->isChecked())
        return say(u"在職または退職を選択してください。"_s);
    // The index is -1 only when no entry is selected; the entry for all departments has index 0
    // and passes.
    if (ComboSyozoku->currentIndex() < 0) return say(u"所属を選択してください。"_s);
    // Every choice is made; this layout prints nothing further.
}

void FrmGensenPrint::CommandCancel_Click() { CloseForm(this); }

void FrmGensenPrint::done(int r)
{
    // By ｷｬﾝｾﾙ, by the close box or by Esc alike, the way back leads to the menu.
    if (!FrameClosing()) ShowMenu();
    QDialog::done(r);
}

}  // namespace pelkan::slips
