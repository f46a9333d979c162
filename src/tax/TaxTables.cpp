#include "tax/TaxTables.h"

#include "common/Currency.h"

#include "common/Databases.h"
#include "common/FileHelpers.h"
#include "common/SchemaHelpers.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Native.h"
#include "platform/shell/Paths.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QString roleName(Role role) {
    switch (role) {
    case Role::KyuyoKouran: return tables::KyuyoKouran;
    case Role::KyuyoKojogo: return tables::KyuyoKojogo;
    case Role::KyuyoOtsuran: return tables::KyuyoOtsuran;
    case Role::KyuyoOtsuKaisa: return tables::KyuyoOtsuKaisa;
    case Role::SyoyoKouran: return tables::SyoyoKouran;
    case Role::SyoyoOtsuran: return tables::SyoyoOtsuran;
    case Role::NenchoKojogo: return tables::NenchoKojogo;
    case Role::NenchoNenzei: return tables::NenchoNenzei;
    case Role::NenchoKijun: return tables::NenchoKijun;
    }
    return {};
}

QString tableName(const QString& prefix, Role role) { return prefix + roleName(role); }

namespace {

QList<ColumnDef> rateLayout() {
    return {{u"ID"_s, u"LONG"_s}, {u"課税所得金額"_s, u"LONG"_s}, {u"税率"_s, u"DOUBLE"_s}, {u"控除額"_s, u"LONG"_s}};
}

QList<ColumnDef> kojogoLayout() {
    return {{u"ID"_s, u"LONG"_s}, {u"控除後給与等金額"_s, u"LONG"_s}, {u"掛率"_s, u"LONG"_s}, {u"控除額"_s, u"LONG"_s}};
}

QList<ColumnDef> kaisaLayout(const QString& formulaType) {
    return {{u"ID"_s, u"LONG"_s}, {u"区分"_s, u"LONG"_s}, {u"階差"_s, u"LONG"_s}, {u"計算式"_s, formulaType}};
}

QList<ColumnDef> syoyoKouranLayout() {
    QList<ColumnDef> cols{{u"ID"_s, u"LONG"_s}, {u"税率"_s, u"DOUBLE"_s}};
    const QString digits = u"０１２３４５６７"_s;
    for (QChar d : digits)
        cols.append({u"扶養"_s + d + u"課税所得金額"_s, u"LONG"_s});
    return cols;
}

QList<ColumnDef> syoyoOtsuranLayout() {
    return {{u"ID"_s, u"LONG"_s}, {u"税率"_s, u"DOUBLE"_s}, {u"課税所得金額"_s, u"LONG"_s}};
}

// The year-end layouts as the creators write them.
QList<ColumnDef> nenchoKojogoLayout() {
    return {{u"ID"_s, u"INTEGER"_s}, {u"基準額"_s, u"MONEY"_s}, {u"率"_s, u"INTEGER"_s}, {u"控除額"_s, u"MONEY"_s}};
}

QList<ColumnDef> nenchoNenzeiLayout() {
    return {{u"ID"_s, u"INTEGER"_s}, {u"課税対象額"_s, u"MONEY"_s}, {u"税率"_s, u"INTEGER"_s}, {u"控除額"_s, u"MONEY"_s}};
}

bool isWithholdingYear(int year) { return withholdingSetYears().contains(year); }

// Names in statements go between brackets: most begin with a digit.
QString bracket(const QString& name) { return u'[' + name + u']'; }

QString createTableSql(const TableSpec& def) {
    QStringList cols;
    for (const ColumnDef& c : def.columns)
        cols.append(bracket(c.name) + u' ' + c.type);
    return u"CREATE TABLE "_s + bracket(def.name) + u" ("_s + cols.join(u", "_s) + u')';
}

QString createIndexSql(const QString& indexName, const QString& table) {
    return u"CREATE INDEX "_s + bracket(indexName) + u" ON "_s + bracket(table) + u" ([ID])"_s;
}

// Runs the statements of one table as a whole: on an error nothing of them stays.
void runAtomically(jet::Database& db, const QStringList& statements) {
    jet::Transaction tx(db);
    for (const QString& sql : statements)
        db.execute(sql);
    tx.commit();
}

// Whether the database holds an object of exactly that name: a table, or a saved query (a view),
// which the catalog lists alike; either counts as the table.
bool objectExists(jet::Database& db, const QString& name) {
    if (ExistTable(db, name))
        return true;
    return jet::queryNames(db).contains(name);
}

}  // namespace

