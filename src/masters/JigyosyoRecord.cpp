// The business settings record (事業所データ) loaded and stored for its editor, without widgets.
#include "masters/JigyosyoRecord.h"

#include "common/BoxMessages.h"
#include "common/ClassDatetime.h"
#include "common/ClosedPeriod.h"
#include "common/FileHelpers.h"
#include "common/Currency.h"
#include "common/StoreRow.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"
#include "platform/db/Convert.h"
#include "platform/db/JetError.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "platform/text/HalfWidth.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace pelkan::masters {
namespace {

const QString kDigits = u"１２３４５６"_s;

QVariant value(jet::Recordset& rs, const QString& column) {
    try {
        return rs.value(column);
    } catch (const jet::JetError&) {
        return {};  // a column an older row lacks reads as Null
    }
}

// A stored value as the whole number it stands for, a half away from zero.
std::optional<qint64> wholeOf(const QVariant& v) {
    const std::optional<Currency> c = currencyOf(v);
    if (!c) return std::nullopt;
    return c->toYen(Rounding::HalfAwayFromZero);
}

// How a stored value shows in its box.
QString number(const QVariant& v) {
    const auto n = wholeOf(v);
    return n ? QString::number(*n) : QString();
}

QString numberOrEmptyWhenZero(const QVariant& v) {
    const auto n = wholeOf(v);
    return n && *n != 0 ? QString::number(*n) : QString();
}

QString formatted(const QVariant& v, const QString& fmt) { return jet::fn::format(v, fmt).toString(); }

binding::Show formattedWhenSet(const QString& fmt, double divisor, bool zeroShown = false) {
    return [fmt, divisor, zeroShown](const QVariant& v) {
        const auto n = wholeOf(v);
        if (!n || (*n == 0 && !zeroShown)) return QString();
        return formatted(divisor == 1 ? QVariant(*n) : QVariant(double(*n) / divisor), fmt);
    };
}

// Hundredths shown in plain decimals without trailing zeros: 4100 as 41, 6790 as 67.9.
QString hundredths(const QVariant& v) {
    const auto n = wholeOf(v);
    if (!n || *n == 0) return {};
    const qint64 a = *n < 0 ? -*n : *n;
    QString s = QString::number(a / 100);
    if (const qint64 frac = a % 100) {
        s += u'.' + QString::number(frac).rightJustified(2, u'0');
        while (s.endsWith(u'0')) s.chop(1);
    }
    return *n < 0 ? u'-' + s : s;
}

QString amount(const QVariant& v) {
    const auto n = wholeOf(v);
    return n ? formatted(QVariant(*n), u"#,##0"_s) : QString();
}

// How a box's text is stored.
QVariant numberOrNull(const QString& text) {
    const auto n = numberOf(text);
    return n ? QVariant(*n) : QVariant();
}

// The amounts and rates (in hundredths) as their decimals, rounded as the whole-number column
// rounds; a number past the currency type goes as typed, for the column to refuse.
binding::Store numberOrZero(qint64 factor) {
    return [factor](const QString& text) {
        if (const std::optional<Currency> n = amountOfNumberText(text))
            return QVariant(qlonglong(n->mulDiv(factor, 1).toYen(Rounding::HalfEven)));
        return numberOf(text) ? QVariant(text) : QVariant(0);
    };
}
QVariant amountOrNull(const QString& text) {
    if (const std::optional<Currency> n = amountOfNumberText(text)) return columnValueOf(*n);
    return numberOf(text) ? QVariant(text) : QVariant();
}

QVariant year(const QString& text) {
    qint32 ymd = 0;
    if (!DatetimeObj().ParseDate(text + u"/1/1"_s, ymd)) throw binding::Keep();
    return QVariant(ymd / 10000);
}

using V = JigyosyoValues;
using Field = binding::Field<V>;

using binding::asStored;
using binding::asTyped;

// A two-entry combo: the stored code selects its entry; a code without an entry selects none,
// and no entry selected leaves the column alone, so a save keeps that code.
Field comboField(const QString& control, int V::* member, const QString& column) {
    return binding::index<V>(
        control, binding::ref(member), column,
        [member](const QVariant& stored, V& v) {
            const auto c = wholeOf(stored);
            v.*member = c && (*c == 0 || *c == 1) ? int(*c) : -1;
        },
        [member](const V& v) {
            if (v.*member < 0) throw binding::Keep();
            return QVariant(v.*member);
        });
}

// A number box's leave check, naming the box by its caption on the screen. The hours, rates
// and caps cannot be below 0; the layout number and data version take any number. places: the
// decimals the column keeps of what is typed (the whole numbers none, the rates kept in
// hundredths of a per mille two); more are refused, never rounded away.
binding::Check numberCheck(const QString& control, bool atLeastZero = true, int places = 0) {
    return [caption = jigyosyoCaption(control), atLeastZero, places](const QString& text) {
        return CheckNumber(caption, text, atLeastZero, places);
    };
}

// Enter in the box moves to `next`; entering it selects its text.
Field moving(Field f, const QString& next) {
    f.enterTo = next;
    f.selectAll = true;
    return f;
}

// The editor's fields in the order a save writes their columns. Enter leads through the boxes
// from 仕様番号 to 基準時間 and from 給与支給日 to the last rate; the other boxes keep the focus.
binding::Binding<V> makeBinding() {
    binding::Binding<V> b;
    b.push_back(moving(binding::text<V>(u"SiyouNo"_s, binding::ref(&V::SiyouNo), u"仕様番号"_s, number, asTyped, numberCheck(u"SiyouNo"_s, false)), u"DataVer"_s));
    b.push_back(moving(binding::text<V>(u"DataVer"_s, binding::ref(&V::DataVer), u"ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ"_s, number, asTyped, numberCheck(u"DataVer"_s, false)), u"Jigyosyo"_s));
    b.push_back(moving(binding::text<V>(u"Jigyosyo"_s, binding::ref(&V::Jigyosyo), u"事業所名"_s, asStored, asTyped), u"YubinNo"_s));
    b.push_back(moving(binding::text<V>(u"YubinNo"_s, binding::ref(&V::YubinNo), u"郵便番号"_s, asStored, asTyped), u"Jusyo1"_s));
    b.push_back(moving(binding::text<V>(u"Jusyo1"_s, binding::ref(&V::Jusyo1), u"住所１"_s, asStored, asTyped), u"Jusyo2"_s));
    b.push_back(moving(binding::text<V>(u"Jusyo2"_s, binding::ref(&V::Jusyo2), u"住所２"_s, asStored, asTyped), u"TelNo1"_s));
    // One column, two boxes: the parts either side of the first dash.
    Field tel = binding::shownOnly<V>(u"TelNo1"_s, binding::ref(&V::TelNo1));
    tel.column = u"電話番号"_s;
    tel.load = [](const QVariant& stored, V& v) {
        const QString t = asStored(stored);
        const qsizetype dash = t.indexOf(u'-');
        v.TelNo1 = dash < 0 ? t : t.left(dash);
        v.TelNo2 = dash < 0 ? QString() : t.mid(dash + 1);
    };
    tel.store = [](const V& v) { return QVariant(v.TelNo1.trimmed() + u'-' + v.TelNo2.trimmed()); };
    b.push_back(moving(tel, u"TelNo2"_s));
    b.push_back(moving(binding::shownOnly<V>(u"TelNo2"_s, binding::ref(&V::TelNo2)), u"GenzaiNen"_s));
    b.push_back(moving(binding::text<V>(u"GenzaiNen"_s, binding::ref(&V::GenzaiNen), u"現在年度"_s, numberOrEmptyWhenZero, year, CheckNendo), u"GenzaiTuki"_s));
    b.push_back(moving(binding::text<V>(u"GenzaiTuki"_s, binding::ref(&V::GenzaiTuki), u"現在月"_s, numberOrEmptyWhenZero, asTyped, CheckMonth), u"KijunNisu"_s));
    b.push_back(moving(binding::text<V>(u"KijunNisu"_s, binding::ref(&V::KijunNisu), u"基準日数"_s, numberOrEmptyWhenZero, asTyped, CheckDay), u"KijunJikan"_s));
    b.push_back(binding::text<V>(u"KijunJikan"_s, binding::ref(&V::KijunJikan), u"基準時間"_s, numberOrEmptyWhenZero, asTyped, numberCheck(u"KijunJikan"_s)));
    // The grant month: 20 and above counts from the month of joining, below it is a fixed month.
    // A 0 or Null month leaves the two options as they are.
    Field yukyu = binding::shownOnly<V>(u"YukyuFuyo"_s, binding::ref(&V::YukyuFuyo), CheckMonth);
    yukyu.column = u"有給付与更新月"_s;
    yukyu.load = [](const QVariant& stored, V& v) {
        if (const auto g = wholeOf(stored); g && *g != 0) {
            const bool afterJoining = *g >= 20;
            v.YukyuFuyo = QString::number(afterJoining ? *g - 20 : *g);
            v.Nyusyatuki = afterJoining;
            v.Koteituki = !afterJoining;
        } else {
            v.YukyuFuyo.clear();
        }
    };
    yukyu.store = [](const V& v) {
        if (v.Koteituki) return QVariant(v.YukyuFuyo);
        if (!v.Nyusyatuki) throw binding::Keep();
        const auto n = numberOf(v.YukyuFuyo);
        if (!n) throw binding::Keep();
        return QVariant(*n + 20);
    };
    b.push_back(yukyu);
    b.push_back(binding::shownOnly<V>(u"Koteituki"_s, binding::ref(&V::Koteituki)));
    b.push_back(binding::shownOnly<V>(u"Nyusyatuki"_s, binding::ref(&V::Nyusyatuki)));
    b.push_back(comboField(u"CmbSiharai"_s, &V::CmbSiharai, u"支払区分"_s));
    b.push_back(moving(binding::text<V>(u"KyuyoSikyuBi"_s, binding::ref(&V::KyuyoSikyuBi), u"給与支給日"_s, numberOrEmptyWhenZero, asTyped,
                                 CheckDay),
                       u"SyoyoSikyuTuki_0"_s));
    for (int i = 0; i < 6; ++i) {
        b.push_back(moving(binding::text<V>(u"SyoyoSikyuTuki_%1"_s.arg(i), binding::ref(&V::SyoyoSikyuTuki, size_t(i)), bonusMonthColumn(i + 1),
                                     number, numberOrNull, CheckMonth),
                           u"SyoyoSikyuBi_%1"_s.arg(i)));
        b.push_back(moving(binding::text<V>(u"SyoyoSikyuBi_%1"_s.arg(i), binding::ref(&V::SyoyoSikyuBi, size_t(i)), bonusDayColumn(i + 1), number,
                                     numberOrNull, CheckDay),
                           i < 5 ? u"SyoyoSikyuTuki_%1"_s.arg(i + 1) : u"Zangyo_0"_s));
    }
    const QStringList zangyo = {u"普通残業掛率"_s, u"深夜残業掛率"_s, u"休日出勤掛率"_s, u"休日出勤深夜掛率"_s,
                                u"残業超過掛率"_s};
    for (int i = 0; i < 5; ++i) {
        // The rates keep the cursor where it is when entered.
        Field f = binding::text<V>(u"Zangyo_%1"_s.arg(i), binding::ref(&V::Zangyo, size_t(i)), zangyo[i], numberOrEmptyWhenZero, asTyped,
                            numberCheck(u"Zangyo_%1"_s.arg(i)));
        f.enterTo = i < 4 ? u"Zangyo_%1"_s.arg(i + 1) : u"Zeikin_0"_s;
        b.push_back(f);
    }
    // Rates are typed in per mille and kept in hundredths of a per mille; caps in yen.
    const QStringList zeikin = {u"労働保険掛率"_s, u"社保個人料率"_s,     u"社保事業主料率"_s, u"介護保険料率"_s,
                                u"社保保険料上限額"_s, u"賞与年金料率"_s, u"年金上限額"_s,     u"児童拠出金"_s};
    const binding::Show shown[8] = {formattedWhenSet(u"##0"_s, 1),     hundredths, hundredths,
                                    // A business without the care premium keeps its 0 on view: an empty
                                    // box is refused at the save.
                                    formattedWhenSet(u"##0.00"_s, 100, true), formattedWhenSet(u"#,##0"_s, 1),
                                    hundredths,                        formattedWhenSet(u"#,##0"_s, 1),
                                    formattedWhenSet(u"##0.0"_s, 100)};
    const qint64 factor[8] = {1, 100, 100, 100, 1, 100, 1, 100};
    // The decimals a rate keeps: those of its hundredths, and no more than its box shows again
    // (児童拠出金 shows one).
    const int places[8] = {0, 2, 2, 2, 0, 2, 0, 1};
    for (int i = 0; i < 8; ++i)
        b.push_back(moving(binding::text<V>(u"Zeikin_%1"_s.arg(i), binding::ref(&V::Zeikin, size_t(i)), zeikin[i], shown[i],
                                     numberOrZero(factor[i]), numberCheck(u"Zeikin_%1"_s.arg(i), true, places[i])),
                           i < 7 ? u"Zeikin_%1"_s.arg(i + 1) : QString()));
    b.push_back(comboField(u"CmbSyukin"_s, &V::CmbSyukin, u"出金区分"_s));
    b.push_back(comboField(u"CmbNenCho"_s, &V::CmbNenCho, u"年末調整区分"_s));
    b.push_back(binding::text<V>(u"NenTokuZeiRitu"_s, binding::ref(&V::NenTokuZeiRitu), u"年調特別減税率"_s, number, numberOrNull, numberCheck(u"NenTokuZeiRitu"_s)));
    Field nenGaku = binding::text<V>(u"NenTokuZeiGaku"_s, binding::ref(&V::NenTokuZeiGaku), u"年調特別減税上限額"_s, amount, amountOrNull,
                              numberCheck(u"NenTokuZeiGaku"_s));
    nenGaku.tidy = FormatAmount;
    b.push_back(nenGaku);
    b.push_back(binding::text<V>(u"TokuZeiTuki"_s, binding::ref(&V::TokuZeiTuki), u"特別減税月"_s, number, numberOrNull, CheckMonth));
    b.push_back(binding::text<V>(u"TokuZeiRitu"_s, binding::ref(&V::TokuZeiRitu), u"特別減税率"_s, number, numberOrNull, numberCheck(u"TokuZeiRitu"_s)));
    Field gaku = binding::text<V>(u"TokuZeiGaku"_s, binding::ref(&V::TokuZeiGaku), u"特別減税上限額"_s, amount, amountOrNull,
                           numberCheck(u"TokuZeiGaku"_s));
    gaku.tidy = FormatAmount;
    b.push_back(gaku);
    return b;
}

}  // namespace

