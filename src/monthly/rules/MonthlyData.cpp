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
    return c ? floorYen(*c + Currency::fromRaw(Currency::kScale / 2)) : 0;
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

QVariant field(const jet::Reader& rs, const QString& name) {
    const int i = rs.fieldIndex(name);  // one lookup of the name, not two
    return i >= 0 ? rs.value(i) : QVariant();
}

template <class Read>
qint64 readAt(const jet::Reader& rs, const QString& name, qint64 absent, Read read) {
    return fields::wholeFieldAt(rs, rs.fieldIndex(name), absent, read);
}

qint64 wholeAt(const jet::Reader& rs, const QString& name) { return readAt(rs, name, 0, wholeOf); }

int intAt(const jet::Reader& rs, const QString& name, int absent = 0) {
    return int(readAt(rs, name, absent, intOf));
}

}  // namespace

UnitRule UnitRuleOf(const std::array<double, 5>& t) {
    UnitRule r;
    for (int i = 0; i < 4; ++i)
        r.n[i] = decimalOf(QVariant(t[i])).value_or(Currency());
    r.hasu = int(t[4]);
    return r;
}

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
    case 1: return yen(ceilYen(x));
    case 2: return yen(floorYen(x));
    case 3: return yen(halfUpYen(x));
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
        c.nitigaku[i] = UnitRuleOf(s.NitigakuTankaJoken[i]);
        c.zangyo[i] = UnitRuleOf(s.ZangyoTankaJoken[i]);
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
    int kasan = 0;
    if (intAt(rs, u"障害者"_s) != 0) ++kasan;
    if (truthOf(field(rs, u"寡夫婦"_s)) || truthOf(field(rs, u"特寡婦"_s))) ++kasan;
    if (truthOf(field(rs, u"勤労学生"_s))) ++kasan;
    kasan += intAt(rs, u"特別障害者"_s) + intAt(rs, u"一般障害者"_s);
    return kasan;
}

std::optional<StaffData> LoadStaffData(jet::Database& syokuin, qint32 id,
                                      const std::function<void(const jet::Reader&)>& more) {
    // Built once: every employee's load asks the same.
    static const QString sql = u"SELECT * FROM (([%1] INNER JOIN [%2] ON [%1].[職員ID] = [%2].[職員ID]) "
                               u"INNER JOIN [%3] ON [%1].[職員ID] = [%3].[職員ID]) "
                               u"INNER JOIN [%4] ON [%1].[職員ID] = [%4].[職員ID] WHERE [%1].[職員ID] = ?"_s
                                   .arg(tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun, tables::KeisanKubun);
    // Read forward from the engine: only the columns asked for are taken, not a copy of the row.
    const jet::Reader rs = jet::Reader::open(syokuin, sql, {id});
    if (rs.eof())
        return std::nullopt;
    StaffData s;
    s.id = id;
    s.name = textOf(field(rs, u"名字"_s)) + u"　"_s + textOf(field(rs, u"名前"_s));
    s.syozoku = textOf(field(rs, u"所属名"_s));
    s.haizoku = textOf(field(rs, u"配属名"_s));
    // A code not given reads as -1.
    s.zeikin = intAt(rs, u"税金欄"_s, -1);
    s.haigu = intAt(rs, u"配偶者"_s, -1);
    s.kyuyoKeisan = intAt(rs, u"給与計算"_s, -1);
    s.iryoHoken = intAt(rs, u"医療保険"_s);
    s.nenkin = intAt(rs, u"年金"_s);
    s.kaigoHoken = intAt(rs, u"介護保険"_s);
    s.kinmuSyubetu = intAt(rs, u"勤務種別"_s);
    s.kyuyoSikyu = intAt(rs, u"給与支給"_s);
    s.zangyoKeisan = intAt(rs, u"残業計算"_s);
    s.koyoHoken = intAt(rs, u"雇用保険"_s);
    s.fuyoCount = intAt(rs, u"老人扶養"_s) + intAt(rs, u"その他扶養者"_s);
    s.kasanNinzu = KasanNinzu(rs);
    s.rounensya = truthOf(field(rs, u"老年者"_s));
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

    static const QString sql = u"SELECT * FROM [%1] WHERE [職員ID] = ?"_s.arg(tables::KyuyoMaster);
    const jet::Reader rs = jet::Reader::open(kyuyo, sql, {id});
    if (rs.eof())
        return e;
    const int cond = intAt(rs, u"単価算出条件"_s);
    e.tankaJoken = cond == 2 || cond == 3 ? cond : 1;
    PayMasterData m;
    const int N = layout.N;
    m.tanka.fill(0, 2 * N + 1);
    const qint64 june = wholeAt(rs, u"6月住民税"_s);
    thread_local std::vector<QString> tankaNames, kojoNames;
    for (int n = 1; n <= N; ++n) {
        m.tanka[n] = wholeAt(rs, numbered(tankaNames, u"単価金額"_s, n));
        m.tanka[N + n] = ctx.month == 6 && n == layout.juminZeiNo && june > 0
                             ? june
                             : wholeAt(rs, numbered(kojoNames, u"控除金額"_s, n));
    }
    m.zangyoSyukei = wholeAt(rs, u"残業集計額"_s);
    m.hokyuhyoCode = wholeAt(rs, u"俸給表コード"_s);
    m.hokyuhyoKyu = wholeAt(rs, u"俸給表_級"_s);
    m.hokyuhyoGo = wholeAt(rs, u"俸給表_号"_s);
    m.yukyuZan = decimalOf(field(rs, u"有給残日数"_s));
    e.master = m;
    return e;
}

}  // namespace pelkan::monthly
