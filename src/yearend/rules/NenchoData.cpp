// What the year-end calculation reads and writes, for one employee or for the whole batch at once.
#include "yearend/rules/NenchoData.h"

#include "common/Currency.h"
#include "common/TableNames.h"
#include "platform/db/Bulk.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"
#include "tax/ZeihyoProfile.h"
#include "yearend/rules/ModuleKyoju.h"
#include "yearend/rules/NenchoError.h"

#include <QMutex>
#include <algorithm>
#include <deque>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

QString bracket(const QString& name) { return u'[' + name + u']'; }

// The engine's reals hold whole numbers exactly below 2^53: a stored value or a sum beyond is not
// taken as the whole number stored.
constexpr qint64 kExact = qint64(1) << 53;

// The whole number the variant holds as read (an int or a long long); none for anything else.
std::optional<qint64> heldWhole(const QVariant& v) {
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int*>(v.constData());
    if (v.typeId() == QMetaType::LongLong)
        return *static_cast<const qlonglong*>(v.constData());
    return std::nullopt;
}

// A whole number as stored taken as it is, anything else converted by the variant.
qint64 longOf(const QVariant& v) {
    if (const std::optional<qint64> n = heldWhole(v))
        return *n;
    return v.toLongLong();
}

std::optional<int> optInt(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    return int(longOf(v));
}
std::optional<qint64> optCount(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    return longOf(v);
}

// The same read straight from the reader's field: a stored whole number or Null in one look,
// anything else through its value.
std::optional<qint64> optCount(const jet::Reader& rs, int i) {
    qint64 n = 0;
    switch (rs.held(i, &n)) {
    case jet::Reader::Held::Null: return std::nullopt;
    case jet::Reader::Held::Whole: return n;
    case jet::Reader::Held::Other: break;
    }
    return optCount(rs.value(i));
}
std::optional<int> optInt(const jet::Reader& rs, int i) {
    const std::optional<qint64> n = optCount(rs, i);
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}
bool flag(const jet::Reader& rs, int i) { return optCount(rs, i).value_or(0) != 0; }

// A stored whole number as it is, as the amount columns hold them; none for anything else.
std::optional<qint64> storedWhole(const QVariant& v) {
    const std::optional<qint64> n = heldWhole(v);
    return n && *n > -kExact && *n < kExact ? n : std::nullopt;
}

// The whole yen a stored value stands for, a half away from zero; Null, text that is no number
// and amounts past the currency type count 0. A real or a number's text is read as its decimal,
// never through a binary product.
qint64 wholeOf(const QVariant& v) {
    if (const std::optional<qint64> n = heldWhole(v))
        return *n;
    if (jet::isNull(v))
        return 0;
    const std::optional<Currency> c = v.typeId() == QMetaType::QString ? amountOfNumberText(v.toString()) : currencyOf(v);
    return c ? c->toYen(Rounding::HalfAwayFromZero) : 0;
}

