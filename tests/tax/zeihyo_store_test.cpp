// The settings rows and the grid model on a real payroll database: loading and storing the two
// single-row tables, refused values, new band rows and their IDs.
#include "tax/DeductionSettings.h"
#include "tax/TaxReaders.h"
#include "platform/ui/RecordsetTableModel.h"
#include "zeihyo_fixture.h"

#include <QSignalSpy>

using namespace pelkan;
using namespace pelkan::tax;
using zeihyo_test::ZeihyoDb;
using namespace Qt::StringLiterals;

using SettingsStore = ZeihyoDb;
using GridModel = ZeihyoDb;

TEST_F(SettingsStore, EmptyTablesShowZerosAndTheFirstSaveWritesRowOne) {
    jet::Recordset rs;
    DeductionSettings s(db_, rs);
    EXPECT_EQ(s.LoadKyuyoFuyo(), (QStringList{u"0"_s, u"0"_s, u".0"_s, u".0"_s}));
    EXPECT_TRUE(s.SaveKyuyoFuyo({u"0"_s, u"0"_s, u".0"_s, u".0"_s}).ok);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM [給与扶養・他控除] WHERE [ID] = 1 AND [甲欄扶養控除] = 0 AND [乙主賃掛率] = 0"_s).toInt(), 1);

    EXPECT_EQ(s.LoadNenchoKiso(), QStringList(9, u"0"_s));
    EXPECT_TRUE(s.SaveNenchoKiso(QStringList(9, u"0"_s)).ok);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM [年調基礎・扶養等控除額] WHERE [ID] = 1 AND [控除8] = 0"_s).toInt(), 1);
}

TEST_F(SettingsStore, StoredValuesShowFormattedAndGoBackAsNumbers) {
    db_.execute(u"INSERT INTO [給与扶養・他控除] VALUES (1, 31667, 1000, 0.5, 12)"_s);
    db_.execute(u"INSERT INTO [年調基礎・扶養等控除額] VALUES (1, 38, 75, 40, 27, 35, 50, 58, 63, 48)"_s);
    jet::Recordset rs;
    DeductionSettings s(db_, rs);
    QStringList k = s.LoadKyuyoFuyo();
    EXPECT_EQ(k, (QStringList{u"31,667"_s, u"1,000"_s, u".5"_s, u"12.0"_s}));
    k[1] = u"1,234,567"_s;
    ASSERT_TRUE(s.SaveKyuyoFuyo(k).ok);
    EXPECT_EQ(scalar(u"SELECT [甲欄扶養控除] FROM [給与扶養・他控除]"_s).toLongLong(), 31667);
    EXPECT_EQ(scalar(u"SELECT [乙欄扶養控除] FROM [給与扶養・他控除]"_s).toLongLong(), 1234567);
    EXPECT_DOUBLE_EQ(scalar(u"SELECT [乙主賃掛率] FROM [給与扶養・他控除]"_s).toDouble(), 0.5);

    const QStringList n = s.LoadNenchoKiso();
    EXPECT_EQ(n[0], u"38"_s);
    EXPECT_EQ(n[8], u"48"_s);
}

TEST_F(SettingsStore, RefusedValueWritesNothingAndAnotherTryWorks) {
    db_.execute(u"INSERT INTO [年調基礎・扶養等控除額] VALUES (1, 38, 75, 40, 27, 35, 50, 58, 63, 48)"_s);
    jet::Recordset rs;
    DeductionSettings s(db_, rs);
    QStringList n = s.LoadNenchoKiso();
    n[0] = u"39"_s;
    const struct {
        int box;
        const char* text;
    } bad[] = {{3, "40000"}, {5, ""}, {7, "abc"}};
    for (const auto& b : bad) {
        QStringList t = n;
        t[b.box] = QString::fromLatin1(b.text);
        const SaveResult r = s.SaveNenchoKiso(t);
        EXPECT_FALSE(r.ok) << b.text;
        EXPECT_TRUE(r.message.contains(nenchoKisoBoxes()[b.box].label)) << r.message.toStdString();
        EXPECT_EQ(scalar(u"SELECT [控除0] FROM [年調基礎・扶養等控除額]"_s).toInt(), 38);  // nothing written
    }
    ASSERT_TRUE(s.SaveNenchoKiso(n).ok);
    EXPECT_EQ(scalar(u"SELECT [控除0] FROM [年調基礎・扶養等控除額]"_s).toInt(), 39);
}

