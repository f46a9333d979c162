// The data of a withholding-slip run, read once, and the filling of every field of one slip.
#include "slips/rules/SlipFetch.h"

#include "common/ClassDatetime.h"
#include "common/Currency.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Bulk.h"
#include "platform/db/Recordset.h"
#include "yearend/rules/ModuleKyoju.h"
#include "yearend/rules/NenchoRules.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace pelkan::slips {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

QVariant col(const SlipRecord& row, const QString& name) { return row.value(name); }

// A code or a count as a number; none for Null or a value that is no number.
std::optional<qint64> number(const QVariant& v) {
    if (isNull(v)) return std::nullopt;
    // A real is the decimal it stands for, a half away from zero.
    if (v.typeId() == QMetaType::Double)
        if (const std::optional<Currency> c = currencyOf(v)) return c->toYen(Rounding::HalfAwayFromZero);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    return std::nullopt;
}

// Yes/No columns hold -1 and 0; a Null flag holds no condition.
bool flag(const QVariant& v) {
    if (isNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const auto n = number(v);
    return n && *n != 0;
}
bool flagFalse(const QVariant& v) {
    if (isNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) return !v.toBool();
    const auto n = number(v);
    return n && *n == 0;
}

bool codeIs(const QVariant& v, std::initializer_list<qint64> codes) {
    const auto n = number(v);
    if (!n) return false;
    for (qint64 c : codes)
        if (*n == c) return true;
    return false;
}

QVariant mark(bool on) { return on ? u"*"_s : QString(); }

// The amount columns are whole yen; Null stays Null.
QVariant amount(const QVariant& v) {
    const auto n = number(v);
    return n ? QVariant(*n) : QVariant();
}
qint64 amountOr0(const QVariant& v) { return number(v).value_or(0); }

int eraYear(const QDate& d) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(d.year() * 10000 + d.month() * 100 + d.day(), w);
    return w.Nen;
}

// An amount of the remarks as the tax office reads it, with thousands commas; nothing for Null.
QString remarkYen(const QVariant& v) {
    const auto n = number(v);
    return n ? formatYen(*n) : QString();
}

// The two housing loans the year-end input keeps: the home and its extension.
struct HomeColumns {
    QString date, balance, kind;
};
const HomeColumns kHomes[2] = {{u"居住開始年月日"_s, u"居住借入金残高"_s, u"居住区分_1"_s},
                               {u"増改築居住年月日"_s, u"増改築借入金残高"_s, u"居住区分_2"_s}};

// A housing loan the credit was given for: its start, its year-end balance (0 for none or for
// one that is no number) and the mark of its kind.
struct HomeLoan {
    QDate start;
    qint64 balance = 0;
    QString kind;
};
std::optional<HomeLoan> homeLoan(const SlipRecord& n, const HomeColumns& c, bool credit) {
    const std::optional<QDate> d = ReadDate(col(n, c.date));
    if (!d || !credit) return std::nullopt;
    const QVariant balance = col(n, c.balance), kind = col(n, c.kind);
    HomeLoan loan{*d, 0, {}};
    if (!isNull(balance)) loan.balance = std::max<qint64>(0, wholeYenOf(QVariant(balance.toString())).value_or(0));
    loan.kind = yearend::GetKyojuMark(isNull(kind) ? QVariant(-1) : kind);
    return loan;
}

// One housing-loan line of the remarks, or nothing when it does not apply.
QString housingLine(const SlipRecord& n, const HomeColumns& c, bool credit, bool withBalance) {
    const std::optional<HomeLoan> loan = homeLoan(n, c, credit);
    if (!loan) return {};
    const QString line = u"居住開始年月日 "_s + EraDotDate(loan->start);
    if (!withBalance || loan->balance < 1) return line;
    return line + u" 借入金年末残高 "_s + loan->kind + formatYen(loan->balance).rightJustified(11, u' ');
}

