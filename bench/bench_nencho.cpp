// The year-end batch over 12,000 employees with a year of monthly rows and two bonuses each
// (purge, loads, every employee's calculation, the year-end rows and the December settlement
// stored, each run settling the December rows as they were before any run).
// Floor: the same tables and columns read through SQLite's C interface with prepared statements,
// and the year-end and December rows the batch stored written back, column for column, in one
// transaction, computing nothing.
#include "app/SchemaUpgrade.h"
#include "mkdb/MakeDatabases.h"
#include "platform/db/Database.h"
#include "yearend/rules/NenchoKeisan.h"

#include <QCoreApplication>
#include <algorithm>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include "ratio.h"

using namespace pelkan;
using namespace pelkan::yearend;

namespace {

// Enough that a turn lasts about a second: a shorter one is decided by the moments another
// program takes the machine. PELKAN_BENCH_EMPLOYEES sets another count (the scale runs).
const int kEmployees = bench_ratio::employees(12000);

struct Fixture {
    jet::Database kyuyo, syokuin, kihon;
    NenchoContext ctx;
};

void exec(jet::Database& db, const char* sql, const QVariantList& p = {}) { db.execute(QString::fromUtf8(sql), p); }

void makeFixture(const QString& folder, Fixture& f) {
    makeDeliveredDatabases(folder, 202012);
    f.kyuyo = jet::Database::open(folder + QStringLiteral("/pelkan.mdb"));
    f.syokuin = jet::Database::open(folder + QStringLiteral("/syokuin.mdb"));
    f.kihon = jet::Database::open(folder + QStringLiteral("/kihon.mdb"));
    app::upgradeSchema(f.kyuyo, f.syokuin, f.kihon, [](const QString&, const QString&) { return QString(); });
    exec(f.kyuyo, "UPDATE [給与明細テーブル] SET [給与種別] = 4 WHERE [明細項目] = 42");
    exec(f.kyuyo, "UPDATE [給与明細テーブル] SET [計算区分] = 93, [課税区分] = 5 WHERE [明細項目] = 48");
    {
        jet::Transaction tx(f.syokuin);
        for (int id = 1; id <= kEmployees; ++id) {
            exec(f.syokuin, "INSERT INTO [基本情報] ([職員ID], [名字], [名前], [所属名], [生年月日], [入職年月日], "
                            "[勤務形態]) VALUES (?, '山田', ?, '総務', '1975/6/1', ?, 0)",
                 {id, QStringLiteral("太郎%1").arg(id), id % 10 == 0 ? QStringLiteral("2020/4/1") : QStringLiteral("2010/4/1")});
            exec(f.syokuin, "INSERT INTO [計算区分] ([職員ID], [在職状況], [税金欄], [給与支給], [賞与支給]) "
                            "VALUES (?, 0, 1, ?, 1)",
                 {id, id % 5});
            exec(f.syokuin, "INSERT INTO [家族区分] ([職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], "
                            "[特定扶養者], [特別障害者], [同居特別障害者], [一般障害者]) VALUES (?, ?, 0, 0, ?, 0, 0, 0, 0)",
                 {id, id % 3 == 0 ? 2 : 0, id % 4});
            exec(f.syokuin, "INSERT INTO [本人区分] ([職員ID], [障害者], [老年者], [勤労学生], [特寡婦], [寡夫婦]) "
                            "VALUES (?, 0, 0, 0, 0, 0)",
                 {id});
        }
        tx.commit();
    }
    jet::Transaction tx(f.kyuyo);
    for (int id = 1; id <= kEmployees; ++id) {
        const qint64 kazei = 180000 + id * 250;
        for (int m = 1; m <= 12; ++m)
            exec(f.kyuyo, "INSERT INTO [給与（月次）] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], "
                          "[所得税], [支給合計], [控除合計], [差引支給額], [振込支給額], [現金支給額]) "
                          "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0)",
                 {id, QStringLiteral("山田 太郎%1").arg(id), m, kazei, kazei * 15 / 100, kazei / 40,
                  kazei * 115 / 100, kazei * 15 / 100 + kazei / 40, kazei - kazei / 40});
        for (int m : {7, 12})
            exec(f.kyuyo, "INSERT INTO [賞与] ([職員ID], [氏名], [計算月], [計算区分], [課税対象額], [社会保険計], [所得税], "
                          "[支給合計], [控除合計], [差引支給額]) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
                 {id, QStringLiteral("山田 太郎%1").arg(id), m, kazei * 2, kazei * 3 / 10, kazei / 10, kazei * 23 / 10,
                  kazei * 4 / 10, kazei * 19 / 10});
    }
    tx.commit();
    f.ctx.year = 2020;
    f.ctx.meisaiSu = 24;
}


// The December rows' settlement columns as the fixture made them: each timed batch starts from
// them, so that it settles and writes every December row as a first run does.
struct DecemberCopy {
    QStringList columns;
    QList<QVariantList> rows;  // 職員ID last
};
DecemberCopy gDecember;

void copyDecember(Fixture& f) {
    const jet::TableDef def = f.kyuyo.tableDef(QStringLiteral("給与（月次）"));
    for (int k = 1; k <= 30; ++k)
        if (def.field(QStringLiteral("控除%1").arg(k))) gDecember.columns << QStringLiteral("控除%1").arg(k);
    gDecember.columns << QStringLiteral("控除合計") << QStringLiteral("差引支給額") << QStringLiteral("振込支給額")
                      << QStringLiteral("現金支給額");
    jet::Recordset rs = f.kyuyo.openRecordset(QStringLiteral("SELECT [") + gDecember.columns.join(QStringLiteral("], [")) +
                                                  QStringLiteral("], [職員ID] FROM [給与（月次）] WHERE [計算月] = 12"),
                                              jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i <= gDecember.columns.size(); ++i) row << rs.value(i);
        gDecember.rows << row;
    }
}

