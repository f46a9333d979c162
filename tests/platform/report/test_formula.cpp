#include "platform/report/Formula.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Fields of one record and the named formulas, as a report run gives them.
class Context : public FormulaContext {
public:
    QHash<QString, QVariant> fields;
    QHash<QString, Formula> formulas;
    QVariant fieldValue(const FieldKey& key, bool raw) override {
        const QVariant v = fields.value(key.table + QLatin1Char('.') + key.field);
        if (!raw && !v.isValid()) return QString();  // Null text column reads as ''
        return v;
    }
    QVariant namedFormula(const QString& name) override { return formulas.value(name.toLower()).evaluate(*this); }
    QVariant special(Special which) override { return which == Special::PageNumber ? QVariant(3.0) : QVariant(); }
    void setFormula(const QString& slot) {
        QString name, text;
        ASSERT_TRUE(splitTextFormula(slot, &name, &text));
        formulas.insert(name.toLower(), Formula::parse(text, name));
    }
};

QVariant eval(Context& c, const QString& text) { return Formula::parse(text, QStringLiteral("t")).evaluate(c); }

}  // namespace

TEST(ReportFormula, ValuesOfTheFormsTheScreensUse) {
    Context c;
    c.fields = {{QStringLiteral("給与（月次）.控除3"), 1200.0},
                {QStringLiteral("給与（月次）.控除4"), 0.0},
                {QStringLiteral("給与マスター.単価金額7"), 1234.5},
                {QStringLiteral("給与マスター.4月有給使用数"), 2.0},
                {QStringLiteral("基本情報.職員ID"), 42.0},
                {QStringLiteral("基本情報.所属名"), QStringLiteral("総務部")}};
    struct Case {
        const char* text;
        QVariant expected;
    } cases[] = {
        {"If {給与（月次）.控除3} <> 0 Then '減税' Else ''", QStringLiteral("減税")},
        {"If {給与（月次）.控除4} <> 0 Then '減税' Else ''", QString()},
        {"Round({給与マスター.単価金額7}, 0)", 1235.0},
        {"Round(-2.5)", -3.0},
        {"Round(2.675, 2)", 2.68},
        {"{給与マスター.4月有給使用数}", 2.0},
        {"'O''Brien'", QStringLiteral("O'Brien")},
        {"\"say \"\"hi\"\"\"", QStringLiteral("say \"hi\"")},
        {"{基本情報.職員ID} = ToNumber('42')", true},
        {"ToNumber('12,345') + 1", 12346.0},
        {"{基本情報.所属名} in ['営業部', '総務部']", true},
        {"'務' in {基本情報.所属名}", true},
        {"not ({基本情報.職員ID} >= 43) and 1 < 2", true},
        {"1 + 2 * 3 - 4 / 2", 5.0},
        {"-(1 + 2)", -3.0},
        {"'第' & 3 & '期'", QStringLiteral("第3期")},
        {"ToText(1234567, 0)", QStringLiteral("1,234,567")},
        {"ToText(1234.5, 2)", QStringLiteral("1,234.50")},
        {"ToText(Date(2019, 5, 1), 'ggge年')", QStringLiteral("令和1年")},
        {"Date(2020, 1, 31) + 1 = #2020/02/01#", true},
        {"Year(#2020-03-04#) * 100 + Month(#2020-03-04#)", 202003.0},
        {"Mid('ABCDEF', 2, 3) & Left('XY', 1) & Right('XY', 1)", QStringLiteral("BCDXY")},
        {"IF {基本情報.職員ID} > 100 THEN 'a' ELSE IF {基本情報.職員ID} > 10 THEN 'b' ELSE 'c'", QStringLiteral("b")},
        {"If 1 > 2 Then 'x'", QVariant()},
        {"PageNumber + 1", 4.0},
        {"'ABC' = 'abc'", true},
        {"IsNull({基本情報.なし}) and {基本情報.なし} = ''", true},
        {"1 = 1 // comment to the end of the line", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(eval(c, QString::fromUtf8(k.text)), k.expected);
    }
}

// The year-end registration list's selection: eight lines joined by CR LF over {@Syozoku}, {@ID}.
TEST(ReportFormula, YearEndListSelection) {
    const QString sel = QStringList{
        QStringLiteral("if {@Syozoku} = '' and {@ID} = '' then"),
        QStringLiteral("    ({基本情報.所属名} <> '' or  {基本情報.職員ID} <> 0) and {計算区分.在職状況} = 0"),
        QStringLiteral("else if {@Syozoku} <> '' and {@ID} = '' then"),
        QStringLiteral("    {基本情報.所属名} = {@Syozoku} and {計算区分.在職状況} = 0"),
        QStringLiteral("else if {@ID} <> '' and {@Syozoku} = '' then"),
        QStringLiteral("    {基本情報.職員ID} = ToNumber({@ID}) and {計算区分.在職状況} = 0"),
        QStringLiteral("else if {@ID} <> '' and {@Syozoku} <> '' then"),
        QStringLiteral("    {基本情報.所属名} = {@Syozoku} and  {基本情報.職員ID} = ToNumber({@ID}) and {計算区分.在職状況} = 0"),
    }.join(QStringLiteral("\r\n"));
    const Formula f = Formula::parse(sel, QStringLiteral("レコード選択式"));
    struct Case {
        const char* id;
        const char* syozoku;
        double staffId;
        const char* dept;
        double status;
        bool selected;
    } cases[] = {
        {"", "", 7, "総務部", 0, true},      {"", "", 7, "", 0, true},  // no department, ID set
        {"", "", 7, "総務部", 2, false},     {"", "総務部", 7, "総務部", 0, true},
        {"", "総務部", 7, "営業部", 0, false}, {"7", "", 7, "営業部", 0, true},
        {"8", "", 7, "営業部", 0, false},    {"7", "営業部", 7, "営業部", 0, true},
        {"7", "総務部", 7, "営業部", 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(k.id, QString::fromUtf8(k.syozoku), QString::fromUtf8(k.dept)).toStdString());
        Context c;
        c.setFormula(QStringLiteral("ID='%1'").arg(QLatin1String(k.id)));
        c.setFormula(QStringLiteral("Syozoku=") + formulaLiteral(QString::fromUtf8(k.syozoku)));
        c.fields = {{QStringLiteral("基本情報.職員ID"), k.staffId},
                    {QStringLiteral("基本情報.所属名"), QString::fromUtf8(k.dept)},
                    {QStringLiteral("計算区分.在職状況"), k.status}};
        EXPECT_EQ(f.isTrue(c), k.selected);
    }
}

TEST(ReportFormula, TextFormulaSlots) {
    QString name, text;
    ASSERT_TRUE(splitTextFormula(QStringLiteral("Kojo(3)=If {給与（月次）.控除3} <> 0 Then '減税' Else ''"), &name, &text));
    EXPECT_EQ(name, QStringLiteral("Kojo(3)"));
    EXPECT_EQ(text, QStringLiteral("If {給与（月次）.控除3} <> 0 Then '減税' Else ''"));
    EXPECT_FALSE(splitTextFormula(QStringLiteral("='x'"), &name, &text));
    EXPECT_FALSE(splitTextFormula(QStringLiteral("no equals sign"), &name, &text));
    // A name with a quote stays one literal.
    Context c;
    c.setFormula(QStringLiteral("Jigyosyo=") + formulaLiteral(QStringLiteral("山田's 商事")));
    EXPECT_EQ(c.namedFormula(QStringLiteral("JIGYOSYO")), QVariant(QStringLiteral("山田's 商事")));
}

TEST(ReportFormula, ErrorsNameTheFormula) {
    const char* unreadable[] = {
        "{給与（月次）.控除3} >", "If 1 = 1 '減税'", "'open", "{noDot} = 1", "Foo(1)", "(1 + 2", "1 ? 2",
        "Round()", "#2020/13/45#", "",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        try {
            Formula::parse(QString::fromUtf8(text), QStringLiteral("Kojo(3)"));
            ADD_FAILURE() << "parsed";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), ErrFormula);
            EXPECT_TRUE(e.text().contains(QStringLiteral("Kojo(3)"))) << e.text().toStdString();
        }
    }
    const char* failing[] = {"1 / 0", "'a' + 1", "ToNumber('abc')", "1 = 'a'", "If 'x' Then 1 Else 2"};
    Context c;
    for (const char* text : failing) {
        SCOPED_TRACE(text);
        try {
            Formula::parse(QString::fromUtf8(text), QStringLiteral("DT7")).evaluate(c);
            ADD_FAILURE() << "evaluated";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), ErrFormula);
            EXPECT_TRUE(e.text().contains(QStringLiteral("DT7")));
        }
    }
    // A selection that yields no true/false is an error, not an empty report.
    EXPECT_THROW(Formula::parse(QStringLiteral("1 + 1"), QStringLiteral("sel")).isTrue(c), ReportError);
}