const binding::Binding<JigyosyoValues>& jigyosyoBinding() {
    static const binding::Binding<JigyosyoValues> b = makeBinding();
    return b;
}

QString bonusMonthColumn(int n) { return u"賞与支給日"_s + kDigits[n - 1] + u"（月）"_s; }
QString bonusDayColumn(int n) { return u"賞与支給日"_s + kDigits[n - 1] + u"（日）"_s; }

std::optional<double> numberOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    try {
        const QVariant n = jet::toNumber(t);
        if (jet::isNull(n)) return std::nullopt;
        return n.toDouble();
    } catch (const jet::JetError&) {
        return std::nullopt;
    }
}

void ShowJigyosyoData(jet::Recordset& rs, JigyosyoValues& v) {
    binding::load(jigyosyoBinding(), v, [&rs](const QString&, const QString& column) { return value(rs, column); });
}

LoadedRow ReadJigyosyoRow(jet::Database& kyuyo) { return readRow(kyuyo, {tables::Jigyosyo, {}, {}}); }

JigyosyoSave SaveJigyosyoRow(jet::Database& kyuyo, const JigyosyoValues& v, const LoadedRow& loaded) {
    RowColumns columns;
    columns.putBound(jigyosyoBinding(), v);
    // Each column stands alone: a value its column refuses leaves the column as it was.
    const StoredRow s = storeRow(kyuyo, {tables::Jigyosyo, {}, {}}, columns, loaded, RowWrite::AddOrEdit,
                                 RefusedValue::KeepsTheColumn);
    return {s.otherClerk, s.stored};
}

