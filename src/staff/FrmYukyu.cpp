#include "staff/FrmYukyu.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/TableNames.h"
#include "paymaster/KeisanTarget.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "platform/db/JetError.h"
#include "platform/ui/CellEditDelegate.h"
#include "platform/ui/ColumnHeadings.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

namespace {
// The business name for the prints; empty when the settings row cannot be read.
QString JigyosyoName() {
    try {
        jet::Recordset rs = dbs().DbKyuyo.openRecordset(u"SELECT 事業所名 FROM %1"_s.arg(tables::Jigyosyo), jet::RecordsetType::Snapshot);
        if (!rs.eof()) return rs.value(0).toString();
    } catch (const jet::JetError&) {
    }
    return {};
}
}  // namespace

FrmYukyu::FrmYukyu(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmYukyu"_s);
    setWindowTitle(u"有給更新一覧"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    LblHelp = new QLabel;
    g->addWidget(LblHelp, 0, 0, 1, 4);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The headings stand over their own columns: the months under the year's usage.
    auto* heads = new ui::ColumnHeadings(DBGrid1);
    int column = 0;
    for (const QString& h : {u"職員ID"_s, u"氏　　名"_s, u"有給日数"_s, u"有給残数"_s}) heads->add(new QLabel(h), column++, -1, 1);
    heads->add(new QLabel(u"１年間使用実績"_s), column, column + 11, 0);
    for (int i = 0; i < 12; ++i) {
        LblTuki[size_t(i)] = new QLabel;
        LblTuki[size_t(i)]->setObjectName(u"LblTuki_%1"_s.arg(i));
        heads->add(LblTuki[size_t(i)], column + i, -1, 1);
    }
    g->addWidget(heads, 1, 0, 1, 4);
    DBGrid1->setItemDelegate(new ui::RefusedTextReopens(DBGrid1));
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->addWidget(DBGrid1, 2, 0, 1, 4);
    TextTuki = new QLineEdit;
    TextTuki->setObjectName(u"TextTuki"_s);
    TextTuki->installEventFilter(this);
    CommandJisseki = new QPushButton(u"使用実績"_s);
    CmdPrint = new QPushButton(u"印　刷"_s);
    Command1 = new QPushButton(u"閉じる"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"開始月"_s));
    bottom->addWidget(TextTuki);
    bottom->addWidget(CommandJisseki);
    bottom->addStretch();
    bottom->addWidget(CmdPrint);
    bottom->addWidget(Command1);
    g->addLayout(bottom, 3, 0, 1, 4);
    resize(1100, 600);
    connect(CommandJisseki, &QPushButton::clicked, this, &FrmYukyu::showUsage);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmYukyu::print);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    CenterForm(this);
    // The first open pay master form waits while the list is.
    if (paymaster::KeisanTarget* master = paymaster::FindKeisanTarget()) master->setTargetEnabled(false);
    try {
        quarter_ = YukyuQuarterDays(dbs().DbKyuyo);
    } catch (const jet::JetError&) {
    }
    MaximizeReportWindow(Report1);
    link_ = std::make_unique<StaffAttachment>(dbs().DbKyuyo, dbs().DbSyokuin.name());
    LblHelp->setText(u"今月の有給更新者を一覧表示しています．\r\n有給日数の欄に付与する日数を入力して下さい．\r\n"
                     u"入力すると自動的に有給残日数が加算されます．"_s);
    const int m = sharedSettings().GenzaiGetu;
    layoutMonths(m < 1 ? 12 : m);
}

FrmYukyu::~FrmYukyu() = default;

void FrmYukyu::layoutMonths(int start) {
    start_ = start;
    const auto months = MonthsFrom(start);
    for (int i = 0; i < 12; ++i) LblTuki[size_t(i)]->setText(QString::number(months[size_t(i)]) + u"月"_s);
    rebuild();
    const QStringList f = YukyuMonthFormulas(start);
    for (int i = 0; i < f.size(); ++i) Report1.Formulas(i) = f[i];
}