void restoreDecember(Fixture& f) {
    const QString sql = QStringLiteral("UPDATE [給与（月次）] SET [") + gDecember.columns.join(QStringLiteral("] = ?, [")) +
                        QStringLiteral("] = ? WHERE [職員ID] = ? AND [計算月] = 12");
    jet::Transaction tx(f.kyuyo);
    for (const QVariantList& row : gDecember.rows) f.kyuyo.execute(sql, row);
    tx.commit();
}

// The batch as the user runs it: every employee's year-end calculation, stored.
void batch(Fixture& f) {
    const BatchResult r = NenchoKeisan(f.kyuyo, f.syokuin, f.ctx);
    bench_ratio::require(r.calculated == kEmployees && r.message().isEmpty(),
                         QStringLiteral("%1 calculated: %2").arg(r.calculated).arg(r.message()).toStdString());
}

// Each turn starts from the rows as a first run finds them: nothing adjusted, the December rows
// unsettled.
void reset(Fixture& f) {
    restoreDecember(f);
    ResetNenchoRows(f.kyuyo);
    bench_ratio::touch(f.kyuyo.name());
}

// The columns the batch stores in each year-end row and in each December row.
const QStringList kNenchoColumns = {
    "氏名", "年調区分", "打出区分", "打出コメント", "所属名", "給与総支給額", "賞与総支給額", "総支払額", "給与総所得税額",
    "賞与総所得税額", "源泉所得税計", "給与控除後", "社保控除計", "基礎控除額", "所得金額調整控除額",
    "給与所得調整控除後の金額", "基礎・扶養等控除合計", "配偶者控除", "各種控除計", "課税対象額", "特減差引年税額", "年税額",
    "差引年税額", "年調所得税額", "特別減税額", "差引超過不足額", "充当金額", "生年年号", "生年", "年調"};
const QStringList kDecemberColumns = {"控除18", "控除24", "控除合計", "差引支給額", "振込支給額", "現金支給額"};