InputCheck CheckInput(const JigyosyoValues& v) {
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    using F = JigyosyoFocus;
    if (blank(v.Jigyosyo)) return {false, u"事業所名を入力して下さい．"_s, F::Jigyosyo};
    if (blank(v.YubinNo)) return {false, u"郵便番号を入力して下さい．"_s, F::YubinNo};
    if (blank(v.Jusyo1)) return {false, u"住所を入力して下さい．"_s, F::Jusyo1};
    if (blank(v.TelNo1) || blank(v.TelNo2)) return {false, u"電話番号を入力して下さい．"_s, F::TelNo1};
    if (blank(v.GenzaiNen) || blank(v.GenzaiTuki)) return {false, u"現在年月を入力して下さい．"_s, F::GenzaiNen};
    if (blank(v.KijunNisu) || blank(v.KijunJikan))
        return {false, u"基準日数または，基準時間を入力して下さい．"_s, F::KijunNisu};
    // The leading number of the box, as Val reads it: no leading number counts as 0. Full-width
    // digits are the digits the leave check and the save take them for.
    const double month = jet::toNumber(jet::fn::at(jet::fn::indexOf(u"VAL")).impl(
                                           std::array<QVariant, 1>{QVariant(text::narrowAscii(v.YukyuFuyo))}.data(), 1))
                             .toDouble();
    if (month == 0 || (!v.Koteituki && !v.Nyusyatuki)) return {false, u"有給更新を入力して下さい．"_s, F::Unchanged};
    // An emptied box would be stored as 0 and every employee's care premium dropped without a word.
    if (blank(v.Zeikin[3]))
        return {false, u"介護保険料率を入力して下さい．\n介護保険料のない事業所は０を入力して下さい．"_s, F::KaigoRitu};
    return {};
}