void FrmYukyu::rebuild() {
    const QString day = quarter_ ? u"##0.00"_s : u"#0.0"_s;
    QList<ui::RecordsetColumn> cols{{u"職員ID"_s, {}, u"職員ID"_s}, {u"氏名"_s, {}, u"氏名"_s},
                                {u"有給日数"_s, day, u"有給日数"_s}, {u"有給残日数"_s, day, u"有給残数"_s}};
    for (int m : MonthsFrom(start_)) cols.append({UsageColumn(m), day, QString::number(m) + u"月"_s});
    grid_ = std::make_unique<ListGrid>(dbs().DbKyuyo, windowTitle(), cols, QSet<int>{2, 3});
    // A grant and the remainder it raises are written in one update: no end of the program
    // between the two can leave the days granted without the remainder, or the other way round.
    grid_->table()->setAlongside(2, [this](const QVariant& grant, const ui::RecordsetTableModel::StoredField& stored) {
        return grantAlongside(grant, stored);
    });
    grid_->afterUpdate = [this](int, int column, const QVariant&) {
        // What the cap let through, kept once the grant is stored, so that a correction takes back only that.
        if (column == 2 && pending_) added_[pending_->first] = pending_->second;
        pending_.reset();
    };
    try {
        grid_->setIds(YukyuIds(dbs().DbKyuyo, usage_ ? 0 : sharedSettings().GenzaiGetu));
    } catch (const jet::JetError&) {
        grid_->setIds({});
    }
    DBGrid1->setModel(grid_.get());
}

QList<std::pair<QString, QVariant>> FrmYukyu::grantAlongside(const QVariant& grant,
                                                             const ui::RecordsetTableModel::StoredField& stored) {
    // The remainder as stored at the write: another clerk may have changed it since the list read it.
    const qint32 id = stored(u"職員ID"_s).toInt();
    const double now = stored(u"有給残日数"_s).toDouble();
    const double remainder = GrantRemainder(now, added_.value(id), grant.toDouble());
    pending_ = std::pair{id, remainder - (now - added_.value(id))};
    return {{u"有給残日数"_s, remainder}};
}

void FrmYukyu::showUsage() {
    const auto start = ParseStartMonth(TextTuki->text());
    if (!start) {
        ShowMsg(u"開始月は１から１２までの数字で入力して下さい．"_s);
        TextTuki->setFocus();
        return;
    }
    usage_ = true;
    layoutMonths(*start);
}

void RunListReport(report::ReportControl& report, const QString& file, const QString& title) {
    const int m = sharedSettings().GenzaiGetu;
    report.Formulas(30) = QuotedFormula(u"Jigyosyo"_s, JigyosyoName());
    report.Formulas(31) = u"Tuki='%1'"_s.arg(m);
    report.Formulas(32) = u"Title='"_s + ToFullWidthDigits(QString::number(m)) + title + u'\'';
    report.DataFiles(0) = sharedSettings().KyuyoDbFolder + u"pelkan.mdb"_s;
    report.DataFiles(1) = sharedSettings().SyokuinDbFolder + u"syokuin.mdb"_s;
    report.ReportFileName = sharedSettings().AppFolder + file;
    report.WindowTitle = u"ハルモ"_s;
    report.WindowState = 2;
    try {
        report.PrintReport();
    } catch (const std::exception& e) {
        ShowMsg(u"印刷できませんでした．\r\n"_s + QString::fromUtf8(e.what()));
    }
}

void FrmYukyu::print() {
    Report1.Formulas(33) = usage_ ? u"Flag='1'"_s : u"Flag='0'"_s;
    RunListReport(Report1, u"Yukyu.rpt"_s, u"月 有 給 更 新 一 覧 表"_s);
}

bool FrmYukyu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextTuki && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CommandJisseki->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmYukyu::closeEvent(QCloseEvent* e) {
    DBGrid1->setModel(nullptr);
    grid_.reset();
    link_.reset();
    if (paymaster::KeisanTarget* master = paymaster::FindKeisanTarget()) master->setTargetEnabled(true);
    e->accept();
}

}  // namespace pelkan::staff
