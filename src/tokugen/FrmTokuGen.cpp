#include "tokugen/FrmTokuGen.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/report/Format.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "tokugen/rules/TokuGenData.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace pelkan::tokugen {

namespace {

constexpr int tw(int twips) { return twips / ui::TwipsPerPixel; }

// The grid's columns after the hidden 職員ID: x and width in twips, under the label headings.
struct GridColumn {
    int x, w;
};
constexpr int kGridLeft = 120;
constexpr std::array<GridColumn, 7> kColumns{{{120, 2100}, {2220, 1200}, {3420, 1200}, {4620, 1200},
                                               {5820, 1200}, {7020, 1200}, {8220, 1200}}};

// The hourglass over the frame and the screen while a step runs.
struct Hourglass {
    Hourglass() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
    ~Hourglass() {
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
    }
};

QString amountText(const QVariant& v) {
    if (jet::isNull(v))
        return QString();
    return formatYen(v.toLongLong());
}

}  // namespace

FrmTokuGen::FrmTokuGen(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FrmTokuGen"_s);
    setWindowTitle(u"平成11年特別減税"_s);
    setFixedSize(tw(9780), tw(6900));

    Label3 = new QLabel(this);
    for (int i = 1; i <= 5; ++i) {
        LabelTitle[i] = new QLabel(this);
        LabelTitle[i]->setObjectName(u"LabelTitle%1"_s.arg(i));
    }
    Label6_5 = new QLabel(this);
    QList<QLabel*> heads{Label3, LabelTitle[1], LabelTitle[2], LabelTitle[3], LabelTitle[4], LabelTitle[5], Label6_5};
    for (int i = 0; i < heads.size(); ++i) {
        heads[i]->setGeometry(tw(kColumns[i].x), tw(120), tw(kColumns[i].w), tw(480));
        heads[i]->setAlignment(Qt::AlignCenter);
        heads[i]->setFrameShape(QFrame::Box);
    }
    Label3->setText(u"氏　　名"_s);
    Label6_5->setText(u"控除残額"_s);

    DBGrid1 = new QTableWidget(0, 8, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(tw(kGridLeft), tw(600), tw(kColumns.back().x + kColumns.back().w - kGridLeft) + 18,
                         tw(4800));
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnHidden(0, true);
    for (int i = 0; i < int(kColumns.size()); ++i)
        DBGrid1->setColumnWidth(i + 1, tw(kColumns[i].w));
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The credits are worked out, never typed: a typed amount could pass the 45,000 cap.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(tw(120), tw(5520), tw(2400), tw(960));
    auto box = [this](const QString& text, const QString& name, int x) {
        auto* c = new QCheckBox(text, Frame1);
        c->setObjectName(name);
        c->setGeometry(tw(x), tw(300), tw(900), tw(360));
        return c;
    };
    chkKyuyo = box(u"給与"_s, u"chkKyuyo"_s, 240);
    chkSyoyo = box(u"賞与"_s, u"chkSyoyo"_s, 1320);

    auto button = [this](const QString& text, const QString& name, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(tw(x), tw(5760), tw(1800), tw(600));
        return b;
    };
    CommandGenzei = button(u"減税実行"_s, u"CommandGenzei"_s, 3300);
    CommandPrint = button(u"事績簿印刷"_s, u"CommandPrint"_s, 5400);
    CmdEnd = button(u"終　了"_s, u"CmdEnd"_s, 7620);

    // Clicking one box clears the other; unchecking one leaves the other as it is.
    connect(chkKyuyo, &QCheckBox::clicked, this, [this] {
        if (chkKyuyo->isChecked())
            chkSyoyo->setChecked(false);
    });
    connect(chkSyoyo, &QCheckBox::clicked, this, [this] {
        if (chkSyoyo->isChecked())
            chkKyuyo->setChecked(false);
    });
    connect(CommandGenzei, &QPushButton::clicked, this, [this] { CommandGenzei_Click(); });
    connect(CommandPrint, &QPushButton::clicked, this, [this] { CommandPrint_Click(); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });

    Form_Load();
}

FrmTokuGen::~FrmTokuGen() { DbTokuGen.close(); }

void FrmTokuGen::Form_Load() {
    Hourglass wait;
    CenterForm(this);
    const QString path = sharedSettings().KyuyoDbFolder + kTokuGenFile;
    try {
        DbTokuGen = OpenTokuGenDb(path);
    } catch (const jet::JetError& e) {
        ShowMsg(kTokuGenFile + u"を開けませんでした．\r\n"_s + e.text());
    }
    LabelTitle[1]->setText(u"旧税額表\r\n適用税額"_s);
    LabelTitle[2]->setText(u"給与特別\r\n調整控除額"_s);
    LabelTitle[3]->setText(u"１回控除額"_s);
    LabelTitle[4]->setText(u"２回控除額"_s);
    LabelTitle[5]->setText(u"３回控除額"_s);
    if (!DbTokuGen.isOpen())
        return;
    try {
        CalcTyoseiKojo(dbs().DbSyokuin, dbs().DbKyuyo, DbTokuGen);
    } catch (const jet::JetError& e) {
        ShowMsg(u"調整控除額を計算できませんでした．特別減税のデータは変更されていません．\r\n"_s + e.text());
    }
    refreshGrid();
}

void FrmTokuGen::refreshGrid() {
    QList<TokuGenRow> rows;
    try {
        rows = LoadTokuGenRows(DbTokuGen);
    } catch (const jet::JetError& e) {
        ShowMsg(tables::TokuGen + u"を読めませんでした．\r\n"_s + e.text());
    }
    DBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TokuGenRow& t = rows[r];
        const QStringList cells{QString::number(t.id), t.simei,          amountText(t.tekiyo), amountText(t.kojo),
                                amountText(t.kai1),    amountText(t.kai2), amountText(t.kai3), amountText(t.zangaku)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
}

void FrmTokuGen::CommandGenzei_Click() {
    if (!chkKyuyo->isChecked() && !chkSyoyo->isChecked()) {
        ShowMsg(u"給与または賞与の減税かを選択してください．"_s);
        return;
    }
    const SharedSettings& s = sharedSettings();
    const QString month = report::formatDateTime(QDateTime(QDate(s.GenzaiNendo, s.GenzaiGetu, 1), QTime()),
                                                 u"gggee年m月"_s);
    if (AskYesNo(month + u"の特別減税を実行します．\n\rよろしいですか？"_s) != ui::vbYes)
        return;
    if (!DbTokuGen.isOpen()) {
        ShowMsg(kTokuGenFile + u"が開かれていないため，減税を実行できません．"_s);
        return;
    }
    RunResult result;
    try {
        Hourglass wait;
        result = RunGenzei(dbs().DbKyuyo, dbs().DbSyokuin, DbTokuGen,
                           {chkSyoyo->isChecked(), s.GenzaiGetu, s.MeisaiSu});
    } catch (const TokuGenError& e) {
        ShowMsg(e.text());
        return;
    } catch (const jet::JetError& e) {
        ShowMsg(u"減税を実行できませんでした．データは変更されていません．\r\n"_s + e.text());
        return;
    }
    if (result.kind == RunResult::NoRoundLeft) {
        ShowMsg(u"特別減税は３回とも他の月に使われています．減税は実行しませんでした．"_s);
        return;
    }
    refreshGrid();
}

void FrmTokuGen::CommandPrint_Click() {
    const SharedSettings& s = sharedSettings();
    MaximizeReportWindow(Report1);
    // The name goes in as a text constant: a quote in it is doubled, so it stays data.
    QString name = s.JigyosyoMei;
    Report1.Formulas(0) = u"Jigyosyo='"_s + name.replace(u'\'', u"''"_s) + u'\'';
    Report1.DataFiles(0) = DbTokuGen.name();
    Report1.DataFiles(1) = DbTokuGen.name();
    Report1.DataFiles(2) = dbs().DbSyokuin.name();
    Report1.DataFiles(3) = dbs().DbKihon.name();
    Report1.ReportFileName = s.AppFolder + u"平成11年事績簿.rpt"_s;
    Report1.WindowState = 2;
    Report1.WindowTitle = ProductTitle;
    try {
        Report1.PrintReport();
    } catch (const jet::JetError& e) {
        ShowMsg(u"事績簿を印刷できませんでした．\r\n"_s + e.text());
    }
}

void FrmTokuGen::CmdEnd_Click() { CloseForm(this); }

void FrmTokuGen::closeEvent(QCloseEvent* e) {
    // By 終了 or by the close box alike, the menu comes back beside the screen, then it goes.
    if (!FrameClosing()) ShowMenu();
    QWidget::closeEvent(e);
}

}  // namespace pelkan::tokugen
