// Every report file that ships, held to the tables the program makes (each field it names is a
// column of its table), then printed through the report control with every column it reads and
// every formula it holds at its widest (nine-digit amounts, the ten-digit sums and net pay of an
// employee's month, twelve-digit sums of a whole business in the summaries' work tables, the
// longest names, readings and captions the entry screens and settings take): no printed text
// leaves its box or touches another text or a rule, and a formula the check has no widest value
// for is named.
#include "app/MDIFormTop.h"
#include "common/Databases.h"
#include "items/ModuleMeisai.h"
#include "platform/report/LayoutCheck.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/RowSource.h"
#include "platform/report/ReportFile.h"
#include "support/DeliveredDatabases.h"
#include "tokugen/rules/TokuGenData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using report::ReportDefinition;

// The widest amount of every amount column and every total.
constexpr qint64 kWidestAmount = 999999999;
// The widest sum of a whole business that the work tables hold (the summaries' currency columns).
constexpr qint64 kWidestBusinessSum = 999999999999;

QString repeated(const QString& s, int n) { return s.repeated(n); }

// The longest business name and telephone number the business settings take (40 characters,
// and 6 and 9 characters joined by a dash), and the longest bank name the bank register keeps
// (its column holds 50 characters; the print table splits it after 24 bytes).
const QString kJigyosyoMei = repeated(u"鬮"_s, 40);
const QString kJigyosyoTel = repeated(u"9"_s, 6) + u"-"_s + repeated(u"9"_s, 9);
const QString kGinkoMei = repeated(u"鬮"_s, 50);

// The widest text of a column the documents print, by its name (the entry screens' limits);
// other text columns get as many digits as they hold, up to ten.
QVariant widestText(const QString& table, const QString& column, int size) {
    static const QHash<QString, QString> named = {
        {u"名字"_s, repeated(u"鬮"_s, 5)},
        {u"名前"_s, repeated(u"鬮"_s, 5)},
        {u"氏名"_s, repeated(u"鬮"_s, 5) + u"　"_s + repeated(u"鬮"_s, 5)},
        {u"ﾌﾘｶﾞﾅ"_s, repeated(u"ﾃﾞ"_s, 10)},
        {u"所属名"_s, repeated(u"鬮"_s, 10)},
        {u"配属名"_s, repeated(u"鬮"_s, 10)},
        {u"事業所名"_s, kJigyosyoMei},
        {u"銀行名"_s, kGinkoMei},
        {u"振込銀行名"_s, kGinkoMei},
        {u"銀行名１"_s, kGinkoMei.left(12)},
        {u"銀行名２"_s, kGinkoMei.mid(12)},
        {u"支給日"_s, u"12月31日"_s},
        {u"出勤日数"_s, u"999.0"_s},
        {u"有給日数"_s, u"99.75 日"_s},
        {u"（出勤回数）"_s, u"999.0"_s},
        {u"印刷明細項目名"_s, repeated(u"鬮"_s, 6)},
        {u"表示明細項目名"_s, repeated(u"鬮"_s, 4)},
        {u"勤怠項目名"_s, repeated(u"鬮"_s, 6)},
        {u"給与登録項目名"_s, repeated(u"鬮"_s, 6)},
        {u"郵便番号"_s, u"999-9999"_s},
        {u"電話番号"_s, u"0999-99-9999"_s},
        {u"住所１"_s, repeated(u"鬮"_s, 20)},
        {u"住所２"_s, repeated(u"鬮"_s, 20)},
    };
    if (table == u"事業所データ"_s && column == u"電話番号"_s) return kJigyosyoTel;
    const auto it = named.find(column);
    if (it != named.end()) return *it;
    return repeated(u"9"_s, std::min(size > 0 ? size : 10, 10));
}

