#include "yearend/rules/NenchoData.h"

#include "common/TableNames.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "tax/TaxTables.h"
#include "yearend/rules/ModuleKyoju.h"
#include "yearend/rules/NenchoError.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

QString bracket(const QString& name) { return u'[' + name + u']'; }

std::optional<int> optInt(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    return int(v.toLongLong());
}
std::optional<qint64> optCount(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    return v.toLongLong();
}
bool flag(const QVariant& v) { return !jet::isNull(v) && v.toLongLong() != 0; }

// A stored whole number as it is, as the amount columns hold them; none for anything else.
std::optional<qint64> storedWhole(const QVariant& v) {
    // Rounding through a double, as other values are, gives the same up to 2^53.
    constexpr qint64 kExact = qint64(1) << 53;
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int*>(v.constData());
    if (v.typeId() == QMetaType::LongLong) {
        const qint64 n = *static_cast<const qlonglong*>(v.constData());
        if (n > -kExact && n < kExact)
            return n;
    }
    return std::nullopt;
}

// The number a stored value stands for; Null and text that is no number count 0.
qint64 wholeOf(const QVariant& v) {
    if (const std::optional<qint64> n = storedWhole(v))
        return *n;
    if (jet::isNull(v))
        return 0;
    try {
        const QVariant n = jet::toNumber(v);
        return jet::isNull(n) ? 0 : qint64(std::llround(n.toDouble()));
    } catch (const jet::JetError&) {
        return 0;
    }
}

// " WHERE <column> = ?" for one employee, nothing for all.
QString oneOf(const QString& column, std::optional<qint32> id, QVariantList& params, const QString& joiner = u" WHERE "_s) {
    if (!id)
        return {};
    params << *id;
    return joiner + column + u" = ?"_s;
}

const QString& settlementTable(bool bonus) { return bonus ? tables::Syoyo : tables::Getuji; }

}  // namespace

NenchoTables LoadNenchoTables(jet::Database& kyuyo, int year) {
    NenchoTables t;
    const QString p = tax::nenchoPrefix(year);
    t.kojogoName = tax::tableName(p, tax::Role::NenchoKojogo);
    t.nenzeiName = tax::tableName(p, tax::Role::NenchoNenzei);
    t.kijun = tax::loadNenchoKijun(kyuyo, tax::tableName(QString(), tax::Role::NenchoKijun));
    t.kojogo = tax::loadNenchoKojogo(kyuyo, t.kojogoName);
    t.nenzei = tax::loadNenchoNenzei(kyuyo, t.nenzeiName);
    return t;
}

NenchoKojo LoadNenchoKojo(jet::Database& kyuyo, const NenchoKojo& current) {
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [控除0], [控除1], [控除2], [控除3], [控除4], [控除5], [控除6], [控除7], [控除8] "
        u"FROM [%1] WHERE [ID] = 1"_s.arg(tables::NenchoKiso),
        jet::RecordsetType::Snapshot);
    if (rs.eof())
        return current;
    NenchoKojo k;
    for (int i = 0; i < 9; ++i) {
        const QVariant v = rs.value(i);
        bool ok = false;
        const qint64 n = jet::isNull(v) ? 0 : v.toLongLong(&ok);
        if (!ok || n < -32768 || n > 32767)
            throw NenchoError(u"年調基礎・扶養等控除額の控除%1が読めません。税表の画面で入力して下さい。"_s.arg(i));
        k.k[i] = n;
    }
    return k;
}

SettleItems LoadNenchoMeisai(jet::Database& kyuyo, bool bonus) {
    SettleItems items;
    const QString& table = bonus ? tables::SyoyoMeisai : tables::KyuyoMeisai;
    jet::Recordset rs = kyuyo.openRecordset(
        u"SELECT [明細項目], [計算区分], [課税区分], [給与種別] FROM "_s + bracket(table) + u" ORDER BY [明細項目]"_s,
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const std::optional<int> item = optInt(rs.value(0));
        if (!item)
            continue;
        // Several matches: the last one read, the highest item, wins.
        if (optInt(rs.value(3)) == 4)
            items.kanpu = *item;
        if (*item >= 20 && optInt(rs.value(2)) == 5 && optInt(rs.value(1)) == 93)
            items.kojoGokei = *item;
    }
    return items;
}

