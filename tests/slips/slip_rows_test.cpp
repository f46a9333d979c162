// The rows a slip run keeps: every kind of value packed and read back as it was read, and the
// staff join made of each employee's own rows in its four tables.
#include "slips_fixture.h"

#include "slips/rules/SlipFetch.h"

#include <QDateTime>
#include <limits>

using namespace pelkan::slips;
using namespace Qt::StringLiterals;
using slips_test::Employee;

namespace {

// A value comes back of the same kind and the same value; a text stays null or empty as it was.
void expectSame(const QVariant& got, const QVariant& want, const QString& where) {
    ASSERT_EQ(got.isValid(), want.isValid()) << qPrintable(where);
    if (!want.isValid()) return;
    EXPECT_EQ(got.typeId(), want.typeId()) << qPrintable(where);
    EXPECT_EQ(got, want) << qPrintable(where);
    if (want.typeId() == QMetaType::QString) { EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << qPrintable(where); }
}

TEST(SlipRows, EveryKindOfValueComesBackAsRead) {
    const QList<QVariant> kinds = {
        QVariant(), false, true, 0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
        qlonglong(1) << 40, -(qlonglong(1) << 40), std::numeric_limits<qlonglong>::min(), std::numeric_limits<qlonglong>::max(),
        0.1, -3.5, QString(), u""_s, u"札幌市中央区北一条西1-1"_s, QString(300, u'長'),
        QDateTime(QDate(2015, 4, 1), QTime(0, 0)), QByteArray("\x00\x01", 2)};
    QStringList names;
    for (int i = 0; i < kinds.size(); ++i) names << u"c%1"_s.arg(i);
    // Each row holds the values shifted by its number, so that every value is read after every other.
    SlipTable table(names);
    const int n = int(kinds.size());
    for (int r = 0; r < n; ++r) {
        QList<QVariant> row;
        for (int c = 0; c < n; ++c) row << kinds[(c + r) % n];
        table.append(row.constData());
    }
    ASSERT_EQ(table.size(), n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            expectSame(table.value(r, c), kinds[(c + r) % n], u"row %1 column %2"_s.arg(r).arg(c));
            expectSame(SlipRecord(table, r).value(names[c]), kinds[(c + r) % n], u"record %1 %2"_s.arg(r).arg(names[c]));
        }
    EXPECT_FALSE(SlipRecord(table, 0).value(u"no such column"_s).isValid());
    EXPECT_EQ(table.column(u"no such column"_s), -1);
}

class SlipStaffJoin : public slips_test::SlipDb {};

// Rows of the other tables whose employee has no 家族区分 row lie between the others: each
// employee still gets his own rows.
TEST_F(SlipStaffJoin, EachEmployeeHisOwnRows) {
    for (int id : {3, 1, 2}) add(Employee{id, u"職員%1"_s.arg(id)}, false);
    syokuin.execute(u"DELETE FROM [家族区分] WHERE [職員ID] = 1"_s);
    syokuin.execute(u"DELETE FROM [本人区分] WHERE [職員ID] = 3"_s);
    syokuin.execute(u"UPDATE [計算区分] SET [税金欄] = [職員ID] * 10"_s);
    syokuin.execute(u"UPDATE [家族区分] SET [その他扶養者] = [職員ID] + 4"_s);
    syokuin.execute(u"UPDATE [本人区分] SET [障害者] = [職員ID]"_s);

    const SlipStaff staff = LoadSlipStaff(syokuin);
    EXPECT_FALSE(staff.find(1).exists()) << "no 家族区分 row, no record";
    EXPECT_FALSE(staff.find(9).exists());
    const struct {
        int id;
        QVariant sei, zeikin, sonota, syogai;
    } cases[] = {{2, u"職員2"_s, 20, 6, 2}, {3, u"職員3"_s, 30, 7, QVariant()}};
    for (const auto& c : cases) {
        const SlipRecord r = staff.find(c.id);
        ASSERT_TRUE(r.exists()) << c.id;
        EXPECT_EQ(r.value(u"職員ID"_s).toInt(), c.id);
        EXPECT_EQ(r.value(u"名字"_s), c.sei) << c.id;
        EXPECT_EQ(r.value(u"税金欄"_s).toInt(), c.zeikin.toInt()) << c.id;
        EXPECT_EQ(r.value(u"その他扶養者"_s).toInt(), c.sonota.toInt()) << c.id;
        EXPECT_EQ(r.value(u"障害者"_s).isValid(), c.syogai.isValid()) << c.id;
        if (c.syogai.isValid()) { EXPECT_EQ(r.value(u"障害者"_s).toInt(), c.syogai.toInt()) << c.id; }
    }
}

}  // namespace
