// The upgrade of an older installation's three databases, each group of changes in a transaction of its own.
#include "app/SchemaUpgrade.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/SchemaHelpers.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/Native.h"
#include "platform/settings/Settings.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxTables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <optional>

using namespace Qt::StringLiterals;
using jet::FieldDef;
using jet::FieldType;

namespace pelkan::app {

namespace {

using jet::fieldOf;
FieldDef lng(const QString& name) { return fieldOf(name, FieldType::Long); }
FieldDef int16(const QString& name) { return fieldOf(name, FieldType::Integer); }
FieldDef dbl(const QString& name) { return fieldOf(name, FieldType::Double); }
// Sums of a whole business pass the 32 bits of a Long: they are kept in the currency type.
FieldDef cur(const QString& name) { return fieldOf(name, FieldType::Currency); }
FieldDef date(const QString& name) { return fieldOf(name, FieldType::Date); }
FieldDef text(const QString& name, int size = 0) { return fieldOf(name, FieldType::Text, size); }
// Yes/no columns read False on the rows that exist when they are added.
FieldDef yesNo(const QString& name) {
    FieldDef f = fieldOf(name, FieldType::Boolean);
    f.defaultValue = QVariant(false);
    return f;
}

jet::TableDef table(const QString& name, const QList<FieldDef>& fields) {
    jet::TableDef def;
    def.name = name;
    def.fields = fields;
    return def;
}

// A plain index on one column, neither primary nor unique.
jet::IndexDef index(const QString& name, const QString& field) {
    jet::IndexDef ix;
    ix.name = name;
    ix.fields = {field};
    return ix;
}

QList<FieldDef> numbered(const QString& stem, int from, int to) {
    QList<FieldDef> cols;
    for (int i = from; i <= to; ++i)
        cols.append(lng(stem + QString::number(i)));
    return cols;
}

// The structure of one database as far as the upgrade has looked at it in this run. Each table's
// column names are read once (a light query, as every start reads them all), its full definition
// only where a column's type matters; both again after the upgrade changed that table.
class Schema {
public:
    explicit Schema(jet::Database& db) : db_(db) {}
    jet::Database& db() { return db_; }

    bool hasTable(const QString& name) {
        if (!tables_)
            tables_ = db_.tableNames();
        return tables_->contains(name);
    }
    // The table must exist: a missing one is the engine's error.
    bool hasField(const QString& table, const QString& name) { return columns(table).contains(name); }
    const FieldDef* field(const QString& table, const QString& name) {
        auto it = defs_.find(table);
        if (it == defs_.end())
            it = defs_.insert(table, db_.tableDef(table));
        return it->field(name);
    }
    void changed(const QString& table) {
        names_.remove(table);
        defs_.remove(table);
        tables_.reset();
    }
    // Tables were created behind the cache's back.
    void tablesCreated(const QStringList& created) {
        if (!created.isEmpty())
            tables_.reset();
    }

private:
    const QStringList& columns(const QString& table) {
        auto it = names_.find(table);
        if (it != names_.end())
            return *it;
        QStringList names = jet::fieldNames(db_, table);
        if (names.isEmpty()) {
            // No such table: let the engine say so in its own words.
            for (const FieldDef& f : db_.tableDef(table).fields)
                names << f.name;
        }
        return *names_.insert(table, names);
    }

    jet::Database& db_;
    std::optional<QStringList> tables_;
    QHash<QString, QStringList> names_;
    QHash<QString, jet::TableDef> defs_;
};

// Runs one group of changes of a table as a whole.
template <typename Change>
void inGroup(Schema& s, const QString& table, Change change) {
    jet::Transaction tx(s.db());
    change();
    tx.commit();
    s.changed(table);
}

// Changes a column's type; a value the new type cannot hold stops it, told with the database,
// the table and the column, so the clerk knows where to look (nothing of the group is kept).
void alterNamed(Schema& s, const QString& table, const FieldDef& c) {
    try {
        s.db().alterField(table, c);
    } catch (const jet::JetError& e) {
        const QFileInfo file(s.db().name());
        throw jet::JetError(
            e.number(),
            QStringLiteral("データベース '%1'（フォルダ '%2'）の表 '%3' の列 '%4' を新しい型に変えられませんでした。%5\r\n"
                           "この列に新しい型に収まらない値があります。表と列は変更していません。"
                           "データのバックアップを取ってから、この列の値を確かめて直してください。")
                .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath() + u'/'), table, c.name, e.text()));
    }
}