QList<TableSpec> withholdingSet(int year) {
    if (!isWithholdingYear(year))
        return {};
    const QString p = QString::number(year);
    QList<TableSpec> set{
        {tableName(p, Role::KyuyoKouran), rateLayout()},
        {tableName(p, Role::KyuyoKojogo), kojogoLayout()},
        // Before 2015 the secondary column is one table in the band and formula layout.
        {tableName(p, Role::KyuyoOtsuran), year == 2013 ? kaisaLayout(u"CHAR(50)"_s) : rateLayout()},
        {tableName(p, Role::SyoyoKouran), syoyoKouranLayout()},
        {tableName(p, Role::SyoyoOtsuran), syoyoOtsuranLayout()},
    };
    if (year != 2013)
        set.append({tableName(p, Role::KyuyoOtsuKaisa), kaisaLayout(u"TEXT"_s)});
    return set;
}

QString importFolder(const QString& programFolder) { return shell::joinPath(programFolder, u".tempZei"_s); }

QString defaultProgramFolder() { return QCoreApplication::applicationDirPath(); }

InstallResult installWithholdingSet(jet::Database& db, int year, const QString& programFolder) {
    InstallResult result;
    const QString folder = importFolder(programFolder);
    for (const TableSpec& def : withholdingSet(year)) {
        if (objectExists(db, def.name)) {
            result.present.append(def.name);
            continue;
        }
        if (!ExistFile(shell::joinPath(folder, def.name + u".txt"_s))) {
            result.missingFile.append(def.name);
            continue;
        }
        QStringList cols;
        for (const ColumnDef& c : def.columns)
            cols.append(bracket(c.name));
        QString quotedFolder = folder;
        quotedFolder.replace(u'\'', u"''"_s);
        const QString import = u"INSERT INTO "_s + bracket(def.name) + u" SELECT "_s + cols.join(u", "_s) +
                               u" FROM "_s + bracket(def.name + u"#txt"_s) + u" IN '"_s + quotedFolder +
                               u"' 'Text;HDR=YES'"_s;
        try {
            runAtomically(db, {createTableSql(def), createIndexSql(u"IDX_"_s + def.name, def.name), import});
        } catch (const jet::JetError& e) {
            result.failedTable = def.name;
            result.error = e.text();
            result.errorNumber = e.number();
            break;
        }
        result.installed.append(def.name);
    }
    return result;
}

QString installProblems(const InstallResult& result) {
    QStringList lines;
    if (result.failed())
        lines << u"税表「%1」の取り込みに失敗しました。"_s.arg(result.failedTable) << result.error;
    if (!result.missingFile.isEmpty())
        lines << u"次の税表の取り込みファイルが見つかりません。"_s << result.missingFile;
    return lines.join(u'\n');
}

InstallResult CreateZeihyo2013(jet::Database& db, const QString& f) { return installWithholdingSet(db, 2013, f); }
InstallResult CreateZeihyo2015(jet::Database& db, const QString& f) { return installWithholdingSet(db, 2015, f); }
InstallResult CreateZeihyo2016(jet::Database& db, const QString& f) { return installWithholdingSet(db, 2016, f); }
InstallResult CreateZeihyo2017(jet::Database& db, const QString& f) { return installWithholdingSet(db, 2017, f); }
InstallResult CreateZeihyo2020(jet::Database& db, const QString& f) { return installWithholdingSet(db, 2020, f); }
InstallResult CreateZeihyo2013() { return CreateZeihyo2013(dbs().DbKyuyo, defaultProgramFolder()); }
InstallResult CreateZeihyo2015() { return CreateZeihyo2015(dbs().DbKyuyo, defaultProgramFolder()); }
InstallResult CreateZeihyo2016() { return CreateZeihyo2016(dbs().DbKyuyo, defaultProgramFolder()); }
InstallResult CreateZeihyo2017() { return CreateZeihyo2017(dbs().DbKyuyo, defaultProgramFolder()); }
InstallResult CreateZeihyo2020() { return CreateZeihyo2020(dbs().DbKyuyo, defaultProgramFolder()); }