TEST_F(SettingsStore, EmptyStoredValueShowsAsEmptyBox) {
    db_.execute(u"INSERT INTO [給与扶養・他控除] ([ID], [甲欄扶養控除]) VALUES (1, 100)"_s);
    jet::Recordset rs;
    DeductionSettings s(db_, rs);
    EXPECT_EQ(s.LoadKyuyoFuyo(), (QStringList{u"100"_s, QString(), QString(), QString()}));
    s.discard();
    EXPECT_FALSE(rs.isOpen());
}

namespace {
const QList<ui::RecordsetColumn> kRateColumns{
    {u"課税所得金額"_s, u"#,###,##0"_s, u"給与等金額"_s}, {u"税率"_s, {}, u"税率（％）"_s}, {u"控除額"_s, u"#,###,##0"_s, u"控除金額"_s}};
const QString kKou = u"2017給与甲欄税率表"_s;
}  // namespace

TEST_F(GridModel, RowsInIdOrderAndAnAddedRowGetsTheNextId) {
    ui::RecordsetTableModel m(db_, kKou, kRateColumns);
    ASSERT_TRUE(m.refresh());
    EXPECT_EQ(m.rowCount(), 1);  // the new-row line only
    EXPECT_EQ(m.headerData(0, Qt::Vertical).toString(), u"*"_s);
    ASSERT_TRUE(m.setData(m.index(0, 0), u"162,500"_s));  // an empty table starts at 1
    EXPECT_EQ(m.key(0).toLongLong(), 1);

    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (7, 300000, 20.42, 36374)"_s);
    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (3, 275000, 10.21, 8296)"_s);
    ASSERT_TRUE(m.refresh());
    ASSERT_EQ(m.recordCount(), 3);
    EXPECT_EQ(m.key(1).toLongLong(), 3);
    EXPECT_EQ(m.key(2).toLongLong(), 7);
    EXPECT_EQ(m.data(m.index(2, 0)).toString(), u"300,000"_s);

    ASSERT_TRUE(m.setData(m.index(3, 2), u"50000"_s));
    EXPECT_EQ(m.key(3).toLongLong(), 8);
    EXPECT_EQ(m.rowCount(), 5);
    ASSERT_TRUE(m.setData(m.index(3, 0), u"0"_s));
    ASSERT_TRUE(m.setData(m.index(3, 1), u"33.693"_s));

    const QList<RateRow> rows = loadRateRows(db_, kKou);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].id, 8);
    EXPECT_EQ(rows[3].rate, Currency::fromRaw(336930));
    EXPECT_EQ(rows[3].kojo, 50000);
}

TEST_F(GridModel, ValuesTheColumnCannotHoldAreRefused) {
    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (1, 88000, 0, 0)"_s);
    ui::RecordsetTableModel m(db_, kKou, kRateColumns);
    ASSERT_TRUE(m.refresh());
    QSignalSpy refused(&m, &ui::RecordsetTableModel::refused);
    for (const char* text : {"2147483648", "abc", "-2147483649"}) {
        EXPECT_FALSE(m.setData(m.index(0, 0), QString::fromLatin1(text))) << text;
        EXPECT_FALSE(m.setData(m.index(1, 0), QString::fromLatin1(text))) << text;  // nor as a new row
    }
    EXPECT_EQ(refused.count(), 6);
    EXPECT_TRUE(refused.first().first().toString().contains(u"給与等金額"_s));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM [2017給与甲欄税率表]"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT [課税所得金額] FROM [2017給与甲欄税率表]"_s).toInt(), 88000);
}

TEST_F(GridModel, DeleteAndReadOnly) {
    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (1, 88000, 0, 0)"_s);
    db_.execute(u"INSERT INTO [2017給与甲欄税率表] VALUES (2, 89000, 5.105, 0)"_s);
    ui::RecordsetTableModel m(db_, kKou, kRateColumns);
    ASSERT_TRUE(m.refresh());
    ASSERT_TRUE(m.removeRows(0, 1));
    EXPECT_EQ(m.key(0).toLongLong(), 2);
    EXPECT_FALSE(m.removeRows(1, 1));  // the new-row line is no row
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM [2017給与甲欄税率表]"_s).toInt(), 1);

    m.setReadOnly(true);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, 0), u"1"_s));
    EXPECT_FALSE(m.removeRows(0, 1));
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM [2017給与甲欄税率表]"_s).toInt(), 1);
}

TEST_F(GridModel, MissingTableLeavesAnEmptyGridWithItsReason) {
    ui::RecordsetTableModel m(db_, u"2099給与甲欄税率表"_s, kRateColumns);
    EXPECT_FALSE(m.refresh());
    EXPECT_TRUE(m.error().contains(u"2099給与甲欄税率表"_s));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.setData(m.index(0, 0), u"1"_s));
}