namespace {
// A blank box passes; letters are refused as a number out of range is, since the column could
// only take them as nothing, and so is a fraction, which the whole-number column would round.
QString checkRange(const QString& text, int hi, const QString& message) {
    if (text.trimmed().isEmpty()) return {};
    const auto n = numberOf(text);
    return n && *n >= 1 && *n <= hi && *n == std::floor(*n) ? QString() : message;
}
}  // namespace

QString CheckBonusDay(int n, const QString& month, const QString& day) {
    const auto m = numberOf(month), d = numberOf(day);
    if (!m || !d || !CheckMonth(month).isEmpty() || !CheckDay(day).isEmpty()) return {};
    const int mm = int(*m), dd = int(*d);
    if (IsDayOfMonth(mm, dd)) return {};
    const int last = QDate(2000, mm, 1).daysInMonth();  // a leap year: February's 29th is a day
    return u"「賞与支給日%1」の%2月に%3日はありません．１～%4までの日を入力して下さい．"_s.arg(kDigits[n - 1])
        .arg(mm)
        .arg(dd)
        .arg(ToFullWidthDigits(QString::number(last)));
}

QString CheckDay(const QString& text) { return checkRange(text, 31, u"１～３１までの数値を入力して下さい．"_s); }
QString CheckMonth(const QString& text) { return checkRange(text, 12, u"１～１２までの数値を入力して下さい．"_s); }
namespace {
// Whether the number typed has no more than `places` decimals, trailing zeros aside: "4.450"
// keeps two, "5.5" one. A form without a plain decimal point (an exponent) is judged by value.
bool fitsPlaces(const QString& text, double value, int places) {
    QString t = text::narrowAscii(text).trimmed();
    t.remove(u',');
    if (!t.contains(u'e', Qt::CaseInsensitive)) {
        const qsizetype point = t.indexOf(u'.');
        if (point < 0) return true;
        QString decimals = t.mid(point + 1);
        while (decimals.endsWith(u'0')) decimals.chop(1);
        return decimals.size() <= places;
    }
    const double scaled = value * std::pow(10.0, places);
    return std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled));
}
}  // namespace

