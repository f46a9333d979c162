/*
 * Checks which staff a query puts into a name list, and how the move keys then step through such a
 * list. The fixture opens the shared databases in a temporary folder and seeds staff whose
 * readings, departments and flags differ, and the query tests compare the ids that ListEmployees
 * returns through dbs(). The stepping rules and the list's own selection are tested further down
 * without a database, from position, count and end rule alone.
 */
#include "common/Databases.h"
#include "common/EmployeeList.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;
using namespace Qt::StringLiterals;

namespace {

// Readings that hold the characters a pattern would take for wildcards; 8 has no reading,
// 9 no 計算区分 row, 6 is retired and 7 gets no bonus.
class EmployeeListTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::openSharedDatabases(dir.path(), 202104);
        struct Row {
            int id;
            const char* kana;
            const char* syozoku;
            int zaisyoku, syoyo;
        };
        // The last two numbers go to 在職状況 and 賞与支給. One employee differs in each, so a filter on
        // either column drops exactly one id.
        const Row rows[] = {
            {1, "ﾀﾅｶ", "総務", 0, 1},   {2, "ﾀ%ｶ", "総務", 0, 1}, {3, "ﾀ_ｶ", "営業", 0, 1},
            {4, "ﾀ*ｶ", "営業", 0, 1},   {5, "ﾀ?ｶ", "営業", 0, 1}, {6, "ﾀ[ｶ", "営業", 1, 1},
            {7, "ﾀ#ｶ", "営業", 0, 5},   {8, nullptr, "総務", 0, 1}, {9, "abc", "総務", 0, 1},
        };
        jet::Database& db = dbs().DbSyokuin;
        for (const Row& r : rows) {
            // Values are bound as parameters, so %, _ and [ reach the column unchanged. An empty
            // QVariant stores NULL for employee 8, which is not the same as an empty reading.
            db.execute(u"INSERT INTO 基本情報 (職員ID, 名字, 名前, ﾌﾘｶﾞﾅ, 所属名) VALUES (?, ?, ?, ?, ?)"_s,
                       {r.id, u"名字%1"_s.arg(r.id), u"名前"_s, r.kana ? QVariant(QString::fromUtf8(r.kana)) : QVariant(),
                        QString::fromUtf8(r.syozoku)});
            // Employee 9 exists in 基本情報 only, which shows whether a query insists on the 計算区分 row.
            if (r.id != 9)
                db.execute(u"INSERT INTO 計算区分 (職員ID, 在職状況, 賞与支給) VALUES (?, ?, ?)"_s,
                           {r.id, r.zaisyoku, r.syoyo});
        }
    }
    void TearDown() override { test::closeSharedDatabases(); }

    // Keeps the order and any duplicates of the result, so the comparisons check sequence as well
    // as membership.
    static QList<qint32> ids(const EmployeeQuery& q) {
        QList<qint32> out;
        for (const NameEntry& e : ListEmployees(dbs().DbSyokuin, q))
            out << e.id;
        return out;
    }
    // Turns off the need for a 計算区分 row; otherwise employee 9 could not appear in the reading
    // tests.
    static EmployeeQuery byKana(const QString& kana) {
        EmployeeQuery q;
        q.mode = NameListMode::Furigana;
        q.furigana = kana;
        q.withKeisanRow = false;
        return q;
    }

    QTemporaryDir dir;
};

// Each special character stands in one reading only. Typing ﾀ% must list employee 2 alone; taken
// as a wildcard it would list all seven readings that begin with ﾀ.
TEST_F(EmployeeListTest, TheTypedBeginningOfTheReadingIsTakenLiterally) {
    const struct {
        QString kana;
        QList<qint32> listed;
    } cases[] = {
        {u"ﾀ"_s, {1, 2, 3, 4, 5, 6, 7}},
        {u"ﾀ%"_s, {2}},
        {u"ﾀ_"_s, {3}},
        {u"ﾀ*"_s, {4}},
        {u"ﾀ?"_s, {5}},
        {u"ﾀ["_s, {6}},  // an open bracket is no broken pattern
        {u"ﾀ#"_s, {7}},
        {u"%"_s, {}},
        {u"*"_s, {}},
        {u"ﾀﾅｶﾞ"_s, {}},  // longer than the reading
        {u"ABC"_s, {9}},  // compared as the engine compares text, without regard to case
        {u""_s, {1, 2, 3, 4, 5, 6, 7, 9}},  // a reading of any kind, none without one
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(byKana(c.kana)), c.listed) << c.kana.toStdString();
}

// Filters are added one at a time: the default lists 1 to 8, inServiceOnly drops 6, and the bonus
// predicate then drops 7.
TEST_F(EmployeeListTest, TheQueryChoosesWhomToList) {
    EmployeeQuery all;
    EXPECT_EQ(ids(all), (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8}));  // with a 計算区分 row only

    EmployeeQuery inService;
    inService.inServiceOnly = true;
    EXPECT_EQ(ids(inService), (QList<qint32>{1, 2, 3, 4, 5, 7, 8}));

    // Copied from inService, so both conditions apply together.
    EmployeeQuery bonus = inService;
    bonus.keepColumn = u"賞与支給"_s;
    // The predicate receives the row's value of keepColumn, and true keeps the row. Employee 7
    // holds 5 and is left out.
    bonus.keep = [](const QVariant& v) { return v.toInt() != 5; };
    EXPECT_EQ(ids(bonus), (QList<qint32>{1, 2, 3, 4, 5, 8}));

    EmployeeQuery department;
    department.withKeisanRow = false;
    department.syozoku = u"総務"_s;
    EXPECT_EQ(ids(department), (QList<qint32>{1, 2, 8, 9}));
    // The department is compared as a whole and literally, so a star matches nobody.
    department.syozoku = u"総*"_s;
    EXPECT_TRUE(ids(department).isEmpty());

    EmployeeQuery one;
    one.mode = NameListMode::Number;
    one.id = 4;
    EXPECT_EQ(ids(one), (QList<qint32>{4}));

    const QList<NameEntry> names = ListEmployees(dbs().DbSyokuin, one);
    ASSERT_EQ(names.size(), 1);
    // The entry's text is 名字 and 名前 joined by a full-width space.
    EXPECT_EQ(names[0].text, u"名字4　名前"_s);
}