// The widest value of a column: whole-yen amounts of nine digits; the months, days, counts,
// codes and kinds that choose or label rows at the widest they take.
QVariant widestValue(const QString& table, const jet::FieldDef& f) {
    const QString& n = f.name;
    if (n == u"計算月"_s || n == u"現在月"_s || n.endsWith(u"更新月"_s) || n == u"昇給月"_s || n.endsWith(u"（月）"_s)) return 12;
    if (n.endsWith(u"（日）"_s) || n == u"給与支給日"_s || n == u"基準日数"_s) return 31;
    if (n == u"職員ID"_s) return 99999999;
    // One employee's sums of many nine-digit items pass nine digits (sixteen of 111,111,111 give
    // 1,777,777,776), up to what the column holds; so do the net, transfer and cash pay of them.
    static const QStringList monthSums = {u"支給合計"_s, u"控除合計"_s, u"差引支給額"_s, u"振込支給額"_s, u"現金支給額"_s};
    if (monthSums.contains(n)) return std::numeric_limits<qint32>::max();
    if (n == u"明細項目"_s) return 40;
    if (n.contains(u"人員"_s) || n.contains(u"人数"_s)) return 99999;
    if (n == u"本店コード"_s) return u"9999"_s;
    if (n == u"支店コード"_s) return u"999"_s;
    if (n.endsWith(u"フリガナ"_s)) return repeated(u"ﾃ"_s, 15);
    if (n.contains(u"有給"_s)) return 999.75;  // days of paid leave
    if (f.type == jet::FieldType::Currency && (table.startsWith(u"印刷用源泉総括"_s) || table.startsWith(u"部門別集計"_s)))
        return kWidestBusinessSum;
    // The business settings hold rates, hours and day counts, not amounts.
    const bool setting = table == u"事業所データ"_s;
    switch (f.type) {
    case jet::FieldType::Boolean: return true;
    case jet::FieldType::Byte:
    case jet::FieldType::Integer: return 0;
    case jet::FieldType::Long:
    case jet::FieldType::Currency:
    case jet::FieldType::Single:
    case jet::FieldType::Double: return setting ? QVariant(999) : QVariant(kWidestAmount);
    case jet::FieldType::Date: return QDateTime(QDate(2019, 12, 28), QTime(0, 0));
    case jet::FieldType::Text:
    case jet::FieldType::Memo: return widestText(table, n, f.size);
    default: return {};
    }
}

