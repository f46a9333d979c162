#include "common/ClassDatetime.h"

#include "platform/text/HalfWidth.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace pelkan {

namespace {

constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

bool fitsInt32(qint64 v) { return v >= kInt32Min && v <= kInt32Max; }

qint64 yearOf(qint32 yyyymmdd) { return yyyymmdd / 10000; }


// A whole number: optional sign and digits, spaces around it allowed.
bool readNumber(const QString& text, qint64& value) {
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i >= s.size() || s.size() - i > 12)  // longer than any 32-bit date
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    value = negative ? -v : v;
    return true;
}

bool isLeapYear(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A day that exists in the (proleptic Gregorian) calendar, year 1 onward.
bool isCalendarDate(qint64 y, qint64 m, qint64 d) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const int last = days[m - 1] + (m == 2 && isLeapYear(y) ? 1 : 0);
    return d <= last;
}

// A text of ASCII only that starts with a digit, as dates read from the database are, read in
// place by the rules parse follows (three runs of digits, each of 1 to 12); none for any other
// text, which parse reads itself.
std::optional<bool> parseDigitsFirst(QStringView text, qint32& yyyymmdd) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
    }
    const QStringView s = text.trimmed();
    if (s.isEmpty() || s[0] < u'0' || s[0] > u'9')
        return std::nullopt;
    qint64 n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    int k = 0;
    for (const QChar c : s) {
        if (c >= u'0' && c <= u'9') {
            if (k < 3 && ++len[k] <= 12)
                n[k] = n[k] * 10 + (c.unicode() - u'0');
        } else {
            ++k;
        }
    }
    for (const int l : len) {
        if (l < 1 || l > 12)
            return false;
    }
    const qint64 v = n[0] * 10000 + n[1] * 100 + n[2];
    if (!fitsInt32(v) || !isCalendarDate(n[0], n[1], n[2]))
        return false;
    yyyymmdd = qint32(v);
    return true;
}

}  // namespace

ClassDatetime::ClassDatetime()
    : eras_{{{QStringLiteral("明治"), QStringLiteral("M"), 18680908},
             {QStringLiteral("大正"), QStringLiteral("T"), 19120730},
             {QStringLiteral("昭和"), QStringLiteral("S"), 19261225},
             {QStringLiteral("平成"), QStringLiteral("H"), 19890108},
             {QStringLiteral("令和"), QStringLiteral("R"), 20190501},
             {QString(), QString(), 0}}} {}

const GengouEntry& ClassDatetime::entry(int wareki_no) const {
    if (wareki_no < 0 || wareki_no >= EraCount)
        throw std::out_of_range("era number out of range");
    return eras_[wareki_no];
}

qint32 ClassDatetime::wareki2seireki(int wareki_no, qint32 yymmdd) const {
    const qint64 v = (yearOf(entry(wareki_no).KaisiBi) - 1) * 10000 + qint64(yymmdd);
    if (!fitsInt32(v))
        throw std::overflow_error("date out of range");
    return qint32(v);
}

bool ClassDatetime::IsWareki(const QString& text, int& wno) const {
    for (int i = 0; i < EraCount; ++i) {
        if (text == eras_[i].Ryakugo || text == eras_[i].Gengou) {
            wno = i;
            return true;
        }
    }
    wno = 0;
    return false;
}

QString ClassDatetime::gengour(int wareki_no) const { return entry(wareki_no).Ryakugo; }

QString ClassDatetime::gengouk(int wareki_no) const { return entry(wareki_no).Gengou; }

void ClassDatetime::SplitWareki(qint32 yyyymmdd, int& wareki_no, qint32& yymmdd) const {
    // The first day of an era already belongs to it.
    for (int i = EraCount - 2; i >= 0; --i) {
        if (yyyymmdd >= eras_[i].KaisiBi) {
            wareki_no = i;
            yymmdd = qint32(qint64(yyyymmdd) - (yearOf(eras_[i].KaisiBi) - 1) * 10000);
            return;
        }
    }
    wareki_no = 0;
    yymmdd = 0;
}