QString CheckNumber(const QString& caption, const QString& text, bool atLeastZero, int places) {
    if (text.trimmed().isEmpty()) return {};
    const auto n = numberOf(text);
    if (!n) return NotNumericMessage(caption);
    if (atLeastZero && *n < 0) return u"「"_s + caption + u"」には０以上の数値を入力して下さい．"_s;
    if (places >= 0 && !fitsPlaces(text, *n, places)) return TooManyPlacesMessage(caption, places);
    return {};
}

QString jigyosyoCaption(const QString& control) {
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> c = {
            {u"SiyouNo"_s, u"仕様番号"_s},       {u"DataVer"_s, u"ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ"_s},       {u"KijunJikan"_s, u"基準時間"_s},
            {u"TokuZeiTuki"_s, u"特別減税月"_s}, {u"TokuZeiRitu"_s, u"特別減税率"_s},     {u"TokuZeiGaku"_s, u"特別減税上限額"_s},
            {u"NenTokuZeiRitu"_s, u"年調特別減税率"_s}, {u"NenTokuZeiGaku"_s, u"年調特減上限額"_s}};
        const QStringList zangyo = {u"普通残業掛率"_s, u"深夜残業掛率"_s, u"休日出勤掛率"_s, u"休出深夜掛率"_s,
                                    u"60時間超過率"_s};
        const QStringList zeikin = {u"労働保険掛率"_s, u"社保個人料率"_s, u"社保事業主料率"_s, u"介護保険料率"_s,
                                    u"社保保険料上限額"_s, u"賞与年金料率"_s, u"年金上限額"_s, u"児童手当拠出金"_s};
        for (int i = 0; i < zangyo.size(); ++i) c.insert(u"Zangyo_%1"_s.arg(i), zangyo[i]);
        for (int i = 0; i < zeikin.size(); ++i) c.insert(u"Zeikin_%1"_s.arg(i), zeikin[i]);
        return c;
    }();
    return captions.value(control);
}
QString CheckNendo(const QString& text) {
    qint32 ymd = 0;
    if (text.isEmpty() || DatetimeObj().ParseDate(text + u"/1/1"_s, ymd)) return {};
    return u"正しい年度を入力して下さい．"_s;
}
QString FormatAmount(const QString& text) {
    const auto n = numberOf(text);
    return n ? formatted(QVariant(*n), u"#,###,##0"_s) : text;
}