QList<NenchoBuiltinRow> nenchoKojogoRows(int year) {
    // A year-end set's rows are data of the year that brings it.
    const TaxYear& y = taxYearOf(year);
    return y.fromYear == year && y.nencho == QString::number(year) ? y.nenchoKojogo : QList<NenchoBuiltinRow>{};
}

QList<NenchoBuiltinRow> nenchoNenzeiRows(int year) {
    if (!nenchoSetYears().contains(year))
        return {};
    // The law's income tax bands up to the 40 % band, in every year: whatever the deductions of
    // an employee, a taxable income within the adjustment (pay up to 20,000 thousand yen) finds
    // its band.
    return {{1, 1950, 5, 0},          {2, 3300, 10, 97500},    {3, 6950, 20, 427500},
            {4, 9000, 23, 636000},    {5, 18000, 33, 1536000}, {6, 40000, 40, 2796000}};
}

QList<NenchoKijunBuiltinRow> nenchoKijunRows() {
    // Yen-exact below 1,619,000, then the steps of the law's table up to 6,600,000.
    return {{1, 1619, 1}, {2, 1620, 1000}, {3, 1624, 2000}, {4, 6600, 4000}};
}

namespace {

QStringList nenchoStatements(const TableSpec& def, const QList<NenchoBuiltinRow>& rows) {
    QStringList cols;
    for (const ColumnDef& c : def.columns)
        cols.append(bracket(c.name));
    QStringList sql{createTableSql(def)};
    for (const NenchoBuiltinRow& r : rows)
        sql.append(u"INSERT INTO %1 (%2) VALUES (%3, %4, %5, %6)"_s.arg(bracket(def.name), cols.join(u", "_s))
                       .arg(r.id).arg(r.bound).arg(r.rate).arg(r.kojo));
    // The index comes after the rows; every year-end table names it IDX_ID.
    sql.append(createIndexSql(u"IDX_ID"_s, def.name));
    return sql;
}

}  // namespace

QStringList installNenchoTables(jet::Database& db, int year) {
    const QList<NenchoBuiltinRow> kojogo = nenchoKojogoRows(year);
    if (kojogo.isEmpty())
        return {};
    const QString p = QString::number(year);
    const struct {
        TableSpec def;
        QList<NenchoBuiltinRow> rows;
    } tables[] = {
        {{tableName(p, Role::NenchoKojogo), nenchoKojogoLayout()}, kojogo},
        {{tableName(p, Role::NenchoNenzei), nenchoNenzeiLayout()}, nenchoNenzeiRows(year)},
    };
    QStringList created;
    for (const auto& t : tables) {
        if (objectExists(db, t.def.name))
            continue;
        runAtomically(db, nenchoStatements(t.def, t.rows));
        created.append(t.def.name);
    }
    return created;
}

namespace {

// The rows of a year-end table as stored: ID, bound, rate, yen.
QList<NenchoBuiltinRow> storedNenchoRows(jet::Database& db, const QString& table, const QString& boundCol,
                                         const QString& rateCol) {
    QList<NenchoBuiltinRow> rows;
    jet::Recordset rs = db.openRecordset(u"SELECT [ID], "_s + bracket(boundCol) + u", "_s + bracket(rateCol) +
                                             u", [控除額] FROM "_s + bracket(table) + u" ORDER BY [ID]"_s,
                                         jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        rows.append({int(rs.value(0).toLongLong()), wholeYenOf(rs.value(1)).value_or(0), int(rs.value(2).toLongLong()),
                     wholeYenOf(rs.value(3)).value_or(0)});
    return rows;
}

bool sameRows(const QList<NenchoBuiltinRow>& a, const QList<NenchoBuiltinRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NenchoBuiltinRow& x, const NenchoBuiltinRow& y) {
        return x.id == y.id && x.bound == y.bound && x.rate == y.rate && x.kojo == y.kojo;
    });
}

