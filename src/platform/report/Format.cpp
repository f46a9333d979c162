#include "platform/report/Format.h"

#include "platform/db/NumberKind.h"
#include "platform/report/Formula.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

const QList<Era>& eraTable() {
    static const QList<Era> eras = {
        {u"明治", u"M", 18680908}, {u"大正", u"T", 19120730}, {u"昭和", u"S", 19261225},
        {u"平成", u"H", 19890108}, {u"令和", u"R", 20190501},
    };
    return eras;
}

const Era& eraOf(const QDate& date, int* yearInEra) {
    const auto& eras = eraTable();
    const int ymd = date.year() * 10000 + date.month() * 100 + date.day();
    int i = int(eras.size()) - 1;
    while (i > 0 && eras[i].firstDay > ymd) --i;
    if (yearInEra) *yearInEra = date.year() - eras[i].firstDay / 10000 + 1;
    return eras[i];
}

namespace {

void roundedTextDigits(const QString& s, int decimals, QString* ip, QString* fp);

// The decimal digits of a non-negative value rounded half up at `decimals` places: integer part
// and exactly `decimals` fraction digits. Works on the shortest decimal text of the value, so
// that 2.675 rounds as the 2.675 the user sees, not as its binary neighbour.
void roundedDigits(double a, int decimals, QString* ip, QString* fp) {
    // Whole amounts, the most of what a payroll prints, have their digits as they are.
    if (a == std::floor(a) && a < 1e15) {
        *ip = QString::number(qint64(a));
        *fp = QString(decimals, QLatin1Char('0'));
        return;
    }
    const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    const int prec = std::clamp(15 - intDigits, 0, 15);
    roundedTextDigits(QString::number(a, 'f', std::max(prec, decimals + 1)), decimals, ip, fp);
}

// The same of a decimal's own digits (ten-thousandths of a non-negative amount).
void roundedDecimalDigits(quint64 raw, int decimals, QString* ip, QString* fp) {
    // Whole amounts need no rounding.
    if (raw % 10000 == 0) {
        *ip = QString::number(raw / 10000);
        *fp = QString(decimals, QLatin1Char('0'));
        return;
    }
    roundedTextDigits(QStringLiteral("%1.%2").arg(raw / 10000).arg(raw % 10000, 4, 10, QLatin1Char('0')), decimals, ip, fp);
}

// The digits of a number's text ("123.4567") rounded half up at `decimals` places.
void roundedTextDigits(const QString& s, int decimals, QString* ip, QString* fp) {
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    *ip = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    while (frac.size() <= decimals) frac += QLatin1Char('0');
    const bool up = frac[decimals] >= QLatin1Char('5');
    frac.truncate(decimals);
    if (up) {
        QString all = *ip + frac;
        int k = int(all.size()) - 1;
        while (k >= 0) {
            if (all[k] == QLatin1Char('9')) {
                all[k] = QLatin1Char('0');
                --k;
            } else {
                all[k] = QChar(all[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) all.prepend(QLatin1Char('1'));
        *ip = all.left(all.size() - decimals);
        frac = all.right(decimals);
    }
    *fp = frac;
}

bool allZero(const QString& digits) {
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

// Splits a format at ";" outside quotes and escapes.
QStringList splitSections(const QString& format) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            cur += c;
            cur += format[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct NumberPattern {
    QString prefix, suffix;
    int minInt = 0, minFrac = 0, decimals = 0;
    bool grouping = false, percent = false, hasCore = false;
};

bool isDigitPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }
bool isSeparator(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); }
bool nextIsDigit(const QString& s, qsizetype i) { return i + 1 < s.size() && isDigitPlaceholder(s[i + 1]); }

NumberPattern parsePattern(const QString& sec) {
    NumberPattern p;
    enum { Prefix, Core, Suffix } where = Prefix;
    bool afterDot = false;
    for (qsizetype i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        QString lit;
        if (c == QLatin1Char('"')) {
            const qsizetype end = sec.indexOf(QLatin1Char('"'), i + 1);
            lit = sec.mid(i + 1, (end < 0 ? sec.size() : end) - i - 1);
            i = end < 0 ? sec.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < sec.size()) {
            lit = sec[++i];
        } else if (where != Suffix && (isDigitPlaceholder(c) || (isSeparator(c) && (where == Core || nextIsDigit(sec, i))))) {
            where = Core;
            p.hasCore = true;
            if (c == QLatin1Char('.')) afterDot = true;
            else if (c == QLatin1Char(',')) p.grouping = p.grouping || !afterDot;
            else if (afterDot) {
                ++p.decimals;
                if (c == QLatin1Char('0')) p.minFrac = p.decimals;
            } else if (c == QLatin1Char('0')) ++p.minInt;
            continue;
        } else {
            if (c == QLatin1Char('%')) p.percent = true;
            lit = c;
        }
        if (where == Core) where = Suffix;
        (where == Prefix ? p.prefix : p.suffix) += lit;
    }
    return p;
}

QString applyPattern(const NumberPattern& p, const QString& ip, const QString& fp, bool negative) {
    if (!p.hasCore) return (negative ? QStringLiteral("-") : QString()) + p.prefix + p.suffix;
    QString intText = ip;
    while (intText.startsWith(QLatin1Char('0'))) intText.remove(0, 1);
    while (intText.size() < p.minInt) intText.prepend(QLatin1Char('0'));
    if (p.grouping)
        for (qsizetype k = intText.size() - 3; k > 0; k -= 3) intText.insert(k, QLatin1Char(','));
    QString frac = fp;
    while (frac.size() > p.minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString body = intText;
    if (!frac.isEmpty()) body += QLatin1Char('.') + frac;
    return (negative ? QStringLiteral("-") : QString()) + p.prefix + body + p.suffix;
}

QString plainNumber(double v) {
    if (std::isnan(v) || std::isinf(v)) return QString();
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 10);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

}  // namespace

double roundHalfAway(double value, int decimals) {
    if (std::isnan(value) || std::isinf(value)) return value;
    QString ip, fp;
    roundedDigits(std::fabs(value), std::max(decimals, 0), &ip, &fp);
    const double r = (ip + QLatin1Char('.') + fp).toDouble();
    return value < 0 ? -r : r;
}

namespace {

// The sections of a number format, each parsed once: a run formats its amounts through a handful
// of formats, thousands of times each.
const QList<NumberPattern>& patternsOf(const QString& format) {
    thread_local QHash<QString, QList<NumberPattern>> parsed;
    auto it = parsed.constFind(format);
    if (it == parsed.constEnd()) {
        if (parsed.size() >= 1024) parsed.clear();  // a bound on what is kept
        QList<NumberPattern> sections;
        for (const QString& sec : splitSections(format)) sections << parsePattern(sec);
        it = parsed.insert(format, sections);
    }
    return *it;
}

}  // namespace

namespace {

// A number in a format, its digits given by digitsOf(percent, decimals, &ip, &fp).
template <typename Digits>
QString formatDigits(bool negative, const QString& format, Digits digitsOf) {
    const QList<NumberPattern> sections = patternsOf(format);
    const int pick = negative && sections.size() >= 2 ? 1 : 0;
    const NumberPattern& p = sections[pick];
    QString ip, fp;
    digitsOf(p.percent, p.decimals, &ip, &fp);
    if (allZero(ip) && allZero(fp)) {
        if (sections.size() >= 3) {
            const NumberPattern& z = sections[2];
            QString zi, zf;
            roundedDigits(0, z.decimals, &zi, &zf);
            return applyPattern(z, zi, zf, false);
        }
        return applyPattern(p, ip, fp, false);  // no "-0"
    }
    return applyPattern(p, ip, fp, negative && pick == 0);
}

}  // namespace

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty()) return plainNumber(value);
    return formatDigits(value < 0, format, [value](bool percent, int decimals, QString* ip, QString* fp) {
        roundedDigits(std::fabs(value) * (percent ? 100.0 : 1.0), decimals, ip, fp);
    });
}

QString formatDecimal(qint64 raw, const QString& format) {
    const quint64 mag = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    if (format.isEmpty()) {
        QString text = QStringLiteral("%1%2.%3").arg(raw < 0 ? QStringLiteral("-") : QString()).arg(mag / 10000).arg(mag % 10000, 4, 10, QLatin1Char('0'));
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        return text;
    }
    return formatDigits(raw < 0, format, [mag](bool percent, int decimals, QString* ip, QString* fp) {
        // A percent is the decimal moved two places, while it fits; beyond, the real.
        if (!percent) return roundedDecimalDigits(mag, decimals, ip, fp);
        if (mag <= std::numeric_limits<quint64>::max() / 100) return roundedDecimalDigits(mag * 100, decimals, ip, fp);
        roundedDigits(double(mag) / 100.0, decimals, ip, fp);
    });
}

QString formatDateTime(const QDateTime& value, const QString& format) {
    if (!value.isValid()) return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    int eraYear = 0;
    const Era& era = eraOf(date, &eraYear);
    QString out;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            out += format[i + 1];
            i += 2;
            continue;
        }
        const QChar lc = c.toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
        const bool token = QStringLiteral("ymdgehns").contains(lc) && c.unicode() < 128;
        if (!token) {
            out += c;
            ++i;
            continue;
        }
        // "m" right after an hour, or right before seconds, is minutes.
        bool minute = lc == QLatin1Char('n');
        if (lc == QLatin1Char('m')) {
            qsizetype j = i + n;
            while (j < format.size() && !QStringLiteral("ymdgehnsYMDGEHNS").contains(format[j])) ++j;
            minute = lastWasHour || (j < format.size() && format[j].toLower() == QLatin1Char('s'));
        }
        switch (lc.unicode()) {
        case 'y': out += n >= 3 ? pad(date.year(), 4) : pad(date.year() % 100, 2); break;
        case 'm':
            if (minute) out += n >= 2 ? pad(time.minute(), 2) : QString::number(time.minute());
            else out += n >= 2 ? pad(date.month(), 2) : QString::number(date.month());
            break;
        case 'd': out += n >= 2 ? pad(date.day(), 2) : QString::number(date.day()); break;
        case 'g': out += n >= 2 ? QString::fromUtf16(era.name) : QString::fromUtf16(era.letter); break;
        case 'e': out += n >= 2 ? pad(eraYear, 2) : QString::number(eraYear); break;
        case 'h': out += n >= 2 ? pad(time.hour(), 2) : QString::number(time.hour()); break;
        case 'n': out += n >= 2 ? pad(time.minute(), 2) : QString::number(time.minute()); break;
        case 's': out += n >= 2 ? pad(time.second(), 2) : QString::number(time.second()); break;
        }
        lastWasHour = lc == QLatin1Char('h');
        i += n;
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (jet::numberKindOf(value)) {
    case jet::NumberKind::Logical: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case jet::NumberKind::Whole:
    case jet::NumberKind::Real: return formatNumber(jet::realValueOf(value), format);
    case jet::NumberKind::None: break;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("yyyy/mm/dd") : format);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty()) return formatDateTime(dt, format);
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("yyyy/mm/dd")
                                                             : QStringLiteral("yyyy/mm/dd hh:nn:ss"));
    }
    default:
        if (isDecimal(value)) return formatDecimal(decimalOf(value).raw, format);
        return value.toString();
    }
}

}  // namespace report
