#pragma once
// The payroll year the benchmarks run on: delivered databases filled as a year of work leaves
// them.
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"
#include "ratio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariantList>
#include <algorithm>
#include <vector>

namespace bench_data {

// `employees` employees up to the close of `month`: the staff records, the pay masters, the
// months before it closed and it open with their amounts, a July bonus and the year-end rows.
inline void fillYearToDate(int kEmployees, int kMonth) {
    using namespace pelkan;
    jet::Database& s = dbs().DbSyokuin;
    {
        jet::Transaction tx(s);
        for (int id = 1; id <= kEmployees; ++id) {
            s.execute("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ], [性別], [生年月日], [郵便番号], "
                      "[住所１], [住所２], [自宅電話], [所属名], [配属名], [入職年月日], [支払科目], [振込銀行名], "
                      "[振込口座番号], [預金種別], [勤務種別], [勤務形態]) VALUES (?, '山田', ?, ?, ?, ?, "
                      "'150-0001', '東京都渋谷区神宮前一丁目', ?, '03-3400-0000', ?, ?, '2010/4/1', '振込', "
                      "'みずほ銀行', ?, 1, 0, 0)",
                      {id, QStringLiteral("太郎%1").arg(id), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ%1").arg(id), id % 2 ? -1 : 0,
                       QStringLiteral("%1/%2/%3").arg(1960 + id % 40).arg(1 + id % 12).arg(1 + id % 28),
                       QStringLiteral("%1番地 第%2ビル").arg(id).arg(id % 9 + 1),
                       QStringLiteral("営業%1課").arg(id % 7), QStringLiteral("第%1係").arg(id % 5),
                       QStringLiteral("%1").arg(1000000 + id * 7)});
            s.execute("INSERT INTO [本人区分] ([職員ID], [未成年], [障害者], [老年者], [勤労学生], [災害者], [外国人], "
                      "[特寡婦], [寡夫婦]) VALUES (?, 0, 0, 0, 0, 0, 0, 0, 0)",
                      {id});
            s.execute("INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                      "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)",
                      {id, id % 2, id % 3});
            s.execute("INSERT INTO [計算区分] ([職員ID], [在職状況], [残業計算], [給与計算], [税金欄], [雇用保険], "
                      "[医療保険], [年金], [給与支給], [賞与支給]) VALUES (?, 0, 1, 0, 0, 1, 1, 1, 0, 0)",
                      {id});
        }
        tx.commit();
    }
    jet::Database& k = dbs().DbKyuyo;
    jet::Transaction tx(k);
    k.execute("UPDATE [勤怠登録テーブル] SET [勤怠種別] = 5 WHERE [勤怠項目番号] = 5");
    const QString pay = QStringLiteral("[支給1], [支給2], [支給3], [支給4], [支給5], [支給6], [控除1], [控除2], "
                                       "[控除3], [控除4], [控除5], [所得税], [社会保険計], [課税対象額], [支給合計], "
                                       "[控除合計], [差引支給額], [振込支給額]");
    const QString amounts = QStringLiteral("?, 15000, 12000, 8000, ?, 3000, 14000, 25000, 1800, 10000, 5000, "
                                           "?, 40800, ?, ?, ?, ?, ?");
    auto amountValues = [](int id, int base) {
        const int over = (id * 37) % 40000;
        const int total = base + 15000 + 12000 + 8000 + over + 3000;
        const int tax = total / 40;
        const int ded = 40800 + 10000 + 5000 + tax;
        return QVariantList{base, over, tax, total - 40800, total, ded, total - ded, total - ded};
    };
    for (int id = 1; id <= kEmployees; ++id) {
        const QString name = QStringLiteral("山田 太郎%1").arg(id);
        k.execute("INSERT INTO [給与マスター] ([職員ID], [氏名], [有給残日数], [単価金額1], [単価金額2], [単価金額3], [控除金額1], "
                  "[控除金額2]) VALUES (?, ?, 20, ?, 15000, 12000, 14000, 25000)",
                  {id, name, 250000 + id * 10});
        // The year-end figures as the year-end batch leaves them: what the slips and the
        // withholding summary print.
        k.execute("INSERT INTO [年調] ([職員ID], [氏名], [所属名], [打出区分], [生年年号], [生年], [総支払額], [給与控除後], "
                  "[各種控除計], [差引年税額], [源泉所得税計], [年税額], [差引超過不足額], [住宅控除], [社保控除計], "
                  "[社保申告分], [小規模共済], [生命保険控除], [旧生命保険料], [摘要欄１], [居住開始年月日], "
                  "[居住借入金残高], [居住区分_1]) VALUES (?, ?, ?, ?, 'S', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 40000, "
                  "80000, ?, #2015/4/1#, 23000000, 1)",
                  {id, name, QStringLiteral("営業%1課").arg(id % 7), id % 10 == 0 ? 1 : 0, QString::number(40 + id % 20),
                   3000000 + id * 1000, 2000000 + id * 700, 900000 + id * 10, 45000 + id, 50000 + id - (id % 3) * 3000,
                   45000 + id, 5000 - (id % 3) * 3000, id % 7 == 0 ? 200000 : 0, 450000 + id, id % 5 == 0 ? 12000 : 0,
                   id % 3 == 0 ? QVariant(QStringLiteral("扶養控除等申告書提出")) : QVariant()});
        QVariantList b{id, name, QStringLiteral("営業%1課").arg(id % 7), QStringLiteral("第%1係").arg(id % 5)};
        b << amountValues(id, 500000);
        k.execute("INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [所属名], [配属名], [計算区分], [支給1], [支給5], "
                  "[所得税], [課税対象額], [支給合計], [控除合計], [差引支給額], [振込支給額]) "
                  "VALUES (?, ?, 7, ?, ?, -1, ?, ?, ?, ?, ?, ?, ?, ?)",
                  b);
    }
    // Each month's rows are made when that month is worked on.
    for (int month = 1; month <= kMonth; ++month)
        for (int id = 1; id <= kEmployees; ++id) {
            QVariantList v{id, QStringLiteral("山田 太郎%1").arg(id), month, QStringLiteral("営業%1課").arg(id % 7),
                           QStringLiteral("第%1係").arg(id % 5), month < kMonth ? -1 : 0, 21, 168, (id * month) % 20,
                           id % 3, 20 - id % 3};
            v << amountValues(id, 250000 + id * 10);
            k.execute("INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [所属名], [配属名], [計算区分], [勤怠1], "
                      "[勤怠2], [勤怠3], [勤怠5], [有給残日数], " + pay +
                          ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " + amounts + ")",
                      v);
        }
    tx.commit();
}

