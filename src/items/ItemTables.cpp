#include "items/ItemTables.h"

#include "platform/db/Expression.h"
#include "platform/text/HalfWidth.h"

#include <QLocale>
#include <cmath>

namespace pelkan::items {

using namespace Qt::Literals::StringLiterals;

const CodeList& KyuyoNyuryokuCodes() {
    static const CodeList l{{u"項目未使用"_s, 0}, {u"入力"_s, 1},     {u"計算"_s, 2},
                            {u"本俸"_s, 3},       {u"通勤手当"_s, 4}, {u"健保"_s, 6},
                            {u"年金"_s, 7},       {u"住民税"_s, 8},   {u"単価の金額入力"_s, 11}};
    return l;
}
const CodeList& ZangyoCodes() {
    static const CodeList l{{u"含まない"_s, 0}, {u"含む（月額固定）"_s, 1}, {u"含む（変動）"_s, 2}, {u"控除項目"_s, 3}};
    return l;
}
const CodeList& KintaiNyuryokuCodes() {
    static const CodeList l{{u"項目未使用"_s, 0}, {u"日数・回数"_s, 1}, {u"日・時"_s, 2},   {u"時・分"_s, 3},
                            {u"日・1/6日"_s, 4},  {u"日時・分"_s, 5},   {u"日・1/4日"_s, 6}};
    return l;
}
const CodeList& HyojiCodes() {
    static const CodeList l{{u"表示しない"_s, 0}, {u"表示する"_s, 1}};
    return l;
}
const CodeList& KintaiSyubetuCodes() {
    static const CodeList l{{u"一般"_s, 0},     {u"普通残業"_s, 1}, {u"深夜残業"_s, 2},     {u"超過残業"_s, 11},
                            {u"休日出勤"_s, 3}, {u"休日出勤深夜"_s, 4}, {u"有給日数"_s, 5}, {u"特別休暇"_s, 6},
                            {u"出勤日数"_s, 7}, {u"欠勤日数"_s, 8}, {u"遅早時間"_s, 9},     {u"病欠日数"_s, 10}};
    return l;
}

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    // Digits typed with the input method on are the digits they show.
    const double v = QLocale::c().toDouble(text::narrowAscii(text).trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Currency> readAmount(const QString& text) { return parseAmount(text); }

QString DecimalText(Currency v, int minDecimals) {
    const qint64 raw = v.raw();
    const quint64 mag = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    QString fraction = u"%1"_s.arg(mag % Currency::kScale, 4, 10, QLatin1Char('0'));
    while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);
    return (raw < 0 ? u"-"_s : QString()) + QString::number(mag / Currency::kScale) +
           (fraction.isEmpty() ? QString() : u'.' + fraction);
}

QVariant DoubleColumnValue(Currency v) { return columnValueOf(v); }

namespace {
const CodeList& keisanCodes() {
    static const CodeList l{{u"入力"_s, 0}, {u"自動計算"_s, 90}, {u"集１"_s, 91}, {u"集２"_s, 92}, {u"不集"_s, 93}};
    return l;
}
const CodeList& kintaiLinkCodes() {
    static const CodeList l{{u"単価を転記"_s, 0}};
    return l;
}
const CodeList& kazeiCodes() {
    static const CodeList l{{u"項目未使用"_s, 0}, {u"非課税"_s, 1},           {u"課税"_s, 2},
                            {u"控除項目（一般）"_s, 3}, {u"控除項目（税控除）"_s, 4}, {u"その他"_s, 5}};
    return l;
}
const CodeList& syubetuCodes() {
    static const CodeList l{{u"一般"_s, 0},       {u"社保"_s, 1},        {u"通勤手当"_s, 2},
                            {u"労働保険"_s, 3},   {u"減税・還付"_s, 4},  {u"一般（雇用保険対象外）"_s, 5}};
    return l;
}


// A code column checked against its list: text that is no number stores 0, which must be a code too.
CellCheck checkCode(const CodeList& list, const QString& text) {
    CellCheck c;
    const double v = readNumber(text).value_or(0.0);
    if (v != std::floor(v) || !HasCode(list, int(v))) {
        c.accepted = false;
        c.message = kCodeRefused;
        return c;
    }
    c.stored = int(v);
    c.select = int(v);
    return c;
}
}  // namespace

QString CodeLabel(const CodeList& list, int code) {
    for (const CodeEntry& e : list)
        if (e.code == code)
            return e.label;
    return {};
}
bool HasCode(const CodeList& list, int code) {
    for (const CodeEntry& e : list)
        if (e.code == code)
            return true;
    return false;
}
QString GetNyuryokuKubunName(int code) { return CodeLabel(KyuyoNyuryokuCodes(), code); }
QString GetZangyoKubunName(int code) { return CodeLabel(ZangyoCodes(), code); }
QString GetKeisanKubunName(int code) { return CodeLabel(keisanCodes(), code); }
QString GetKintaiName(int code) { return CodeLabel(kintaiLinkCodes(), code); }
QString GetKazeiKubunName(int code) { return CodeLabel(kazeiCodes(), code); }
QString GetKyuyoSyubetuName(int code) { return CodeLabel(syubetuCodes(), code); }

QString CheckItemFormula(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    if (text.size() > 50)
        return u"計算式は５０文字以内で入力して下さい．"_s;
    static const QStringList names = [] {
        QStringList l{u"K"_s};
        for (int n = 1; n <= 30; ++n)
            l << u"K"_s + QString::number(n);
        return l;
    }();
    const QString reason = jet::checkFormula(text, names);
    return reason.isEmpty() ? QString() : u"計算式に誤りがあります．\n"_s + reason;
}

int CompleteItemTable(jet::Database& db, const QString& table, const QString& keyColumn, int target) {
    const QString t = u"["_s + table + u"]"_s, k = u"["_s + keyColumn + u"]"_s;
    jet::Transaction tr(db);
    int added = 0;
    for (int n = 1; n <= target; ++n) {
        if (jet::isNull(db.scalar(u"SELECT "_s + k + u" FROM "_s + t + u" WHERE "_s + k + u" = ?"_s, {n}))) {
            db.execute(u"INSERT INTO "_s + t + u" ("_s + k + u") VALUES (?)"_s, {n});
            ++added;
        }
    }
    tr.commit();
    return added;
}

CellCheck CheckItemCell(ItemPage page, int column, const QString& text) {
    CellCheck c;
    const bool kintai = page == ItemPage::Kintai;
    switch (column) {
    case 0:
        c.accepted = false;  // the number is never edited
        return c;
    case 1:
        if (text.size() > 6) {
            c.accepted = false;
            c.message = kNameTooLong;
        } else {
            c.stored = text.isEmpty() ? QVariant() : QVariant(text);
        }
        return c;
    case 2:
        if (kintai) {
            c.stored = text.isEmpty() ? QVariant() : QVariant(text);
            return c;
        }
        {
            // Above 10 (or no number) marks a unit-price item; the formula box is next.
            const std::optional<Currency> v = readAmount(text);
            if (!v || *v > Currency::fromYen(10)) {
                c.stored = v ? DoubleColumnValue(*v) : QVariant(0);
                c.select = 11;
                c.toFormula = true;
                return c;
            }
            return checkCode(KyuyoNyuryokuCodes(), text);
        }
    case 3:
        return checkCode(kintai ? KintaiNyuryokuCodes() : ZangyoCodes(), text);
    case 4:
        if (!kintai) {
            c.message = CheckItemFormula(text);
            c.accepted = c.message.isEmpty();
            if (c.accepted)
                c.stored = text.isEmpty() ? QVariant() : QVariant(text);
            return c;
        }
        return checkCode(HyojiCodes(), text);
    case 5:
        if (kintai)
            return checkCode(KintaiSyubetuCodes(), text);
        break;
    }
    c.accepted = false;
    return c;
}

}  // namespace pelkan::items
