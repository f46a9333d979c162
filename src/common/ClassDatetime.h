#pragma once
// Japanese era dates (明治 .. 令和) and Gregorian dates held as yyyymmdd numbers
// (2019-04-30 is 20190430). An era date packs as yymmdd: year within the era × 10000 +
// month × 100 + day (平成31年4月30日 is 310430).
#include <QDate>
#include <QString>
#include <array>

namespace pelkan {

struct GengouEntry {
    QString Gengou;   // era name in kanji
    QString Ryakugo;  // one-letter abbreviation
    qint32 KaisiBi;   // first day, yyyymmdd
};

struct WarekiDate {
    QString Ryakugo;  // era letter
    int Nen = 0;      // year within the era, 1 for its first year
    int Tuki = 0;
    int Hi = 0;
    QString Gengou;   // era name in kanji
};

class ClassDatetime {
public:
    // Entries 0..4 are the eras; entry 5 (empty) closes the table.
    static constexpr int EraCount = 6;

    ClassDatetime();

    // (first year of the era − 1) × 10000 + yymmdd; std::overflow_error beyond 32 bits,
    // std::out_of_range for an era number outside 0..5.
    qint32 wareki2seireki(int wareki_no, qint32 yymmdd) const;
    // True when the text is an era's letter or kanji name (exactly, no upper-casing);
    // wno is that entry, 0 when none. The empty text is the closing entry (5).
    bool IsWareki(const QString& text, int& wno) const;
    QString gengour(int wareki_no) const;  // era letter; std::out_of_range outside 0..5
    QString gengouk(int wareki_no) const;  // era name;   std::out_of_range outside 0..5

    // The era of a Gregorian number and the date within it; a number before 1868-09-08
    // gives era 0 and yymmdd 0. Month and day digits pass through unchecked.
    void SplitWareki(qint32 yyyymmdd, int& wareki_no, qint32& yymmdd) const;
    void SeirekiToWareki(qint32 yyyymmdd, WarekiDate& wareki) const;
    // Leaves yyyymmdd unchanged when the record's letter names no era.
    void WarekiToSeireki(const WarekiDate& wareki, qint32& yyyymmdd) const;

    // Read a date typed in Gregorian (2019/4/30, 2019年4月30日) or era form (平成31年4月30日,
    // H31.4.30, r1-5-1). False, with the output untouched, for text that is no date of the
    // calendar (2019/2/31, 平成0年1月1日) or cannot be read.
    bool ParseWareki(const QString& text, WarekiDate& wareki) const;
    bool ParseDate(const QString& text, qint32& yyyymmdd) const;

    const GengouEntry& entry(int wareki_no) const;

private:
    bool parse(const QString& text, qint32& yyyymmdd) const;
    std::array<GengouEntry, EraCount> eras_;
};

// Day `day` of a month as a pay day falls in it: the month's last day when the month is shorter
// (the 31st of a 30-day month, the 29th to 31st of February in a common year). Invalid for a
// month outside 1..12, a year before 1900 or a day outside 1..31. Every date shown or printed
// from a day of the month (給与支給日, a bonus day) goes through here.
QDate PayDayOf(int year, int month, int day);
// Whether some year has day `day` in month `month` (2/29 counts; 2/30, 4/31 and 13/1 do not).
bool IsDayOfMonth(int month, int day);

// The one shared instance, made on first use (start-up touches it first) and never changed.
const ClassDatetime& DatetimeObj();

}  // namespace pelkan
