#pragma once
// The payroll year the benchmarks run on: delivered databases filled as a year of work leaves
// them.
#include "common/Databases.h"
#include "platform/db/Database.h"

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
        k.execute("INSERT INTO [年調] ([職員ID], [氏名], [所属名]) VALUES (?, ?, ?)",
                  {id, name, QStringLiteral("営業%1課").arg(id % 7)});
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

// The database files copied into the folder `to` (emptied of them first); seconds.
inline double copyFiles(const QStringList& files, const QString& to) {
    QDir().mkpath(to);
    for (const QString& f : files) QFile::remove(to + u'/' + QFileInfo(f).fileName());
    QElapsedTimer t;
    t.start();
    for (const QString& f : files) QFile::copy(f, to + u'/' + QFileInfo(f).fileName());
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

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench_data