void ClassDatetime::SeirekiToWareki(qint32 yyyymmdd, WarekiDate& wareki) const {
    int no = 0;
    qint32 yymmdd = 0;
    SplitWareki(yyyymmdd, no, yymmdd);
    wareki.Ryakugo = eras_[no].Ryakugo;
    wareki.Gengou = eras_[no].Gengou;
    wareki.Nen = yymmdd / 10000;
    wareki.Tuki = (yymmdd / 100) % 100;
    wareki.Hi = yymmdd % 100;
}

void ClassDatetime::WarekiToSeireki(const WarekiDate& wareki, qint32& yyyymmdd) const {
    for (int i = 0; i < EraCount - 1; ++i) {
        if (eras_[i].Ryakugo == wareki.Ryakugo) {
            const qint64 yymmdd = qint64(wareki.Nen) * 10000 + qint64(wareki.Tuki) * 100 + wareki.Hi;
            if (!fitsInt32(yymmdd))
                throw std::overflow_error("date out of range");
            yyyymmdd = wareki2seireki(i, qint32(yymmdd));
            return;
        }
    }
}

bool ClassDatetime::parse(const QString& text, qint32& yyyymmdd) const {
    if (const std::optional<bool> quick = parseDigitsFirst(text, yyyymmdd))
        return *quick;
    const QString s = text::narrowAscii(text).trimmed().toUpper();

    // Three parts: after the first digit every other character starts the next part and
    // is dropped; before it, characters (the era) belong to the first part.
    QString parts[3];
    int k = 0;
    bool digitSeen = false;
    for (const QChar c : s) {
        if (c >= u'0' && c <= u'9') {
            digitSeen = true;
            if (k < 3)
                parts[k] += c;
        } else if (digitSeen) {
            ++k;
        } else {
            parts[0] += c;
        }
    }

    qint64 n0 = 0, month = 0, day = 0;
    if (!readNumber(parts[1], month) || !readNumber(parts[2], day))
        return false;

    if (readNumber(parts[0], n0)) {
        const qint64 v = n0 * 10000 + month * 100 + day;
        if (!fitsInt32(v) || !isCalendarDate(n0, month, day))
            return false;
        yyyymmdd = qint32(v);
        return true;
    }

    for (int i = 0; i < EraCount - 1; ++i) {
        const GengouEntry& e = eras_[i];
        QString rest;
        if (parts[0].contains(e.Gengou))
            rest = QString(parts[0]).remove(e.Gengou);
        else if (parts[0].contains(e.Ryakugo))
            rest = QString(parts[0]).remove(e.Ryakugo);
        else
            continue;

        qint64 nen = 0;
        if (!readNumber(rest, nen) || nen < 1)
            return false;
        const qint64 yymmdd = nen * 10000 + month * 100 + day;
        const qint64 v = (yearOf(e.KaisiBi) - 1) * 10000 + yymmdd;
        if (!fitsInt32(yymmdd) || !fitsInt32(v)
            || !isCalendarDate(yearOf(e.KaisiBi) - 1 + nen, month, day))
            return false;
        yyyymmdd = qint32(v);
        return true;
    }
    return false;
}

bool ClassDatetime::ParseWareki(const QString& text, WarekiDate& wareki) const {
    qint32 v = 0;
    if (!parse(text, v))
        return false;
    SeirekiToWareki(v, wareki);  // the era follows from the date, not from what was typed
    return true;
}

bool ClassDatetime::ParseDate(const QString& text, qint32& yyyymmdd) const {
    qint32 v = 0;
    if (!parse(text, v))
        return false;
    yyyymmdd = v;
    return true;
}

QDate PayDayOf(int year, int month, int day) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

bool IsDayOfMonth(int month, int day) {
    // A leap year holds every day any year has.
    return month >= 1 && month <= 12 && day >= 1 && day <= QDate(2000, month, 1).daysInMonth();
}

const ClassDatetime& DatetimeObj() {
    static const ClassDatetime instance;
    return instance;
}

}  // namespace pelkan