QHash<qint32, StaffRecord> LoadStaff(jet::Database& syokuin, std::optional<qint32> id) {
    QVariantList params;
    const QString sql = u"SELECT [%1].[職員ID], [名字], [名前], [所属名], [生年月日], [入職年月日], [退職年月日], "
                        u"[勤務形態], [税金欄], [在職状況], [給与支給], [賞与支給] FROM [%1] INNER JOIN [%2] "
                        u"ON [%1].[職員ID] = [%2].[職員ID]"_s.arg(tables::KihonJoho, tables::KeisanKubun) +
                        oneOf(bracket(tables::KihonJoho) + u".[職員ID]"_s, id, params);
    jet::Recordset rs = syokuin.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    QHash<qint32, StaffRecord> staff;
    for (; !rs.eof(); rs.moveNext()) {
        StaffRecord s;
        s.id = qint32(rs.value(0).toLongLong());
        s.myoji = rs.value(1).toString();
        s.namae = rs.value(2).toString();
        s.syozoku = rs.value(3).toString();
        s.seinengappi = rs.value(4).toString();
        s.nyusyoku = rs.value(5).toString();
        s.taisyoku = rs.value(6).toString();
        s.kinmuKeitai = optInt(rs.value(7));
        s.zeikin = optInt(rs.value(8));
        s.zaisyoku = optInt(rs.value(9));
        s.kyuyoSikyu = optInt(rs.value(10));
        s.syoyoSikyu = optInt(rs.value(11));
        if (!staff.contains(s.id))
            staff.insert(s.id, s);
    }
    return staff;
}

QHash<qint32, FamilyData> LoadFamily(jet::Database& syokuin, std::optional<qint32> id) {
    QVariantList params;
    const QString sql = u"SELECT [%1].[職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], [特定扶養者], "
                        u"[特別障害者], [同居特別障害者], [一般障害者], [寡夫婦], [勤労学生], [特寡婦], [老年者], [障害者] "
                        u"FROM [%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID]"_s.arg(tables::KazokuKubun,
                                                                                           tables::HoninKubun) +
                        oneOf(bracket(tables::KazokuKubun) + u".[職員ID]"_s, id, params);
    jet::Recordset rs = syokuin.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    QHash<qint32, FamilyData> family;
    for (; !rs.eof(); rs.moveNext()) {
        FamilyData f;
        f.haigu = optInt(rs.value(1)).value_or(0);
        f.ronin = optCount(rs.value(2));
        f.dokyoRoshin = optCount(rs.value(3));
        f.sonota = optCount(rs.value(4));
        f.tokutei = optCount(rs.value(5));
        f.tokuSyogai = optCount(rs.value(6));
        f.dokyoTokuSyogai = optCount(rs.value(7));
        f.ippanSyogai = optCount(rs.value(8));
        f.kafufu = flag(rs.value(9));
        f.kinroGakusei = flag(rs.value(10));
        f.tokukafu = flag(rs.value(11));
        f.ronensya = flag(rs.value(12));
        f.syogaisya = optInt(rs.value(13)).value_or(0);
        const qint32 key = qint32(rs.value(0).toLongLong());
        if (!family.contains(key))
            family.insert(key, f);
    }
    return family;
}

namespace {

// The grouped columns and the table of the year sums, without SELECT.
QString yearSumsOf(const QString& table, bool names = true) {
    return u"[職員ID], Sum([課税対象額]), Sum([社会保険計]), Sum([所得税]), Max([計算月])"_s +
           (names ? u", Max([氏名])"_s : QString()) + u" FROM "_s + bracket(table);
}

// One employee's sums from the row of yearSumsOf that starts at column first.
std::pair<qint32, YearSums> yearSumsAt(const jet::Recordset& rs, int first) {
    return {qint32(rs.value(first).toLongLong()),
            YearSums{wholeOf(rs.value(first + 1)), wholeOf(rs.value(first + 2)), wholeOf(rs.value(first + 3)),
                     int(wholeOf(rs.value(first + 4))),
                     first + 5 < rs.fieldCount() ? rs.value(first + 5).toString() : QString()}};
}

}  // namespace