// Appends, in the given order, each of the columns that the table lacks.
void addMissing(Schema& s, const QString& table, const QList<FieldDef>& cols) {
    QList<FieldDef> missing;
    for (const FieldDef& c : cols) {
        if (!s.hasField(table, c.name))
            missing.append(c);
    }
    if (missing.isEmpty())
        return;
    inGroup(s, table, [&] {
        for (const FieldDef& c : missing)
            s.db().appendField(table, c);
    });
}

// Work-table columns that must have a type: one of another type is changed to it with the
// table rebuilt, its rows and values kept (a value the type cannot hold stops the group, nothing
// lost); a missing one is appended, in the given order.
void retype(Schema& s, const QString& table, const QList<FieldDef>& cols) {
    QList<FieldDef> wrong, append;
    for (const FieldDef& c : cols) {
        const FieldDef* f = s.field(table, c.name);
        if (f && f->type == c.type)
            continue;
        (f ? wrong : append).append(c);
    }
    if (wrong.isEmpty() && append.isEmpty())
        return;
    inGroup(s, table, [&] {
        for (const FieldDef& c : wrong)
            alterNamed(s, table, c);
        for (const FieldDef& c : append)
            s.db().appendField(table, c);
    });
}

// Gives an older column its new name when the new name is missing; the old one must exist.
void rename(Schema& s, const QString& table, const QString& oldName, const QString& newName) {
    if (s.hasField(table, newName))
        return;
    inGroup(s, table, [&] { RenameColumn(s.db(), table, oldName, newName); });
}

const QString& kJigyosyo = tables::Jigyosyo;
const QString& kGetuji = tables::Getuji;
const QString& kSyoyo = tables::Syoyo;
const QString& kNencho = tables::Nencho;
const QString& kMaster = tables::KyuyoMaster;
const QString& kBumonHoken = tables::BumonSyukeiHoken;
const QString& kTingin = tables::InsatuTingin;
const QString& kGinko = tables::GinkoMaster;

// Salary-scale columns that older versions named otherwise.
struct Rename {
    QString table, oldName, newName;
};
const Rename kRenames[] = {
    {kMaster, u"俸給級名"_s, u"俸給表名"_s},   {kMaster, u"号級名"_s, u"俸給表_級"_s},
    {kMaster, u"俸給コード"_s, u"俸給表_号"_s}, {kGetuji, u"号級名"_s, u"俸給表_級"_s},
    {kGetuji, u"俸給コード"_s, u"俸給表_号"_s}, {kSyoyo, u"号級名"_s, u"俸給表_級"_s},
    {kSyoyo, u"俸給コード"_s, u"俸給表_号"_s},
};

bool hasOlderName(Schema& s, const QString& table, const QString& newName) {
    for (const Rename& r : kRenames) {
        if (r.table == table && r.newName == newName && s.hasField(table, r.oldName))
            return true;
    }
    return false;
}

void createTable(Schema& s, const jet::TableDef& def, const QList<jet::IndexDef>& indexes = {}) {
    if (s.hasTable(def.name))
        return;
    inGroup(s, def.name, [&] {
        s.db().createTable(def);
        for (const jet::IndexDef& ix : indexes)
            s.db().createIndex(def.name, ix);
    });
}

