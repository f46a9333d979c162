// The slip print's preparation on small databases: departments, the check for rows, the birth
// era of the retired, the department and assignment identifiers, all or nothing.
#include "slips_fixture.h"

#include "platform/db/JetError.h"
#include "slips/rules/SlipPrep.h"

using namespace pelkan::slips;
using namespace Qt::StringLiterals;
using slips_test::Employee;

namespace {

class SlipPrep : public slips_test::SlipDb {};

TEST_F(SlipPrep, DepartmentListStartsWithAll) {
    kihon.execute(u"INSERT INTO [所属マスター] ([所属ID], [所属名]) VALUES (0, '役員')"_s);
    const QList<DepartmentEntry> list = LoadDepartments(kihon);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].text, u"すべてを一括で印刷"_s);
    EXPECT_EQ(list[1].text, u"役員"_s);
    EXPECT_EQ(list[1].id, 0);
    EXPECT_EQ(list[3].text, u"営業"_s);
    EXPECT_EQ(list[3].id, 2);
    kihon.execute(u"DROP TABLE [所属マスター]"_s);
    const QList<DepartmentEntry> alone = LoadDepartments(kihon);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].text, u"すべてを一括で印刷"_s);
}

TEST_F(SlipPrep, IdentifiersFollowTheNamesOnTheStaffRecord) {
    add({1, u"青木"_s});
    add({2, u"石井"_s, u"二"_s, u"営業"_s, u"支店"_s});         // no such assignment
    add({3, u"上田"_s, u"三"_s, u"経理"_s});                     // no such department
    nencho({4, u"江藤"_s});                                       // no staff record
    add({5, u"小川"_s, u"五"_s, QString(), QString()});          // empty names
    EXPECT_EQ(SetSyozokuHaizokuID(kyuyo, syokuin, kihon), 5);
    const struct {
        int id;
        int syozoku, haizoku;
    } expect[] = {{1, 1, 7}, {2, 2, -1}, {3, -1, 7}, {4, -1, -1}, {5, -1, -1}};
    for (const auto& e : expect) {
        EXPECT_EQ(nenchoValue(e.id, u"所属ID"_s).toInt(), e.syozoku) << e.id;
        EXPECT_EQ(nenchoValue(e.id, u"配属ID"_s).toInt(), e.haizoku) << e.id;
    }
    // A second refresh finds nothing to change; a moved employee is the one row written.
    EXPECT_EQ(SetSyozokuHaizokuID(kyuyo, syokuin, kihon), 0);
    syokuin.execute(u"UPDATE [基本情報] SET [所属名] = '営業' WHERE [職員ID] = 1"_s);
    EXPECT_EQ(SetSyozokuHaizokuID(kyuyo, syokuin, kihon), 1);
    EXPECT_EQ(nenchoValue(1, u"所属ID"_s).toInt(), 2);
}

