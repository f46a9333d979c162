// The installers of the yearly tax tables: withholding sets from import files, year-end tables
// from the rows the program carries.
#include "common/SchemaHelpers.h"
#include "platform/db/Native.h"
#include "platform/db/Database.h"
#include "tax/TaxReaders.h"
#include "tax/TaxTables.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pelkan::tax;
using pelkan::Currency;
using namespace Qt::StringLiterals;

namespace {

// Import files are plain comma-separated text in the Windows code page, as users prepare them.
void writeImportFile(const QString& programFolder, const QString& table, const QStringList& lines) {
    QFile f(importFolder(programFolder) + u'/' + table + u".txt"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder enc("windows-31j");
    f.write(enc.encode(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

// A plain index on ID, neither unique nor primary.
bool hasIdIndex(jet::Database& db, const QString& table, const QString& name) {
    for (const jet::IndexDef& ix : db.tableDef(table).indexes) {
        if (ix.name == name)
            return !ix.unique && !ix.primary && ix.fields == QStringList{u"ID"_s};
    }
    return false;
}

// An empty database, not the delivered ones: the installers are tested on tables that are absent,
// and the upgrade has already made the year-end tables of some years.
class TaxDb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = jet::Database::create(dir_.filePath(u"pelkan.mdb"_s));
        QDir(dir_.path()).mkpath(u".tempZei"_s);
    }
    QString programFolder() const { return dir_.path(); }
    void writeImport(const QString& table, const QStringList& lines) {
        writeImportFile(programFolder(), table, lines);
    }
    int rowCount(const QString& table) { return db_.scalar(u"SELECT COUNT(*) FROM ["_s + table + u']').toInt(); }
    bool hasIndex(const QString& table, const QString& name) { return hasIdIndex(db_, table, name); }

    QTemporaryDir dir_;
    jet::Database db_;
};

const QString k2016Kou = u"2016給与甲欄税率表"_s;
const QString k2016Kojogo = u"2016給与所得控除後の額"_s;
const QString k2016Otsu = u"2016給与乙欄税率表"_s;
const QString k2016SyoKou = u"2016賞与甲欄税率表"_s;
const QString k2016SyoOtsu = u"2016賞与乙欄税率表"_s;
const QString k2016Kaisa = u"2016給与乙欄階差表"_s;

// A valid import file for every table of the 2016 set.
std::map<QString, QStringList> fullSet2016() {
    return {
        {k2016Kou, {u"ID,課税所得金額,税率,控除額"_s, u"1,162500,5.105,0"_s, u"2,275000,10.21,8296"_s, u"3,0,20.42,36374"_s}},
        {k2016Kojogo, {u"ID,控除後給与等金額,掛率,控除額"_s, u"1,135416,0,54167"_s, u"2,0,10,100000"_s}},
        {k2016Otsu, {u"ID,課税所得金額,税率,控除額"_s, u"1,0,20.42,0"_s}},
        {k2016SyoKou,
         {u"ID,税率,扶養０課税所得金額,扶養１課税所得金額,扶養２課税所得金額,扶養３課税所得金額,扶養４課税所得金額,扶養５課税所得金額,扶養６課税所得金額,扶養７課税所得金額"_s,
          u"1,0,68,94,133,171,210,243,275,308"_s}},
        {k2016SyoOtsu, {u"ID,税率,課税所得金額"_s, u"1,10.21,222"_s}},
        {k2016Kaisa, {u"ID,区分,階差,計算式"_s, u"1,0,0,K*0.03063"_s, u"2,88000,1000,"_s}},
    };
}

}  // namespace

TEST_F(TaxDb, WithholdingInstallerCases) {
    const QStringList all{k2016Kou, k2016Kojogo, k2016Otsu, k2016SyoKou, k2016SyoOtsu, k2016Kaisa};
    struct Case {
        const char* name;
        std::function<void(jet::Database&)> before;                // what the database holds first
        std::function<void(std::map<QString, QStringList>&)> files;  // changes to the full file set
        QStringList present, installed, missingFile;
        QString failed;
    };
    const Case cases[] = {
        {"all present: nothing read, nothing changed",
         [&](jet::Database& db) {
             for (const TableSpec& t : withholdingSet(2016))
                 db.execute(u"CREATE TABLE ["_s + t.name + u"] ([ID] LONG)"_s);
         },
         [](auto& f) { f.clear(); }, all, {}, {}, {}},
        {"all missing with their files", {}, {}, {}, all, {}, {}},
        {"one missing without its file: the others are still installed", {},
         [](auto& f) { f.erase(k2016Otsu); }, {}, {k2016Kou, k2016Kojogo, k2016SyoKou, k2016SyoOtsu, k2016Kaisa},
         {k2016Otsu}, {}},
        {"columns reordered and extra columns in the file", {},
         [](auto& f) {
             f[k2016Kou] = {u"税率,備考,控除額,ID,課税所得金額"_s, u"5.105,x,0,1,162500"_s, u"10.21,y,8296,2,275000"_s,
                            u"20.42,z,36374,3,0"_s};
         },
         {}, all, {}, {}},
        {"header only: created, indexed, empty, installed", {},
         [](auto& f) { f[k2016Kojogo] = {u"ID,控除後給与等金額,掛率,控除額"_s}; }, {}, all, {}, {}},
        {"header lacking ID: nothing left behind, later tables untested", {},
         [](auto& f) { f[k2016Otsu] = {u"課税所得金額,税率,控除額"_s, u"0,20.42,0"_s}; }, {}, {k2016Kou, k2016Kojogo},
         {}, k2016Otsu},
        {"a saved query of a table's name counts as the table",
         [](jet::Database& db) {
             ASSERT_NO_THROW(jet::executeNative(db, "CREATE VIEW \"2016賞与乙欄税率表\" AS SELECT 1 AS x"));
         },
         {}, {k2016SyoOtsu}, {k2016Kou, k2016Kojogo, k2016Otsu, k2016SyoKou, k2016Kaisa}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        jet::Database db = jet::Database::create(dir.filePath(u"pelkan.mdb"_s));
        QDir(dir.path()).mkpath(u".tempZei"_s);
        if (c.before)
            c.before(db);
        auto files = fullSet2016();
        if (c.files)
            c.files(files);
        for (const auto& [table, lines] : files)
            writeImportFile(dir.path(), table, lines);

        const InstallResult r = CreateZeihyo2016(db, dir.path());
        EXPECT_EQ(r.present, c.present);
        EXPECT_EQ(r.installed, c.installed);
        EXPECT_EQ(r.missingFile, c.missingFile);
        EXPECT_EQ(r.failedTable, c.failed);
        EXPECT_EQ(r.failed(), !r.error.isEmpty());
        EXPECT_EQ(r.complete(), c.missingFile.isEmpty() && c.failed.isEmpty());
        EXPECT_EQ(installProblems(r).isEmpty(), r.complete());
        if (r.failed()) {
            EXPECT_TRUE(installProblems(r).contains(r.failedTable));
        }
        for (const QString& t : r.installed) {
            EXPECT_TRUE(pelkan::ExistTable(db, t)) << t.toStdString();
            EXPECT_TRUE(hasIdIndex(db, t, u"IDX_"_s + t)) << t.toStdString();
            EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ["_s + t + u']').toInt(), int(files[t].size()) - 1)
                << t.toStdString();
        }
        for (const QString& t : c.missingFile)
            EXPECT_FALSE(pelkan::ExistTable(db, t));
        if (!c.failed.isEmpty()) {
            EXPECT_FALSE(pelkan::ExistTable(db, c.failed));
            EXPECT_FALSE(pelkan::ExistTable(db, k2016SyoKou));  // after the failure: not tested
        }
    }
}

TEST_F(TaxDb, ImportedRowsKeepTheirValuesByColumnName) {
    auto files = fullSet2016();
    files[k2016Kou] = {u"税率,備考,控除額,ID,課税所得金額"_s, u"5.105,x,0,1,162500"_s, u"10.21,y,8296,2,275000"_s,
                       u"20.42,z,36374,3,0"_s};
    for (const auto& [table, lines] : files)
        writeImport(table, lines);
    ASSERT_TRUE(CreateZeihyo2016(db_, programFolder()).complete());

    const QList<RateRow> kou = loadRateRows(db_, k2016Kou);
    ASSERT_EQ(kou.size(), 3);
    EXPECT_EQ(kou[1].id, 2);
    EXPECT_EQ(kou[1].bound, 275000);
    EXPECT_EQ(kou[1].rate, Currency::fromRaw(102100));  // 10.21 as the decimal stored
    EXPECT_EQ(kou[1].kojo, 8296);
    EXPECT_EQ(kou[2].bound, 0);

    const QList<SyoyoKouranRow> syo = loadSyoyoKouran(db_, k2016SyoKou);
    ASSERT_EQ(syo.size(), 1);
    EXPECT_EQ(syo[0].bounds[0], 68);
    EXPECT_EQ(syo[0].bounds[7], 308);

    const QList<KaisaRow> kaisa = loadKaisaRows(db_, k2016Kaisa);
    ASSERT_EQ(kaisa.size(), 2);
    EXPECT_EQ(kaisa[0].formula, u"K*0.03063"_s);
    EXPECT_EQ(kaisa[1].kubun, 88000);
    EXPECT_EQ(kaisa[1].kaisa, 1000);

    // Existing tables are never refilled: a second run reads no file and changes nothing.
    db_.execute(u"UPDATE [2016給与甲欄税率表] SET [控除額] = 1 WHERE [ID] = 1"_s);
    const InstallResult again = CreateZeihyo2016(db_, programFolder());
    EXPECT_FALSE(again.hadMissing());
    EXPECT_EQ(db_.scalar(u"SELECT [控除額] FROM [2016給与甲欄税率表] WHERE [ID] = 1"_s).toInt(), 1);
}

TEST_F(TaxDb, SetsDifferByYear) {
    ASSERT_EQ(withholdingSet(2013).size(), 5);
    EXPECT_EQ(withholdingSet(2013)[2].name, u"2013給与乙欄税率表"_s);
    EXPECT_EQ(withholdingSet(2013)[2].columns.last().type, u"CHAR(50)"_s);
    for (int year : {2015, 2016, 2017, 2020}) {
        const QList<TableSpec> set = withholdingSet(year);
        ASSERT_EQ(set.size(), 6) << year;
        EXPECT_EQ(set[2].columns[1].name, u"課税所得金額"_s) << year;
        EXPECT_EQ(set[5].name, QString::number(year) + u"給与乙欄階差表"_s);
    }
    EXPECT_TRUE(withholdingSet(2018).isEmpty());

    // The installer of one year touches no table of another.
    writeImport(u"2017給与甲欄税率表"_s, {u"ID,課税所得金額,税率,控除額"_s, u"1,0,5,0"_s});
    const InstallResult r = CreateZeihyo2020(db_, programFolder());
    EXPECT_EQ(r.missingFile.size(), 6);
    EXPECT_FALSE(pelkan::ExistTable(db_, u"2017給与甲欄税率表"_s));
}

TEST_F(TaxDb, YearEndTablesWithTheirBuiltInRows) {
    const struct {
        int year;
        int kojogoRows;
        int nenzeiRows;
        qint64 lastNenzei;
    } years[] = {{2013, 12, 6, 40000}, {2016, 12, 6, 40000}, {2017, 11, 6, 40000}, {2020, 11, 6, 40000}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        const QString p = QString::number(y.year);
        EXPECT_EQ(installNenchoTables(db_, y.year), (QStringList{p + u"年調所得控除後"_s, p + u"年調年税額"_s}));
        EXPECT_EQ(rowCount(p + u"年調所得控除後"_s), y.kojogoRows);
        EXPECT_EQ(rowCount(p + u"年調年税額"_s), y.nenzeiRows);
        EXPECT_TRUE(hasIndex(p + u"年調所得控除後"_s, u"IDX_ID"_s));
        EXPECT_TRUE(hasIndex(p + u"年調年税額"_s, u"IDX_ID"_s));
        const QList<NenchoNenzeiRow> nenzei = loadNenchoNenzei(db_, p + u"年調年税額"_s);
        EXPECT_EQ(nenzei.last().bound, Currency::fromYen(y.lastNenzei));
        // A second run creates nothing.
        EXPECT_TRUE(installNenchoTables(db_, y.year).isEmpty());
    }
    // 2017 and 2020 have no row 11.
    EXPECT_EQ(db_.scalar(u"SELECT COUNT(*) FROM [2017年調所得控除後] WHERE [ID] = 11"_s).toInt(), 0);
    EXPECT_EQ(db_.scalar(u"SELECT MAX([ID]) FROM [2020年調所得控除後]"_s).toInt(), 12);
    // The readers find the worked examples in the installed rows.
    const auto r2017 = findNenchoKojogo(loadNenchoKojogo(db_, u"2017年調所得控除後"_s), 1619000);
    ASSERT_TRUE(r2017);
    EXPECT_EQ(nenchoPayAfterDeduction(*r2017, 1619000), Currency::fromYen(969000));
    const auto r2020 = findNenchoKojogo(loadNenchoKojogo(db_, u"2020年調所得控除後"_s), 1700000);
    ASSERT_TRUE(r2020);
    EXPECT_EQ(nenchoPayAfterDeduction(*r2020, 1700000), Currency::fromYen(1120000));
}

TEST_F(TaxDb, YearEndTablesAreTestedOneByOneAndKeptAsEdited) {
    CreateNenchoZeihyo2016(db_);
    db_.execute(u"UPDATE [2016年調所得控除後] SET [控除額] = 1 WHERE [ID] = 1"_s);
    db_.dropTable(u"2016年調年税額"_s);
    EXPECT_EQ(CreateNenchoZeihyo2016(db_), QStringList{u"2016年調年税額"_s});
    EXPECT_EQ(rowCount(u"2016年調年税額"_s), 6);
    EXPECT_EQ(db_.scalar(u"SELECT [控除額] FROM [2016年調所得控除後] WHERE [ID] = 1"_s).toInt(), 1);
    EXPECT_EQ(rowCount(u"2016年調所得控除後"_s), 12);
}