// The formulas a screen sets, at their widest, by the document; nothing for a formula of the
// file's own that reads the row (it prints the row's widest columns) and for one the check does
// not know, which the test names.
enum class FormulaWidth { Given, FromTheRow, Unknown };
std::pair<FormulaWidth, QString> widestFormula(const QString& file, const QString& name, const QString& defined) {
    const auto given = [](const QString& v) { return std::pair{FormulaWidth::Given, v}; };
    const auto quoted = [&](const QString& v) { return given(u"'"_s + v + u"'"_s); };
    static const QRegularExpression caption(u"^(T\\d+|Sikyu\\(\\d+\\)|Kojo\\(\\d+\\)|Kintai\\(\\d+\\))$"_s);
    static const QRegularExpression unitAmount(u"^DT\\d+$"_s);
    static const QRegularExpression monthCaption(u"^Tuki\\d+$"_s);
    if (caption.match(name).hasMatch()) return quoted(repeated(u"鬮"_s, 6));
    if (unitAmount.match(name).hasMatch()) return given(QString::number(kWidestAmount));
    if (monthCaption.match(name).hasMatch()) return quoted(u"12月"_s);
    if (name == u"Title"_s) {
        if (file.startsWith(u"給与明細書"_s)) return quoted(u"給与明細書"_s);
        if (file.startsWith(u"賞与明細書"_s)) return quoted(u"賞与明細書"_s);
        if (file.startsWith(u"支給控除一覧"_s)) return quoted(u"令和０２年１２月分　給与［令和０２年１２月２５日支給］"_s);
        if (file.contains(u"Daicho"_s) || file.contains(u"賃金台帳"_s)) return quoted(u"（令和０２年）給　　与　　賃　　金　　台　　帳"_s);
        if (file.startsWith(u"源泉徴収簿"_s)) return quoted(u"（令和02年分）給与所得に対する所得税源泉徴収簿"_s);
        if (file == u"Yukyu.rpt"_s) return quoted(u"１２月 有 給 更 新 一 覧 表"_s);
        if (file == u"Syokyu.rpt"_s) return quoted(u"１２月 昇 給 者 一 覧 表"_s);
        return {FormulaWidth::Unknown, {}};
    }
    if (name == u"SikyuBun"_s && file.contains(u"部門別集計"_s)) return quoted(u"令和０２年１２月分給与"_s);
    static const QHash<QString, QString> named = {
        {u"Jigyosyo"_s, u"'"_s + kJigyosyoMei + u"'"_s},
        {u"IraiNin"_s, u"'"_s + kJigyosyoMei + u"'"_s},
        {u"TelNo"_s, u"'TEL "_s + kJigyosyoTel + u"'"_s},
        {u"FurikomiGinko"_s, u"'"_s + kGinkoMei + u"御中'"_s},
        {u"FurikomiSitei"_s, u"'令和06年12月25日'"_s},
        {u"Iraibi"_s, u"'　　　　年　　月　　日'"_s},
        {u"Tuki"_s, u"'12'"_s},
        {u"SikyuBun"_s, u"'令和０２年１２月分'"_s},
        {u"SikyuBI"_s, u"'令和０２年１２月３１日　支給'"_s},
        {u"SikyuBi"_s, u"'令和０２年１２月３１日　支給'"_s},
        {u"SyukeiTitle"_s, u"'給 与 部 門 別 集 計'"_s},
        {u"KyuyoSiharai"_s, u"'給与・手当等'"_s},
        {u"KyuyoSiharaiBI"_s, u"'12月31日'"_s},
        {u"SyoyoSiharai"_s, u"'賞与損金処分'"_s},
        {u"SyoyoSiharaiBi"_s, u"'12月31日'"_s},
        {u"PasswordTitle"_s, u"'※来月の職員専用ページのパスワードは以下の通りです。'"_s},
        {u"Password"_s, u"'　『 "_s + repeated(u"W"_s, 20) + u" 』'"_s},
        // Choices, at what prints the most: every employee and department, the year-end figures
        // shown, every attendance item at the nine digits its column gets (the paid-leave item
        // that the flag names holds a few days, in two decimals).
        {u"ID"_s, u"''"_s},
        {u"Syozoku"_s, u"''"_s},
        {u"NenchoNasi"_s, u"False"_s},
        {u"YukyuFlag"_s, u"0"_s},
        {u"yukyuflag"_s, u"0"_s},
        {u"Flag"_s, u"'1'"_s},
    };
    const auto it = named.find(name);
    if (it != named.end()) return given(*it);
    // A formula of the file's own over the row's columns prints what the widest row gives.
    if (defined.contains(u'{')) return {FormulaWidth::FromTheRow, {}};
    return {FormulaWidth::Unknown, {}};
}

// The first of the databases that holds the table, as the report runtime finds it; none when
// none does.
jet::Database* holder(const QList<jet::Database*>& dbs, const QString& table) {
    for (jet::Database* db : dbs)
        if (db->tableNames().contains(table, Qt::CaseInsensitive)) return db;
    return nullptr;
}

// Each field the file names (its formulas, joins and SQL) that its table lacks, and each table
// of its data that no database holds, one line each naming the file, the field and the table.
QStringList fieldFaults(const QString& file, const ReportDefinition& def, const QList<jet::Database*>& dbs) {
    QStringList out, missing;
    const auto held = [&](const QString& table) {
        if (holder(dbs, table)) return true;
        if (!missing.contains(table, Qt::CaseInsensitive)) {
            missing << table;
            out << u"%1: no database holds the table %2"_s.arg(file, table);
        }
        return false;
    };
    for (const report::TableRef& t : def.data.tables) held(t.name);
    for (const report::FieldKey& k : report::namedFields(def))
        if (held(k.table) && !holder(dbs, k.table)->hasField(k.table, k.field))
            out << u"%1: %2: the table %3 has no field %4"_s.arg(file, k.text(), k.table, k.field);
    return out;
}