// The housing credit's rows of the forms from 2016: how many loans, and each loan's start in era
// year, month and day, its kind and its balance; blank where no credit was given.
void fillHousingRows(SlipValues& f, const SlipRecord& n, bool credit) {
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        const QString k = QString::number(i + 1);
        const std::optional<HomeLoan> loan = homeLoan(n, kHomes[i], credit);
        if (loan) ++count;
        f[u"Fld居住開始年"_s + k] = loan ? QString::number(eraYear(loan->start)) : QString();
        f[u"Fld居住開始月"_s + k] = loan ? QString::number(loan->start.month()) : QString();
        f[u"Fld居住開始日"_s + k] = loan ? QString::number(loan->start.day()) : QString();
        f[u"Fld住宅借入金等特別控除区分"_s + k] = loan ? loan->kind : QString();
        f[u"Fld住宅借入金等年末残高"_s + k] = loan && loan->balance > 0 ? QVariant(loan->balance) : QVariant();
    }
    f[u"Fld住宅借入金等特別控除適用数"_s] = count > 0 ? QVariant(qint64(count)) : QVariant();
}

// The previous payer's figures. His name and address and the date of leaving are not kept: the
// clerk writes them into a remark.
QString previousEmployer(const SlipRecord& n) {
    return u"前職分("_s + remarkYen(col(n, u"前職総支給額"_s)) + u"円) 税額("_s + remarkYen(col(n, u"前職所得税"_s)) +
           u"円) 社保("_s + remarkYen(col(n, u"前職社保控除"_s)) + u"円)"_s;
}

// The remarks as one text, a part a line; an empty first remark starts the text empty.
void fillRemarkText(SlipValues& f, const SlipRecord& n, bool credit, bool withBalances) {
    QStringList lines;
    for (const QString& c : {u"摘要欄１"_s, u"摘要欄２"_s})
        if (const QString t = col(n, c).toString(); !t.isEmpty()) lines << t;
    if (number(col(n, u"前職総支給額"_s)).value_or(0) != 0)
        lines << previousEmployer(n);
    for (const HomeColumns& home : kHomes) {
        const QString line = housingLine(n, home, credit, withBalances);
        if (!line.isEmpty()) lines << line;
        if (!withBalances) break;  // the older forms know the first home only
    }
    f[u"Fld摘要"_s] = lines.join(u"\r\n"_s);
}

// The remarks as three lines: the first remark; the second or the previous employer; then the
// previous employer or the housing line. A Null second remark counts as the empty one, and a
// housing line behind the previous employer shares the third line rather than being dropped.
void fillRemarkLines(SlipValues& f, const SlipRecord& n, bool credit) {
    const QString second = col(n, u"摘要欄２"_s).toString();
    const bool previous = number(col(n, u"前職総支給額"_s)).value_or(0) != 0;
    const std::optional<QDate> start = ReadDate(col(n, u"居住開始年月日"_s));
    const QString housing = start && credit ? u"居住開始年月日    "_s + EraDotDate(*start) : QString();
    f[u"Fld摘要"_s] = col(n, u"摘要欄１"_s);
    f[u"Fld前職総支給額A"_s] = second.isEmpty() && previous ? QVariant(previousEmployer(n)) : col(n, u"摘要欄２"_s);
    QString third;
    if (!second.isEmpty() && previous) third = previousEmployer(n) + (housing.isEmpty() ? QString() : u" "_s + housing);
    else third = housing;
    f[u"Fld前職総支給額B"_s] = third;
}

}  // namespace

// ---- Rows kept for a run.

namespace {

enum Tag : char { kNull, kFalse, kTrue, kInt, kLong, kDouble, kText, kNullText, kOther, kDecimal };

quint64 zigzag(qint64 n) { return (quint64(n) << 1) ^ quint64(n >> 63); }
qint64 unzigzag(quint64 n) { return qint64(n >> 1) ^ -qint64(n & 1); }

quint64 readUnsigned(const char*& at) {
    quint64 n = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = quint8(*at++);
        n |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80)) return n;
    }
}

// Steps over one cell.
void skipCell(const char*& at) {
    switch (Tag(*at++)) {
    case kInt:
    case kLong:
    case kDecimal:
    case kOther: readUnsigned(at); break;
    case kDouble: at += sizeof(double); break;
    case kText: at += 2 * readUnsigned(at); break;
    default: break;
    }
}

}  // namespace

SlipTable::SlipTable(const QStringList& names) : names_(names) {
    for (int i = 0; i < names_.size(); ++i) index_.insert(names_[i], i);
}

void SlipTable::putUnsigned(quint64 n) {
    while (n >= 0x80) {
        bytes_.append(char(n | 0x80));
        n >>= 7;
    }
    bytes_.append(char(n));
}

