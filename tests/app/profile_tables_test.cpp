// Every table and column a year version reads exists in the databases the program delivers:
// made from data/schema, brought up to date, with the tax tables the installers add from the
// shipped import files. A version that names a table nobody creates fails here, not on a user's
// first month of that year.
#include "bonus/rules/BonusProfile.h"
#include "common/TableNames.h"
#include "app/MenuModel.h"
#include "common/YearVersions.h"
#include "monthly/rules/MonthlyProfile.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"
#include "tax/TaxTables.h"
#include "tax/ZeihyoProfile.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

constexpr int kLastYear = 2027;

struct ProfileTables : ::testing::Test {
    static inline QTemporaryDir* dir = nullptr;
    static inline jet::Database kyuyo;
    static inline jet::Database syokuin;
    static inline jet::Database kihon;

    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const test::DeliveredDatabases d = test::openDeliveredDatabases(dir->path(), 202012);
        kyuyo = d.kyuyo;
        syokuin = d.syokuin;
        kihon = d.kihon;
        for (int year : tax::withholdingSetYears()) {
            const tax::InstallResult r = tax::installWithholdingSet(kyuyo, year, QStringLiteral(PELKAN_SOURCE_DIR "/data/tax"));
            ASSERT_TRUE(r.complete()) << year << ": " << tax::installProblems(r).toStdString();
        }
        for (int year : tax::nenchoSetYears()) tax::installNenchoTables(kyuyo, year);
    }
    static void TearDownTestSuite() {
        kyuyo = jet::Database();
        syokuin = jet::Database();
        kihon = jet::Database();
        delete dir;
        dir = nullptr;
    }

    // The withholding set a prefix names, every column as its installer writes it.
    static void expectSet(const QString& prefix, const std::string& who) {
        const QList<tax::TableSpec> set = tax::withholdingSet(prefix.toInt());
        EXPECT_FALSE(set.isEmpty()) << who << " reads the prefix " << prefix.toStdString() << ", which no installer makes";
        for (const tax::TableSpec& t : set) {
            ASSERT_TRUE(kyuyo.hasTable(t.name)) << who << ": " << t.name.toStdString();
            for (const tax::ColumnDef& c : t.columns)
                EXPECT_TRUE(kyuyo.hasField(t.name, c.name)) << who << ": " << t.name.toStdString() << "." << c.name.toStdString();
        }
    }
};

TEST_F(ProfileTables, TaxEditorVersions) {
    for (int year = 2004; year <= kLastYear; ++year) {
        const tax::ZeihyoProfile p = tax::zeihyoProfile(tax::zeihyoVersionForYear(year), year);
        for (int g = 0; g < tax::kZeihyoGridCount; ++g) {
            const QString& table = p.tables[g];
            const std::string who = tax::zeihyoFormName(p.version).toStdString() + " " + std::to_string(year) + " grid " + std::to_string(g);
            if (table.isEmpty()) continue;
            ASSERT_TRUE(kyuyo.hasTable(table)) << who << ": " << table.toStdString();
            for (const tax::GridColumn& c : p.grids[g].columns)
                EXPECT_TRUE(kyuyo.hasField(table, c.field)) << who << ": " << table.toStdString() << "." << c.field.toStdString();
        }
    }
}

TEST_F(ProfileTables, MonthlyAndBonusVersions) {
    struct Served {
        std::string who;
        int first, last;
        QString (*prefix)(int);
    };
    // The years the year-version table gives a form.
    const auto years = [](const QString& form) {
        const std::optional<VersionMonths> m = versionMonths(form);
        return m ? std::pair{m->first / 100, m->last / 100} : std::pair{0, -1};
    };
    ASSERT_TRUE(versionMonths(QStringLiteral("FrmKyu0_Parent_H27")) && versionMonths(QStringLiteral("FrmKyu0_H25")));
    const auto [h27From, h27To] = years(QStringLiteral("FrmKyu0_Parent_H27"));
    const auto [h25From, h25To] = years(QStringLiteral("FrmKyu0_H25"));
    const Served served[] = {
        {"monthly Parent_H27", h27From, h27To, monthly::ProfileH27().taxPrefix},
        {"monthly H25", h25From, h25To, monthly::ProfileH25().taxPrefix},
        {"monthly standalone H27", 2015, 2015, monthly::ProfileKyu0H27().taxPrefix},
        {"bonus H27", 2015, 9999, bonus::ProfileH27().taxPrefix},  // FrmSho0_H27 from 2015 on
    };
    for (const Served& s : served)
        for (int year = s.first; year <= std::min(s.last, kLastYear); ++year)
            expectSet(s.prefix(year), s.who + " " + std::to_string(year));
}

