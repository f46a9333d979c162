// The bindings of the settings editor and of the bank boxes: every column is one the tables hold
// once start-up has upgraded them, and every control one the screen has (a name the binding gets
// wrong would leave its field silently unshown and unsaved).
#include "common/TableNames.h"
#include "masters/FrmGinko.h"
#include "masters/FrmJigyosyo.h"
#include "masters/GinkoRules.h"
#include "masters/JigyosyoRecord.h"
#include "masters_fixture.h"
#include "platform/db/Database.h"
#include "support/BindingChecks.h"
#include "support/DeliveredDatabases.h"

#include <gtest/gtest.h>

using namespace pelkan;
using namespace pelkan::masters;
using namespace Qt::StringLiterals;

using test::missingColumns;
using test::missingControls;

TEST(MastersBinding, EveryColumnIsInTheUpgradedTables) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::DeliveredDatabases d = test::openDeliveredDatabases(dir.path(), 202012);
    EXPECT_EQ(missingColumns(jigyosyoBinding(), d.kyuyo, tables::Jigyosyo), QStringList());
    EXPECT_EQ(missingColumns(ginkoBinding(), d.kihon, tables::GinkoMaster), QStringList());
}

TEST(MastersBinding, EveryControlIsOnTheScreen) {
    masters_test::Fixture f;
    const FrmJigyosyo editor;
    EXPECT_EQ(missingControls(jigyosyoBinding(), editor), QStringList());
    const FrmGinko bank;
    EXPECT_EQ(missingControls(ginkoBinding(), bank), QStringList());
}