// Replaces a table's rows in one transaction.
void replaceRows(jet::Database& db, const QString& table, const QList<ColumnDef>& layout,
                 const QList<NenchoBuiltinRow>& rows) {
    QStringList sql{u"DELETE FROM "_s + bracket(table)};
    QStringList cols;
    for (const ColumnDef& c : layout)
        cols.append(bracket(c.name));
    for (const NenchoBuiltinRow& r : rows)
        sql.append(u"INSERT INTO %1 (%2) VALUES (%3, %4, %5, %6)"_s.arg(bracket(table), cols.join(u", "_s))
                       .arg(r.id).arg(r.bound).arg(r.rate).arg(r.kojo));
    runAtomically(db, sql);
}

}  // namespace

QStringList mendNenchoTables(jet::Database& db, int year) {
    const QString p = QString::number(year);
    QStringList mended;
    // The rows earlier versions installed: the last pay band ended below 20,000 thousand yen, and
    // the tax bands ended at 17,170 (2013) or 17,320 without the 40 % band.
    QList<NenchoBuiltinRow> oldKojogo = nenchoKojogoRows(year);
    if (oldKojogo.isEmpty())
        return mended;
    oldKojogo.last().bound = 20000;
    QList<NenchoBuiltinRow> oldNenzei = nenchoNenzeiRows(year);
    oldNenzei.removeLast();
    oldNenzei.last().bound = year == 2013 ? 17170 : 17320;
    const struct {
        QString table, boundCol, rateCol;
        QList<ColumnDef> layout;
        QList<NenchoBuiltinRow> was, now;
    } tables[] = {
        {tableName(p, Role::NenchoKojogo), u"基準額"_s, u"率"_s, nenchoKojogoLayout(), oldKojogo, nenchoKojogoRows(year)},
        {tableName(p, Role::NenchoNenzei), u"課税対象額"_s, u"税率"_s, nenchoNenzeiLayout(), oldNenzei,
         nenchoNenzeiRows(year)},
    };
    for (const auto& t : tables) {
        // Rows anyone has edited are theirs; only the old built-in rows are replaced.
        if (sameRows(t.was, t.now) || !objectExists(db, t.table) ||
            !sameRows(storedNenchoRows(db, t.table, t.boundCol, t.rateCol), t.was))
            continue;
        replaceRows(db, t.table, t.layout, t.now);
        mended.append(t.table);
    }
    return mended;
}

bool fillNenchoKijun(jet::Database& db) {
    const QString table = tableName(QString(), Role::NenchoKijun);
    if (!objectExists(db, table))
        return false;
    if (db.scalar(u"SELECT COUNT(*) FROM "_s + bracket(table) + u" WHERE Nz([収入金額], 0) <> 0 OR Nz([階差], 0) <> 0"_s)
            .toLongLong() != 0)
        return false;
    QStringList sql{u"DELETE FROM "_s + bracket(table)};
    for (const NenchoKijunBuiltinRow& r : nenchoKijunRows())
        sql.append(u"INSERT INTO %1 ([ID], [収入金額], [階差]) VALUES (%2, %3, %4)"_s.arg(bracket(table))
                       .arg(r.id).arg(r.income).arg(r.kaisa));
    runAtomically(db, sql);
    return true;
}

QStringList CreateNenchoZeihyo2013(jet::Database& db) { return installNenchoTables(db, 2013); }
QStringList CreateNenchoZeihyo2016(jet::Database& db) { return installNenchoTables(db, 2016); }
QStringList CreateNenchoZeihyo2017(jet::Database& db) { return installNenchoTables(db, 2017); }
QStringList CreateNenchoZeihyo2020(jet::Database& db) { return installNenchoTables(db, 2020); }

}  // namespace pelkan::tax