// Every set the tax years name is installed from its shipped files with every table, and for
// every year the month, the bonus, the year-end adjustment, the tax editor, the installers and the
// close read or install the sets of the year's row: a year added to some of them and not to the
// others fails here.
TEST_F(ProfileTables, EveryReaderTakesTheSetsOfTheTaxYear) {
    for (const tax::TaxYear& y : tax::taxYears()) {
        for (int set : y.installs)
            EXPECT_TRUE(tax::withholdingSetYears().contains(set)) << y.fromYear << " installs " << set;
        if (!y.nencho.isEmpty()) {
            EXPECT_FALSE(tax::nenchoKojogoRows(y.nencho.toInt()).isEmpty()) << y.fromYear << " " << y.nencho.toStdString();
        }
    }
    const QHash<QString, const monthly::MonthlyProfile*> monthlyForms{
        {QStringLiteral("FrmKyu0"), &monthly::ProfileKyu0()},
        {QStringLiteral("FrmKyu0_H19"), &monthly::ProfileH19()},
        {QStringLiteral("FrmKyu0_24_ITEM"), &monthly::Profile24Item()},
        {QStringLiteral("FrmKyu0_H25"), &monthly::ProfileH25()},
        {QStringLiteral("FrmKyu0_Parent_H27"), &monthly::ProfileH27()}};
    const QHash<QString, const bonus::BonusProfile*> bonusForms{{QStringLiteral("FrmSho0"), &bonus::ProfileSho0()},
                                                                {QStringLiteral("FrmSho0_H25"), &bonus::ProfileH25()},
                                                                {QStringLiteral("FrmSho0_H27"), &bonus::ProfileH27()}};
    const int last = tax::taxYears().last().fromYear + 7;
    for (int year = 2004; year <= last; ++year) {
        const tax::TaxYear& y = tax::taxYearOf(year);
        const std::string at = std::to_string(year);
        if (!y.withholding.isEmpty())
            expectSet(y.withholding, "the tax year " + at);
        for (tax::Role role : {tax::Role::NenchoKojogo, tax::Role::NenchoNenzei}) {
            const QString t = tax::tableName(tax::nenchoPrefix(year), role);
            EXPECT_TRUE(kyuyo.hasTable(t)) << at << ": " << t.toStdString();
        }
        for (const VersionSettings& vs : {VersionSettings{100, 20}, VersionSettings{200, 24}}) {
            const QString form = versionForm(QStringLiteral("FrmKyu0"), year * 100 + 1, vs);
            ASSERT_TRUE(monthlyForms.contains(form)) << at << " " << form.toStdString();
            EXPECT_EQ(monthlyForms[form]->taxPrefix(year), y.withholding) << at << " " << form.toStdString();
        }
        const QString bonusForm = versionForm(QStringLiteral("FrmSho0"), year * 100 + 1);
        ASSERT_TRUE(bonusForms.contains(bonusForm)) << at << " " << bonusForm.toStdString();
        EXPECT_EQ(bonusForms[bonusForm]->taxPrefix(year), y.withholding) << at << " " << bonusForm.toStdString();

        const tax::ZeihyoProfile editor = tax::zeihyoProfile(tax::zeihyoVersionForYear(year), year);
        EXPECT_EQ(editor.table(tax::ZeihyoGrid::KyuyoDB0), tax::tableName(y.withholding, tax::Role::KyuyoKouran)) << at;
        EXPECT_EQ(editor.table(tax::ZeihyoGrid::SyoyoDB0), tax::tableName(y.withholding, tax::Role::SyoyoKouran)) << at;
        EXPECT_EQ(editor.table(tax::ZeihyoGrid::NenchoDB1), tax::tableName(y.nencho, tax::Role::NenchoKojogo)) << at;
        EXPECT_EQ(editor.table(tax::ZeihyoGrid::DBGrid1), tax::tableName(y.nencho, tax::Role::NenchoNenzei)) << at;

        // Opening the year, and closing into it, installs the set the year reads.
        const QStringList onLoad = app::taxInstallersOnLoad(year);
        if (!y.withholding.isEmpty()) {
            EXPECT_TRUE(onLoad.contains(tax::installerName(y.withholding.toInt()))) << at;
        }
        QStringList afterClose;
        for (const app::YearTaxInstaller& i : app::taxInstallersAfterYearlyClose(year))
            afterClose << i.name;
        EXPECT_EQ(afterClose, onLoad) << at;
    }
}

// The catalogue names the tables as the delivered and upgraded databases hold them; only the
// 20-item copies the layout switch makes on demand and the year-prefixed tax tables are absent.
TEST_F(ProfileTables, CatalogueNamesTablesThatExist) {
    using namespace tables;
    const struct {
        jet::Database* db;
        const char* which;
        QStringList names;
    } expected[] = {
        {&kihon, "kihon", {GinkoMaster, SyozokuMaster, HaizokuMaster}},
        {&syokuin, "syokuin", {KihonJoho, HoninKubun, KazokuKubun, KeisanKubun, InsatuGinko}},
        {&kyuyo, "pelkan", {Jigyosyo, KyuyoToroku, KintaiToroku, TankaSansyutu, KyuyoMeisai, SyoyoMeisai, SyoyoKeisan,
                            KyuyoMaster, KyuyoMasterKeisan, Getuji, Syoyo, Nencho, GetujiPassword, KyuyoFuyo, NenchoKiso,
                            KyuyoKouran, KyuyoKojogo, KyuyoOtsuran, KyuyoOtsuKeisan, SyoyoKouran, SyoyoOtsuran,
                            NenchoKojogo, NenchoNenzei, NenchoKijun, InsatuGensenbo, InsatuSokatu, InsatuSokatuSonsitu,
                            InsatuTingin, BumonSyukei, BumonSyukeiHoken, SokatuHikazei, PList}},
    };
    for (const auto& e : expected)
        for (const QString& name : e.names) EXPECT_TRUE(e.db->hasTable(name)) << e.which << ": " << name.toStdString();
    // The secondary-column step table exists only under a year's prefix.
    EXPECT_TRUE(kyuyo.hasTable(tax::tableName(QStringLiteral("2015"), tax::Role::KyuyoOtsuKaisa)));
}

}  // namespace
