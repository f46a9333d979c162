// A fresh installation set to any processing year from 2004 on: the installers the program runs
// when that year is set bring every table that the year's months, bonuses and year-end read, from
// the import files the program folder ships, and a month, a bonus and a year-end then compute
// without a missing table.
#include "app/MenuModel.h"
#include "app/MenuServices.h"
#include "bonus/rules/BonusTax.h"
#include "monthly/rules/WithholdingTax.h"
#include "platform/db/Database.h"
#include "support/DeliveredDatabases.h"
#include "tax/TablePeriod.h"
#include "tax/TaxTables.h"
#include "tax/ZeihyoProfile.h"
#include "yearend/rules/NenchoData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

const monthly::MonthlyProfile& monthlyProfileOf(int year) {
    if (year >= 2015) return monthly::ProfileH27();
    if (year >= 2013) return monthly::ProfileH25();
    if (year >= 2007) return monthly::ProfileH19();
    return monthly::ProfileKyu0();
}

const bonus::BonusProfile& bonusProfileOf(int year) {
    if (year >= 2015) return bonus::ProfileH27();
    if (year >= 2013) return bonus::ProfileH25();
    return bonus::ProfileSho0();
}

TEST(YearTables, AFreshInstallationOfEveryYearTaxesItsMonthBonusAndYearEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One delivered set, copied for each year: each year starts from the tables a new
    // installation has, and from nothing another year installed.
    {
        test::DeliveredDatabases d = test::openDeliveredDatabases(dir.path(), 202001);
        d.close();
    }
    const QString delivered = dir.filePath(QStringLiteral("pelkan.mdb"));
    const QString programFolder = QStringLiteral(PELKAN_SOURCE_DIR "/data/tax");
    for (int year = 2004; year <= 2026; ++year) {
        SCOPED_TRACE(year);
        const QString file = dir.filePath(QStringLiteral("pelkan%1.mdb").arg(year));
        ASSERT_TRUE(QFile::copy(delivered, file));
        jet::Database kyuyo = jet::Database::open(file);
        for (const QString& installer : app::taxInstallersOnLoad(year)) {
            try {
                app::RunTaxInstaller(installer, kyuyo, programFolder);
            } catch (const std::exception& e) {
                ADD_FAILURE() << installer.toStdString() << ": " << e.what();
            }
        }
        // The rows without prefix are delivered for 2007-2012; before 2007 the clerk enters that
        // period's rows in the editor of the year, which records them as of that period.
        if (year < 2007) {
            const std::optional<tax::TablePeriod> p = tax::zeihyoUnprefixedPeriod(tax::zeihyoVersionForYear(year));
            ASSERT_TRUE(p && p->covers(year));
            tax::RecordUnprefixedPeriod(kyuyo, *p);
        }

        const monthly::MonthlyProfile& mp = monthlyProfileOf(year);
        monthly::WithholdingCache cache(&kyuyo);
        const monthly::WithholdingTables& t = cache.tables(mp.taxPrefix(year), mp);
        for (int zeikin : {1, 2}) {
            const monthly::TaxResult r = monthly::CalcKyuyoZei(
                mp, t, monthly::TaxInput{year, zeikin, 0, Currency::fromYen(300000), 0, false, 0});
            EXPECT_TRUE(r.computed && r.error.isEmpty()) << "month, column " << zeikin << ": " << r.error.toStdString();
            EXPECT_GT(r.tax, 0) << "month, column " << zeikin;
        }

        const bonus::BonusProfile& bp = bonusProfileOf(year);
        const bonus::BonusTaxTables bt = bonus::LoadBonusTaxTables(kyuyo, bp.taxPrefix(year));
        // By the bonus table, and by the monthly table when there is no previous month.
        for (const std::optional<qint64> prev : {std::optional<qint64>(300000), std::optional<qint64>()}) {
            for (int zeikin : {1, 2}) {
                bonus::BonusTaxInput in;
                in.year = year;
                in.zeikin = zeikin;
                in.taxable = Currency::fromYen(1500000);
                in.prevKazei = prev;
                const bonus::BonusTaxResult r = bonus::CalcSyoyoZei(bp, bt, cache, in);
                EXPECT_TRUE(r.computed && r.error.isEmpty())
                    << "bonus, column " << zeikin << (prev ? "" : ", no previous month") << ": " << r.error.toStdString();
                EXPECT_GT(r.tax, 0) << "bonus, column " << zeikin;
            }
        }

        const yearend::NenchoTables nt = yearend::LoadNenchoTables(kyuyo, year);
        EXPECT_EQ(yearend::NenchoTablesProblem(kyuyo, nt, year), QString());
        EXPECT_GT(yearend::CalcKyuyoKojogo(nt, 5000000), 0);
        EXPECT_TRUE(yearend::CalcNenzeigaku(nt, 3000000, year).has_value());
        kyuyo.close();
    }
}

}  // namespace