QHash<qint32, YearSums> LoadYearSums(jet::Database& kyuyo, const QString& table, std::optional<qint32> id) {
    QVariantList params;
    const QString sql = u"SELECT "_s + yearSumsOf(table) + oneOf(u"[職員ID]"_s, id, params) + u" GROUP BY [職員ID]"_s;
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    QHash<qint32, YearSums> sums;
    for (; !rs.eof(); rs.moveNext()) {
        const auto [key, s] = yearSumsAt(rs, 0);
        sums.insert(key, s);
    }
    return sums;
}

AllYearSums LoadAllYearSums(jet::Database& kyuyo, const std::function<bool(qint32)>& needsName) {
    // The first column tells the tables apart. The greatest name of every employee's rows costs
    // a text comparison per row: it is read separately for those who need it.
    const bool names = !needsName;
    const QString sql = u"SELECT 0 AS [表], "_s + yearSumsOf(tables::Getuji, names) +
                        u" GROUP BY [職員ID] UNION ALL SELECT 1, "_s + yearSumsOf(tables::Syoyo, names) +
                        u" GROUP BY [職員ID]"_s;
    jet::Recordset rs = kyuyo.openRecordset(sql, jet::RecordsetType::Snapshot);
    AllYearSums all;
    for (; !rs.eof(); rs.moveNext()) {
        auto [id, sums] = yearSumsAt(rs, 1);
        (rs.value(0).toLongLong() == 0 ? all.kyuyo : all.syoyo).insert(id, sums);
    }
    if (names)
        return all;
    for (auto [table, sums] : {std::pair{tables::Getuji, &all.kyuyo}, std::pair{tables::Syoyo, &all.syoyo}}) {
        for (auto it = sums->begin(); it != sums->end(); ++it) {
            if (needsName(it.key()))
                it->name = kyuyo.scalar(u"SELECT Max([氏名]) FROM "_s + bracket(table) + u" WHERE [職員ID] = ?"_s,
                                        {it.key()})
                               .toString();
        }
    }
    return all;
}

qint64 NenchoRow::amount(const QString& column) const { return wholeOf(values.value(column)); }

void NenchoRow::set(const QString& column, const QVariant& v) {
    // Every written column is in values: a column values lacked is new to written too.
    const qsizetype before = values.size();
    values.insert(column, v);
    if (values.size() != before || !written.contains(column))
        written.append(column);
}

QHash<qint32, NenchoRow> LoadNenchoRows(jet::Database& kyuyo, std::optional<qint32> id, const QStringList& columns) {
    QString list = u"*"_s;
    if (!columns.isEmpty()) {
        const jet::TableDef def = kyuyo.tableDef(tables::Nencho);
        QStringList present{u"[職員ID]"_s};
        for (const QString& c : columns) {
            if (c != u"職員ID"_s && def.field(c))
                present << bracket(c);
        }
        list = present.join(u", "_s);
    }
    QVariantList params;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT "_s + list + u" FROM "_s + bracket(tables::Nencho) + oneOf(u"[職員ID]"_s, id, params),
                                            jet::RecordsetType::Snapshot, params);
    QHash<qint32, NenchoRow> rows;
    const int n = rs.fieldCount();
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << rs.fieldName(i);
    for (; !rs.eof(); rs.moveNext()) {
        NenchoRow row;
        row.exists = true;
        row.values.reserve(n);
        for (int i = 0; i < n; ++i)
            row.values.insert(names[i], rs.value(i));
        const qint32 key = qint32(wholeOf(row.values.value(u"職員ID"_s)));
        // Rows are looked up by 職員ID and the first one found is used.
        if (!rows.contains(key))
            rows.insert(key, row);
    }
    return rows;
}

