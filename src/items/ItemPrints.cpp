#include "items/ItemPrints.h"

#include "common/MsgBox.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "items/ItemTables.h"
#include "platform/db/Convert.h"
#include "platform/report/ReportError.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

const QString& kPList = tables::PList;

QString text(const QVariant& v) { return jet::isNull(v) ? QString() : v.toString(); }
int code(const QVariant& v) { return jet::isNull(v) ? 0 : readNumber(v.toString()).value_or(-1); }
// A Null code has no label here.
QString label(const QVariant& v, QString (*name)(int)) { return jet::isNull(v) ? QString() : name(code(v)); }

void insertRow(jet::Database& db, int group, const QString& title, int number, const QStringList& texts) {
    QString cols = u"[グループ番号], [グループタイトル], [数値_1]"_s, marks = u"?, ?, ?"_s;
    QVariantList params{group, title, number};
    for (int i = 0; i < texts.size(); ++i) {
        cols += u", [文字列_%1]"_s.arg(i + 1);
        marks += u", ?"_s;
        params << texts[i];
    }
    db.execute(u"INSERT INTO [%1] ("_s.arg(tables::PList) + cols + u") VALUES ("_s + marks + u")"_s, params);
}

QString payrollDb() { return sharedSettings().KyuyoDbFolder + u"pelkan.mdb"_s; }

}  // namespace

void CreatePListTable(jet::Database& db) {
    if (db.tableNames().contains(kPList)) return;
    jet::TableDef t;
    t.name = kPList;
    const auto add = [&](const QString& name, jet::FieldType type) {
        t.fields << jet::fieldOf(name, type, type == jet::FieldType::Text ? 255 : 0);
    };
    add(u"グループ番号"_s, jet::FieldType::Long);
    add(u"グループタイトル"_s, jet::FieldType::Text);
    for (int i = 1; i <= 10; ++i) add(u"文字列_%1"_s.arg(i), jet::FieldType::Text);
    for (int i = 1; i <= 10; ++i) add(u"数値_%1"_s.arg(i), jet::FieldType::Long);
    db.createTable(t);
}

void FillKyuyoTorokuList(jet::Database& db, int meisaiCount) {
    const int p = HalfSize(meisaiCount);
    jet::Transaction tr(db);
    db.execute(u"DELETE FROM [%1]"_s.arg(tables::PList));
    jet::Recordset rs = db.openRecordset(
        u"SELECT [給与登録項目番号], [給与登録項目名], [入力区分], [残業計算区分], [計算式] FROM [%1] "
        "WHERE [給与登録項目番号] BETWEEN 1 AND ? ORDER BY [給与登録項目番号]"_s.arg(tables::KyuyoToroku),
        jet::RecordsetType::Snapshot, {2 * p});
    for (; !rs.eof(); rs.moveNext()) {
        const int n = rs.value(0).toInt();
        const int group = n <= p ? 0 : 1;
        const QString name = text(rs.value(1));
        QStringList texts{name};
        if (!name.isEmpty())
            texts << GetNyuryokuKubunName(code(rs.value(2))) << GetZangyoKubunName(code(rs.value(3))) << text(rs.value(4));
        else
            texts << QString() << QString() << QString();
        insertRow(db, group, group == 0 ? u"〔支給登録〕"_s : u"〔控除登録〕"_s, n, texts);
    }
    tr.commit();
}

