#include "platform/report/Format.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace report;

TEST(ReportFormat, Numbers) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234567, "#,##0", "1,234,567"},   {-1234567, "#,##0", "-1,234,567"}, {0, "#,##0", "0"},
        {999.5, "#,##0", "1,000"},         {-0.4, "#,##0", "0"},              {42, "0000", "0042"},
        {12345, "0000", "12345"},          {2.5, "##0.00", "2.50"},           {2.675, "#,##0.00", "2.68"},
        {1.005, "0.00", "1.01"},           {1234.5, "#,##0.0#", "1,234.5"},   {-1500, "#,##0;△#,##0", "△1,500"},
        {0, "#,##0;△#,##0;\"－\"", "－"},  {3, "#,##0人", "3人"},             {1200, "¥#,##0", "¥1,200"},
        {0.25, "0%", "25%"},               {0, "#", ""},                      {1234, "", "1234"},
        {0.1 + 0.2, "", "0.3"},            {123456789012.0, "#,##0", "123,456,789,012"},
        // Whole amounts, and a format met again with a value of its other section.
        {1500, "#,##0.00", "1,500.00"},    {1500, "#,##0;△#,##0", "1,500"},  {3000000000.0, "#,##0", "3,000,000,000"},
        {1e15, "#,##0", "1,000,000,000,000,000"}, {0, "#,##0.00", "0.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        EXPECT_EQ(formatNumber(k.value, QString::fromUtf8(k.format)), QString::fromUtf8(k.expected)) << k.value;
    }
}

TEST(ReportFormat, DatesAndEras) {
    struct Case {
        QDate date;
        const char* format;
        const char* expected;
    } cases[] = {
        {QDate(2020, 5, 25), "yyyy/mm/dd", "2020/05/25"},
        {QDate(2020, 5, 25), "gggee年mm月dd日", "令和02年05月25日"},
        {QDate(2020, 5, 25), "ggge年m月d日", "令和2年5月25日"},
        {QDate(2019, 5, 1), "ggge年", "令和1年"},  // the first year is 1, never 元
        {QDate(2019, 4, 30), "gge", "平成31"},
        {QDate(1989, 1, 8), "ge.m.d", "H1.1.8"},
        {QDate(1989, 1, 7), "ge.m.d", "S64.1.7"},
        {QDate(1926, 12, 25), "ggge", "昭和1"},
        {QDate(1926, 12, 24), "ggge", "大正15"},
        {QDate(1912, 7, 30), "ggge", "大正1"},
        {QDate(1912, 7, 29), "ggge", "明治45"},
        {QDate(1868, 9, 8), "ggge", "明治1"},
        {QDate(2020, 5, 25), "yy\"年度\"", "20年度"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        EXPECT_EQ(formatValue(k.date, QString::fromUtf8(k.format)), QString::fromUtf8(k.expected));
    }
    const QDateTime t(QDate(2021, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(formatDateTime(t, QStringLiteral("hh:mm:ss")), QStringLiteral("09:05:07"));
    EXPECT_EQ(formatDateTime(t, QStringLiteral("yyyy/mm/dd h:nn")), QStringLiteral("2021/03/04 9:05"));
    EXPECT_EQ(formatValue(QDate(2021, 3, 4)), QStringLiteral("2021/03/04"));
    EXPECT_EQ(formatValue(QVariant()), QString());
}