// wholeOf the reader's field, and whether it is a whole number as stored: the common case in
// one look at the field, the rest through its value.
qint64 wholeAt(const jet::Reader& rs, int i, bool* stored = nullptr) {
    qint64 n = 0;
    const jet::Reader::Held h = rs.held(i, &n);
    if (h == jet::Reader::Held::Whole && n > -kExact && n < kExact) {
        if (stored)
            *stored = true;
        return n;
    }
    if (stored)
        *stored = false;
    if (h == jet::Reader::Held::Null)
        return 0;
    const QVariant v = rs.value(i);
    if (stored)
        *stored = storedWhole(v).has_value();
    return wholeOf(v);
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

QString NenchoTablesProblem(jet::Database& kyuyo, const NenchoTables& t, int year) {
    if (QString refused = tax::UnprefixedRowsNotice(kyuyo, tax::nenchoPrefix(year), year); !refused.isEmpty())
        return refused;
    const QStringList tabs = tax::zeihyoTabCaptions(tax::ZeihyoPage::Nencho);
    const struct {
        bool empty;
        QString name, tab;
    } tables[] = {
        {t.kijun.isEmpty(), tax::tableName(QString(), tax::Role::NenchoKijun), tabs.value(0)},
        {t.kojogo.isEmpty(), t.kojogoName, tabs.value(1)},
        {t.nenzei.isEmpty(), t.nenzeiName, tabs.value(2)},
    };
    for (const auto& table : tables) {
        if (!table.empty)
            continue;
        QString text = u"税表「%1」に行がないため、%2年の年末調整は計算しません。"_s.arg(table.name).arg(year);
        // The editor of the later years only shows the year-end tables.
        if (!tax::zeihyoProfile(tax::zeihyoVersionForYear(year), year).nenchoReadOnly)
            text += u"\r\n各種登録の「税表の登録」の「年末調整」で「%1」を登録してください。"_s.arg(table.tab);
        return text;
    }
    return {};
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
    jet::Reader rs = jet::Reader::open(syokuin, sql, params);
    QHash<qint32, StaffRecord> staff;
    for (; !rs.eof(); rs.moveNext()) {
        StaffRecord s;
        s.id = qint32(optCount(rs, 0).value_or(0));
        s.myoji = rs.value(1).toString();
        s.namae = rs.value(2).toString();
        s.syozoku = rs.value(3).toString();
        s.seinengappi = rs.value(4).toString();
        s.nyusyoku = rs.value(5).toString();
        s.taisyoku = rs.value(6).toString();
        s.kinmuKeitai = optInt(rs, 7);
        s.zeikin = optInt(rs, 8);
        s.zaisyoku = optInt(rs, 9);
        s.kyuyoSikyu = optInt(rs, 10);
        s.syoyoSikyu = optInt(rs, 11);
        if (!staff.contains(s.id))
            staff.insert(s.id, s);
    }
    return staff;
}

QHash<qint32, FamilyData> LoadFamily(jet::Database& syokuin, std::optional<qint32> id) {
    QVariantList params;
    // The count under 16 is a column of later staff databases; the sex tells a widow from a widower.
    const QString nensyo =
        syokuin.hasField(tables::KazokuKubun, u"年少扶養親族"_s) ? u"[%1].[年少扶養親族]"_s.arg(tables::KazokuKubun) : u"Null"_s;
    const QString sql = u"SELECT [%1].[職員ID], [配偶者], [老人扶養], [同居老親等], [その他扶養者], [特定扶養者], "
                        u"[特別障害者], [同居特別障害者], [一般障害者], [寡夫婦], [勤労学生], [特寡婦], [老年者], [障害者], "
                        u"(SELECT [性別] FROM [%3] WHERE [%3].[職員ID] = [%1].[職員ID]), %4 "
                        u"FROM [%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID]"_s.arg(tables::KazokuKubun,
                                                                                           tables::HoninKubun,
                                                                                           tables::KihonJoho, nensyo) +
                        oneOf(bracket(tables::KazokuKubun) + u".[職員ID]"_s, id, params);
    jet::Reader rs = jet::Reader::open(syokuin, sql, params);
    QHash<qint32, FamilyData> family;
    for (; !rs.eof(); rs.moveNext()) {
        FamilyData f;
        f.haigu = optInt(rs, 1).value_or(0);
        f.ronin = optCount(rs, 2);
        f.dokyoRoshin = optCount(rs, 3);
        f.sonota = optCount(rs, 4);
        f.tokutei = optCount(rs, 5);
        f.tokuSyogai = optCount(rs, 6);
        f.dokyoTokuSyogai = optCount(rs, 7);
        f.ippanSyogai = optCount(rs, 8);
        f.kafufu = flag(rs, 9);
        f.kinroGakusei = flag(rs, 10);
        f.tokukafu = flag(rs, 11);
        f.ronensya = flag(rs, 12);
        f.syogaisya = optInt(rs, 13).value_or(0);
        f.woman = flag(rs, 14);
        f.nensyo = optCount(rs, 15);
        const qint32 key = qint32(optCount(rs, 0).value_or(0));
        if (!family.contains(key))
            family.insert(key, f);
    }
    return family;
}

namespace {

// The grouped sums of a year table, with the greatest name of the rows.
QString yearSumsOf(const QString& table) {
    return u"[職員ID], Sum([課税対象額]), Sum([社会保険計]), Sum([所得税]), Max([計算月]), Max([氏名]) FROM "_s +
           bracket(table);
}

}  // namespace

QHash<qint32, YearSums> LoadYearSums(jet::Database& kyuyo, const QString& table, std::optional<qint32> id) {
    QVariantList params;
    const QString sql = u"SELECT "_s + yearSumsOf(table) + oneOf(u"[職員ID]"_s, id, params) + u" GROUP BY [職員ID]"_s;
    jet::Reader rs = jet::Reader::open(kyuyo, sql, params);
    QHash<qint32, YearSums> sums;
    for (; !rs.eof(); rs.moveNext()) {
        sums.insert(qint32(longOf(rs.value(0))),
                    YearSums{wholeOf(rs.value(1)), wholeOf(rs.value(2)), wholeOf(rs.value(3)), int(wholeOf(rs.value(4))),
                             rs.value(5).toString()});
    }
    return sums;
}

namespace {

// One employee's sums as the grouped query gives them, made row by row. Only whole numbers as
// stored are summed here; anything else (or sums beyond a double's exact range, which the
// query's reader rounds) leaves the employee to the query itself.
struct SumsOfRows {
    YearSums sums;
    bool anyMonth = false;
    bool exact = true;

    // Each field is looked at once: the pass reads five of every row of the year.
    void add(qint64& into, const jet::Reader& rs, int i) {
        qint64 n = 0;
        switch (rs.held(i, &n)) {
        case jet::Reader::Held::Whole:
            if (__builtin_add_overflow(into, n, &into) || into <= -kExact || into >= kExact)
                exact = false;
            break;
        case jet::Reader::Held::Other: exact = false; break;
        case jet::Reader::Held::Null: break;
        }
    }
    void month(const jet::Reader& rs, int i) {
        qint64 n = 0;
        const jet::Reader::Held h = rs.held(i, &n);
        if (h != jet::Reader::Held::Whole) {
            exact = exact && h == jet::Reader::Held::Null;
            return;
        }
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            exact = false;
            return;
        }
        if (!anyMonth || n > sums.lastMonth)
            sums.lastMonth = int(n);
        anyMonth = true;
    }
};

// Where a December row's columns are in a read, and the row made from them.
struct DecemberColumns {
    QStringList names;  // bracketed, of the columns the table has
    QList<std::pair<int, int>> lineAt;  // (line, field index)
    int iZei = -1, iGokei = -1, iSikyu = -1, iSasihiki = -1, iFuri = -1, iGenkin = -1, iKubun = -1;

    // The columns the settlement reads: the month rows are wide and the batch reads them all.
    DecemberColumns(jet::Database& kyuyo, const QString& table, const QList<int>& lines) {
        const jet::TableDef def = kyuyo.tableDef(table);
        for (const char16_t* c : {u"所得税", u"控除合計", u"支給合計", u"差引支給額", u"振込支給額", u"現金支給額", u"計算区分"}) {
            if (def.field(QString::fromUtf16(c)))
                names << bracket(QString::fromUtf16(c));
        }
        for (int k : lines) {
            if (k >= 1 && k <= 30 && def.field(u"控除"_s + QString::number(k)))
                names << bracket(u"控除"_s + QString::number(k));
        }
    }
    void locate(const jet::Reader& rs) {
        for (int k = 1; k <= 30; ++k) {
            if (const int i = rs.fieldIndex(u"控除"_s + QString::number(k)); i >= 0)
                lineAt.append({k, i});
        }
        auto col = [&](const char16_t* name) { return rs.fieldIndex(QString::fromUtf16(name)); };
        iZei = col(u"所得税");
        iGokei = col(u"控除合計");
        iSikyu = col(u"支給合計");
        iSasihiki = col(u"差引支給額");
        iFuri = col(u"振込支給額");
        iGenkin = col(u"現金支給額");
        iKubun = col(u"計算区分");
    }
    DecemberRow read(const jet::Reader& rs) const {
        auto at = [&](int i) { return i < 0 ? qint64(0) : wholeAt(rs, i); };
        // A column the settlement writes: false unless it holds a whole number as stored.
        auto written = [&](int i, qint64& into) {
            bool stored = false;
            into = i < 0 ? 0 : wholeAt(rs, i, &stored);
            return stored;
        };
        DecemberRow r;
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
        return r;
    }
};

// Every employee's sums of a year table in one pass over its rows. An employee whose rows the
// pass cannot sum exactly is left to the grouped query.
QHash<qint32, YearSums> sumYearTable(jet::Database& kyuyo, const QString& table) {
    jet::Reader rs = jet::Reader::open(
        kyuyo, u"SELECT [職員ID], [計算月], [課税対象額], [社会保険計], [所得税] FROM "_s + bracket(table));
    QHash<qint32, SumsOfRows> made;
    qint32 lastId = 0;
    SumsOfRows* current = nullptr;
    for (; !rs.eof(); rs.moveNext()) {
        qint64 whole = 0;
        const qint32 id = qint32(rs.held(0, &whole) == jet::Reader::Held::Whole ? whole : longOf(rs.value(0)));
        // An employee's rows mostly come one after another.
        if (!current || id != lastId) {
            current = &made[id];
            lastId = id;
        }
        current->month(rs, 1);
        current->add(current->sums.kazei, rs, 2);
        current->add(current->sums.syaho, rs, 3);
        current->add(current->sums.zei, rs, 4);
    }
    QHash<qint32, YearSums> sums;
    sums.reserve(made.size());
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        sums.insert(it.key(), it->exact ? it->sums : LoadYearSums(kyuyo, table, it.key()).value(it.key()));
    return sums;
}

}  // namespace