MeisaiGroupState meisaiGroupState(int year, int month, int siyouNo, int loaded) {
    MeisaiGroupState s;
    if (siyouNo < 200) {
        s.labelVisible = false;
        s.optionsVisible = false;
        return s;
    }
    if (year < 2015) {
        s.mark = 24;
        return s;
    }
    const bool known = loaded == 24 || loaded == 30;
    if (month == 1) {
        if (known) {
            s.optionsEnabled = true;
            s.mark = loaded;
        } else {
            s.changeLabel = false;
            s.optionsVisible = false;
        }
        return s;
    }
    if (known) {
        s.mark = loaded;
    } else {
        s.changeLabel = false;
        s.changeOptions = false;
    }
    return s;
}

int loadedMeisaiCount(jet::Recordset& rs) {
    const QVariant flag = value(rs, u"明細24"_s);
    if (!jet::isNull(flag) && flag.toLongLong() != 0) return 24;
    const auto n = wholeOf(value(rs, u"明細数"_s));
    return n ? int(*n) : 24;
}

namespace {

// The months of the stored year (from `first` on) whose rows are of the kind asked for.
QStringList monthsWithRows(jet::Database& kyuyo, int year, int first, bool lockedOnly) {
    QStringList months;
    jet::Reader rs = jet::Reader::open(
        kyuyo,
        QStringLiteral("SELECT DISTINCT [計算月] FROM [%1] WHERE [計算月] >= ?%2 ORDER BY [計算月]")
            .arg(tables::Getuji, lockedOnly ? QStringLiteral(" AND [計算区分] = True") : QString()),
        {first});
    for (; !rs.eof(); rs.moveNext()) months << QStringLiteral("%1年%2月").arg(year).arg(rs.toLongLong(0));
    return months;
}

// The processing month typed back over what the closes already did: the months closed from the
// typed one on (their next close would carry them again and replace BackUp with them), the rows
// of later months, and the years already archived. Empty when nothing is there.
QString TypedBackQuestion(jet::Database& kyuyo, const ProcessingPeriod& from, int toYear, int toMonth) {
    const int first = toYear == from.year ? toMonth : 1;
    const QStringList closed = monthsWithRows(kyuyo, from.year, first, true);
    QStringList later;
    for (const QString& month : monthsWithRows(kyuyo, from.year, toYear == from.year ? toMonth + 1 : 1, false))
        if (!closed.contains(month)) later << month;
    const bool rowsOfTheYear =
        toYear < from.year && (kyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(tables::Getuji)).toLongLong() > 0 ||
                               kyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(tables::Syoyo)).toLongLong() > 0);
    QStringList archived;
    const QString dataFolder = QFileInfo(kyuyo.name()).absolutePath();
    for (int year = toYear; year < from.year; ++year)
        if (const QString f = FindYearFolder(dataFolder, year); !f.isEmpty())
            archived << QStringLiteral("%1年（年度のフォルダ '%2'）").arg(year).arg(QDir::toNativeSeparators(f));
    if (closed.isEmpty() && later.isEmpty() && archived.isEmpty() && !rowsOfTheYear)
        return {};
    QString q = QStringLiteral("現在年月を%1年%2月から%3年%4月に戻します。\r\n")
                    .arg(from.year).arg(from.month).arg(toYear).arg(toMonth);
    if (!closed.isEmpty())
        q += QStringLiteral("%1は月次繰越処理（月次更新）が済んでいます。このまま戻すと、次の月次繰越処理はその月を締め直せず、"
                            "有給使用数と有給残日数を給与マスターへもう一度繰り越すこともありません。\r\n")
                 .arg(closed.join(QStringLiteral("、")));
    if (!later.isEmpty())
        q += QStringLiteral("%1の給与データがあります。戻した月の処理をしても、その給与データはそのまま残ります。\r\n")
                 .arg(later.join(QStringLiteral("、")));
    if (!archived.isEmpty())
        q += QStringLiteral("%1は年次繰越処理（年次更新）が済んでいます。このまま戻すと、その年の年次繰越処理は年度のフォルダが"
                            "あるためできません。\r\n")
                 .arg(archived.join(QStringLiteral("、")));
    if (rowsOfTheYear)
        q += QStringLiteral("今の%1年の給与・賞与データは、%2年のデータとして扱われます。\r\n").arg(from.year).arg(toYear);
    return q + QStringLiteral("このまま保存しますか？");
}

}  // namespace

