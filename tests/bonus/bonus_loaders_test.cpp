// The inputs the bonus chain reads from a delivered payroll database.
#include "bonus_fixture.h"

#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"

#include <QTemporaryDir>

namespace pelkan::test {
namespace {

using namespace bonus;

class BonusLoaders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // As delivered: the settings record still lacks the columns the upgrade appends.
        db = openDeliveredDatabases(dir.path(), 202106, Upgrade::None).kyuyo;
    }
    void TearDown() override { db.close(); }
    QTemporaryDir dir;
    jet::Database db;
};

TEST_F(BonusLoaders, RatesOfTheBusinessRecord) {
    db.execute(QStringLiteral("UPDATE [事業所データ] SET [労働保険掛率] = 5, [社保個人料率] = 4100, [賞与年金料率] = 9150"));
    const BonusRates r = LoadJigyosyoRates(db);
    EXPECT_EQ(r.rodoRitu, 5);
    EXPECT_EQ(r.kenpoRitu, dec("41"));
    EXPECT_EQ(r.nenkinRitu, dec("91.5"));
    EXPECT_EQ(r.kenpoJogen, 0);  // a column the record lacks reads as 0
}

TEST_F(BonusLoaders, MasterAmountsOfTheEmployeeAndNoneOfAnother) {
    db.execute(QStringLiteral("INSERT INTO [給与マスター] ([職員ID], [単価金額1], [単価金額20], [控除金額2]) "
                              "VALUES (7, 250000, 1200, 3000)"));
    BonusEmployee e;
    e.id = 7;
    LoadMasterKingaku(db, e);
    EXPECT_TRUE(e.hasMaster);
    EXPECT_EQ(e.master[1], 250000);
    EXPECT_EQ(e.master[20], 1200);
    EXPECT_EQ(e.master[22], 3000);
    e.id = 8;  // no pay master: nothing of employee 7 stays
    LoadMasterKingaku(db, e);
    EXPECT_FALSE(e.hasMaster);
    EXPECT_EQ(e.master[1], 0);
    EXPECT_EQ(e.master[22], 0);
}

}  // namespace
}  // namespace pelkan::test
