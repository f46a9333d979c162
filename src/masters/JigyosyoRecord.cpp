#include "masters/JigyosyoRecord.h"

#include "common/ClassDatetime.h"
#include "platform/db/Convert.h"
#include "platform/db/JetError.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"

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

std::optional<qint64> wholeOf(const QVariant& v) {
    if (jet::isNull(v)) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return qint64(std::llround(d));
}

QString plain(jet::Recordset& rs, const QString& column) {
    const QVariant v = value(rs, column);
    return jet::isNull(v) ? QString() : v.toString();
}

QString number(jet::Recordset& rs, const QString& column) {
    const auto n = wholeOf(value(rs, column));
    return n ? QString::number(*n) : QString();
}

QString numberOrEmptyWhenZero(jet::Recordset& rs, const QString& column) {
    const auto n = wholeOf(value(rs, column));
    return n && *n != 0 ? QString::number(*n) : QString();
}

QString formatted(const QVariant& v, const QString& fmt) { return jet::fn::format(v, fmt).toString(); }

QString formattedWhenSet(jet::Recordset& rs, const QString& column, const QString& fmt, double divisor) {
    const auto n = wholeOf(value(rs, column));
    if (!n || *n == 0) return {};
    return formatted(divisor == 1 ? QVariant(*n) : QVariant(double(*n) / divisor), fmt);
}

// Hundredths shown in plain decimals without trailing zeros: 4100 as 41, 6790 as 67.9.
QString hundredths(jet::Recordset& rs, const QString& column) {
    const auto n = wholeOf(value(rs, column));
    if (!n || *n == 0) return {};
    const qint64 a = *n < 0 ? -*n : *n;
    QString s = QString::number(a / 100);
    if (const qint64 frac = a % 100) {
        s += u'.' + QString::number(frac).rightJustified(2, u'0');
        while (s.endsWith(u'0')) s.chop(1);
    }
    return *n < 0 ? u'-' + s : s;
}

// Each column of a save stands alone: a value its column refuses leaves the column as it was.
void put(jet::Recordset& rs, const QString& column, const std::function<QVariant()>& make) {
    try {
        rs.setValue(column, make());
    } catch (const jet::JetError&) {
    }
}

QVariant numberOrNull(const QString& text) {
    const auto n = numberOf(text);
    return n ? QVariant(*n) : QVariant();
}

QVariant numberOrZero(const QString& text, double factor = 1) {
    const auto n = numberOf(text);
    return n ? QVariant(jet::roundHalfEven(*n * factor)) : QVariant(0);
}