namespace {

// A batch stores row after row with the same columns: the last statement's text serves again
// while they stay the same.
const QString& nenchoRowSql(const NenchoRow& row) {
    thread_local struct {
        bool exists = false;
        QStringList columns;
        QString sql;
    } last;
    if (last.sql.isEmpty() || last.exists != row.exists || last.columns != row.written) {
        QStringList cols;
        for (const QString& c : row.written)
            cols << bracket(c);
        if (!row.exists) {
            const QStringList marks(cols.size(), u"?"_s);
            last.sql = u"INSERT INTO "_s + bracket(tables::Nencho) + u" ("_s + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')';
        } else {
            last.sql = u"UPDATE "_s + bracket(tables::Nencho) + u" SET "_s + cols.join(u" = ?, "_s) + u" = ? WHERE [職員ID] = ?"_s;
        }
        last.exists = row.exists;
        last.columns = row.written;
    }
    return last.sql;
}

const QString& decemberRowSql(bool bonus, const QList<int>& lines) {
    thread_local struct {
        bool bonus = false;
        QList<int> lines;
        QString sql;
    } last;
    if (last.sql.isEmpty() || last.bonus != bonus || last.lines != lines) {
        QStringList sets;
        for (int k : lines)
            sets << u"[控除%1] = ?"_s.arg(k);
        sets << u"[控除合計] = ?"_s << u"[差引支給額] = ?"_s << u"[振込支給額] = ?"_s << u"[現金支給額] = ?"_s;
        last.sql = u"UPDATE "_s + bracket(settlementTable(bonus)) + u" SET "_s + sets.join(u", "_s) +
                   u" WHERE [職員ID] = ? AND [計算月] = 12"_s;
        last.bonus = bonus;
        last.lines = lines;
    }
    return last.sql;
}

}  // namespace

void SaveNenchoRow(jet::Database& kyuyo, qint32 id, const NenchoRow& row) {
    if (row.written.isEmpty())
        return;
    QVariantList params;
    params.reserve(row.written.size() + 1);
    for (const QString& c : row.written)
        params << row.values.value(c);
    if (!row.exists) {
        kyuyo.execute(nenchoRowSql(row), params);
        return;
    }
    params << id;
    kyuyo.execute(nenchoRowSql(row), params);
    if (kyuyo.recordsAffected() == 0)
        throw NenchoError(u"年調データを更新できませんでした。"_s);
}

QHash<qint32, DecemberRow> LoadDecemberRows(jet::Database& kyuyo, bool bonus, std::optional<qint32> id,
                                            const QList<int>& lines) {
    // Only the columns the settlement reads: the month rows are wide and the batch reads them all.
    const QString table = settlementTable(bonus);
    const jet::TableDef def = kyuyo.tableDef(table);
    QStringList columns;
    for (const char16_t* c : {u"職員ID", u"所得税", u"控除合計", u"支給合計", u"差引支給額", u"振込支給額", u"現金支給額",
                              u"計算区分"}) {
        if (def.field(QString::fromUtf16(c)))
            columns << bracket(QString::fromUtf16(c));
    }
    for (int k : lines) {
        if (k >= 1 && k <= 30 && def.field(u"控除"_s + QString::number(k)))
            columns << bracket(u"控除"_s + QString::number(k));
    }
    QVariantList params;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + bracket(table) +
                                                u" WHERE [計算月] = 12"_s + oneOf(u"[職員ID]"_s, id, params, u" AND "_s),
                                            jet::RecordsetType::Snapshot, params);
    QList<std::pair<int, int>> lineAt;  // (line, field index) of the lines read
    for (int k = 1; k <= 30; ++k) {
        if (const int i = rs.fieldIndex(u"控除"_s + QString::number(k)); i >= 0)
            lineAt.append({k, i});
    }
    auto col = [&](const char16_t* name) { return rs.fieldIndex(QString::fromUtf16(name)); };
    const int iId = col(u"職員ID"), iZei = col(u"所得税"), iGokei = col(u"控除合計"), iSikyu = col(u"支給合計"),
              iSasihiki = col(u"差引支給額"), iFuri = col(u"振込支給額"), iGenkin = col(u"現金支給額"),
              iKubun = col(u"計算区分");
    auto at = [&](int i) { return i < 0 ? qint64(0) : wholeOf(rs.value(i)); };
    // A column the settlement writes: false unless it holds a whole number as stored.
    auto written = [&](int i, qint64& into) {
        const QVariant v = i < 0 ? QVariant() : rs.value(i);
        into = wholeOf(v);
        return i >= 0 && storedWhole(v).has_value();
    };
    // Gathered first so that the table is sized once: the rows are wide.
    std::vector<std::pair<qint32, DecemberRow>> read;
    for (; !rs.eof(); rs.moveNext()) {
        DecemberRow& r = read.emplace_back(qint32(at(iId)), DecemberRow{}).second;
        bool asStored = true;
        for (const auto& [k, i] : lineAt) {
            qint64 v = 0;
            asStored = written(i, v) && asStored;
            r.kojo[k] = v;
        }
        r.syotokuzei = at(iZei);
        r.sikyuGokei = at(iSikyu);
        asStored = written(iGokei, r.kojoGokei) && asStored;
        asStored = written(iSasihiki, r.sasihiki) && asStored;
        asStored = written(iFuri, r.furikomi) && asStored;
        asStored = written(iGenkin, r.genkin) && asStored;
        r.asStored = asStored;
        r.locked = iKubun >= 0 && at(iKubun) == -1;
    }
    QHash<qint32, DecemberRow> rows;
    rows.reserve(qsizetype(read.size()));
    for (const auto& [key, r] : read) {
        if (!rows.contains(key))
            rows.insert(key, r);
    }
    return rows;
}