YearRows LoadYearRows(jet::Database& kyuyo, bool bonus, const QList<int>& lines,
                      const std::function<bool(qint32)>& needsName) {
    YearRows all{sumYearTable(kyuyo, tables::Getuji), sumYearTable(kyuyo, tables::Syoyo),
                 LoadDecemberRows(kyuyo, bonus, {}, lines)};
    // The greatest name of every employee's rows costs a text comparison per row: it is read
    // only for those who need it.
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

namespace {

// The names every row's places stand for, shared by all rows. A name keeps its place for the
// life of the program; the places a batch uses are given before its first row.
struct ColumnNames {
    QMutex lock;
    QHash<QString, int> places;
    std::deque<QString> names;  // by place; a name given out stays where it is
};
ColumnNames& columnNames() {
    static ColumnNames n;
    return n;
}

}  // namespace

NenchoColumn::NenchoColumn(const QString& name) {
    ColumnNames& n = columnNames();
    const QMutexLocker locker(&n.lock);
    const auto it = n.places.constFind(name);
    if (it != n.places.constEnd()) {
        slot_ = *it;
        return;
    }
    slot_ = int(n.names.size());
    n.names.push_back(name);
    n.places.insert(name, slot_);
}

int NenchoColumn::slotOf(const QString& name) {
    ColumnNames& n = columnNames();
    const QMutexLocker locker(&n.lock);
    return n.places.value(name, -1);
}

const QString& NenchoColumn::nameOf(int slot) {
    ColumnNames& n = columnNames();
    const QMutexLocker locker(&n.lock);
    return n.names.at(size_t(slot));
}

int NenchoColumn::count() {
    ColumnNames& n = columnNames();
    const QMutexLocker locker(&n.lock);
    return int(n.names.size());
}

const QVariant& NenchoRow::at(int slot) const {
    static const QVariant null;
    return slot >= 0 && slot < cells_.size() ? cells_[slot].value : null;
}

NenchoRow::Cell& NenchoRow::cell(int slot) {
    // Made as wide as the names given at once, so that a row is not widened column by column.
    if (slot >= cells_.size())
        cells_.resize(std::max(slot + 1, NenchoColumn::count()));
    return cells_[slot];
}

qint64 NenchoRow::amount(const QString& column) const { return wholeOf(at(NenchoColumn::slotOf(column))); }
qint64 NenchoRow::amount(const NenchoColumn& column) const { return wholeOf(at(column.slot())); }

void NenchoRow::set(const NenchoColumn& column, QVariant v) {
    Cell& c = cell(column.slot());
    c.value = std::move(v);
    if (!c.written) {
        c.written = true;
        // Room for every column at the first: a row is written whole.
        if (written_.capacity() == 0)
            written_.reserve(cells_.size());
        written_.append(column.slot());
    }
}

void NenchoRow::clearWritten() {
    for (int slot : std::as_const(written_))
        cells_[slot].written = false;
    written_.clear();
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
    jet::Reader rs = jet::Reader::open(kyuyo, u"SELECT "_s + list + u" FROM "_s + bracket(tables::Nencho) +
                                                  oneOf(u"[職員ID]"_s, id, params),
                                       params);
    QHash<qint32, NenchoRow> rows;
    const int n = rs.fieldCount();
    QList<NenchoColumn> fields;
    for (int i = 0; i < n; ++i)
        fields << NenchoColumn(rs.fieldName(i));
    static const NenchoColumn key(u"職員ID"_s);
    for (; !rs.eof(); rs.moveNext()) {
        NenchoRow row;
        row.exists = true;
        for (int i = 0; i < n; ++i)
            row.hold(fields[i], rs.value(i));
        const qint32 id = qint32(wholeOf(row.at(key.slot())));
        // Rows are looked up by 職員ID and the first one found is used.
        if (!rows.contains(id))
            rows.insert(id, std::move(row));
    }
    return rows;
}

namespace {

QString nenchoRowSql(const NenchoRow& row) {
    QStringList cols;
    for (int slot : row.written())
        cols << bracket(NenchoColumn::nameOf(slot));
    if (!row.exists) {
        const QStringList marks(cols.size(), u"?"_s);
        return u"INSERT INTO "_s + bracket(tables::Nencho) + u" ("_s + cols.join(u", "_s) + u") VALUES ("_s +
               marks.join(u", "_s) + u')';
    }
    return u"UPDATE "_s + bracket(tables::Nencho) + u" SET "_s + cols.join(u" = ?, "_s) + u" = ? WHERE [職員ID] = ?"_s;
}

QString decemberRowSql(bool bonus, const QList<int>& lines) {
    QStringList sets;
    for (int k : lines)
        sets << u"[控除%1] = ?"_s.arg(k);
    sets << u"[控除合計] = ?"_s << u"[差引支給額] = ?"_s << u"[振込支給額] = ?"_s << u"[現金支給額] = ?"_s;
    return u"UPDATE "_s + bracket(settlementTable(bonus)) + u" SET "_s + sets.join(u", "_s) +
           u" WHERE [職員ID] = ? AND [計算月] = 12"_s;
}

}  // namespace

void NenchoWriter::saveRow(qint32 id, const NenchoRow& row) {
    if (row.written().isEmpty())
        return;
    // A batch stores row after row with the same columns: the statement serves again.
    if (!row_.isOpen() || rowExists_ != row.exists || rowSlots_ != row.written()) {
        row_ = jet::Statement::prepare(kyuyo_, nenchoRowSql(row));
        rowExists_ = row.exists;
        rowSlots_ = row.written();
    }
    int p = 0;
    for (int slot : row.written())
        row_.bind(++p, row.at(slot));
    if (!row.exists) {
        row_.execute();
        return;
    }
    row_.bind(++p, id);
    if (row_.execute() == 0)
        throw NenchoError(u"年調データを更新できませんでした。"_s);
}

void NenchoWriter::saveDecember(bool bonus, qint32 id, const DecemberRow& row, const QList<int>& lines) {
    if (!december_.isOpen() || decemberBonus_ != bonus || decemberLines_ != lines) {
        december_ = jet::Statement::prepare(kyuyo_, decemberRowSql(bonus, lines));
        decemberBonus_ = bonus;
        decemberLines_ = lines;
    }
    int p = 0;
    for (int k : lines)
        december_.bind(++p, *row.kojo[k]);
    for (qint64 v : {row.kojoGokei, row.sasihiki, row.furikomi, row.genkin})
        december_.bind(++p, v);
    december_.bind(++p, id);
    december_.execute();
}

void SaveNenchoRow(jet::Database& kyuyo, qint32 id, const NenchoRow& row) { NenchoWriter(kyuyo).saveRow(id, row); }

void SaveDecemberRow(jet::Database& kyuyo, bool bonus, qint32 id, const DecemberRow& row, const QList<int>& lines) {
    NenchoWriter(kyuyo).saveDecember(bonus, id, row, lines);
}

QStringList MissingDecemberColumns(jet::Database& kyuyo, bool bonus, const QList<int>& lines) {
    const jet::TableDef def = kyuyo.tableDef(settlementTable(bonus));
    QStringList missing;
    for (int k : lines) {
        const QString name = u"控除"_s + QString::number(k);
        if (!def.field(name))
            missing << name;
    }
    return missing;
}

QHash<qint32, DecemberRow> LoadDecemberRows(jet::Database& kyuyo, bool bonus, std::optional<qint32> id,
                                            const QList<int>& lines) {
    const QString& table = settlementTable(bonus);
    DecemberColumns dec(kyuyo, table, lines);
    QVariantList params;
    jet::Reader rs = jet::Reader::open(kyuyo, u"SELECT "_s + (QStringList{u"[職員ID]"_s} + dec.names).join(u", "_s) + u" FROM "_s + bracket(table) +
                                                  u" WHERE [計算月] = 12"_s + oneOf(u"[職員ID]"_s, id, params, u" AND "_s),
                                       params);
    dec.locate(rs);
    QHash<qint32, DecemberRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 key = qint32(wholeAt(rs, 0));
        if (!rows.contains(key))
            rows.insert(key, dec.read(rs));
    }
    return rows;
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