// Bank codes and readings of the master database.
void upgradeGinko(Schema& kihon) {
    addMissing(kihon, kGinko, {text(u"本店コード"_s, 10), text(u"支店コード"_s, 10)});
    addMissing(kihon, kGinko, {text(u"本店フリガナ"_s, 20), text(u"支店フリガナ"_s, 20)});
}

// The newer rates and caps; the default rates go in with the rate column that they come with,
// so a database that has the rate keeps its own values.
void UpgradeJigyosyoRates(Schema& s) {
    const QList<FieldDef> cols{lng(u"介護保険料率"_s), lng(u"社保保険料上限額"_s), lng(u"年金上限額"_s),
                               lng(u"児童拠出金"_s)};
    if (s.hasField(kJigyosyo, cols.first().name)) {
        addMissing(s, kJigyosyo, cols);
        return;
    }
    inGroup(s, kJigyosyo, [&] {
        for (const FieldDef& c : cols) {
            if (!s.hasField(kJigyosyo, c.name))
                s.db().appendField(kJigyosyo, c);
        }
        s.db().execute(u"UPDATE [%1] SET [社保個人料率] = 4100, [社保事業主料率] = 4100, "
                       u"[賞与年金料率] = 6790, [介護保険料率] = 445, [児童拠出金] = 90, "
                       u"[社保保険料上限額] = 2000000, [年金上限額] = 1500000"_s.arg(tables::Jigyosyo));
    });
}

void UpgradeColumns(Schema& s) {
    addMissing(s, kGetuji, {lng(u"介護保険料"_s)});
    addMissing(s, kSyoyo, {lng(u"介護保険料"_s)});
    retype(s, kBumonHoken,
           {cur(u"年金特別保険料"_s), cur(u"社保特別保険料"_s), lng(u"介護保険人数"_s), cur(u"介護保険支給額"_s),
            cur(u"介護保険料"_s), lng(u"児童拠出人数"_s), cur(u"児童拠出額"_s)});
    addMissing(s, kGetuji, {text(u"備考"_s, 100)});
    addMissing(s, kSyoyo, {text(u"備考"_s, 100)});
    addMissing(s, kTingin, {text(u"（出勤回数）"_s, 10)});
    addMissing(s, kNencho, {date(u"居住開始年月日"_s), text(u"居住開始年月日（和暦）"_s, 20)});
    addMissing(s, kJigyosyo, {yesNo(u"明細24"_s)});
    addMissing(s, kGetuji, numbered(u"支給"_s, 21, 24) + numbered(u"控除"_s, 21, 24));
    addMissing(s, tables::InsatuGensenbo, {text(u"入職年月日"_s), text(u"退職年月日"_s)});
    addMissing(s, kNencho, {int16(u"住居特定_1"_s), int16(u"住居特定_2"_s)});
}

void UpgradeKeisanKubun(Schema& syokuin) { addMissing(syokuin, tables::KeisanKubun, {int16(u"介護保険"_s)}); }

// The bank-name work table of the transfer printing, of whatever layout it already has.
void createGinkoPrintTable(Schema& syokuin) {
    createTable(syokuin, table(tables::InsatuGinko, {lng(u"職員ID"_s), text(u"銀行名１"_s, 50), text(u"銀行名２"_s, 50)}),
                {index(u"NewIndex"_s, u"職員ID"_s)});
}

// 内容 of a bonus setting: the number its text holds, -1 when it holds none.
double settingNumber(const QString& textValue) {
    QString t = textValue.trimmed();
    t.remove(u',');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? v : -1;
}

// The bonus settings table, seeded from the older per-user settings when it is created.
void CreateSyoyoKeisanTable(Schema& s, const SettingReader& readSetting) {
    const QString& name = tables::SyoyoKeisan;
    if (s.hasTable(name))
        return;
    const struct {
        int kind;
        QString section;
        int count;
    } sources[] = {{1, u"Kijun"_s, 5}, {2, u"Keisan"_s, 2}, {3, u"Kakeritu"_s, 2}};
    inGroup(s, name, [&] {
        s.db().createTable(table(name, {lng(u"種類"_s), lng(u"番号"_s), dbl(u"内容"_s)}));
        for (const auto& src : sources) {
            for (int n = 1; n <= src.count; ++n) {
                const QString v = readSetting ? readSetting(src.section, QString::number(n)) : QString();
                s.db().execute(u"INSERT INTO [%1] ([種類], [番号], [内容]) VALUES (?, ?, ?)"_s.arg(name),
                               {src.kind, n, settingNumber(v)});
            }
        }
    });
}

