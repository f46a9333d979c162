#include "tokugen/rules/TokuGenData.h"

#include "common/Currency.h"
#include "common/TableNames.h"

#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace pelkan::tokugen {

namespace {

QString bracket(const QString& name) { return u'[' + name + u']'; }

std::optional<qint64> intOf(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    return wholeYenOf(v);
}

jet::TableDef tokuGenDef() {
    using jet::FieldType;
    jet::TableDef t;
    t.name = tables::TokuGen;
    t.fields = {jet::fieldOf(u"職員ID"_s, FieldType::Long),   jet::fieldOf(u"氏名"_s, FieldType::Text),
                jet::fieldOf(u"給与支給"_s, FieldType::Integer), jet::fieldOf(u"賞与支給"_s, FieldType::Integer),
                jet::fieldOf(u"適用税額"_s, FieldType::Long),   jet::fieldOf(u"調整控除額"_s, FieldType::Long),
                jet::fieldOf(u"控除1"_s, FieldType::Long),      jet::fieldOf(u"控除2"_s, FieldType::Long),
                jet::fieldOf(u"控除3"_s, FieldType::Long),      jet::fieldOf(u"控除残額"_s, FieldType::Long)};
    return t;
}

jet::TableDef genzeiTukiDef() {
    jet::TableDef t;
    t.name = tables::GenzeiTuki;
    for (const QString& c : {u"1回目"_s, u"2回目"_s, u"3回目"_s})
        t.fields << jet::fieldOf(c, jet::FieldType::Long);
    return t;
}

const QString kStaffSql =
    u"SELECT [%1].[職員ID], [名字], [名前], [給与支給], [賞与支給], [税金欄], [在職状況], [退職年月日] "
    u"FROM [%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID]"_s.arg(tables::KihonJoho, tables::KeisanKubun);

QList<StaffRow> loadStaff(jet::Database& syokuin) {
    QList<StaffRow> out;
    jet::Recordset rs = syokuin.openRecordset(kStaffSql, jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        StaffRow s;
        s.id = qint32(rs.value(0).toLongLong());
        s.simei = rs.value(1).toString() + u"　"_s + rs.value(2).toString();
        s.kyuyoSikyu = rs.value(3);
        s.syoyoSikyu = rs.value(4);
        s.zeikin = rs.value(5);
        s.zaisyoku = rs.value(6);
        s.taisyoku = rs.value(7);
        out << s;
    }
    return out;
}

// January to March tax by employee: summed by 職員ID alone, so a name changed in between loses
// no month; an empty 所得税 adds nothing.
QHash<qint32, qint64> firstQuarterTax(jet::Database& kyuyo, const QString& table) {
    QHash<qint32, qint64> sums;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT [職員ID], Sum([所得税]) AS [税] FROM "_s + bracket(table) +
                                                u" WHERE [計算月] <= 3 GROUP BY [職員ID]"_s,
                                            jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        sums.insert(qint32(rs.value(0).toLongLong()), intOf(rs.value(1)).value_or(0));
    return sums;
}

Rounds roundsOf(const QVariant& kojo, const QVariant& k1, const QVariant& k2, const QVariant& k3) {
    return {.kojo = intOf(kojo).value_or(0), .kai = {intOf(k1), intOf(k2), intOf(k3)}};
}

// Detaches when the run leaves, after its transaction has ended.
struct Attached {
    jet::Database& db;
    QString alias;
    ~Attached() {
        try { db.detach(alias); } catch (...) {}
    }
};

}  // namespace

jet::Database OpenTokuGenDb(const QString& path, QStringList* made) {
    jet::Database db = QFileInfo::exists(path) ? jet::Database::open(path) : jet::Database::create(path);
    for (const jet::TableDef& def : {tokuGenDef(), genzeiTukiDef()}) {
        if (!db.hasTable(def.name)) {
            db.createTable(def);
            if (made)
                *made << def.name;
        }
    }
    return db;
}

