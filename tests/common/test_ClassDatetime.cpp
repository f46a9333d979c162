#include "common/ClassDatetime.h"

#include <gtest/gtest.h>
#include <stdexcept>

using pelkan::ClassDatetime;
using pelkan::DatetimeObj;
using pelkan::WarekiDate;

namespace {

struct ToWarekiCase {
    qint32 yyyymmdd;
    const char* letter;
    int nen, tuki, hi;
    const char* gengou;
};

TEST(CommonDatetime, SeirekiToWarekiAtEraBoundaries) {
    const ToWarekiCase cases[] = {
        {20190501, "R", 1, 5, 1, "令和"},   {20190430, "H", 31, 4, 30, "平成"},
        {19890108, "H", 1, 1, 8, "平成"},   {19890107, "S", 64, 1, 7, "昭和"},
        {19261225, "S", 1, 12, 25, "昭和"}, {19261224, "T", 15, 12, 24, "大正"},
        {19120730, "T", 1, 7, 30, "大正"},  {19120729, "M", 45, 7, 29, "明治"},
        {18680908, "M", 1, 9, 8, "明治"},   {18680907, "M", 0, 0, 0, "明治"},
        {190430, "M", 0, 0, 0, "明治"},     {0, "M", 0, 0, 0, "明治"},
        {-5, "M", 0, 0, 0, "明治"},
        // Conversion of numbers carries month and day through as they are.
        {20190231, "H", 31, 2, 31, "平成"}, {20191345, "R", 1, 13, 45, "令和"},
    };
    for (const auto& c : cases) {
        WarekiDate w;
        DatetimeObj().SeirekiToWareki(c.yyyymmdd, w);
        SCOPED_TRACE(c.yyyymmdd);
        EXPECT_EQ(w.Ryakugo, QString::fromUtf8(c.letter));
        EXPECT_EQ(w.Nen, c.nen);
        EXPECT_EQ(w.Tuki, c.tuki);
        EXPECT_EQ(w.Hi, c.hi);
        EXPECT_EQ(w.Gengou, QString::fromUtf8(c.gengou));
    }
}

TEST(CommonDatetime, Wareki2SeirekiAndBack) {
    const ClassDatetime& dt = DatetimeObj();
    EXPECT_EQ(dt.wareki2seireki(3, 310430), 20190430);
    EXPECT_EQ(dt.wareki2seireki(4, 10501), 20190501);
    EXPECT_EQ(dt.wareki2seireki(0, 450730), 19120730);
    EXPECT_THROW(dt.wareki2seireki(4, 2147483000), std::overflow_error);
    EXPECT_THROW(dt.wareki2seireki(6, 10101), std::out_of_range);

    qint32 out = 0;
    dt.WarekiToSeireki(WarekiDate{QStringLiteral("S"), 64, 1, 7, QString()}, out);
    EXPECT_EQ(out, 19890107);
    out = 123;
    dt.WarekiToSeireki(WarekiDate{QStringLiteral("X"), 1, 1, 1, QString()}, out);
    EXPECT_EQ(out, 123);  // no such era: untouched
    dt.WarekiToSeireki(WarekiDate{QString(), 1, 1, 1, QString()}, out);
    EXPECT_EQ(out, 123);  // the closing entry is no era
}

TEST(CommonDatetime, EraTable) {
    const ClassDatetime& dt = DatetimeObj();
    int wno = -1;
    EXPECT_TRUE(dt.IsWareki(QStringLiteral("平成"), wno));
    EXPECT_EQ(wno, 3);
    EXPECT_TRUE(dt.IsWareki(QStringLiteral("R"), wno));
    EXPECT_EQ(wno, 4);
    EXPECT_FALSE(dt.IsWareki(QStringLiteral("h"), wno));
    EXPECT_EQ(wno, 0);
    EXPECT_TRUE(dt.IsWareki(QString(), wno));
    EXPECT_EQ(wno, 5);
    EXPECT_EQ(dt.gengour(2), QStringLiteral("S"));
    EXPECT_EQ(dt.gengouk(4), QStringLiteral("令和"));
    EXPECT_EQ(dt.gengouk(5), QString());
    EXPECT_THROW(dt.gengour(-1), std::out_of_range);
    EXPECT_THROW(dt.gengouk(6), std::out_of_range);
}

TEST(CommonDatetime, ParseDateAcceptsGregorianAndEraForms) {
    const struct {
        const char* text;
        qint32 expected;
    } cases[] = {
        {"2019/4/30", 20190430},   {"2019.04.30", 20190430},  {"2019-4-30", 20190430},
        {"2019年4月30日", 20190430}, {"平成31年4月30日", 20190430}, {"H31.4.30", 20190430},
        {"  h31-4-30  ", 20190430}, {"R1-5-1", 20190501},      {"令和1年5月1日", 20190501},
        {"S64.1.7", 19890107},     {"H1.1.8", 19890108},      {"M1.9.8", 18680908},
        {"19/4/30", 190430},       {"2020/2/29", 20200229},   {"平成 31年4月30日", 20190430},
        // As a date column reads: the time and any further part are no part of the day.
        {"2024-01-05T00:00:00.000", 20240105}, {" 2019/4/30 ", 20190430}, {"2019/4/30/9", 20190430},
        // Typed with the IME on.
        {"２０１９／４／３０", 20190430}, {"Ｈ３１．４．３０", 20190430},
    };
    for (const auto& c : cases) {
        qint32 out = 0;
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(DatetimeObj().ParseDate(QString::fromUtf8(c.text), out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(CommonDatetime, ParseRefusesWhatIsNoDate) {
    const char* refused[] = {
        "20190430",        // one part
        "2019/4",          // empty third part
        "2019//4/30",      // empty second part
        "平成31 年4月30日", // two separators in a row skip a part
        "令和元年5月1日",   // 元 is no digit: the third part is empty
        "X31.4.30",        // no era
        "MH31.4.30",       // first era that matches leaves "H31"
        "",
        "2019/2/31", "2019/13/1", "2019/4/0", "2019/0/10", "2019/2/29", "1900/2/29",
        "H31.2.29", "令和1年2月30日", "平成0年4月30日", "0/4/30",
        "99999999/1/1",    // beyond 32 bits
        "0000000002019/4/30", "2019/4/0000000000030",  // a part of more than 12 digits
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        qint32 out = 4711;
        EXPECT_FALSE(DatetimeObj().ParseDate(QString::fromUtf8(text), out));
        EXPECT_EQ(out, 4711);
        WarekiDate w{QStringLiteral("Z"), 9, 9, 9, QStringLiteral("z")};
        EXPECT_FALSE(DatetimeObj().ParseWareki(QString::fromUtf8(text), w));
        EXPECT_EQ(w.Ryakugo, QStringLiteral("Z"));
        EXPECT_EQ(w.Nen, 9);
    }
}

TEST(CommonDatetime, ParseWarekiDerivesTheEraFromTheDate) {
    const struct {
        const char* text;
        const char* letter;
        int nen, tuki, hi;
        const char* gengou;
    } cases[] = {
        {"M45.7.30", "T", 1, 7, 30, "大正"},
        {"H1.1.7", "S", 64, 1, 7, "昭和"},
        {"H32.1.1", "R", 2, 1, 1, "令和"},
        {"2019/5/1", "R", 1, 5, 1, "令和"},
        {"平成31年4月30日", "H", 31, 4, 30, "平成"},
        {"19/4/30", "M", 0, 0, 0, "明治"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WarekiDate w;
        EXPECT_TRUE(DatetimeObj().ParseWareki(QString::fromUtf8(c.text), w));
        EXPECT_EQ(w.Ryakugo, QString::fromUtf8(c.letter));
        EXPECT_EQ(w.Nen, c.nen);
        EXPECT_EQ(w.Tuki, c.tuki);
        EXPECT_EQ(w.Hi, c.hi);
        EXPECT_EQ(w.Gengou, QString::fromUtf8(c.gengou));
    }
}

}  // namespace