TEST_F(SlipPrep, BirthEraOfRetiredRows) {
    const struct {
        int id;
        QVariant birth;
        QVariant era, year;  // stored before
        QVariant wantEra, wantYear;
    } cases[] = {
        {1, u"S55/05/05"_s, u"S"_s, u"55"_s, u"S"_s, u"55"_s},           // same: kept
        {2, u"S55/05/05"_s, u"S"_s, u"54"_s, u"S"_s, u"55"_s},           // differs: rewritten
        {3, u"1990/2/1"_s, u"S"_s, u"65"_s, u"H"_s, u"2"_s},             // Gregorian text
        {4, u"不明"_s, u"S"_s, u"55"_s, QVariant(), QVariant()},         // no date: cleared
        {5, QVariant(), u"S"_s, u"40"_s, u"S"_s, u"40"_s},               // no birth date: kept
        {6, u"H1/01/08"_s, QVariant(), QVariant(), u"H"_s, u"1"_s},      // never filled: filled
    };
    for (const auto& c : cases) {
        Employee e{c.id, u"職員"_s};
        e.uchidasi = 2;
        e.birth = c.birth;
        add(e);
        kyuyo.execute(u"UPDATE [年調] SET [生年年号] = ?, [生年] = ? WHERE [職員ID] = ?"_s, {c.era, c.year, c.id});
    }
    Employee noStaff{7, u"無"_s};
    noStaff.uchidasi = 2;
    nencho(noStaff);
    kyuyo.execute(u"UPDATE [年調] SET [生年年号] = 'T', [生年] = '3' WHERE [職員ID] = 7"_s);
    Employee working{8, u"在職"_s};
    add(working);
    kyuyo.execute(u"UPDATE [年調] SET [生年年号] = 'T', [生年] = '3' WHERE [職員ID] = 8"_s);

    EXPECT_EQ(RefreshBirthEras(kyuyo, syokuin, -1), 4);
    for (const auto& c : cases) {
        EXPECT_EQ(nenchoValue(c.id, u"生年年号"_s), c.wantEra) << c.id;
        EXPECT_EQ(nenchoValue(c.id, u"生年"_s), c.wantYear) << c.id;
    }
    EXPECT_EQ(nenchoValue(7, u"生年"_s).toString(), u"3"_s);
    EXPECT_EQ(nenchoValue(8, u"生年年号"_s).toString(), u"T"_s);  // only the retired are refreshed
}

TEST_F(SlipPrep, RowsToPrintByDepartmentAndStatus) {
    Employee a{1, u"青木"_s};
    Employee b{2, u"石井"_s};
    b.uchidasi = 2;
    Employee c{3, u"上田"_s, u"三"_s, u"営業"_s};
    c.uchidasi = 2;
    for (const Employee& e : {a, b, c}) add(e);
    // Before any refresh no row carries a department.
    EXPECT_TRUE(SlipRowsExist(kyuyo, {-1, -1}));
    EXPECT_FALSE(SlipRowsExist(kyuyo, {1, -1}));
    EXPECT_FALSE(PrepareSlipPrint(kyuyo, syokuin, kihon, {1, -1}));
    EXPECT_TRUE(nenchoValue(1, u"所属ID"_s).isNull());  // nothing changed
    // All departments reach the refresh; then the departments are found.
    EXPECT_TRUE(PrepareSlipPrint(kyuyo, syokuin, kihon, {-1, -1}));
    const struct {
        qint32 syozoku;
        int taisoku;
        bool rows;
    } cases[] = {{1, -1, true}, {1, 0, true}, {2, -1, true}, {2, 0, true}, {0, -1, false}, {-1, 0, true}};
    for (const auto& k : cases) EXPECT_EQ(SlipRowsExist(kyuyo, {k.syozoku, k.taisoku}), k.rows) << k.syozoku << k.taisoku;
    // 営業 has only a retired row: the check for current staff still passes.
    EXPECT_TRUE(SlipRowsExist(kyuyo, {2, -1}));
    kyuyo.execute(u"UPDATE [年調] SET [打出区分] = 0 WHERE [職員ID] = 3"_s);
    EXPECT_FALSE(SlipRowsExist(kyuyo, {2, 0}));
}

TEST_F(SlipPrep, AFailedRefreshChangesNothing) {
    Employee e{1, u"青木"_s};
    e.uchidasi = 2;
    add(e);
    kyuyo.execute(u"UPDATE [年調] SET [生年年号] = 'S', [生年] = '54'"_s);
    kihon.execute(u"DROP TABLE [配属マスター]"_s);
    EXPECT_THROW(PrepareSlipPrint(kyuyo, syokuin, kihon, {-1, 0}), jet::JetError);
    EXPECT_EQ(nenchoValue(1, u"生年"_s).toString(), u"54"_s);
    EXPECT_TRUE(nenchoValue(1, u"所属ID"_s).isNull());
}

}  // namespace