// The code of a combo entry; no entry selected leaves the column alone.
QVariant code(int index) {
    if (index < 0) throw jet::JetError(jet::ErrTypeMismatch, u"no entry"_s);
    return index;
}

}  // namespace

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
    v.SiyouNo = number(rs, u"仕様番号"_s);
    v.DataVer = number(rs, u"ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ"_s);
    v.Jigyosyo = plain(rs, u"事業所名"_s);
    v.YubinNo = plain(rs, u"郵便番号"_s);
    v.Jusyo1 = plain(rs, u"住所１"_s);
    v.Jusyo2 = plain(rs, u"住所２"_s);

    const QString tel = plain(rs, u"電話番号"_s);
    const qsizetype dash = tel.indexOf(u'-');
    v.TelNo1 = dash < 0 ? tel : tel.left(dash);
    v.TelNo2 = dash < 0 ? QString() : tel.mid(dash + 1);

    v.GenzaiNen = numberOrEmptyWhenZero(rs, u"現在年度"_s);
    v.GenzaiTuki = numberOrEmptyWhenZero(rs, u"現在月"_s);
    v.KijunNisu = numberOrEmptyWhenZero(rs, u"基準日数"_s);
    v.KijunJikan = numberOrEmptyWhenZero(rs, u"基準時間"_s);
    v.KyuyoSikyuBi = numberOrEmptyWhenZero(rs, u"給与支給日"_s);
    const QStringList zangyo = {u"普通残業掛率"_s, u"深夜残業掛率"_s, u"休日出勤掛率"_s, u"休日出勤深夜掛率"_s,
                                u"残業超過掛率"_s};
    for (int i = 0; i < 5; ++i) v.Zangyo[i] = numberOrEmptyWhenZero(rs, zangyo[i]);

    if (const auto g = wholeOf(value(rs, u"有給付与更新月"_s)); g && *g != 0) {
        const bool afterJoining = *g >= 20;
        v.YukyuFuyo = QString::number(afterJoining ? *g - 20 : *g);
        v.Nyusyatuki = afterJoining;
        v.Koteituki = !afterJoining;
    } else {
        v.YukyuFuyo.clear();
    }

    // A stored code without an entry selects none, so a save keeps it.
    const auto combo = [&](const QString& column) {
        const auto c = wholeOf(value(rs, column));
        return c && (*c == 0 || *c == 1) ? int(*c) : -1;
    };
    v.CmbSiharai = combo(u"支払区分"_s);
    v.CmbSyukin = combo(u"出金区分"_s);
    v.CmbNenCho = combo(u"年末調整区分"_s);

    for (int n = 1; n <= 6; ++n) {
        v.SyoyoSikyuTuki[n - 1] = number(rs, bonusMonthColumn(n));
        v.SyoyoSikyuBi[n - 1] = number(rs, bonusDayColumn(n));
    }

    v.Zeikin[0] = formattedWhenSet(rs, u"労働保険掛率"_s, u"##0"_s, 1);
    v.Zeikin[1] = hundredths(rs, u"社保個人料率"_s);
    v.Zeikin[2] = hundredths(rs, u"社保事業主料率"_s);
    v.Zeikin[3] = formattedWhenSet(rs, u"介護保険料率"_s, u"##0.00"_s, 100);
    v.Zeikin[4] = formattedWhenSet(rs, u"社保保険料上限額"_s, u"#,##0"_s, 1);
    v.Zeikin[5] = hundredths(rs, u"賞与年金料率"_s);
    v.Zeikin[6] = formattedWhenSet(rs, u"年金上限額"_s, u"#,##0"_s, 1);
    v.Zeikin[7] = formattedWhenSet(rs, u"児童拠出金"_s, u"##0.0"_s, 100);

    v.NenTokuZeiRitu = number(rs, u"年調特別減税率"_s);
    v.TokuZeiTuki = number(rs, u"特別減税月"_s);
    v.TokuZeiRitu = number(rs, u"特別減税率"_s);
    const auto amount = [&](const QString& column) {
        const auto n = wholeOf(value(rs, column));
        return n ? formatted(QVariant(*n), u"#,##0"_s) : QString();
    };
    v.NenTokuZeiGaku = amount(u"年調特別減税上限額"_s);
    v.TokuZeiGaku = amount(u"特別減税上限額"_s);
}