void SlipTable::put(const QVariant& v) {
    if (!v.isValid()) {
        bytes_.append(kNull);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: bytes_.append(v.toBool() ? kTrue : kFalse); return;
    case QMetaType::Int:
        bytes_.append(kInt);
        putUnsigned(zigzag(v.toInt()));
        return;
    case QMetaType::LongLong:
        bytes_.append(kLong);
        putUnsigned(zigzag(v.toLongLong()));
        return;
    case QMetaType::Double: {
        // An amount as the decimal it stands for: whole yen as a whole number, a fraction as its
        // ten-thousandths (fewer bytes than the real, and no binary fraction); a real that is no
        // such decimal as it is.
        if (const std::optional<Currency> c = currencyOf(v); c && columnValueOf(*c) == v) {
            if (c->raw() % Currency::kScale == 0) {
                bytes_.append(kLong);
                putUnsigned(zigzag(c->raw() / Currency::kScale));
            } else {
                bytes_.append(kDecimal);
                putUnsigned(zigzag(c->raw()));
            }
            return;
        }
        const double d = v.toDouble();
        bytes_.append(kDouble);
        bytes_.append(reinterpret_cast<const char*>(&d), sizeof d);
        return;
    }
    case QMetaType::QString: {
        const QString t = v.toString();
        if (t.isNull()) {
            bytes_.append(kNullText);
            return;
        }
        bytes_.append(kText);
        putUnsigned(quint64(t.size()));
        bytes_.append(reinterpret_cast<const char*>(t.utf16()), 2 * t.size());
        return;
    }
    default:
        bytes_.append(kOther);
        putUnsigned(quint64(others_.size()));
        others_.append(v);
    }
}

void SlipTable::append(const QVariant* values) {
    starts_.push_back(quint32(bytes_.size()));
    for (int i = 0; i < columnCount(); ++i) put(values[i]);
}

void SlipTable::append(const jet::Reader& reader) {
    starts_.push_back(quint32(bytes_.size()));
    for (int i = 0; i < columnCount(); ++i) put(reader.value(i));
}

QVariant SlipTable::value(int row, int column) const {
    if (column < 0 || column >= columnCount()) return {};
    const char* at = bytes_.constData() + starts_[size_t(row)];
    for (int i = 0; i < column; ++i) skipCell(at);
    switch (Tag(*at++)) {
    case kNull: return {};
    case kFalse: return false;
    case kTrue: return true;
    case kInt: return int(unzigzag(readUnsigned(at)));
    case kLong: return qlonglong(unzigzag(readUnsigned(at)));
    case kDecimal: return columnValueOf(Currency::fromRaw(unzigzag(readUnsigned(at))));
    case kDouble: {
        double d;
        std::memcpy(&d, at, sizeof d);
        return d;
    }
    case kText: {
        const qsizetype n = qsizetype(readUnsigned(at));
        QString t(n, Qt::Uninitialized);
        std::memcpy(t.data(), at, size_t(2 * n));
        return t;
    }
    case kNullText: return QString();
    case kOther: return others_.at(qsizetype(readUnsigned(at)));
    }
    return {};
}

void SlipRecord::add(const SlipTable& table, int row) {
    if (parts_ < kParts) part_[size_t(parts_++)] = {&table, row};
}

QVariant SlipRecord::value(const QString& name) const {
    if (hash_) return hash_->value(name);
    for (int i = 0; i < parts_; ++i) {
        const Part& p = part_[size_t(i)];
        if (const int c = p.table->column(name); c >= 0) return p.table->value(p.row, c);
    }
    return {};
}

SlipRecord SlipStaff::find(qint32 id) const {
    SlipRecord r;
    const auto it = rows.constFind(id);
    if (it == rows.constEnd()) return r;
    for (size_t t = 0; t < tables.size() && t < it->size(); ++t)
        if ((*it)[t] >= 0) r.add(tables[t], (*it)[t]);
    return r;
}

std::optional<QDate> ReadDate(const QVariant& value) {
    if (isNull(value)) return std::nullopt;
    if (value.typeId() == QMetaType::QDate) return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDate d = value.toDateTime().date();
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    qint32 ymd = 0;
    if (!DatetimeObj().ParseDate(value.toString(), ymd)) return std::nullopt;
    const QDate d(ymd / 10000, ymd / 100 % 100, ymd % 100);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

QString EraDotDate(const QDate& date) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(date.year() * 10000 + date.month() * 100 + date.day(), w);
    return u"%1%2. %3. %4"_s.arg(w.Ryakugo).arg(w.Nen).arg(w.Tuki).arg(w.Hi);
}

