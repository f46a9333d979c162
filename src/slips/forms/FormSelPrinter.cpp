/*
 * Lets the user pick a department and either current or retired employees, then prints the slips
 * for the processing month. A print first finds the designer for that month, then prepares the
 * year-end rows, and only then passes the choice to the designer, which shows the preview. Each
 * step that fails ends the print with a message and leaves the dialog open for another try.
 */
#include "slips/forms/FormSelPrinter.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/db/JetError.h"
#include "slips/forms/SlipReport.h"
#include "slips/rules/SlipPrep.h"
#include "slips/rules/SlipProfiles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

FormSelPrinter::FormSelPrinter(QWidget* parent) : QDialog(parent) {
    setObjectName(u"FormSelPrinter"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"プリンタの選択"_s);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(u"所属名"_s, this);
    label->setObjectName(u"Label1"_s);
    CmdSyozoku = new QComboBox(this);
    CmdSyozoku->setMinimumWidth(240);
    LabelHelp = new QLabel(this);
    LabelHelp->setObjectName(u"LabelHelp"_s);
    Frame1 = new QGroupBox(this);
    auto* fl = new QVBoxLayout(Frame1);
    optSelect[0] = new QRadioButton(u"在職者"_s, Frame1);
    optSelect[1] = new QRadioButton(u"退職者"_s, Frame1);
    for (QRadioButton* b : optSelect) fl->addWidget(b);
    Command1 = new QPushButton(u"印　刷"_s, this);
    CommandCan = new QPushButton(u"キャンセル"_s, this);
    // Without this, QDialog would let Enter in another control press one of these buttons.
    for (QPushButton* b : {Command1, CommandCan}) b->setAutoDefault(false);

    grid->addWidget(label, 0, 0);
    grid->addWidget(CmdSyozoku, 0, 1);
    grid->addWidget(LabelHelp, 1, 0, 1, 2);
    grid->addWidget(Frame1, 0, 2, 2, 1);
    grid->addWidget(CommandCan, 2, 0, Qt::AlignLeft);
    grid->addWidget(Command1, 2, 2, Qt::AlignRight);

    connect(Command1, &QPushButton::clicked, this, &FormSelPrinter::Command1_Click);
    connect(CommandCan, &QPushButton::clicked, this, &FormSelPrinter::CommandCan_Click);

    CenterForm(this);
    FillSyozoku();
    LabelHelp->setText(u" Ａ４の白紙用紙に印刷します。\n\r 準備ができたら印刷を行ってください．\n\r"_s);
    optSelect[0]->setChecked(true);
}

// The department id travels as item data, and Command1_Click reads it back by index. The first
// entry is selected and stands for no particular department.
void FormSelPrinter::FillSyozoku() {
    CmdSyozoku->clear();
    for (const DepartmentEntry& e : LoadDepartments(dbs().DbKihon)) CmdSyozoku->addItem(e.text, e.id);
    CmdSyozoku->setCurrentIndex(0);
}

void FormSelPrinter::Command1_Click() {
    SlipSelection sel;
    // Index 0, or -1 for an empty box, leaves syozoku at the default of SlipSelection.
    if (const int i = CmdSyozoku->currentIndex(); i > 0) sel.syozoku = CmdSyozoku->itemData(i).toInt();
    // -1 selects current employees and 0 retired ones; both fit the qint16 that MeShow takes.
    sel.taisoku = optSelect[0]->isChecked() ? -1 : 0;

    const QDate syori = sharedSettings().SyoriDate;
    // The month counts as well as the year: May 2020 is passed as 202005.
    const QString form = SlipDesignerFor(syori.year() * 100 + syori.month());
    SlipReport* designer = SlipDesigner(form);
    if (!designer) {
        // An empty form name means no designer is assigned to the month, so the message names the
        // year instead of the form.
        ShowMsg(NotBuiltMessage(form.isEmpty() ? u"%1年分の給与支払報告書"_s.arg(syori.year()) : form));
        return;
    }
    // Disabled while the rows are prepared, and enabled again on the error path as well as the
    // normal one, so the user can retry.
    Command1->setEnabled(false);
    bool ready = false;
    try {
        // This must come before MeShow, which reads the slip rows from the same payroll database.
        // False means there is nothing to print.
        ready = PrepareSlipPrint(dbs().DbKyuyo, dbs().DbSyokuin, dbs().DbKihon, sel);
    } catch (const jet::JetError& e) {
        Command1->setEnabled(true);
        ShowMsg(u"年調データを更新できなかったため、印刷を中止しました。\r\n"_s + e.text());
        return;
    }
    Command1->setEnabled(true);
    if (!ready) {
        ui::MsgBox(MsgNoSlipData);
        return;
    }
    designer->MeShow(sel.syozoku, qint16(sel.taisoku));
}

void FormSelPrinter::CommandCan_Click() { CloseForm(this); }

void FormSelPrinter::done(int r)
{
    // By キャンセル, by the close box or by Esc alike, the way back leads to the menu.
    if (!FrameClosing()) ShowMenu();
    // The base call is needed on every path, since it hides the dialog and stores the result.
    QDialog::done(r);
}

}  // namespace pelkan::slips