// The remark columns of the year-end rows hold 100 characters; their contents stay.
void widenRemarks(Schema& s) {
    for (const QString& name : {u"摘要欄１"_s, u"摘要欄２"_s}) {
        const FieldDef wanted = text(name, 100);
        const FieldDef* f = s.field(kNencho, name);
        if (!f) {
            addMissing(s, kNencho, {wanted});
            continue;
        }
        if (f->type == FieldType::Text && f->size == 100)
            continue;
        inGroup(s, kNencho, [&] { alterNamed(s, kNencho, wanted); });
    }
}

// The year-end tables of a year with their built-in rows, when the catalog lacks one of them.
void createNenchoTables(Schema& s, int year) {
    const QString p = QString::number(year);
    if (s.hasTable(tax::tableName(p, tax::Role::NenchoKojogo)) && s.hasTable(tax::tableName(p, tax::Role::NenchoNenzei)))
        return;
    s.tablesCreated(tax::installNenchoTables(s.db(), year));
}

// The statutory withholding settings go into a settings row that still holds only zeros; a row
// that anyone has filled keeps its values.
void fillKyuyoFuyo(Schema& s) {
    if (!s.hasTable(tables::KyuyoFuyo))
        return;
    inGroup(s, tables::KyuyoFuyo, [&] {
        s.db().execute(u"UPDATE [%1] SET [甲欄扶養控除] = ?, [乙欄扶養控除] = ?, [乙主賃掛率] = ?, "
                       u"[乙従賃掛率] = ? WHERE [ID] = 1 AND Nz([甲欄扶養控除], 0) = 0 AND Nz([乙欄扶養控除], 0) = 0 "
                       u"AND Nz([乙主賃掛率], 0) = 0 AND Nz([乙従賃掛率], 0) = 0"_s.arg(tables::KyuyoFuyo),
                       {tax::kStatutoryKouranFuyo, tax::kStatutoryOtsuranFuyo, tax::kStatutoryOtsuSyu,
                        tax::kStatutoryOtsuJu});
    });
}

// The statutory year-end deductions go into a settings row that is missing or holds only zeros;
// so do the pay steps of 年調計算基準額 into an empty table. The year-end tables still holding the
// rows of earlier versions get the current ones.
void fillNenchoSettings(Schema& s) {
    if (s.hasTable(tables::NenchoKiso)) {
        const auto& k = tax::kStatutoryNenchoKojo;
        const QVariantList values{k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]};
        inGroup(s, tables::NenchoKiso, [&] {
            jet::Database& db = s.db();
            const QString& t = tables::NenchoKiso;
            if (db.scalar(u"SELECT COUNT(*) FROM [%1] WHERE [ID] = 1"_s.arg(t)).toLongLong() == 0)
                db.execute(u"INSERT INTO [%1] ([ID], [控除0], [控除1], [控除2], [控除3], [控除4], "
                           u"[控除5], [控除6], [控除7], [控除8]) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(t),
                           values);
            else
                db.execute(u"UPDATE [%1] SET [控除0] = ?, [控除1] = ?, [控除2] = ?, [控除3] = ?, "
                           u"[控除4] = ?, [控除5] = ?, [控除6] = ?, [控除7] = ?, [控除8] = ? WHERE [ID] = 1 AND "
                           u"Nz([控除0], 0) = 0 AND Nz([控除1], 0) = 0 AND Nz([控除2], 0) = 0 AND Nz([控除3], 0) = 0 "
                           u"AND Nz([控除4], 0) = 0 AND Nz([控除5], 0) = 0 AND Nz([控除6], 0) = 0 AND "
                           u"Nz([控除7], 0) = 0 AND Nz([控除8], 0) = 0"_s.arg(t),
                           values);
        });
    }
    tax::fillNenchoKijun(s.db());
    for (int year : tax::nenchoSetYears())
        tax::mendNenchoTables(s.db(), year);
}