QString SkippedClosesQuestion(jet::Database& kyuyo, const JigyosyoValues& v) {
    const ProcessingPeriod from = StoredPeriod(kyuyo);
    const std::optional<double> y = numberOf(v.GenzaiNen), m = numberOf(v.GenzaiTuki);
    if (!y || !m || from.month < 1 || from.month > 12)
        return {};
    const int toYear = int(*y), toMonth = int(*m);
    if (toYear * 100 + toMonth < from.year * 100 + from.month)
        return TypedBackQuestion(kyuyo, from, toYear, toMonth);
    if (toYear * 100 + toMonth == from.year * 100 + from.month)
        return {};
    // The year's rows carry no year: every row of the table is one of the stored year.
    const int last = toYear == from.year ? toMonth - 1 : 12;
    QStringList open;
    {
        jet::Reader rs = jet::Reader::open(
            kyuyo,
            QStringLiteral("SELECT DISTINCT [計算月] FROM [%1] WHERE [計算月] BETWEEN ? AND ? "
                           "AND ([計算区分] Is Null OR [計算区分] <> True) "
                           "AND [職員ID] IN (SELECT [職員ID] FROM [%2]) ORDER BY [計算月]")
                .arg(tables::Getuji, tables::KyuyoMaster),
            {from.month, last});
        for (; !rs.eof(); rs.moveNext())
            open << QStringLiteral("%1年%2月").arg(from.year).arg(rs.toLongLong(0));
    }
    const auto rows = [&](const QString& table) {
        return kyuyo.scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table)).toLongLong() > 0;
    };
    const bool year = toYear > from.year && (rows(tables::Getuji) || rows(tables::Syoyo));
    if (open.isEmpty() && !year)
        return {};
    QString q = QStringLiteral("現在年月を%1年%2月から%3年%4月に進めます。\r\n")
                    .arg(from.year).arg(from.month).arg(toYear).arg(toMonth);
    if (!open.isEmpty())
        q += QStringLiteral("%1は月次繰越処理（月次更新）をしていません。このまま進めると、その月の有給使用数と"
                            "有給残日数は給与マスターへ繰り越されず、給与データは確定済にならず（変更できるまま）、"
                            "BackUp フォルダへの控えも作られません。\r\n")
                 .arg(open.join(QStringLiteral("、")));
    if (year)
        q += QStringLiteral("%1年の年次繰越処理（年次更新）もしていません。このまま進めると、%1年のデータは年度のフォルダへ"
                            "保存されず、前年末課税対象額も記録されず、%1年の給与・賞与データは消されないまま%2年の"
                            "データとして扱われます。\r\n")
                 .arg(from.year).arg(toYear);
    return q + QStringLiteral("このまま保存しますか？");
}

}  // namespace pelkan::masters