void FillKyuyoMeisaiList(jet::Database& db) {
    CreatePListTable(db);
    jet::Transaction tr(db);
    db.execute(u"DELETE FROM [%1]"_s.arg(tables::PList));
    const qint64 rows = db.scalar(u"SELECT Count(*) FROM [%1]"_s.arg(tables::KyuyoMeisai)).toLongLong();
    const qint64 h = std::llround(std::nearbyint(double(rows) / 2.0));  // halves to the even one
    jet::Recordset rs = db.openRecordset(
        u"SELECT m.[明細項目], m.[印刷明細項目名], m.[表示明細項目名], m.[計算区分], m.[勤怠], m.[課税区分], m.[給与種別], "
        "k.[給与登録項目名], t.[勤怠項目名] FROM ([%1] AS m "
        "LEFT JOIN [%2] AS k ON m.[計算区分] = k.[給与登録項目番号]) "
        "LEFT JOIN [%3] AS t ON m.[勤怠] = t.[勤怠項目番号] ORDER BY m.[明細項目]"_s.arg(tables::KyuyoMeisai, tables::KyuyoToroku, tables::KintaiToroku),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const int n = rs.value(0).toInt();
        const int group = n <= h ? 0 : 1;
        const QString name = text(rs.value(1));
        QStringList texts{name, text(rs.value(2))};
        if (!name.isEmpty()) {
            const QVariant keisan = rs.value(3), kintai = rs.value(4);
            const QString item = text(rs.value(7));
            texts << (!jet::isNull(keisan) && code(keisan) > 0 && !item.isEmpty() ? item : label(keisan, GetKeisanKubunName));
            texts << (!jet::isNull(kintai) && code(kintai) > 0 ? text(rs.value(8)) : label(kintai, GetKintaiName));
            texts << label(rs.value(5), GetKazeiKubunName) << label(rs.value(6), GetKyuyoSyubetuName);
        } else {
            texts << QString() << QString() << QString() << QString();
        }
        insertRow(db, group, group == 0 ? u"〔支給明細〕"_s : u"〔控除明細〕"_s, n, texts);
    }
    tr.commit();
}

void PrepareItemPrint(ItemPrint print, int meisaiCount, report::ReportControl& r) {
    jet::Database& db = dbs().DbKyuyo;
    const QString mdb = payrollDb();
    QString file;
    switch (print) {
    case ItemPrint::Kintai:
        r.DataFiles(0) = mdb;
        r.DataFiles(1) = QString();
        r.SelectionFormula = u"{%1.勤怠項目番号}>=1 AND {%1.勤怠項目番号}<=20"_s.arg(tables::KintaiToroku);
        file = u"KintaiTouroku.rpt"_s;
        break;
    case ItemPrint::KyuyoToroku:
        for (int i = 0; i <= 100; ++i) r.Formulas(i) = QString();
        FillKyuyoTorokuList(db, meisaiCount);
        r.DataFiles(0) = mdb;
        r.DataFiles(1) = mdb;
        r.SelectionFormula = QString();
        file = u"M_給与登録.rpt"_s;
        break;
    case ItemPrint::KyuyoMeisai:
        FillKyuyoMeisaiList(db);
        for (int i = 0; i <= 4; ++i) r.DataFiles(i) = mdb;
        file = u"M_給与明細.rpt"_s;
        break;
    case ItemPrint::SyoyoMeisai:
        for (int i = 0; i <= 2; ++i) r.DataFiles(i) = mdb;
        r.DataFiles(3) = QString();
        r.DataFiles(4) = QString();
        file = u"SyoyoMeisai.rpt"_s;
        break;
    case ItemPrint::KyuyoMeisai20:
        for (int i = 0; i <= 3; ++i) r.DataFiles(i) = mdb;
        file = u"KyuyoMeisai.rpt"_s;
        break;
    }
    r.ReportFileName = sharedSettings().AppFolder + file;
    r.WindowTitle = ProductTitle;
    r.WindowState = 2;
}

void RunItemPrint(ItemPrint print, report::ReportControl& r) {
    try {
        int count = sharedSettings().MeisaiSu;
        if (print == ItemPrint::KyuyoToroku) count = GetMeisaiCount();
        PrepareItemPrint(print, count, r);
        r.PrintReport();
    } catch (const jet::JetError& e) {
        ShowMsg(u"印刷できませんでした．\n"_s + e.text());
    }
}

}  // namespace pelkan::items