void CalcTyoseiKojo(jet::Database& syokuin, jet::Database& kyuyo, jet::Database& tokugen) {
    const QList<StaffRow> staff = loadStaff(syokuin);
    const QHash<qint32, qint64> kyuyoZei = firstQuarterTax(kyuyo, tables::Getuji);
    const QHash<qint32, qint64> syoyoZei = firstQuarterTax(kyuyo, tables::Syoyo);
    QHash<qint32, Rounds> existing;
    {
        jet::Recordset rs = tokugen.openRecordset(
            u"SELECT [職員ID], [控除1], [控除2], [控除3] FROM [%1]"_s.arg(tables::TokuGen), jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const qint32 id = qint32(rs.value(0).toLongLong());
            if (!existing.contains(id))
                existing.insert(id, roundsOf({}, rs.value(1), rs.value(2), rs.value(3)));
        }
    }
    jet::Transaction t(tokugen);
    for (const StaffRow& s : staff) {
        if (!Qualifies(s))
            continue;
        const qint64 tekiyo = kyuyoZei.value(s.id) + syoyoZei.value(s.id);
        if (tekiyo <= 0)
            continue;
        Rounds r = existing.value(s.id);
        r.kojo = TyoseiKojo(tekiyo);
        const QVariantList values{s.simei, s.kyuyoSikyu, s.syoyoSikyu, tekiyo, r.kojo, Zangaku(r), s.id};
        if (existing.contains(s.id))
            tokugen.execute(u"UPDATE [%1] SET [氏名] = ?, [給与支給] = ?, [賞与支給] = ?, [適用税額] = ?, "
                            u"[調整控除額] = ?, [控除残額] = ? WHERE [職員ID] = ?"_s.arg(tables::TokuGen),
                            values);
        else
            tokugen.execute(u"INSERT INTO [%1] ([氏名], [給与支給], [賞与支給], [適用税額], [調整控除額], "
                            u"[控除残額], [職員ID]) VALUES (?, ?, ?, ?, ?, ?, ?)"_s.arg(tables::TokuGen),
                            values);
    }
    t.commit();
}

QList<TokuGenRow> LoadTokuGenRows(jet::Database& tokugen) {
    QList<TokuGenRow> out;
    jet::Recordset rs = tokugen.openRecordset(u"SELECT [職員ID], [氏名], [適用税額], [調整控除額], [控除1], [控除2], "
                                              u"[控除3], [控除残額] FROM [%1]"_s.arg(tables::TokuGen),
                                              jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        out << TokuGenRow{qint32(rs.value(0).toLongLong()), rs.value(1).toString(), rs.value(2), rs.value(3),
                          rs.value(4), rs.value(5), rs.value(6), rs.value(7)};
    return out;
}

namespace {

struct MonthRow {
    yearend::DecemberRow row;
    QHash<QString, bool> empty;  // the columns the run reads that hold no amount
};

QHash<qint32, MonthRow> loadMonthRows(jet::Database& kyuyo, const QString& table, int month) {
    const jet::TableDef def = kyuyo.tableDef(table);
    QStringList columns{u"職員ID"_s, u"所得税"_s, u"控除合計"_s, u"支給合計"_s, u"差引支給額"_s, u"振込支給額"_s,
                        u"現金支給額"_s};
    for (int k = 1; k <= 30; ++k) {
        if (def.field(u"控除"_s + QString::number(k)))
            columns << u"控除"_s + QString::number(k);
    }
    QStringList bracketed;
    for (const QString& c : columns)
        bracketed << bracket(c);
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT "_s + bracketed.join(u", "_s) + u" FROM "_s + bracket(table) +
                                                u" WHERE [計算月] = ?"_s,
                                            jet::RecordsetType::Snapshot, {month});
    QHash<qint32, MonthRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(rs.value(0).toLongLong());
        if (rows.contains(id))
            continue;
        MonthRow m;
        auto amount = [&](int i) {
            const std::optional<qint64> v = intOf(rs.value(i));
            if (!v)
                m.empty.insert(columns[i], true);
            return v.value_or(0);
        };
        m.row.syotokuzei = amount(1);
        m.row.kojoGokei = amount(2);
        m.row.sikyuGokei = amount(3);
        m.row.sasihiki = amount(4);
        m.row.furikomi = amount(5);
        m.row.genkin = amount(6);
        for (int i = 7; i < columns.size(); ++i)
            m.row.kojo[columns[i].mid(2).toInt()] = amount(i);
        rows.insert(id, m);
    }
    return rows;
}

