#include "monthly/rules/MonthlyData.h"

#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"

#include <vector>

using namespace Qt::StringLiterals;
using pelkan::monthly::fields::intOf;
using pelkan::monthly::fields::numbered;
using pelkan::monthly::fields::textOf;

namespace pelkan::monthly {

namespace {


// A whole number the column holds, 0 when it is Null or no number.
qint64 wholeOf(const QVariant& v) {
    const std::optional<Currency> c = decimalOf(v);
    return c ? c->toYen(Rounding::HalfUp) : 0;
}

bool truthOf(const QVariant& v) { return !v.isNull() && intOf(v) != 0; }


// num / den ten-thousandths, a half to the even neighbour.
Currency quotient(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den, r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        q += 1;
    return Currency::fromRaw(qint64(q));
}

// Where named columns lie in a reader's rows, found by name once for each shape of the rows
// (one per query while the tables keep their layout) instead of once for every employee.
class Places {
public:
    // Reading rs: the places found stay while its rows keep the shape they had.
    void follow(const jet::Reader& rs) {
        rs_ = &rs;
        if (std::shared_ptr<const void> now = rs.shape(); now != shape_) {
            shape_ = std::move(now);
            at_.clear();
        }
    }
    // The place of the column `name` each read asks for as `slot`; -1 when the rows lack it.
    int at(size_t slot, const QString& name) {
        if (slot >= at_.size())
            at_.resize(slot + 1, kUnknown);
        if (at_[slot] == kUnknown)
            at_[slot] = rs_->fieldIndex(name);
        return at_[slot];
    }

private:
    static constexpr int kUnknown = -2;
    const jet::Reader* rs_ = nullptr;
    std::shared_ptr<const void> shape_;
    std::vector<int> at_;
};

// A read of a few named columns of a join (or of one table) that asks the engine for those
// columns only, not for every column of every table: the engine's work per row grows with the
// columns it hands over. The list is made from the tables' definitions and made again whenever
// the rows change shape (another database, or its tables changed); a name in none of the tables
// is left out and reads as absent, as it does from the whole row, and where a name is in two of
// them, or the narrow read cannot be opened, the whole row is read as before.
class NarrowRead {
public:
    NarrowRead(QStringList tables, QString fromWhere) : tables_(std::move(tables)), fromWhere_(std::move(fromWhere)) {}

    jet::Reader open(jet::Database& db, const QStringList& wanted, const QVariantList& params) {
        // The same list as before is the same shared data: no names compared.
        if (wanted.constData() != wanted_.constData() && wanted != wanted_) {
            wanted_ = wanted;
            sql_.clear();
            shape_.reset();
        }
        if (sql_.isEmpty())
            sql_ = select(db);
        try {
            jet::Reader rs = jet::Reader::open(db, sql_, params);
            if (rs.shape() == shape_)
                return rs;
            // Rows of another shape than those the list was made for: made again for them.
            const QString now = select(db);
            if (now != sql_) {
                rs.close();
                sql_ = now;
                rs = jet::Reader::open(db, sql_, params);
            }
            shape_ = rs.shape();
            return rs;
        } catch (const jet::JetError&) {
            if (sql_ == whole())
                throw;
            sql_.clear();
            shape_.reset();
            return jet::Reader::open(db, whole(), params);
        }
    }

private:
    QString whole() const { return u"SELECT * FROM "_s + fromWhere_; }
    QString select(jet::Database& db) const {
        std::vector<jet::TableDef> defs;
        try {
            for (const QString& t : tables_)
                defs.push_back(db.tableDef(t));
        } catch (const jet::JetError&) {
            return whole();
        }
        QStringList columns;
        for (const QString& name : wanted_) {
            QString found;
            for (const jet::TableDef& d : defs)
                for (const jet::FieldDef& f : d.fields)
                    if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                        if (!found.isEmpty())
                            return whole();
                        found = u'[' + f.name + u']';  // in one table only: needs no table's name
                    }
            if (!found.isEmpty())
                columns << found;
        }
        return columns.isEmpty() ? whole() : u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + fromWhere_;
    }

    QStringList tables_;
    QString fromWhere_;
    QStringList wanted_;
    QString sql_;
    std::shared_ptr<const void> shape_;
};

QVariant field(const jet::Reader& rs, int i) { return i >= 0 ? rs.value(i) : QVariant(); }

// A field read as a whole number; absent: what a missing column (i < 0) or a Null gives.
qint64 wholeAt(const jet::Reader& rs, int i) { return fields::wholeFieldAt(rs, i, 0, wholeOf); }

int intAt(const jet::Reader& rs, int i, int absent = 0) { return int(fields::wholeFieldAt(rs, i, absent, intOf)); }

}  // namespace