// The work-table columns that hold sums over a business's employees, departments, months or
// year. Older databases keep them in Long, which a business of some 7,000 employees overflows.
void widenBusinessSums(Schema& s) {
    const struct {
        const QString& table;
        QStringList columns;
    } sums[] = {
        {tables::InsatuSokatu,
         {u"総支給額"_s, u"社保控除額"_s, u"算出税額"_s, u"差引税額"_s, u"差引年税額"_s, u"不足額"_s, u"超過額"_s, u"非課税差額"_s}},
        {tables::InsatuSokatuSonsitu, {u"給与支給"_s, u"給与税額"_s, u"賞与支給"_s, u"賞与税額"_s}},
        {tables::SokatuHikazei, {u"非課税差額"_s}},
        {kBumonHoken,
         {u"労災常用金額"_s, u"労災臨時金額"_s, u"雇用保険金額"_s, u"内雇用高齢金額"_s, u"社保支給額"_s, u"年金支給額"_s,
          u"介護保険支給額"_s, u"労災常用金額（対象外）"_s, u"労災臨時金額（対象外）"_s, u"雇用保険金額（対象外）"_s,
          u"内雇用高齢金額（対象外）"_s}},
    };
    for (const auto& t : sums) {
        QList<FieldDef> cols;
        for (const QString& c : t.columns)
            cols.append(cur(c));
        retype(s, t.table, cols);
    }
}