bool sameRow(const yearend::DecemberRow& a, const yearend::DecemberRow& b) {
    return a.kojo == b.kojo && a.syotokuzei == b.syotokuzei && a.kojoGokei == b.kojoGokei &&
           a.sasihiki == b.sasihiki && a.furikomi == b.furikomi && a.genkin == b.genkin;
}

struct Planned {
    qint32 id = 0;
    qint64 amount = 0, zangaku = 0;
    std::optional<yearend::DecemberRow> month = {};  // the rewritten month row, when it changed
    QList<int> lines = {};
};

}  // namespace

RunResult RunGenzei(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& tokugen, const RunRequest& req) {
    const QString& layoutTable = req.bonus ? tables::SyoyoMeisai : tables::KyuyoMeisai;
    const QString& monthTable = req.bonus ? tables::Syoyo : tables::Getuji;
    QList<LayoutRow> layout;
    {
        jet::Recordset rs = kyuyo.openRecordset(u"SELECT [明細項目], [計算区分], [課税区分], [給与種別] FROM "_s +
                                                    bracket(layoutTable) + u" ORDER BY [明細項目]"_s,
                                                jet::RecordsetType::Snapshot);
        auto opt = [&](int i) {
            const std::optional<qint64> v = intOf(rs.value(i));
            return v ? std::optional<int>(int(*v)) : std::nullopt;
        };
        for (; !rs.eof(); rs.moveNext())
            layout << LayoutRow{opt(0), opt(1), opt(2), opt(3)};
    }
    const Lines lines = FindLines(layout);
    if (const QString missing = MissingLines(lines); !missing.isEmpty())
        throw TokuGenError(layoutTable + u"に"_s + missing + u"の項目がありません．減税は実行しませんでした．"_s);

    GenzeiTuki tuki;
    {
        jet::Recordset rs = tokugen.openRecordset(u"SELECT [1回目], [2回目], [3回目] FROM [%1]"_s.arg(tables::GenzeiTuki),
                                                  jet::RecordsetType::Snapshot);
        if (!rs.eof()) {
            tuki.exists = true;
            for (int i = 0; i < 3; ++i)
                tuki.kai[i] = intOf(rs.value(i));
        }
    }
    const bool hadRow = tuki.exists;
    bool claimed = false;
    const int round = ChooseRound(tuki, RunCode(req.bonus, req.month), &claimed);
    if (round == 0)
        return {RunResult::NoRoundLeft, 0, 0};

    QHash<qint32, StaffRow> staff;
    for (const StaffRow& s : loadStaff(syokuin))
        staff.insert(s.id, s);
    QHash<qint32, MonthRow> months = loadMonthRows(kyuyo, monthTable, req.month);
    const int base = yearend::DeductionBase(req.bonus, req.meisaiSu);
    const QString kaiColumn = u"控除"_s + QString::number(round);

    // Everything is worked out first, so that a refusal comes before any write.
    QList<Planned> plan;
    jet::Recordset rs = tokugen.openRecordset(
        u"SELECT [職員ID], [給与支給], [賞与支給], [調整控除額], [控除1], [控除2], [控除3] FROM [%1]"_s.arg(tables::TokuGen),
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(rs.value(0).toLongLong());
        if (!staff.contains(id) || !Qualifies(staff[id]))
            continue;
        Rounds r = roundsOf(rs.value(3), rs.value(4), rs.value(5), rs.value(6));
        Planned p{.id = id};
        const qint64 remaining = Remaining(r, round);
        if (remaining > 0 && months.contains(id)) {
            MonthRow& m = months[id];
            const QList<int> read{lines.syotokuzei, lines.genzei, lines.kojoGokei};
            QStringList empty;
            for (int item : read) {
                const QString c = u"控除"_s + QString::number(item - base);
                if (m.empty.contains(c) && !empty.contains(c))
                    empty << c;
            }
            for (const QString& c : {u"控除合計"_s, u"支給合計"_s}) {
                if (m.empty.contains(c))
                    empty << c;
            }
            if (!empty.isEmpty())
                throw TokuGenError(u"職員ID %1 の%2の%3が空です．減税は実行しませんでした．"_s.arg(id).arg(monthTable,
                                                                                              empty.join(u"，"_s)));
            const std::optional<qint64> kubun = intOf(rs.value(req.bonus ? 2 : 1));
            yearend::DecemberRow after = m.row;
            const std::optional<qint64> a = ApplyToRow(after, lines, base, int(kubun.value_or(-1)), remaining, &p.lines);
            if (!a)
                throw TokuGenError(layoutTable + u"の所得税，減税・還付，控除合計の項目が"_s + monthTable +
                                   u"の控除欄にありません．減税は実行しませんでした．"_s);
            p.amount = *a;
            if (!sameRow(after, m.row))
                p.month = after;
        }
        r.kai[round - 1] = p.amount;
        p.zangaku = Zangaku(r);
        plan << p;
    }
    rs.close();

    const QString alias = u"tokugen"_s;
    kyuyo.attach(alias, tokugen.name());
    Attached attached{kyuyo, alias};
    jet::Transaction t(kyuyo);
    if (claimed) {
        if (hadRow)
            kyuyo.execute(u"UPDATE [tokugen].[%1] SET [%2回目] = ?"_s.arg(tables::GenzeiTuki, QString::number(round)), {*tuki.kai[round - 1]});
        else
            kyuyo.execute(u"INSERT INTO [tokugen].[%1] ([1回目]) VALUES (?)"_s.arg(tables::GenzeiTuki), {*tuki.kai[0]});
    }
    RunResult result{RunResult::Done, round, 0};
    for (const Planned& p : plan) {
        if (p.month) {
            QStringList sets{u"[所得税] = ?"_s};
            QVariantList params{p.month->syotokuzei};
            for (int k : p.lines) {
                sets << u"[控除%1] = ?"_s.arg(k);
                params << *p.month->kojo[k];
            }
            sets << u"[控除合計] = ?"_s << u"[差引支給額] = ?"_s << u"[振込支給額] = ?"_s << u"[現金支給額] = ?"_s;
            params << p.month->kojoGokei << p.month->sasihiki << p.month->furikomi << p.month->genkin << p.id
                   << req.month;
            kyuyo.execute(u"UPDATE "_s + bracket(monthTable) + u" SET "_s + sets.join(u", "_s) +
                              u" WHERE [職員ID] = ? AND [計算月] = ?"_s,
                          params);
            // A changed month row asks for the year-end adjustment again, as every save of it does.
            kyuyo.execute(u"UPDATE [%1] SET [年調] = '未調整' WHERE [職員ID] = ?"_s.arg(tables::Nencho), {p.id});
            ++result.changedRows;
        }
        kyuyo.execute(u"UPDATE [tokugen].[%1] SET "_s.arg(tables::TokuGen) + bracket(kaiColumn) +
                          u" = ?, [控除残額] = ? WHERE [職員ID] = ?"_s,
                      {p.amount, p.zangaku, p.id});
    }
    t.commit();
    return result;
}

}  // namespace pelkan::tokugen