std::optional<Currency> ApplyUnitRule(const UnitRule& r, Currency amount, int premium) {
    if (r.n[1] == Currency())
        return std::nullopt;
    // In ten-thousandths: (B·N1 + N3·N2) · N4 · premium / (10000 · N2 · 1000).
    const __int128 n2 = r.n[1].raw();
    const __int128 num = (__int128(amount.raw()) * r.n[0].raw() + __int128(r.n[2].raw()) * n2) * r.n[3].raw() * premium;
    return quotient(num, n2 * Currency::kScale * 1000);
}

std::optional<Currency> RoundUnit(int hasu, Currency x) {
    switch (hasu) {
    case 0: return x;
    case 1: return yen(x.toYen(Rounding::Ceiling));
    case 2: return yen(x.toYen(Rounding::Floor));
    case 3: return yen(x.toYen(Rounding::HalfUp));
    default: return std::nullopt;
    }
}

MonthlyContext ContextFrom(const SharedSettings& s, int year, int month) {
    MonthlyContext c;
    c.year = year;
    c.month = month;
    c.meisaiSu = s.MeisaiSu;
    c.nenmatuChoseiKubun = s.NenmatuChoseiKubun;
    c.rodoHokenRitu = s.KyuyoRodoHokenRitu;
    c.futuZangyoRitu = s.FutuZangyoRitu;
    c.sinyaZangyoRitu = s.SinyaZangyoRitu;
    c.kyujituSyukinRitu = s.KyujituSyukinRitu;
    c.kyujituSinyaRitu = s.KyujituSinyaRitu;
    c.zangyoChokaRitu = s.ZangyoChokaRitu;
    for (int i = 0; i < 3; ++i) {
        c.nitigaku[i] = s.NitigakuTankaJoken[i];
        c.zangyo[i] = s.ZangyoTankaJoken[i];
    }
    return c;
}

QString StaffData::zeiCaption() const {
    switch (zeikin) {
    case 0: return u"なし"_s;
    case 1: return u"甲"_s;
    case 2: return u"乙"_s;
    default: return {};
    }
}

QString StaffData::haiguCaption() const {
    switch (haigu) {
    case 0: return u"なし"_s;
    case 1: return u"有控無"_s;
    case 2: return u"控除有"_s;
    case 3: return u"老控有"_s;
    default: return {};
    }
}

QString StaffData::tinginCaption() const {
    switch (kyuyoKeisan) {
    case 0: return u"月給"_s;
    case 1: return u"日給"_s;
    case 2: return u"時給"_s;
    case 3: return u"年俸"_s;
    default: return {};
    }
}

QString NoMasterMessage(const QString& name) {
    return name + u"さんの基本データが登録されていません．\r\n月次給与の処理ができません．"_s;
}

int KasanNinzu(const jet::Reader& rs) {
    thread_local Places p;
    p.follow(rs);
    int kasan = 0;
    if (intAt(rs, p.at(0, u"障害者"_s)) != 0) ++kasan;
    if (truthOf(field(rs, p.at(1, u"寡夫婦"_s))) || truthOf(field(rs, p.at(2, u"特寡婦"_s)))) ++kasan;
    if (truthOf(field(rs, p.at(3, u"勤労学生"_s)))) ++kasan;
    kasan += intAt(rs, p.at(4, u"特別障害者"_s)) + intAt(rs, p.at(5, u"一般障害者"_s));
    return kasan;
}

