// A version that stores a column otherwise: omitted, the column is neither read nor written;
// renamed, the field goes to the other column. The rest of the record is stored as before.
#include "common/TableNames.h"
#include "staff_fixture.h"

using namespace Qt::StringLiterals;
using namespace pelkan;
using namespace pelkan::staff;

namespace {
class Binding : public staff_test::StaffDb {};
}  // namespace

TEST_F(Binding, AProfileOmitsOrRenamesAColumn) {
    const struct {
        const char* what;
        QString renamedTo;
        QString loadedCount;  // what the young-dependant box shows from the stored row
        int oldColumnAfter, newColumnAfter;
    } cases[] = {
        {"omitted", QString(), QString(), 1, 0},
        {"renamed", u"年少扶養"_s, u"3"_s, 1, 3},
    };
    jet::FieldDef extra;
    extra.name = u"年少扶養"_s;
    extra.type = jet::FieldType::Long;
    syokuin().appendField(tables::KazokuKubun, extra);
    addTwoEmployees();
    for (const auto& c : cases) {
        syokuin().execute(u"UPDATE [%1] SET [年少扶養親族] = 1, [年少扶養] = 0"_s.arg(tables::KazokuKubun));
        StaffProfile p = staffProfile(StaffVersion::R2);
        p.columnChanges = {{tables::KazokuKubun, u"年少扶養親族"_s, c.renamedTo}};
        SyokuinRecord r = *LoadSyokuin(2, p);
        r.namae = u"五"_s;
        r.fuyou[7] = u"3"_s;
        ASSERT_EQ(SaveSyokuin(r, false, p).outcome, SaveOutcome::Saved) << c.what;
        const auto stored = [&](const QString& column) {
            return syokuin().scalar(u"SELECT [%1] FROM [%2] WHERE 職員ID = 2"_s.arg(column, tables::KazokuKubun)).toInt();
        };
        EXPECT_EQ(stored(u"年少扶養親族"_s), c.oldColumnAfter) << c.what;
        EXPECT_EQ(stored(u"年少扶養"_s), c.newColumnAfter) << c.what;
        EXPECT_EQ(LoadSyokuin(2, p)->fuyou[7], c.loadedCount) << c.what;
        EXPECT_EQ(LoadSyokuin(2)->namae, u"五"_s) << c.what;
    }
}
