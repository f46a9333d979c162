// The unit-aware addition of attendance quantities, on the cell texts the summary stores.
#include "summary/rules/KintaiValue.h"

#include <gtest/gtest.h>

using namespace pelkan::summary;

namespace {

struct AddCase {
    int kind;
    const char* current;
    const char* value;
    const char* expected;
};

class KintaiAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(KintaiAdd, AddsByTheItemsNotation) {
    const AddCase& c = GetParam();
    EXPECT_EQ(AddKintaiValue(QString::fromUtf8(c.current), QString::fromUtf8(c.value), c.kind),
              QString::fromUtf8(c.expected))
        << "kind " << c.kind << ": " << c.current << " + " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Notations, KintaiAdd, ::testing::Values(
    AddCase{2, "1.5", "2.4", "4.1"},         // 5 h + 4 h = 1 day 1 h
    AddCase{2, "7.7", "0.1", "8.0"},         // 7 days 7 h + 1 h = 8 days
    AddCase{2, "0.3", "0.4", "0.7"},         // no carry below 8 hours
    AddCase{3, "1.4", "2.3", "4.1"},         // 40 + 30 minutes
    AddCase{3, "0.5", "0.1", "1.0"},         // 50 + 10 minutes = 1 hour
    AddCase{4, "2.5", "0.1", "3.0"},         // five sixths + one sixth
    AddCase{5, "15.4", "3.3", "21.1"},       // 1 day 5 h 40 min + 3 h 30 min
    AddCase{5, "7.5", "0.1", "10.0"},        // 7 h 50 min + 10 min = 1 day
    AddCase{6, "1.25", "0.75", "2.00"},      // quarter days, two decimals
    AddCase{6, "1,000.25", "0.5", "1,000.75"},
    AddCase{1, "", "3", "3.0"},
    AddCase{1, "1,234.5", "0.6", "1,235.1"},
    AddCase{1, "0", "", "0.0"},              // a cell given 0 is written even for an empty value
    AddCase{1, "", "", ""},                  // both empty stay empty
    AddCase{1, "-1.5", "0.5", "-1.0"},
    AddCase{0, "3", "4", "0.0"},             // an item not in use adds nothing
    AddCase{7, "3", "4", "0.0"}));

TEST(KintaiValue, StoredDoublesAreReadAsTheirDecimals) {
    // 2.4 and 0.1 have no exact binary form; the sums must still carry exactly.
    EXPECT_EQ(kintaiText(AddKintaiValue(quantityFromDouble(1.5), quantityFromDouble(2.4), 2), 2), QStringLiteral("4.1"));
    EXPECT_EQ(kintaiText(AddKintaiValue(quantityFromDouble(7.5), quantityFromDouble(0.1), 5), 5), QStringLiteral("10.0"));
    Quantity sum = 0;
    for (int i = 0; i < 1000; ++i) sum = AddKintaiValue(sum, quantityFromDouble(0.1), 1);
    EXPECT_EQ(kintaiText(sum, 1), QStringLiteral("100.0"));
}

TEST(KintaiValue, CellTextsThatAreNoNumber) {
    bool ok = true;
    EXPECT_FALSE(parseQuantity(QStringLiteral("1.2.3"), &ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(parseQuantity(QStringLiteral("abc"), &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(parseQuantity(QStringLiteral(" 12,345.67 "), &ok), Quantity(123456700));
    EXPECT_TRUE(ok);
}

}  // namespace