// The year of a business of `employees` employees, twelve months stored and December open, made in
// `folder` and left open as the program's shared handles.
inline void makeYear(const QString& folder, int employees) {
    pelkan::test::openSharedDatabases(folder, 202012);
    fillYearToDate(employees, 12);
}

// The settings of December 2020 as the program reads them from its files, for the year above.
inline void settleDecember() {
    auto& s = pelkan::sharedSettings();
    s.AppFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/reports");
    s.JigyosyoMei = QStringLiteral("北海商店");
    s.GenzaiNendo = 2020;
    s.GenzaiGetu = 12;
    s.SyoriDate = QDate(2020, 12, 1);
    s.KyuyoSikyuNiti = 25;
    s.MeisaiSu = 20;
    s.SyoyoSikyuDate[0] = QDate(2020, 7, 10);  // the July bonus the year holds
}

// The database files copied into the folder `to` (emptied of them first); seconds.
inline double copyFiles(const QStringList& files, const QString& to) {
    QDir().mkpath(to);
    for (const QString& f : files) QFile::remove(to + u'/' + QFileInfo(f).fileName());
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) {
        QFile source(f);
        const QString copy = to + u'/' + QFileInfo(f).fileName();
        if (!source.copy(copy)) throw bench_ratio::writeFailed(copy, "the copy of " + f.toStdString(), source.errorString().toStdString());
    }
    return t.nsecsElapsed() / 1e9;
}

// What the benchmarks measure against: the three open database files copied once into the
// folder `to` (emptied of them first); seconds.
inline double copyThreeFiles(const QString& to) {
    pelkan::Databases& d = pelkan::dbs();
    return copyFiles({d.DbKyuyo.name(), d.DbSyokuin.name(), d.DbKihon.name()}, to);
}

// The three closed database files of the folder `from` copied into `to`.
inline void copyDatabaseFiles(const QString& from, const QString& to) {
    QStringList files;
    for (const char* f : {"pelkan.mdb", "syokuin.mdb", "kihon.mdb"}) files << from + u'/' + QLatin1String(f);
    copyFiles(files, to);
}

// The floor of the salary wage ledger's work table: emptied and refilled with the year's lines by
// one INSERT ... SELECT in one transaction (no placeholders to work out, the texts built by
// SQLite), then read back in the ledger's order.
inline void refillLedger(sqlite3* db, int employees) {
    QStringList cols{QStringLiteral("職員ID"), QStringLiteral("氏名"), QStringLiteral("所属名"), QStringLiteral("配属名"),
                     QStringLiteral("計算月")};
    QStringList out = cols, in = cols;
    out << QStringLiteral("支給日") << QStringLiteral("印刷") << QStringLiteral("出勤日数") << QStringLiteral("有給日数");
    in << QStringLiteral("計算月 || '月25日'") << QStringLiteral("-1") << QStringLiteral("printf('%.1f', 勤怠1)")
       << QStringLiteral("CASE WHEN 勤怠5 = 0 THEN NULL ELSE printf('%.2f 日', 勤怠5) END");
    for (const char* stem : {"支給", "控除"})
        for (int i = 1; i <= 20; ++i) {
            out << QStringLiteral("%1%2").arg(QString::fromUtf8(stem)).arg(i);
            in << out.last();
        }
    for (const char* c : {"差引支給額", "振込支給額", "現金支給額"}) {
        out << QString::fromUtf8(c);
        in << out.last();
    }
    const QString sql = QStringLiteral("BEGIN; DELETE FROM 印刷用賃金台帳; INSERT INTO 印刷用賃金台帳 (%1) SELECT %2 FROM "
                                       "\"給与（月次）\" WHERE 計算月 >= 1 ORDER BY 職員ID, 計算月; COMMIT;")
                            .arg(out.join(u','), in.join(u','));
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string why = std::string("floor: ") + (err ? err : "?");
        sqlite3_free(err);
        throw bench_ratio::FloorError(why);
    }
    bench_ratio::require(sqlite3_changes(db) == employees * 12, "floor: the ledger's rows were not all copied");
    bench_ratio::readAll(db, QStringLiteral("SELECT * FROM 印刷用賃金台帳 ORDER BY 職員ID, 計算月"));
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench_data