void upgradeKyuyo(Schema& s, Schema& syokuin, const SettingReader& readSetting) {
    addMissing(s, kJigyosyo, {yesNo(u"年次更新"_s)});
    addMissing(s, kNencho, {lng(u"所属ID"_s)});
    addMissing(s, kNencho, {lng(u"配属ID"_s)});
    UpgradeJigyosyoRates(s);
    UpgradeColumns(s);
    UpgradeKeisanKubun(syokuin);
    addMissing(s, kTingin, {text(u"出勤日数"_s), text(u"有給日数"_s)});
    createGinkoPrintTable(syokuin);
    addMissing(s, kBumonHoken,
               {cur(u"労災常用金額（対象外）"_s), cur(u"労災臨時金額（対象外）"_s), cur(u"雇用保険金額（対象外）"_s),
                cur(u"内雇用高齢金額（対象外）"_s)});
    addMissing(s, kTingin, numbered(u"支給"_s, 21, 24) + numbered(u"控除"_s, 21, 24));
    addMissing(s, kJigyosyo, {lng(u"残業超過掛率"_s)});
    addMissing(s, kMaster, {lng(u"6月住民税"_s)});
    const QList<FieldDef> hokyu{lng(u"本俸"_s), lng(u"俸給表コード"_s), lng(u"俸給表_級"_s), lng(u"俸給表_号"_s),
                                lng(u"雇用保険"_s)};
    for (const QString& table : {kGetuji, kSyoyo}) {
        // A column still under its older name gets its new name below, with its values.
        QList<FieldDef> cols;
        for (const FieldDef& c : hokyu) {
            if (!hasOlderName(s, table, c.name))
                cols.append(c);
        }
        addMissing(s, table, cols);
    }
    addMissing(s, kNencho,
               {lng(u"旧生命保険料"_s), lng(u"新生命保険料"_s), lng(u"新個人年金保険料"_s), lng(u"介護医療保険料"_s)});

    for (const Rename& r : kRenames)
        rename(s, r.table, r.oldName, r.newName);
    QList<FieldDef> bonusDates;
    for (const QString& n : {u"４"_s, u"５"_s, u"６"_s}) {
        bonusDates.append(lng(u"賞与支給日"_s + n + u"（月）"_s));
        bonusDates.append(lng(u"賞与支給日"_s + n + u"（日）"_s));
    }
    addMissing(s, kJigyosyo, bonusDates);
    addMissing(s, kGetuji,
               {lng(u"勤務種別"_s), lng(u"給与計算"_s), lng(u"雇用保険"_s), lng(u"医療保険"_s), lng(u"年金"_s),
                lng(u"介護保険"_s)});
    addMissing(s, kSyoyo,
               {lng(u"勤務種別"_s), lng(u"給与計算"_s), lng(u"医療保険"_s), lng(u"年金"_s), lng(u"介護保険"_s)});
    createNenchoTables(s, 2013);
    addMissing(s, kNencho,
               {lng(u"年調所得税額"_s), lng(u"居住借入金残高"_s), lng(u"増改築借入金残高"_s), date(u"増改築居住年月日"_s),
                text(u"増改築居住年月日（和暦）"_s, 20), lng(u"居住区分_1"_s), lng(u"居住区分_2"_s)});
    addMissing(s, kNencho, {text(u"非課税備考"_s, 20)});
    createTable(s, table(tables::SokatuHikazei, {text(u"所属名"_s), cur(u"非課税差額"_s)}),
                {index(u"IDX_源泉非課税差額"_s, u"所属名"_s)});
    addMissing(s, tables::InsatuSokatu, {cur(u"非課税差額"_s)});
    addMissing(s, kJigyosyo, {int16(u"明細数"_s)});

    jet::TableDef pList = table(tables::PList, {lng(u"グループ番号"_s), text(u"グループタイトル"_s)});
    for (int i = 1; i <= 10; ++i)
        pList.fields.append(text(u"文字列_"_s + QString::number(i)));
    for (int i = 1; i <= 10; ++i)
        pList.fields.append(lng(u"数値_"_s + QString::number(i)));
    createTable(s, pList);
    addMissing(s, kTingin, numbered(u"支給"_s, 25, 30) + numbered(u"控除"_s, 25, 30));
    addMissing(s, tables::KyuyoMasterKeisan, numbered(u"K"_s, 21, 30));
    createNenchoTables(s, 2017);
    createNenchoTables(s, 2016);
    widenRemarks(s);
    createTable(s, table(tables::GetujiPassword, {lng(u"処理月"_s), text(u"パスワード"_s)}));
    CreateSyoyoKeisanTable(s, readSetting);
    addMissing(s, kNencho,
               {lng(u"年調区分"_s), lng(u"配偶者控除"_s), lng(u"基礎控除額"_s), lng(u"所得金額調整控除額"_s),
                lng(u"給与所得調整控除後の金額"_s), yesNo(u"所得金額調整控除申告書"_s)});
    // 2020 and every later year-end set the tax years name (the earlier ones exist by now).
    for (int year : tax::nenchoSetYears())
        createNenchoTables(s, year);
    fillKyuyoFuyo(s);
    fillNenchoSettings(s);
    widenBusinessSums(s);
}

}  // namespace

void upgradeSchema(jet::Database& kyuyo, jet::Database& syokuin, jet::Database& kihon,
                   const SettingReader& readSetting) {
    Schema kihonSchema(kihon);
    Schema syokuinSchema(syokuin);
    Schema kyuyoSchema(kyuyo);
    upgradeGinko(kihonSchema);
    upgradeKyuyo(kyuyoSchema, syokuinSchema, readSetting);
}

void upgradeSchema() {
    Databases& d = dbs();
    // The older bonus settings live under the program's name, as its messages are titled.
    upgradeSchema(d.DbKyuyo, d.DbSyokuin, d.DbKihon, [](const QString& section, const QString& key) {
        return GetSetting(ProductTitle, section, key);
    });
}

}  // namespace pelkan::app