SlipPayer LoadSlipPayer(jet::Database& kyuyo) {
    SlipPayer p;
    jet::Recordset rs = kyuyo.openRecordset(u"SELECT * FROM [%1]"_s.arg(tables::Jigyosyo), jet::RecordsetType::Snapshot);
    if (rs.eof()) return p;
    p.found = true;
    p.jusyo1 = rs.value(u"住所１"_s);
    p.jusyo2 = rs.value(u"住所２"_s);
    p.name = rs.value(u"事業所名"_s);
    p.tel = rs.value(u"電話番号"_s);
    p.nendo = int(rs[u"現在年度"_s].toLongLong());
    p.getu = int(rs[u"現在月"_s].toLongLong());
    return p;
}

namespace {

// A query's rows read forward into a table of its columns, those `keep` takes (all without it).
SlipTable readTable(jet::Reader& r, const std::function<bool(const jet::Reader&)>& keep = {}) {
    QStringList names;
    for (int i = 0; i < r.fieldCount(); ++i) names << r.fieldName(i);
    SlipTable table(names);
    for (; !r.eof(); r.moveNext())
        if (!keep || keep(r)) table.append(r);
    return table;
}

}  // namespace

SlipStaff LoadSlipStaff(jet::Database& syokuin) {
    // The staff join as one record per employee: 家族区分 leads (its last row of an employee
    // counts), the other three add their first row of him; read once for the whole run.
    SlipStaff staff;
    const QString sources[] = {tables::KazokuKubun, tables::KihonJoho, tables::KeisanKubun, tables::HoninKubun};
    for (int t = 0; t < 4; ++t) {
        jet::Reader r = jet::Reader::open(syokuin, u"SELECT * FROM [%1]"_s.arg(sources[t]));
        const int idCol = r.fieldIndex(u"職員ID"_s);
        int next = 0;  // the place the row kept next takes
        staff.tables.push_back(readTable(r, [&](const jet::Reader& row) {
            const qint32 id = qint32(row.toLongLong(idCol));
            auto it = staff.rows.find(id);
            if (it == staff.rows.end()) {
                if (t > 0) return false;
                it = staff.rows.insert(id, {-1, -1, -1, -1});
            } else if (t > 0 && (*it)[size_t(t)] >= 0) {
                return false;
            }
            (*it)[size_t(t)] = next++;
            return true;
        }));
    }
    return staff;
}

SlipTable LoadSlipRows(jet::Database& kyuyo, const SlipSelection& sel) {
    QString sql = (sel.taisoku == -1 ? u"SELECT * FROM [%1] WHERE [打出区分] <> 2"_s
                                     : u"SELECT * FROM [%1] WHERE [打出区分] = 2"_s)
                      .arg(tables::Nencho);
    QVariantList params;
    if (sel.syozoku >= 0) {
        sql += u" AND [所属ID] = ?"_s;
        params << sel.syozoku;
    }
    sql += u" ORDER BY [所属ID], [配属ID], [職員ID]"_s;
    // Who was paid in December, which the year-end adjustment needs of him.
    QSet<qint64> december;
    for (const QString& t : {tables::Getuji, tables::Syoyo}) {
        jet::Reader d = jet::Reader::open(kyuyo, u"SELECT DISTINCT [職員ID] FROM [%1] WHERE [計算月] = 12"_s.arg(t));
        for (; !d.eof(); d.moveNext()) december << d.value(0).toLongLong();
    }
    jet::Reader r = jet::Reader::open(kyuyo, sql, params);
    QStringList names;
    for (int i = 0; i < r.fieldCount(); ++i) names << r.fieldName(i);
    const int idCol = r.fieldIndex(u"職員ID"_s);
    SlipTable table(names + QStringList{kDecemberPaid});
    QVariantList values(names.size() + 1);
    for (; !r.eof(); r.moveNext()) {
        for (int i = 0; i < names.size(); ++i) values[i] = r.value(i);
        values[names.size()] = december.contains(r.value(idCol).toLongLong()) ? 1 : 0;
        table.append(values.constData());
    }
    return table;
}

