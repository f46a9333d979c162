#include "items/ModuleMeisai.h"

#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/SchemaHelpers.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"

#include <array>

namespace pelkan::items {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString& kJigyosyo = tables::Jigyosyo;
const QString& kToroku = tables::KyuyoToroku;
const QString& kMeisai = tables::KyuyoMeisai;
const QString& kToroku24 = tables::KyuyoToroku24;
const QString& kMeisai24 = tables::KyuyoMeisai24;

// The columns every copy names explicitly, so a column added later never shifts a copy.
const QString kMeisaiColumns = u"[明細項目], [印刷明細項目名], [表示明細項目名], [計算区分], [勤怠], [課税区分], [給与種別]"_s;
const QString kTorokuColumns = u"[給与登録項目番号], [給与登録項目名], [入力区分], [残業計算区分], [計算式]"_s;

jet::Database& kyuyo() { return dbs().DbKyuyo; }

// Runs body, turning an engine failure into false with its reason. The body's own
// jet::Transaction rolls back on the way out unless it committed.
template <class Body>
bool guarded(QString* why, Body&& body) {
    if (why)
        why->clear();
    try {
        return body();
    } catch (const jet::JetError& e) {
        if (why)
            *why = e.text();
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromLocal8Bit(e.what());
    }
    return false;
}

bool rowExists(const QString& table, const QString& key, int n) {
    return !jet::isNull(kyuyo().scalar(u"SELECT ["_s + key + u"] FROM ["_s + table + u"] WHERE ["_s + key + u"] = ?"_s, {n}));
}

void appendKeyRow(const QString& table, const QString& key, int n) {
    kyuyo().execute(u"INSERT INTO ["_s + table + u"] (["_s + key + u"]) VALUES (?)"_s, {n});
}

QString textOrEmpty(const QVariant& v) { return jet::isNull(v) ? QString() : v.toString(); }
int codeOrZero(const QVariant& v) { return jet::isNull(v) ? 0 : jet::toNumber(v).toInt(); }
QVariant nullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// A backup table is filled only while it is empty: the first switch's layout is the one kept.
void backupOnce(const QString& backup, const QString& source, const QString& columns, void (*create)()) {
    int count = 0;
    if (ExistTable(kyuyo(), backup))
        count = CountRows(kyuyo(), backup);
    else
        create();
    if (count == 0) {
        kyuyo().execute(u"DELETE FROM ["_s + backup + u"]"_s);
        kyuyo().execute(u"INSERT INTO ["_s + backup + u"] ("_s + columns + u") SELECT "_s + columns + u" FROM ["_s +
                        source + u"]"_s);
    }
}

// Item rows 21-40 become 27-46, rows 21-26 stay as empty pay items, rows up to 52 exist.
void expandToroku30() {
    if (CountRows(kyuyo(), kToroku) == 0 || rowExists(kToroku, u"給与登録項目番号"_s, 52))
        return;
    for (int n = 40; n >= 21; --n) {
        jet::Recordset rs = kyuyo().openRecordset(
            u"SELECT [給与登録項目名], [計算式], [入力区分], [残業計算区分] FROM [%1] WHERE [給与登録項目番号] = ?"_s.arg(tables::KyuyoToroku),
            jet::RecordsetType::Snapshot, {n});
        if (rs.eof()) {
            rs.close();
            continue;
        }
        const QString name = textOrEmpty(rs.value(0));
        const QString formula = textOrEmpty(rs.value(1));
        const int nyuryoku = codeOrZero(rs.value(2));
        const int zangyo = codeOrZero(rs.value(3));
        rs.close();
        kyuyo().execute(u"UPDATE [%1] SET [給与登録項目名] = Null, [計算式] = Null, [入力区分] = Null, "
                        u"[残業計算区分] = Null WHERE [給与登録項目番号] = ?"_s.arg(tables::KyuyoToroku),
                        {n});
        if (!rowExists(kToroku, u"給与登録項目番号"_s, n + 6))
            appendKeyRow(kToroku, u"給与登録項目番号"_s, n + 6);
        kyuyo().execute(u"UPDATE [%1] SET [給与登録項目名] = ?, [計算式] = ?, [入力区分] = ?, "
                        u"[残業計算区分] = ? WHERE [給与登録項目番号] = ?"_s.arg(tables::KyuyoToroku),
                        {name, formula, nyuryoku, zangyo, n + 6});
    }
    for (int n = 47; n <= 52; ++n) {
        if (!rowExists(kToroku, u"給与登録項目番号"_s, n))
            appendKeyRow(kToroku, u"給与登録項目番号"_s, n);
    }
}

// Salary lines: 24 becomes 30, 25-47 become 31-53, 48 becomes 60; 24-29 empty, 54-59 added.
void expandMeisai30() {
    if (CountRows(kyuyo(), kMeisai) == 0 || rowExists(kMeisai, u"明細項目"_s, 60))
        return;
    for (int n = 48; n >= 24; --n) {
        jet::Recordset rs = kyuyo().openRecordset(
            u"SELECT [印刷明細項目名], [表示明細項目名], [計算区分], [勤怠], [課税区分], [給与種別] FROM [%1] "
            u"WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
            jet::RecordsetType::Snapshot, {n});
        if (rs.eof()) {
            rs.close();
            continue;
        }
        const QString print = textOrEmpty(rs.value(0));
        const QString shown = textOrEmpty(rs.value(1));
        int keisan = codeOrZero(rs.value(2));
        const int kintai = codeOrZero(rs.value(3));
        const int kazei = codeOrZero(rs.value(4));
        const int syubetu = codeOrZero(rs.value(5));
        rs.close();
        kyuyo().execute(u"UPDATE [%1] SET [印刷明細項目名] = Null, [表示明細項目名] = Null, [計算区分] = Null, "
                        u"[勤怠] = Null, [課税区分] = Null, [給与種別] = Null WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
                        {n});
        const int target = n == 48 ? 60 : n + 6;
        if (!rowExists(kMeisai, u"明細項目"_s, target))
            appendKeyRow(kMeisai, u"明細項目"_s, target);
        if (keisan >= 21 && keisan <= 40)
            keisan += 6;
        kyuyo().execute(u"UPDATE [%1] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                        u"[勤怠] = ?, [課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
                        {nullIfEmpty(print), nullIfEmpty(shown), keisan, kintai, kazei, syubetu, target});
    }
    for (int n = 49; n <= 59; ++n) {
        if (!rowExists(kMeisai, u"明細項目"_s, n))
            kyuyo().execute(u"INSERT INTO [%1] ([明細項目], [計算区分], [勤怠], [課税区分], [給与種別]) "
                            u"VALUES (?, 0, 0, 0, 0)"_s.arg(tables::KyuyoMeisai),
                            {n});
    }
}

void addLongColumns(const QString& table, const QString& prefix, int from, int to) {
    for (int k = from; k <= to; ++k)
        AppendFieldIfMissing(kyuyo(), table, jet::fieldOf(prefix + QString::number(k), jet::FieldType::Long));
}

bool expand30InTransaction() {
    AppendFieldIfMissing(kyuyo(), kJigyosyo, jet::fieldOf(u"明細数"_s, jet::FieldType::Integer));
    jet::Recordset rs = kyuyo().openRecordset(kJigyosyo, jet::RecordsetType::Snapshot);
    if (rs.eof())
        return false;
    const int su = codeOrZero(rs.value(u"明細数"_s));
    const bool has24 = rs.fieldIndex(u"明細24"_s) >= 0;
    const bool flag24 = has24 && codeOrZero(rs.value(u"明細24"_s)) != 0;
    rs.close();
    if (su == 30 && !flag24)
        return false;

    jet::Transaction t(kyuyo());
    expandToroku30();
    expandMeisai30();
    kyuyo().execute(u"UPDATE [%1] SET [計算区分] = [計算区分] + 6 WHERE [明細項目] BETWEEN 21 AND 40 "
                    u"AND Nz([計算区分], 0) BETWEEN 21 AND 40"_s.arg(tables::SyoyoMeisai));
    addLongColumns(tables::Getuji, u"支給"_s, 25, 30);
    addLongColumns(tables::Getuji, u"控除"_s, 25, 30);
    addLongColumns(tables::KyuyoMaster, u"単価金額"_s, 21, 26);
    addLongColumns(tables::KyuyoMaster, u"控除金額"_s, 21, 26);
    t.commit();
    return true;
}

bool revertInTransaction() {
    jet::Transaction t(kyuyo());
    if (!ExistTable(kyuyo(), kMeisai24) || CountRows(kyuyo(), kMeisai24) != 48 || !ExistTable(kyuyo(), kToroku24) ||
        CountRows(kyuyo(), kToroku24) != 40)
        return false;
    kyuyo().execute(u"DELETE FROM [%1]"_s.arg(tables::KyuyoMeisai));
    kyuyo().execute(u"INSERT INTO [%1] ("_s.arg(tables::KyuyoMeisai) + kMeisaiColumns + u") SELECT "_s + kMeisaiColumns +
                    u" FROM [%1]"_s.arg(tables::KyuyoMeisai24));
    kyuyo().execute(u"UPDATE [%1] SET [計算区分] = [計算区分] - 6 WHERE [明細項目] BETWEEN 21 AND 40 "
                    u"AND Nz([計算区分], 0) BETWEEN 27 AND 52"_s.arg(tables::SyoyoMeisai));
    kyuyo().execute(u"DELETE FROM [%1]"_s.arg(tables::KyuyoToroku));
    kyuyo().execute(u"INSERT INTO [%1] ("_s.arg(tables::KyuyoToroku) + kTorokuColumns + u") SELECT "_s + kTorokuColumns +
                    u" FROM [%1]"_s.arg(tables::KyuyoToroku24));
    t.commit();
    return true;
}

void writeCount(bool meisai24, int su) {
    AppendFieldIfMissing(kyuyo(), kJigyosyo, jet::fieldOf(u"明細24"_s, jet::FieldType::Boolean));
    AppendFieldIfMissing(kyuyo(), kJigyosyo, jet::fieldOf(u"明細数"_s, jet::FieldType::Integer));
    kyuyo().execute(u"UPDATE [%1] SET [明細24] = ?, [明細数] = ?"_s.arg(tables::Jigyosyo), {meisai24, su});
}

}  // namespace

void CreateKyuyoMeisai24Table() {
    kyuyo().execute(u"CREATE TABLE [%1] ([明細項目] INTEGER, [印刷明細項目名] TEXT(50), "
                    u"[表示明細項目名] TEXT(50), [計算区分] INTEGER, [勤怠] INTEGER, [課税区分] INTEGER, "
                    u"[給与種別] INTEGER, CONSTRAINT [Index1] PRIMARY KEY ([明細項目]))"_s.arg(tables::KyuyoMeisai24));
}

void CreateKyuyoToroku24Table() {
    kyuyo().execute(u"CREATE TABLE [%1] ([給与登録項目番号] INTEGER, [給与登録項目名] TEXT(50), "
                    u"[入力区分] INTEGER, [残業計算区分] INTEGER, [計算式] TEXT(50), "
                    u"CONSTRAINT [Index1] PRIMARY KEY ([給与登録項目番号]))"_s.arg(tables::KyuyoToroku24));
}

bool BackupMeisai24(QString* why) {
    return guarded(why, [] {
        jet::Transaction t(kyuyo());
        backupOnce(kMeisai24, kMeisai, kMeisaiColumns, &CreateKyuyoMeisai24Table);
        backupOnce(kToroku24, kToroku, kTorokuColumns, &CreateKyuyoToroku24Table);
        t.commit();
        return true;
    });
}

bool ExpandMeisai30(QString* why) { return guarded(why, expand30InTransaction); }

bool RevertMeisai24(QString* why) { return guarded(why, revertInTransaction); }

bool SwitchMeisaiCount(int count, QString* why) {
    if (count != 24 && count != 30) {
        if (why)
            *why = u"明細の項目数は２４か３０です。"_s;
        return false;
    }
    return guarded(why, [count, why] {
        jet::Transaction t(kyuyo());
        if (count == 30) {
            if (!BackupMeisai24(why) || !ExpandMeisai30(why))
                return false;
            writeCount(false, 30);
        } else {
            if (!RevertMeisai24(why))
                return false;
            writeCount(true, 24);
        }
        t.commit();
        return true;
    });
}

bool NeedsExpandMeisai24(int siyouBango, bool meisai24Flag, int meisaiCount) {
    return siyouBango >= 200 && !meisai24Flag && meisaiCount == 20;
}

bool ExpandMeisai24(QString* why) {
    const bool done = guarded(why, [] {
        jet::Transaction t(kyuyo());
        // Every receiving row exists before a line is cleared, so lines 37-40 have somewhere to go.
        for (int n = 1; n <= 48; ++n) {
            if (!rowExists(kMeisai, u"明細項目"_s, n))
                appendKeyRow(kMeisai, u"明細項目"_s, n);
        }
        for (int i = 40; i >= 21; --i) {
            jet::Recordset rs = kyuyo().openRecordset(
                u"SELECT [印刷明細項目名], [表示明細項目名], [計算区分], [勤怠], [課税区分], [給与種別] FROM [%1] "
                u"WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
                jet::RecordsetType::Snapshot, {i});
            std::array<QVariant, 6> values;
            for (int c = 0; c < 6; ++c)
                values[c] = rs.value(c);
            rs.close();
            // A blank name stays blank (never an empty text), as a blank code does.
            for (int c = 0; c < 2; ++c) {
                if (!jet::isNull(values[c]) && values[c].toString().isEmpty())
                    values[c] = QVariant();
            }
            kyuyo().execute(u"UPDATE [%1] SET [印刷明細項目名] = ?, [表示明細項目名] = ?, [計算区分] = ?, "
                            u"[勤怠] = ?, [課税区分] = ?, [給与種別] = ? WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
                            {values[0], values[1], values[2], values[3], values[4], values[5], i + 4});
            kyuyo().execute(u"UPDATE [%1] SET [印刷明細項目名] = Null, [表示明細項目名] = Null, "
                            u"[計算区分] = Null, [勤怠] = Null, [課税区分] = Null, [給与種別] = Null WHERE [明細項目] = ?"_s.arg(tables::KyuyoMeisai),
                            {i});
        }
        AppendFieldIfMissing(kyuyo(), kJigyosyo, jet::fieldOf(u"明細24"_s, jet::FieldType::Boolean));
        kyuyo().execute(u"UPDATE [%1] SET [明細24] = True"_s.arg(tables::Jigyosyo));
        t.commit();
        return true;
    });
    if (done)
        sharedSettings().Meisai24Flag = true;
    return done;
}

}  // namespace pelkan::items
