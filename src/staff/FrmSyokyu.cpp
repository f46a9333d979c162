#include "staff/FrmSyokyu.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/TableNames.h"
#include "paymaster/KeisanTarget.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/db/JetError.h"
#include "platform/ui/ColumnHeadings.h"
#include "platform/ui/CellEditDelegate.h"
#include "platform/ui/Screen.h"
#include "staff/FrmYukyu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

FrmSyokyu::FrmSyokyu(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmSyokyu"_s);
    setWindowTitle(u"昇給者一覧"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    LblHelp = new QLabel;
    g->addWidget(LblHelp, 0, 0);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(u"DBGrid1"_s);
    auto* heads = new ui::ColumnHeadings(DBGrid1);
    int column = 0;
    for (const QString& h : {u"職員ID"_s, u"氏　　　名"_s, u"俸 給 名"_s, u"号級名"_s, u"経験年数"_s, u"現基本給"_s, u"新基本給"_s})
        heads->add(new QLabel(h), column++);
    g->addWidget(heads, 1, 0);
    DBGrid1->setItemDelegate(new ui::RefusedTextReopens(DBGrid1));
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    g->addWidget(DBGrid1, 2, 0);
    CmdPrint = new QPushButton(u"印　刷"_s);
    CmdEnd = new QPushButton(u"閉じる"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CmdPrint);
    bottom->addWidget(CmdEnd);
    g->addLayout(bottom, 3, 0);
    resize(900, 560);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmSyokyu::print);
    connect(CmdEnd, &QPushButton::clicked, this, &QWidget::close);

    CenterForm(this);
    // The standalone pay master, when it is open, waits while the list is.
    if (paymaster::KeisanTarget* master = paymaster::FindKeisanTarget(); master && master->formName() == u"FrmTou1"_s)
        master->setTargetEnabled(false);
    MaximizeReportWindow(Report1);
    LblHelp->setText(u"昇給者の一覧を表示しています．\r\n新基本給を入力することができます。"_s);
    link_ = std::make_unique<StaffAttachment>(dbs().DbKyuyo, dbs().DbSyokuin.name());
    const SharedSettings& s = sharedSettings();
    const int year = s.SyoriDate.isValid() ? s.SyoriDate.year() : 0;
    QList<qint32> ids;
    try {
        UpdateKeikenNensu(dbs().DbKyuyo, year, s.GenzaiGetu);
        for (const RaiseRow& r : SyokyuRows(dbs().DbKyuyo, s.GenzaiGetu)) ids << r.id;
    } catch (const jet::JetError& e) {
        ShowMsg(u"昇給者を読み込めませんでした．\r\n"_s + e.text());
    }
    try {
        if (const auto item = BasePayItem(dbs().DbKyuyo)) {
            basePay_ = u"単価金額%1"_s.arg(*item);
            Report1.Formulas(0) = u"Y1={%1.%2}"_s.arg(tables::KyuyoMaster, basePay_);
        }
    } catch (const jet::JetError&) {
    }
    const QList<ui::RecordsetColumn> cols{{u"職員ID"_s, {}, u"職員ID"_s},       {u"氏名"_s, {}, u"氏名"_s},
                                      {u"俸給表名"_s, {}, u"俸給名"_s},     {u"俸給表_級"_s, {}, u"号級名"_s},
                                      {u"経験年数"_s, {}, u"経験年数"_s},   {basePay_, u"#,##0"_s, u"現基本給"_s},
                                      {u"新本給"_s, u"#,##0"_s, u"新基本給"_s}};
    grid_ = std::make_unique<ListGrid>(dbs().DbKyuyo, windowTitle(), cols, QSet<int>{2, 3, 6});
    grid_->setIds(ids);
    DBGrid1->setModel(grid_.get());
}

FrmSyokyu::~FrmSyokyu() = default;

void FrmSyokyu::print() { RunListReport(Report1, u"Syokyu.rpt"_s, u"月 昇 給 者 一 覧 表"_s); }

void FrmSyokyu::closeEvent(QCloseEvent* e) {
    DBGrid1->setModel(nullptr);
    grid_.reset();
    link_.reset();
    if (paymaster::KeisanTarget* master = paymaster::FindKeisanTarget(); master && master->formName() == u"FrmTou1"_s)
        master->setTargetEnabled(true);
    e->accept();
}

}  // namespace pelkan::staff