namespace {

// 主勤 with the 甲欄; without a staff record the row's category tells, which only such an
// employee gets in office.
bool declaredOf(const SlipRecord& staff, qint64 category) {
    if (!staff.exists()) return category <= 1;
    return codeIs(staff.value(u"勤務形態"_s), {0}) && codeIs(staff.value(u"税金欄"_s), {1});
}

}  // namespace

QString SyorinenCaption(const SlipPayer& payer) {
    const QDate d(payer.nendo, payer.getu, 1);
    if (!payer.found || !d.isValid()) return {};
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(d.year() * 10000 + d.month() * 100 + 1, w);
    return u"%1%2年分"_s.arg(w.Gengou).arg(w.Nen);
}

QString CircleYear(const SlipPayer& payer) {
    const QDate d(payer.nendo, payer.getu, 1);
    if (!payer.found || !d.isValid()) return {};
    return QString::number(eraYear(d) + 1);
}

SlipValues FetchData(const SlipRecord& n, const SlipRecord& staff, const SlipPayer& payer, int genzaiNendo,
                     const FillFlags& fill, bool* othersBelowZero) {
    SlipValues f;
    if (othersBelowZero) *othersBelowZero = false;
    const auto s = [&](const QString& name) { return staff.value(name); };
    const std::optional<qint64> stored = number(col(n, u"打出区分"_s));
    qint64 category = stored.value_or(fill.nullCategoryUnsettled ? 3 : 0);
    if (category < 0 || category > 3) category = 0;

    // Whether he was adjusted: the calculation's rule on his row, his record and his December pay.
    const std::optional<qint64> zaisyoku = number(s(u"在職状況"_s));
    const StaffDates dates{s(u"入職年月日"_s), s(u"退職年月日"_s),
                           zaisyoku ? std::optional<int>(int(*zaisyoku)) : std::nullopt};
    const bool adjusted = yearend::YearEndAdjusted(
        {declaredOf(staff, category), int(category), dates.leftMonthIn(genzaiNendo),
         number(col(n, u"総支払額"_s)).value_or(0), number(col(n, u"給与控除後"_s)).value_or(0),
         number(col(n, kDecemberPaid)).value_or(0) != 0});
    // From 2020 the income is the one after the income-amount adjustment (a row of before keeps
    // only the income before it).
    QVariant income = col(n, u"給与控除後"_s);
    if (fill.form2020 && !isNull(col(n, u"給与所得調整控除後の金額"_s))) income = col(n, u"給与所得調整控除後の金額"_s);

    // Identity and status from the staff record; blank boxes when the employee has none.
    static const QStringList staffFields = {
        u"Fld住所A"_s, u"Fld住所B"_s, u"Fldフリガナ"_s, u"Fld氏名"_s, u"Fld控除対象配偶者有"_s, u"Fld控除対象配偶者無"_s,
        u"Fld控除対象配偶者老人"_s, u"Fld扶養家族の数特定人"_s, u"Fld扶養家族の数老人内"_s, u"Fld扶養家族の数老人人"_s,
        u"Fld扶養家族の数その他人"_s, u"Fld障害者の数特別内"_s, u"Fld障害者の数特別人"_s, u"Fld障害者の数その他人"_s,
        u"Fld16歳未満"_s, u"Fld未成年者"_s, u"Fld乙欄"_s, u"Fld本人が障害者特別"_s, u"Fld本人が障害者その他"_s,
        u"Fld寡婦一般"_s, u"Fld寡婦特別"_s, u"Fld寡夫"_s, u"Fld勤労学生"_s, u"Fld災害者"_s, u"Fld外国人"_s,
        u"Fld中途年"_s, u"Fld中途月"_s, u"Fld中途日"_s, u"Fld生年月日月"_s, u"Fld生年月日日"_s};
    for (const QString& name : staffFields) f.insert(name, QString());
    if (fill.form2020)
        for (const QString& name : {u"Fld寡婦"_s, u"Fldひとり親"_s}) f.insert(name, QString());
    if (fill.husbandAndAged)
        for (const QString& name : {u"Fld夫あり"_s, u"Fld老年者"_s}) f.insert(name, QString());

    if (staff.exists()) {
        f[u"Fld住所A"_s] = s(u"住所１"_s);
        f[u"Fld住所B"_s] = s(u"住所２"_s);
        f[u"Fldフリガナ"_s] = s(u"ﾌﾘｶﾞﾅ"_s);
        f[u"Fld氏名"_s] = s(u"名字"_s).toString() + u' ' + s(u"名前"_s).toString();
        const QVariant haigu = s(u"配偶者"_s);
        f[u"Fld控除対象配偶者有"_s] = mark(codeIs(haigu, {2, 3}));
        f[u"Fld控除対象配偶者無"_s] = mark(codeIs(haigu, {0, 1}));
        f[u"Fld控除対象配偶者老人"_s] = mark(codeIs(haigu, {3}));
        f[u"Fld扶養家族の数特定人"_s] = amount(s(u"特定扶養者"_s));
        f[u"Fld扶養家族の数老人内"_s] = amount(s(u"同居老親等"_s));
        f[u"Fld扶養家族の数老人人"_s] = amount(s(u"老人扶養"_s));
        const auto sonota = number(s(u"その他扶養者"_s)), tokutei = number(s(u"特定扶養者"_s));
        f[u"Fld扶養家族の数その他人"_s] = sonota && tokutei ? QVariant(*sonota - *tokutei) : QVariant();
        if (fill.othersNeverNegative && sonota && tokutei && *sonota < *tokutei) {
            f[u"Fld扶養家族の数その他人"_s] = QString();
            if (othersBelowZero) *othersBelowZero = true;
        }
        f[u"Fld障害者の数特別内"_s] = amount(s(u"同居特別障害者"_s));
        f[u"Fld障害者の数特別人"_s] = amount(s(u"特別障害者"_s));
        f[u"Fld障害者の数その他人"_s] = amount(s(u"一般障害者"_s));
        if (fill.under16) {
            const auto nensyo = number(s(u"年少扶養親族"_s));
            f[u"Fld16歳未満"_s] = nensyo && *nensyo > 0 ? QVariant(*nensyo) : QVariant(QString());
        }
        f[u"Fld未成年者"_s] = mark(flag(s(u"未成年"_s)));
        f[u"Fld乙欄"_s] = mark(codeIs(s(u"税金欄"_s), {2}));
        f[u"Fld本人が障害者特別"_s] = mark(codeIs(s(u"障害者"_s), {1}));
        f[u"Fld本人が障害者その他"_s] = mark(codeIs(s(u"障害者"_s), {2}));
        const QVariant sex = s(u"性別"_s), kafu = s(u"寡夫婦"_s);
        f[u"Fld寡婦一般"_s] = mark(flag(sex) && flag(kafu));
        f[u"Fld寡婦特別"_s] = mark(flag(s(u"特寡婦"_s)));
        f[u"Fld寡夫"_s] = mark(flagFalse(sex) && flag(kafu));
        if (fill.form2020) {
            // From 2020 the marks are the deduction the calculation chooses from the same record;
            // the income limit counts where the slip carries the adjusted income.
            yearend::FamilyData fam;
            fam.woman = flag(sex);
            fam.kafufu = flag(kafu);
            fam.tokukafu = flag(s(u"特寡婦"_s));
            fam.nensyo = number(s(u"年少扶養親族"_s));
            fam.sonota = number(s(u"その他扶養者"_s));
            const yearend::WidowDeduction d =
                yearend::WidowDeductionFrom2020(fam, adjusted ? number(income).value_or(0) : 0);
            f[u"Fld寡婦"_s] = mark(d == yearend::WidowDeduction::Widow);
            f[u"Fldひとり親"_s] = mark(d == yearend::WidowDeduction::SingleParent);
        }
        f[u"Fld勤労学生"_s] = mark(flag(s(u"勤労学生"_s)));
        f[u"Fld災害者"_s] = mark(flag(s(u"災害者"_s)));
        f[u"Fld外国人"_s] = mark(flag(s(u"外国人"_s)));
        if (fill.husbandAndAged) {
            const auto spouse = number(haigu);
            f[u"Fld夫あり"_s] = mark(spouse && *spouse != 0 && flag(sex));
            f[u"Fld老年者"_s] = mark(flag(s(u"老年者"_s)));
        }
    }

    // Joining or leaving during the year.
    const std::optional<QDate> nyusyoku = ReadDate(s(u"入職年月日"_s));
    const bool joinedThisYear = nyusyoku && nyusyoku->year() == genzaiNendo;
    std::optional<QDate> tyuto;
    if (category == 1) tyuto = nyusyoku;
    else if (category == 2) tyuto = dates.leaving() ? dates.leaving() : ReadDate(s(u"退職年月日"_s));
    const bool category3Joined = fill.category3JoinDate && category == 3 && joinedThisYear;
    if (category3Joined) tyuto = nyusyoku;
    if (tyuto) {
        f[u"Fld中途年"_s] = QString::number(eraYear(*tyuto));
        f[u"Fld中途月"_s] = QString::number(tyuto->month());
        f[u"Fld中途日"_s] = QString::number(tyuto->day());
    }
    f[u"Fld中途就職"_s] = mark(category == 1 || category3Joined);
    f[u"Fld中途退職"_s] = mark(category == 2);

    // Birth: era and year as the year-end row keeps them, month and day from the staff record.
    const QString era = col(n, u"生年年号"_s).toString();
    f[u"Fld生年月日明治"_s] = mark(era == u"M"_s);
    f[u"Fld生年月日大正"_s] = mark(era == u"T"_s);
    f[u"Fld生年月日昭和"_s] = mark(era == u"S"_s);
    f[u"Fld生年月日平成"_s] = mark(era == u"H"_s);
    if (fill.form2020) f[u"Fld生年月日令和"_s] = mark(era == u"R"_s);
    f[u"Fld生年月日年"_s] = col(n, u"生年"_s);
    if (const std::optional<QDate> birth = ReadDate(s(u"生年月日"_s))) {
        f[u"Fld生年月日月"_s] = QString::number(birth->month());
        f[u"Fld生年月日日"_s] = QString::number(birth->day());
    }

    f[u"Fld区分"_s] = QString();
    f[u"Fld種別"_s] = u"給与・賞与"_s;
    f[u"Fld受給者番号"_s] = col(n, u"職員ID"_s);


    // Amounts.
    f[u"Fld支払金額"_s] = amount(col(n, u"総支払額"_s));
    f[u"Fld給与所得控除額の金額"_s] = amount(income);
    f[u"Fld所得控除の額の合計額"_s] = amount(col(n, u"各種控除計"_s));
    if (fill.form2020) {
        // Only a deduction that applies is written; 0 is the calculation's "none".
        for (const auto& [field, column] : {std::pair{u"Fld基礎控除の額"_s, u"基礎控除額"_s},
                                            std::pair{u"Fld所得金額調整控除額"_s, u"所得金額調整控除額"_s}}) {
            const auto yen = number(col(n, column));
            f[field] = yen && *yen != 0 ? QVariant(*yen) : QVariant();
        }
    }
    if (fill.spouse2018) {
        // From 2018 the box holds the spouse deduction or the special one, whichever the
        // calculation gave; on an adjusted slip the spouse marks follow it.
        const auto haigu = number(col(n, u"配偶者控除"_s)), special = number(col(n, u"特別配偶控除"_s));
        const qint64 given = haigu.value_or(0) + special.value_or(0);
        f[u"Fld配偶者特別控除の額"_s] = haigu || special ? QVariant(given) : QVariant();
        if (staff.exists() && adjusted) {
            f[u"Fld控除対象配偶者有"_s] = mark(given > 0);
            f[u"Fld控除対象配偶者無"_s] = mark(given <= 0);
            f[u"Fld控除対象配偶者老人"_s] = mark(haigu.value_or(0) > 0 && codeIs(s(u"配偶者"_s), {3}));
        }
    } else {
        f[u"Fld配偶者特別控除の額"_s] = amount(col(n, u"特別配偶控除"_s));
    }
    f[u"Fld配偶者の合計所得"_s] = amount(col(n, u"特別配偶合計所得"_s));
    const auto syaho = number(col(n, u"社保控除計"_s)), sinkoku = number(col(n, u"社保申告分"_s)),
               kyosai = number(col(n, u"小規模共済"_s));
    const bool socialKnown = fill.socialNullAsZero ? (syaho || sinkoku || kyosai) : (syaho && sinkoku && kyosai);
    f[u"Fld社会保険料等の金額"_s] =
        socialKnown ? QVariant(syaho.value_or(0) + sinkoku.value_or(0) + kyosai.value_or(0)) : QVariant();
    // The 2020 form gives the small-business mutual aid its own line inside the sum.
    if (fill.form2020) f[u"Fld社会保険料等の金額内"_s] = kyosai && *kyosai != 0 ? QVariant(*kyosai) : QVariant(QString());
    f[u"Fld生命保険料の金額"_s] = amount(col(n, u"生命保険控除"_s));
    f[u"Fld損害保険料の控除額"_s] = amount(col(n, u"損害保険控除"_s));
    f[u"Fld個人年金保険料の金額"_s] = amount(col(n, u"個人年金控除"_s));
    f[u"Fld長期損害保険料の金額"_s] = amount(col(n, u"長期損害保険料"_s));
    const auto jutaku = number(col(n, u"住宅控除"_s)), nenzei = number(col(n, u"年税額"_s));
    const bool overTax = jutaku && nenzei && *jutaku > *nenzei;
    f[u"Fld住宅借入金等特別控除額"_s] = overTax ? QVariant(*nenzei) : amount(col(n, u"住宅控除"_s));
    if (fill.pensionAndHousing) {
        f[u"Fld国民年金保険料等の金額"_s] = sinkoku && *sinkoku != 0 ? formatYen(*sinkoku) : QString();
        f[u"Fld住宅借入金等特別控除可能額"_s] = overTax ? formatYen(*jutaku) : QString();
    }
    if (fill.specialReduction) {
        const auto reduction = number(col(n, u"特別減税額"_s));
        const bool shown = reduction && *reduction != 0;
        f[u"Fldlbl年調特別減税額"_s] = shown ? u"年調定率控除額"_s : QString();
        f[u"Fld年調特別減税額"_s] = shown ? formatYen(*reduction) + u"円"_s : QString();
    }
    if (fill.premiumDetail) {
        for (const QString& c : {u"旧生命保険料"_s, u"新生命保険料"_s, u"新個人年金保険料"_s, u"介護医療保険料"_s})
            f[u"Fld"_s + c] = amountOr0(col(n, c));
    }

    // Withheld tax: the adjusted tax, except for mid-year leavers and category 3, who were not adjusted.
    const QVariant adjustedTax = number(col(n, u"特別減税額"_s)).value_or(0) != 0 ? amount(col(n, u"特減差引年税額"_s))
                                                                              : amount(col(n, u"差引年税額"_s));
    f[u"Fld源泉徴収税額"_s] = adjusted ? adjustedTax : amount(col(n, u"源泉所得税計"_s));

    if (!adjusted) {
        // An employee the adjustment did not take in (a leaver, category 3: the 乙欄 and the
        // others) has no year-end figures and no deduction on his slip: the boxes stay blank,
        // also where the row keeps 0 or a declared amount.
        static const QString blanks[] = {
            u"Fld給与所得控除額の金額"_s, u"Fld所得控除の額の合計額"_s, u"Fld配偶者特別控除の額"_s, u"Fld配偶者の合計所得"_s,
            u"Fld生命保険料の金額"_s, u"Fld損害保険料の控除額"_s, u"Fld個人年金保険料の金額"_s, u"Fld長期損害保険料の金額"_s,
            u"Fld住宅借入金等特別控除額"_s, u"Fld住宅借入金等特別控除可能額"_s, u"Fld旧生命保険料"_s, u"Fld新生命保険料"_s,
            u"Fld新個人年金保険料"_s, u"Fld介護医療保険料"_s, u"Fld基礎控除の額"_s, u"Fld所得金額調整控除額"_s};
        for (const QString& field : blanks)
            if (auto it = f.find(field); it != f.end()) *it = QVariant();
    }

    // No housing credit was given to an employee who was not adjusted: no housing line nor row.
    const bool credit = adjusted && jutaku && *jutaku > 0;
    if (fill.remarkLines) {
        fillRemarkLines(f, n, credit && fill.remarkHousingLine);
    } else {
        // Where the loans have rows of their own, the remarks leave them out.
        fillRemarkText(f, n, credit && !fill.housingRows, fill.housingBalances);
        if (fill.housingRows) fillHousingRows(f, n, credit);
    }

    if (payer.found) {
        f[u"Fld支払者住所A"_s] = payer.jusyo1;
        f[u"Fld支払者住所B"_s] = payer.jusyo2;
        f[u"Fld支払者名称"_s] = payer.name;
        f[u"Fld支払者電話"_s] = payer.tel;
    }
    return f;
}

}  // namespace pelkan::slips
