// The text-file reader on its own: fields, quotes, lines and encodings.
#include "platform/db/CsvReader.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace jet;

TEST(DaoCsv, SplitsRecords) {
    struct Case {
        const char* name;
        QString text;
        QList<std::pair<int, QStringList>> records;  // line, fields
    };
    const QList<Case> cases = {
        {"plain", "a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"lf and cr", "a\nb\rc\n", {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}}},
        {"quoted comma", "\"a,b\",c", {{1, {"a,b", "c"}}}},
        {"doubled quote", "\"say \"\"hi\"\"\",x", {{1, {"say \"hi\"", "x"}}}},
        {"line break in quotes", "\"a\r\nb\",c\nd", {{1, {"a\r\nb", "c"}}, {3, {"d"}}}},
        {"empty fields", ",,\n", {{1, {"", "", ""}}}},
        {"blank lines skipped", "a\n\n\nb", {{1, {"a"}}, {4, {"b"}}}},
        {"quote inside a field", "ab\"c,d", {{1, {"ab\"c", "d"}}}},
        {"unterminated quote", "\"abc", {{1, {"abc"}}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const QList<csv::Record> got = csv::split(c.text);
        ASSERT_EQ(got.size(), c.records.size()) << c.name;
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, c.records[i].first) << c.name;
            EXPECT_EQ(got[i].fields, c.records[i].second) << c.name;
        }
    }
}

TEST(DaoCsv, DecodesUtf8AndShiftJis) {
    const QString text = QStringLiteral("ID,課税所得金額\r\n1,１００");
    EXPECT_EQ(csv::decode(text.toUtf8()), text);
    EXPECT_EQ(csv::decode("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(csv::decode(QStringEncoder("windows-31j").encode(text)), text);
    EXPECT_FALSE(csv::decode(QByteArray("\x81\x20\xff\xfe", 4)).has_value());
}

TEST(DaoCsv, HeaderNamesEveryColumn) {
    auto t = csv::read(QByteArray(" ID ,,Name,id\n1,2,3,4\n"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->header, (QStringList{"ID", "F2", "Name", "id1"}));
    ASSERT_EQ(t->rows.size(), 1);
    EXPECT_EQ(t->rows[0].line, 2);
    EXPECT_TRUE(csv::read(QByteArray())->header.isEmpty());
}