// Position -1 means no selection, both as input and as target. Next from -1 therefore lands on 0,
// while an empty list has no target but -1.
TEST(EmployeeListMoves, EachRuleOfTheEndsMovesAsItsScreensDo) {
    using enum NameMove;
    constexpr ListEdge none = ListEdge::None;
    // The same step shows how the rules differ: Previous from 0 of 3 gives -1 with AtFirst under
    // Tell, stays on 0 under Stay, and gives -1 without an edge under Unselect.
    const struct {
        NameMove move;
        int current, count;
        ListEnds ends;
        int target;
        ListEdge edge;
    } cases[] = {
        {First, 2, 3, ListEnds::Tell, 0, none},
        {First, -1, 0, ListEnds::Tell, -1, none},
        {Previous, 2, 3, ListEnds::Tell, 1, none},
        {Previous, 0, 3, ListEnds::Tell, -1, ListEdge::AtFirst},
        {Previous, -1, 3, ListEnds::Tell, -1, none},
        {Next, 1, 3, ListEnds::Tell, 2, none},
        {Next, 2, 3, ListEnds::Tell, -1, ListEdge::AtLast},
        {Next, -1, 3, ListEnds::Tell, 0, none},
        {Next, -1, 0, ListEnds::Tell, -1, ListEdge::AtLast},
        {Last, 0, 3, ListEnds::Tell, 2, none},
        {Last, -1, 0, ListEnds::Tell, -1, none},

        {Previous, 0, 3, ListEnds::Stay, 0, none},
        {Previous, -1, 3, ListEnds::Stay, 0, none},
        {Previous, 2, 3, ListEnds::Stay, 1, none},
        {Next, 2, 3, ListEnds::Stay, 2, none},
        {Next, -1, 3, ListEnds::Stay, 0, none},
        {Last, -1, 3, ListEnds::Stay, 2, none},
        {First, -1, 0, ListEnds::Stay, -1, none},
        {Next, -1, 0, ListEnds::Stay, -1, none},

        {Previous, 0, 3, ListEnds::Unselect, -1, none},
        {Previous, -1, 3, ListEnds::Unselect, 0, none},
        {Next, 2, 3, ListEnds::Unselect, 2, none},
    };
    for (const auto& c : cases) {
        const NameStep step = StepThrough(c.move, c.current, c.count, c.ends);
        EXPECT_EQ(step.target, c.target) << int(c.move) << " from " << c.current << " of " << c.count << " rule " << int(c.ends);
        EXPECT_EQ(step.edge, c.edge) << int(c.move) << " from " << c.current << " of " << c.count << " rule " << int(c.ends);
    }
    EXPECT_EQ(ListEdgeMessage(ListEdge::AtFirst), u"先頭に移動しています．"_s);
    EXPECT_EQ(ListEdgeMessage(ListEdge::AtLast), u"最終に移動しています．"_s);
    // A key that stands for no move gives an empty optional, not a default move.
    EXPECT_FALSE(NameMoveOfKey(4));
    EXPECT_EQ(NameMoveOfKey(3), Last);
}

// The list has two entries, so 0 and 1 are valid; selecting 2 clears the selection instead of
// keeping the earlier one.
TEST(EmployeeListIndex, AnIndexOutsideTheListSelectsNone) {
    EmployeeList list;
    list.fill({{u"山田　太郎"_s, 1}, {u"鈴木　花子"_s, 2}});
    EXPECT_EQ(list.index(), -1);
    list.select(1);
    EXPECT_EQ(list.index(), 1);
    list.select(2);
    EXPECT_EQ(list.index(), -1);
    list.select(0);
    QStringList told;
    const auto tell = [&told](const QString& m) { told << m; };
    // moveTarget only answers where a move would lead and does not select it. The next call still
    // starts from entry 0 and so meets the front end.
    EXPECT_EQ(list.moveTarget(2, tell), 1);
    EXPECT_EQ(list.moveTarget(1, tell), std::nullopt);  // 前 on the first entry is said
    EXPECT_EQ(told, QStringList{kMsgAtFirst});
    EXPECT_EQ(list.moveTarget(7, tell), std::nullopt);  // no move key
    list.fill({{u"田中　一郎"_s, 3}});
    EXPECT_EQ(list.index(), -1);  // new entries, nobody selected
    // A target of -1 differs from nullopt: nullopt came back when the end was told or the key was
    // unknown, -1 when there is simply no entry to go to.
    EXPECT_EQ(list.moveTarget(1, tell), -1);  // 前 from no selection goes nowhere, unsaid
    // Still one message, so neither the unknown key nor the step from no selection said anything.
    EXPECT_EQ(told.size(), 1);
}

}  // namespace
