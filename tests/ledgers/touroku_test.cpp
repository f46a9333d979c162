// The year-end registration list's report settings.
#include "ledgers_fixture.h"

#include "ledgers/rules/NenchoTouroku.h"

using namespace Qt::StringLiterals;
using namespace pelkan::ledgers;

namespace {

using Touroku = ledgers_test::LedgerDb;

TEST_F(Touroku, ReportFileByYear) {
    const std::pair<int, const char*> cases[] = {{2021, "年調登録_R2"}, {2020, "年調登録_R2"}, {2019, "年調登録_H30"},
                                                 {2018, "年調登録_H30"}, {2017, "年調登録_H25"}, {2013, "年調登録_H25"},
                                                 {2012, "年調登録_H24"}, {2011, "NenchoTouroku"}};
    for (const auto& [year, file] : cases)
        EXPECT_EQ(nenchoTourokuReportFile(year), u"\\"_s + QString::fromUtf8(file) + u".rpt"_s) << year;
}

TEST_F(Touroku, FormulasAndSelection) {
    TourokuChoice c;
    ReportRequest r = nenchoTourokuRequest(ctx(), c);
    EXPECT_EQ(r.formulas.at(0), u"Jigyosyo='北海''商店'"_s);
    EXPECT_EQ(r.formulas.at(1), u"ID=''"_s);
    EXPECT_EQ(r.formulas.at(2), u"Syozoku=''"_s);
    const QStringList lines = r.selection.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[1], u"    ({基本情報.所属名} <> '' or  {基本情報.職員ID} <> 0) and {計算区分.在職状況} = 0"_s);
    EXPECT_EQ(lines[7], u"    {基本情報.所属名} = {@Syozoku} and  {基本情報.職員ID} = ToNumber({@ID}) and {計算区分.在職状況} = 0"_s);
    EXPECT_FALSE(r.selection.endsWith(u"\n"_s));

    c.employeeId = 42;
    c.department = u"営'業"_s;
    c.employed = false;
    r = nenchoTourokuRequest(ctx(), c);
    EXPECT_EQ(r.formulas.at(1), u"ID='42'"_s);
    EXPECT_EQ(r.formulas.at(2), u"Syozoku='営''業'"_s);
    for (int i : {1, 3, 5, 7}) EXPECT_TRUE(r.selection.split(u"\r\n"_s)[i].endsWith(u"{計算区分.在職状況} <> 0"_s));
    EXPECT_EQ(r.dataFiles.size(), 5u);
    EXPECT_EQ(r.dataFiles.at(1), r.dataFiles.at(2));
    EXPECT_TRUE(r.dataFiles.at(3).endsWith(u"/kihon.mdb"_s));
}

}  // namespace