struct Floor {
    bench_ratio::Db kyuyo, syokuin;
    bench_ratio::Rows nencho, december;  // as the batch stored them
    Floor(const QString& folder)
        : kyuyo(folder + QStringLiteral("/pelkan.mdb")), syokuin(folder + QStringLiteral("/syokuin.mdb")) {
        nencho = bench_ratio::Rows::read(
            kyuyo, QStringLiteral("SELECT %1, 職員ID FROM 年調").arg(bench_ratio::columnList(kNenchoColumns)));
        december = bench_ratio::Rows::read(kyuyo, QStringLiteral("SELECT %1, 職員ID, 計算月 FROM \"給与（月次）\" WHERE 計算月 = 12")
                                                      .arg(bench_ratio::columnList(kDecemberColumns)));
    }
    void run() {
        using bench_ratio::readAll;
        readAll(syokuin, "SELECT 基本情報.職員ID, 名字, 名前, 所属名, 生年月日, 入職年月日, 退職年月日, 勤務形態, 税金欄, 在職状況, "
                         "給与支給, 賞与支給 FROM 基本情報 INNER JOIN 計算区分 ON 基本情報.職員ID = 計算区分.職員ID");
        readAll(syokuin, "SELECT 家族区分.職員ID, 配偶者, 老人扶養, 同居老親等, その他扶養者, 特定扶養者, 特別障害者, 同居特別障害者, "
                         "一般障害者, 寡夫婦, 勤労学生, 特寡婦, 老年者, 障害者 FROM 家族区分 INNER JOIN 本人区分 ON "
                         "家族区分.職員ID = 本人区分.職員ID");
        kyuyo.exec("BEGIN IMMEDIATE");
        readAll(kyuyo, "SELECT * FROM 年調計算基準額");
        readAll(kyuyo, "SELECT * FROM \"2020年調年税額\"");
        readAll(kyuyo, "SELECT * FROM \"2020年調所得控除後\"");
        readAll(kyuyo, "SELECT 控除0, 控除1, 控除2, 控除3, 控除4, 控除5, 控除6, 控除7, 控除8 FROM \"年調基礎・扶養等控除額\" WHERE ID = 1");
        readAll(kyuyo, "SELECT 明細項目, 計算区分, 課税区分, 給与種別 FROM 給与明細テーブル ORDER BY 明細項目");
        readAll(kyuyo, "SELECT 職員ID, 計算月, 課税対象額, 社会保険計, 所得税 FROM \"給与（月次）\"");
        readAll(kyuyo, "SELECT 職員ID, 計算月, 課税対象額, 社会保険計, 所得税 FROM 賞与");
        readAll(kyuyo, "SELECT 職員ID, 所得税, 控除合計, 支給合計, 差引支給額, 振込支給額, 現金支給額, 計算区分, 控除18, 控除24 "
                       "FROM \"給与（月次）\" WHERE 計算月 = 12");
        readAll(kyuyo, "SELECT 職員ID, 年調, 前職総支給額, 前職所得税, 前職社保控除, 非課税差額, 社保申告分, 小規模共済, 生命保険控除, "
                       "損害保険控除, 特別配偶控除, 住宅控除, 特別減税特記, 所得金額調整控除申告書 FROM 年調");
        bench_ratio::updateAll(kyuyo, QStringLiteral("年調"), kNenchoColumns, {QStringLiteral("職員ID")}, nencho);
        bench_ratio::updateAll(kyuyo, QStringLiteral("給与（月次）"), kDecemberColumns,
                               {QStringLiteral("職員ID"), QStringLiteral("計算月")}, december);
        kyuyo.commit();
    }
};

// The December rows' settlement columns, read afresh by the engine, in the order of the staff.
std::vector<qint64> decemberState(const QString& path) {
    bench_ratio::Db db(path, true);
    bench_ratio::Stmt st(db, QStringLiteral("SELECT 職員ID, %1 FROM \"給与（月次）\" WHERE 計算月 = 12 ORDER BY 職員ID")
                                 .arg(bench_ratio::columnList(kDecemberColumns)));
    std::vector<qint64> v;
    while (st.step())
        for (int i = 0; i <= kDecemberColumns.size(); ++i) v.push_back(st.int64(i));
    return v;
}
std::vector<qint64> gSettled;  // as the first batch settled them

// Both sides must leave every year-end row adjusted and every December row settled as the
// batch settles it: a turn that skipped the December rows would be quicker and wrong.
void checkAdjusted(Fixture& f) {
    const qint64 adjusted = bench_ratio::countOf(f.kyuyo.name(), QStringLiteral("SELECT count(*) FROM 年調 WHERE 年調 = '調整'"));
    bench_ratio::require(adjusted == kEmployees, "only " + std::to_string(adjusted) + " rows adjusted");
    bench_ratio::require(decemberState(f.kyuyo.name()) == gSettled, "the December rows are not settled as the batch settles them");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    Fixture f;
    makeFixture(dir.path(), f);
    copyDecember(f);
    try {
        reset(f);
        const std::vector<qint64> unsettled = decemberState(f.kyuyo.name());
        batch(f);  // every year-end row exists from here on, as after the first run of a year
        gSettled = decemberState(f.kyuyo.name());
        bench_ratio::require(gSettled.size() == size_t(kEmployees) * (kDecemberColumns.size() + 1) && gSettled != unsettled,
                             "the first batch settled no December row");
        checkAdjusted(f);
    } catch (const std::exception& ex) {
        bench_ratio::printFailed("nencho_batch", ex.what());
        return 1;
    }
    Floor floor(dir.path());
    return bench_ratio::measure(
        "nencho_batch", "<=", 1.5,
        "the same columns read with prepared statements, the stored year-end and December rows rewritten in one "
        "transaction",
        {[&] { batch(f); }, [&] { floor.run(); }, [&] { reset(f); }, [&] { checkAdjusted(f); }, [&] { checkAdjusted(f); }});
}