// Before the rows are read, every table of the report holds one row with every column at its
// widest.
class WidestRows : public report::DataProvider {
public:
    explicit WidestRows(QList<jet::Database*> dbs) : dbs_(std::move(dbs)) {}
    std::unique_ptr<report::RowSource> open(const report::DataSourceDef& source, const QList<report::FieldKey>& fields,
                                            const QStringList& dataFiles) override {
        QStringList tables;
        for (const report::TableRef& t : source.tables) tables << t.name;
        static const QRegularExpression bracketed(u"\\[([^\\].]+)\\]"_s);
        for (auto m = bracketed.globalMatch(source.sql); m.hasNext();) tables << m.next().captured(1);
        tables.removeDuplicates();
        for (const QString& t : tables) {
            jet::Database* db = holder(dbs_, t);
            if (!db) continue;
            QStringList names, marks;
            QVariantList values;
            for (const jet::FieldDef& f : db->tableDef(t).fields) {
                const QVariant v = widestValue(t, f);
                if (!v.isValid()) continue;
                names << u"["_s + f.name + u"]"_s;
                marks << u"?"_s;
                values << v;
            }
            db->execute(u"DELETE FROM ["_s + t + u"]"_s);
            db->execute(u"INSERT INTO ["_s + t + u"] ("_s + names.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                        values);
        }
        return report::DatabaseProvider().open(source, fields, dataFiles);
    }

private:
    QList<jet::Database*> dbs_;
};

// The tables the program makes: the delivered databases as start-up upgrades them, with what the
// frame's start and the switch to 30 payslip items add, and the special reduction's database as
// its screen opens it.
class ReportLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pelkan::test::openSharedDatabases(dir.path(), 202012);
        pelkan::Databases& d = pelkan::dbs();
        const std::optional<QString> failed = pelkan::app::EnsureKeisanTukiColumn(d.DbKyuyo);
        ASSERT_FALSE(failed) << failed->toStdString();
        QString why;
        ASSERT_TRUE(pelkan::items::SwitchMeisaiCount(30, &why)) << why.toStdString();
        tokugen = pelkan::tokugen::OpenTokuGenDb(dir.filePath(pelkan::tokugen::kTokuGenFile));
        dbs = {&d.DbKyuyo, &d.DbKihon, &d.DbSyokuin, &tokugen};
        for (const jet::Database* db : dbs) files << db->name();
    }
    void TearDown() override {
        tokugen.close();
        pelkan::test::closeSharedDatabases();
    }
    // Everything wrong with the file: a field its table lacks; else, printed with its widest
    // rows and every formula at its widest value, a formula the check has no widest value for,
    // a detail that did not print, and a text out of its box or meeting another text or a rule.
    QStringList faults(const QString& path) {
        const QString file = QFileInfo(path).fileName();
        const ReportDefinition def = ReportDefinition::load(path);
        QStringList out = fieldFaults(file, def, dbs);
        if (!out.isEmpty()) return out;
        report::ReportControl rc;
        rc.setDataProvider(std::make_shared<WidestRows>(dbs));
        rc.ReportFileName = path;
        for (int i = 0; i < files.size(); ++i) rc.DataFiles(i) = files[i];
        int slot = 0;
        QStringList unknown;
        for (const auto& [formula, defined] : def.formulas) {
            const auto [width, v] = widestFormula(file, formula, defined);
            if (width == FormulaWidth::Given) rc.Formulas(slot++) = formula + u"="_s + v;
            else if (width == FormulaWidth::Unknown) unknown << formula;
        }
        report::ReportDocument doc;
        try {
            doc = rc.run();
        } catch (const report::ReportError& e) {
            return {file + u": "_s + e.text()};
        }
        if (!unknown.isEmpty()) out << u"%1: no widest value for the formulas %2"_s.arg(file, unknown.join(u", "_s));
        // The widest row printed: at least one field of the detail band is on the pages.
        QSet<QString> printed;
        for (const report::Page& p : doc.pages)
            for (const report::PageItem& it : p.items) printed.insert(it.name);
        const bool detailShown = def.detail.items.isEmpty() ||
                                 std::any_of(def.detail.items.begin(), def.detail.items.end(), [&](const report::ItemDef& it) {
                                     return !it.name.isEmpty() && printed.contains(it.name);
                                 });
        if (!detailShown) out << file + u": the detail did not print"_s;
        for (const QString& f : report::printedFaults(doc, report::PrintedCheck::AlsoTextsMeeting)) out << file + u": "_s + f;
        return out;
    }

    QTemporaryDir dir;
    jet::Database tokugen;
    QList<jet::Database*> dbs;
    QStringList files;
};