void SaveDecemberRow(jet::Database& kyuyo, bool bonus, qint32 id, const DecemberRow& row, const QList<int>& lines) {
    QVariantList params;
    for (int k : lines)
        params << *row.kojo[k];
    params << row.kojoGokei << row.sasihiki << row.furikomi << row.genkin << id;
    kyuyo.execute(decemberRowSql(bonus, lines), params);
}

namespace {

const QStringList& declaredAmounts() {
    static const QStringList amounts = {
        u"前職総支給額"_s, u"前職社保控除"_s, u"前職所得税"_s, u"社保申告分"_s, u"小規模共済"_s, u"生命保険控除"_s,
        u"個人年金控除"_s, u"損害保険控除"_s, u"長期損害保険料"_s, u"特別配偶控除"_s, u"特別配偶合計所得"_s,
        u"住宅控除"_s, u"非課税差額"_s, u"特別減税特記"_s, u"特別控除特記"_s, u"旧生命保険料"_s, u"新生命保険料"_s,
        u"新個人年金保険料"_s, u"介護医療保険料"_s, u"居住借入金残高"_s, u"増改築借入金残高"_s,
        u"所得金額調整控除申告書"_s, u"住居特定_1"_s, u"住居特定_2"_s};
    return amounts;
}
const QStringList kDeclaredTexts = {u"摘要欄１"_s, u"摘要欄２"_s};
const QStringList kDeclaredDates = {u"居住開始年月日"_s, u"増改築居住年月日"_s};
const QStringList kDeclaredKinds = {u"居住区分_1"_s, u"居住区分_2"_s};
const QString kHikazeiBiko = u"非課税備考"_s;

}  // namespace

bool HoldsDeclarations(const NenchoRow& row) {
    for (const QString& c : declaredAmounts()) {
        if (row.amount(c) != 0)
            return true;
    }
    for (const QString& c : kDeclaredTexts) {
        if (!row.value(c).toString().trimmed().isEmpty())
            return true;
    }
    for (const QString& c : kDeclaredDates) {
        if (!jet::isNull(row.value(c)))
            return true;
    }
    for (const QString& c : kDeclaredKinds) {
        if (GetKyojuKubun(row.value(c)) > 0)
            return true;
    }
    return row.value(kHikazeiBiko).toString() == u"1"_s;
}

const QStringList& DeclarationColumns() {
    static const QStringList cols = declaredAmounts() + kDeclaredTexts + kDeclaredDates + kDeclaredKinds + QStringList{kHikazeiBiko};
    return cols;
}

const QStringList& ResultColumns() {
    static const QStringList cols = {
        u"給与総支給額"_s, u"賞与総支給額"_s, u"総支払額"_s, u"給与総所得税額"_s, u"賞与総所得税額"_s,
        u"源泉所得税計"_s, u"給与控除後"_s, u"社保控除計"_s, u"基礎・扶養等控除合計"_s, u"配偶者控除"_s,
        u"基礎控除額"_s, u"所得金額調整控除額"_s, u"給与所得調整控除後の金額"_s, u"各種控除計"_s, u"課税対象額"_s,
        u"年税額"_s, u"差引年税額"_s, u"年調所得税額"_s, u"特別減税額"_s, u"特減差引年税額"_s, u"差引超過不足額"_s,
        u"充当金額"_s, u"年調区分"_s};
    return cols;
}

}  // namespace pelkan::yearend