void SaveJigyosyoData(jet::Recordset& rs, const JigyosyoValues& v) {
    put(rs, u"仕様番号"_s, [&] { return QVariant(v.SiyouNo); });
    put(rs, u"ﾃﾞｰﾀﾊﾞｰｼﾞｮﾝ"_s, [&] { return QVariant(v.DataVer); });
    put(rs, u"事業所名"_s, [&] { return QVariant(v.Jigyosyo); });
    put(rs, u"郵便番号"_s, [&] { return QVariant(v.YubinNo); });
    put(rs, u"住所１"_s, [&] { return QVariant(v.Jusyo1); });
    put(rs, u"住所２"_s, [&] { return QVariant(v.Jusyo2); });
    put(rs, u"電話番号"_s, [&] { return QVariant(v.TelNo1.trimmed() + u'-' + v.TelNo2.trimmed()); });
    put(rs, u"現在年度"_s, [&] {
        qint32 ymd = 0;
        if (!DatetimeObj().ParseDate(v.GenzaiNen + u"/1/1"_s, ymd))
            throw jet::JetError(jet::ErrTypeMismatch, u"no year"_s);
        return QVariant(ymd / 10000);
    });
    put(rs, u"現在月"_s, [&] { return QVariant(v.GenzaiTuki); });
    put(rs, u"基準日数"_s, [&] { return QVariant(v.KijunNisu); });
    put(rs, u"基準時間"_s, [&] { return QVariant(v.KijunJikan); });
    if (v.Koteituki) {
        put(rs, u"有給付与更新月"_s, [&] { return QVariant(v.YukyuFuyo); });
    } else if (v.Nyusyatuki) {
        put(rs, u"有給付与更新月"_s, [&] {
            const auto n = numberOf(v.YukyuFuyo);
            if (!n) throw jet::JetError(jet::ErrTypeMismatch, u"no number"_s);
            return QVariant(*n + 20);
        });
    }
    put(rs, u"支払区分"_s, [&] { return code(v.CmbSiharai); });
    put(rs, u"給与支給日"_s, [&] { return QVariant(v.KyuyoSikyuBi); });
    for (int n = 1; n <= 6; ++n) {
        put(rs, bonusMonthColumn(n), [&] { return numberOrNull(v.SyoyoSikyuTuki[n - 1]); });
        put(rs, bonusDayColumn(n), [&] { return numberOrNull(v.SyoyoSikyuBi[n - 1]); });
    }
    const QStringList zangyo = {u"普通残業掛率"_s, u"深夜残業掛率"_s, u"休日出勤掛率"_s, u"休日出勤深夜掛率"_s,
                                u"残業超過掛率"_s};
    for (int i = 0; i < 5; ++i) put(rs, zangyo[i], [&] { return QVariant(v.Zangyo[i]); });
    // Rates are typed in per mille and kept in hundredths of a per mille; caps in yen.
    const QStringList zeikin = {u"労働保険掛率"_s, u"社保個人料率"_s,     u"社保事業主料率"_s, u"介護保険料率"_s,
                                u"社保保険料上限額"_s, u"賞与年金料率"_s, u"年金上限額"_s,     u"児童拠出金"_s};
    const double factor[8] = {1, 100, 100, 100, 1, 100, 1, 100};
    for (int i = 0; i < 8; ++i) put(rs, zeikin[i], [&] { return numberOrZero(v.Zeikin[i], factor[i]); });
    put(rs, u"出金区分"_s, [&] { return code(v.CmbSyukin); });
    put(rs, u"年末調整区分"_s, [&] { return code(v.CmbNenCho); });
    put(rs, u"年調特別減税率"_s, [&] { return numberOrNull(v.NenTokuZeiRitu); });
    put(rs, u"年調特別減税上限額"_s, [&] { return numberOrNull(v.NenTokuZeiGaku); });
    put(rs, u"特別減税月"_s, [&] { return numberOrNull(v.TokuZeiTuki); });
    put(rs, u"特別減税率"_s, [&] { return numberOrNull(v.TokuZeiRitu); });
    put(rs, u"特別減税上限額"_s, [&] { return numberOrNull(v.TokuZeiGaku); });
    rs.update();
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
    // The leading number of the box, as Val reads it: no leading number counts as 0.
    const double month = jet::toNumber(jet::fn::at(jet::fn::indexOf(u"VAL")).impl(
                                           std::array<QVariant, 1>{QVariant(v.YukyuFuyo)}.data(), 1))
                             .toDouble();
    if (month == 0 || (!v.Koteituki && !v.Nyusyatuki)) return {false, u"有給更新を入力して下さい．"_s, F::Unchanged};
    return {};
}

namespace {
// A blank box passes; letters are refused as a number out of range is, since the column could
// only take them as nothing.
QString checkRange(const QString& text, int hi, const QString& message) {
    if (text.trimmed().isEmpty()) return {};
    const auto n = numberOf(text);
    return n && *n >= 1 && *n <= hi ? QString() : message;
}
}  // namespace

QString CheckDay(const QString& text) { return checkRange(text, 31, u"１～３１までの数値を入力して下さい．"_s); }
QString CheckMonth(const QString& text) { return checkRange(text, 12, u"１～１２までの数値を入力して下さい．"_s); }
QString CheckNumber(const QString& text) {
    return text.trimmed().isEmpty() || numberOf(text) ? QString() : u"数値を入力して下さい．"_s;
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

}  // namespace pelkan::masters