TEST_F(ReportLayout, EveryShippedFileNamesTheProgramsFieldsAndPrintsItsWidestFiguresClearOfEachOther) {
    const QDir reports(QStringLiteral(PELKAN_SOURCE_DIR "/data/reports"));
    const QStringList names = reports.entryList({u"*.rpt"_s}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QStringList f = faults(reports.filePath(name));
        EXPECT_TRUE(f.isEmpty()) << f.join(u'\n').toStdString();
    }
}

// A field that no table of the program has fails wherever the file names it, naming the file,
// the field and the table; so does a table that no database holds.
TEST_F(ReportLayout, AFieldTheTableLacksFailsNamingFileFieldAndTable) {
    const QString detail = uR"("detail": {"height": 300, "items": [{"type": "field", "name": "F", "x": 0, "y": 0, "w": 2000, "h": 300, "value": "%1"}]})"_s;
    const QString monthly = uR"("data": {"tables": [{"name": "給与（月次）"}]})"_s;
    const struct {
        const char* what;
        QString body;
        QString fault;
    } cases[] = {
        {"a printed field", monthly + u", "_s + detail.arg(u"{給与（月次）.課税対象}"_s),
         u"{給与（月次）.課税対象}: the table 給与（月次） has no field 課税対象"_s},
        {"a formula", monthly + uR"(, "formulas": {"Kazei": "{給与（月次）.課税対象} + 1"}, )"_s + detail.arg(u"{@Kazei}"_s),
         u"{給与（月次）.課税対象}: the table 給与（月次） has no field 課税対象"_s},
        {"the record selection", monthly + uR"(, "selection": "{給与（月次）.課税対象} > 0", )"_s + detail.arg(u"{給与（月次）.支給1}"_s),
         u"{給与（月次）.課税対象}: the table 給与（月次） has no field 課税対象"_s},
        {"a join", uR"("data": {"tables": [{"name": "給与（月次）"}, {"name": "基本情報", "join": "left", "on": "給与（月次）.職員ID = 基本情報.社員ID"}]}, )"_s +
                       detail.arg(u"{給与（月次）.支給1}"_s),
         u"{基本情報.社員ID}: the table 基本情報 has no field 社員ID"_s},
        {"the SQL", uR"("data": {"sql": "SELECT [給与（月次）].[支給1] FROM [給与（月次）] WHERE [給与（月次）].[課税対象] > 0"}, )"_s +
                        detail.arg(u"{給与（月次）.支給1}"_s),
         u"{給与（月次）.課税対象}: the table 給与（月次） has no field 課税対象"_s},
        {"a table no database holds", uR"("data": {"tables": [{"name": "給与（日次）"}]}, )"_s + detail.arg(u"{給与（日次）.支給1}"_s),
         u"no database holds the table 給与（日次）"_s},
    };
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = own.filePath(u"誤り.rpt"_s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((uR"({"pelkanReport": 1, )"_s + c.body + u"}"_s).toUtf8());
        f.close();
        const QStringList found = faults(path);
        ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
        EXPECT_EQ(found.first(), u"誤り.rpt: "_s + c.fault) << found.first().toStdString();
    }
}

}  // namespace