std::optional<StaffData> LoadStaffData(jet::Database& syokuin, qint32 id,
                                      const std::function<void(const jet::Reader&)>& more) {
    // Built once: every employee's load asks the same.
    static const QString from = u"(([%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID]) "
                                u"INNER JOIN [%3] ON [%1].[職員ID] = [%3].[職員ID]) "
                                u"INNER JOIN [%4] ON [%1].[職員ID] = [%4].[職員ID] WHERE [%1].[職員ID] = ?"_s
                                    .arg(tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun, tables::KeisanKubun);
    static const QString sql = u"SELECT * FROM "_s + from;
    // The columns read below and by KasanNinzu; a caller that reads more gets the whole row.
    static const QStringList used = {u"名字"_s,     u"名前"_s,     u"所属名"_s,   u"配属名"_s,   u"税金欄"_s,
                                     u"配偶者"_s,   u"給与計算"_s, u"医療保険"_s, u"年金"_s,     u"介護保険"_s,
                                     u"勤務種別"_s, u"給与支給"_s, u"残業計算"_s, u"雇用保険"_s, u"老人扶養"_s,
                                     u"その他扶養者"_s, u"老年者"_s, u"障害者"_s, u"寡夫婦"_s, u"特寡婦"_s,
                                     u"勤労学生"_s, u"特別障害者"_s, u"一般障害者"_s};
    thread_local NarrowRead narrow({tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun, tables::KeisanKubun},
                                   from);
    // Read forward from the engine: only the columns asked for are taken, not a copy of the row.
    const jet::Reader rs = more ? jet::Reader::open(syokuin, sql, {id}) : narrow.open(syokuin, used, {id});
    if (rs.eof())
        return std::nullopt;
    thread_local Places p;
    p.follow(rs);
    StaffData s;
    s.id = id;
    s.name = textOf(field(rs, p.at(0, u"名字"_s))) + u"　"_s + textOf(field(rs, p.at(1, u"名前"_s)));
    s.syozoku = textOf(field(rs, p.at(2, u"所属名"_s)));
    s.haizoku = textOf(field(rs, p.at(3, u"配属名"_s)));
    // A code not given reads as -1.
    s.zeikin = intAt(rs, p.at(4, u"税金欄"_s), -1);
    s.haigu = intAt(rs, p.at(5, u"配偶者"_s), -1);
    s.kyuyoKeisan = intAt(rs, p.at(6, u"給与計算"_s), -1);
    s.iryoHoken = intAt(rs, p.at(7, u"医療保険"_s));
    s.nenkin = intAt(rs, p.at(8, u"年金"_s));
    s.kaigoHoken = intAt(rs, p.at(9, u"介護保険"_s));
    s.kinmuSyubetu = intAt(rs, p.at(10, u"勤務種別"_s));
    s.kyuyoSikyu = intAt(rs, p.at(11, u"給与支給"_s));
    s.zangyoKeisan = intAt(rs, p.at(12, u"残業計算"_s));
    s.koyoHoken = intAt(rs, p.at(13, u"雇用保険"_s));
    s.fuyoCount = intAt(rs, p.at(14, u"老人扶養"_s)) + intAt(rs, p.at(15, u"その他扶養者"_s));
    s.kasanNinzu = KasanNinzu(rs);
    s.rounensya = truthOf(field(rs, p.at(16, u"老年者"_s)));
    if (more)
        more(rs);
    return s;
}

std::optional<EmployeeData> LoadEmployee(jet::Database& kyuyo, jet::Database& syokuin, qint32 id,
                                         const MonthlyLayout& layout, const MonthlyContext& ctx) {
    EmployeeData e;
    std::optional<StaffData> staff = LoadStaffData(syokuin, id);
    if (!staff)
        return std::nullopt;
    e.staff = *staff;

    thread_local NarrowRead narrow({tables::KyuyoMaster}, u"[%1] WHERE [職員ID] = ?"_s.arg(tables::KyuyoMaster));
    thread_local QStringList used;
    const int N = layout.N;
    thread_local std::vector<QString> tankaNames, kojoNames;
    if (used.size() != 7 + 2 * N) {
        used = QStringList{u"単価算出条件"_s, u"6月住民税"_s, u"残業集計額"_s, u"俸給表コード"_s,
                           u"俸給表_級"_s,   u"俸給表_号"_s, u"有給残日数"_s};
        for (int n = 1; n <= N; ++n)
            used << numbered(tankaNames, u"単価金額"_s, n) << numbered(kojoNames, u"控除金額"_s, n);
    }
    const jet::Reader rs = narrow.open(kyuyo, used, {id});
    if (rs.eof())
        return e;
    thread_local Places p;
    p.follow(rs);
    const int cond = intAt(rs, p.at(0, u"単価算出条件"_s));
    e.tankaJoken = cond == 2 || cond == 3 ? cond : 1;
    PayMasterData m;
    m.tanka.fill(0, 2 * N + 1);
    const qint64 june = wholeAt(rs, p.at(1, u"6月住民税"_s));
    // Slots 8 on: 単価金額n and 控除金額n side by side.
    for (int n = 1; n <= N; ++n) {
        m.tanka[n] = wholeAt(rs, p.at(size_t(6 + 2 * n), numbered(tankaNames, u"単価金額"_s, n)));
        m.tanka[N + n] = ctx.month == 6 && n == layout.juminZeiNo && june > 0
                             ? june
                             : wholeAt(rs, p.at(size_t(7 + 2 * n), numbered(kojoNames, u"控除金額"_s, n)));
    }
    m.zangyoSyukei = wholeAt(rs, p.at(2, u"残業集計額"_s));
    m.hokyuhyoCode = wholeAt(rs, p.at(3, u"俸給表コード"_s));
    m.hokyuhyoKyu = wholeAt(rs, p.at(4, u"俸給表_級"_s));
    m.hokyuhyoGo = wholeAt(rs, p.at(5, u"俸給表_号"_s));
    m.yukyuZan = decimalOf(field(rs, p.at(6, u"有給残日数"_s)));
    e.master = m;
    return e;
}

}  // namespace pelkan::monthly
