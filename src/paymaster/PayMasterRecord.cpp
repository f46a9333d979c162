// The pay master record (給与マスター) as the screen shows it, and its load and save.
#include "paymaster/PayMasterRecord.h"

#include "common/Databases.h"
#include "common/SchemaHelpers.h"
#include "common/StoreRow.h"
#include "common/TableNames.h"
#include "monthly/rules/Money.h"
#include "platform/db/JetValue.h"

#include <cmath>

namespace pelkan::paymaster {

namespace {

const QString& kMaster = tables::KyuyoMaster;

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

std::optional<qint32> idOf(const QString& txt) {
    const std::optional<Currency> n = ReadAmount(txt);
    if (!n || *n < Currency::fromYen(-2147483648LL) || *n > Currency::fromYen(2147483647LL))
        return std::nullopt;
    return qint32(n->toYen(Rounding::HalfAwayFromZero));
}

QString daysText(const QVariant& v, bool quarter) {
    if (v.isNull())
        return {};
    return QString::number(v.toDouble(), 'f', quarter ? 2 : 1);
}

QString wholeOrEmpty(const QVariant& v) {
    const auto n = v.isNull() ? std::nullopt : ReadNumber(v.toString());
    return n && *n != 0 ? QString::number(qint64(*n)) : QString();
}

// Empty boxes pass: they store as the column's rule says.
bool notANumber(const QString& t) { return !t.trimmed().isEmpty() && !ReadNumber(t); }

// Item box k (1-based) of the setup's n pay and n deduction items.
QString amountColumn(int k, int n) {
    // Each name made once: every load and save names them all.
    thread_local std::vector<QString> pay, deduction;
    std::vector<QString>& names = k <= n ? pay : deduction;
    const size_t i = size_t(k <= n ? k : k - n);
    while (names.size() <= i)
        names.push_back((k <= n ? QStringLiteral("単価金額%1") : QStringLiteral("控除金額%1")).arg(names.size()));
    return names[i];
}

// A count, a code, days or hours as typed.
QVariant number(const QString& t) {
    const auto n = ReadNumber(t);
    return n ? QVariant(*n) : QVariant();
}
// An amount as the decimal its box shows.
QVariant amount(const QString& t) {
    const std::optional<Currency> c = ReadAmount(t);
    return c ? columnValueOf(*c) : QVariant();
}
QVariant zeroIfNone(const QVariant& n) { return n.isNull() ? QVariant(0) : n; }
// A box left without a number keeps what the column holds.
QVariant keepIfNone(const QVariant& n) {
    if (n.isNull()) throw binding::Keep();
    return n;
}
QVariant numberOrZero(const QString& t) { return zeroIfNone(number(t)); }
QVariant amountOrZero(const QString& t) { return zeroIfNone(amount(t)); }
QVariant numberOrKeep(const QString& t) { return keepIfNone(number(t)); }
QVariant amountOrKeep(const QString& t) { return keepIfNone(amount(t)); }
// A derived unit price: empty stores Null.
QVariant captionOrNull(const QString& t) { return t.isEmpty() ? QVariant() : amount(t); }
QString amountOrEmpty(const QVariant& v) { return v.isNull() ? QString() : FormatAmount(currencyOf(v).value_or(Currency())); }

using V = PayMasterView;
using Field = binding::Field<V>;


// A box whose text the save refuses when it is no number; `label` names it in the message.
Field numberBox(const char* control, QString V::* m, const char* column, binding::Show show, binding::Store store,
                const char* label, std::optional<const char*> initial = std::nullopt) {
    const QString caption = QString::fromUtf8(label);
    Field f = binding::text<V>(QString::fromUtf8(control), binding::ref(m), QString::fromUtf8(column), std::move(show),
                               std::move(store), [caption](const QString& t) {
                                   return notANumber(t) ? QStringLiteral("「%1」が数値ではありません．").arg(caption)
                                                        : QString();
                               });
    if (initial) f.initial = [m, t = QString::fromUtf8(*initial)](V& v) { v.*m = t; };
    return f;
}

// A caption the screen shows and the save stores, but the load does not read.
Field storedCaption(const char* control, QString V::* m, const char* column, binding::Store store) {
    return binding::text<V>(QString::fromUtf8(control), binding::ref(m), QString::fromUtf8(column), {}, std::move(store));
}
// A unit price worked out from the boxes: a new employee starts without one, never with the
// figure of the employee shown before.
Field unitCaption(const char* control, QString V::* m, const char* column) {
    Field f = storedCaption(control, m, column, captionOrNull);
    f.initial = [m](V& v) { (v.*m).clear(); };
    return f;
}

void newEmployeeDefaults(PayMasterView& v, const RecordContext& ctx) {
    binding::setInitial(payMasterBinding(ctx), v);
    for (int i = 0; i < ctx.setup.boxCount(); ++i)
        if (ctx.setup.items[i].named())
            v.boxes[i] = QStringLiteral("0");
}

QString failed(const QString& what, const jet::JetError& e) {
    return what + QStringLiteral("\r\n") + e.text();
}

void ensureColumns(jet::Database& db, const QStringList& names) {
    // One look at the table for them all: each look checks the schema again, a read of its own.
    const jet::TableDef def = db.tableDef(kMaster);
    for (const QString& name : names)
        if (!def.field(name))
            AppendFieldIfMissing(db, kMaster, jet::fieldOf(name, jet::FieldType::Long));
}

}  // namespace

QString FormatAmount(Currency value) { return formatYen(value.toYen(Rounding::HalfAwayFromZero)); }

namespace {

binding::Binding<PayMasterView> makePayMasterBinding(bool quarter, bool anyCondition) {
    const auto days = [quarter](const QVariant& v) { return daysText(v, quarter); };
    const auto shown = [](const char* control, QString V::* m) { return binding::shownOnly<V>(QString::fromUtf8(control), binding::ref(m)); };

    Field tanka = numberBox("TxtTankaSansyutu", &V::tankaSansyutu, "単価算出条件", {}, numberOrKeep, "単価算出条件", "1");
    // A stored condition the list does not offer (any but 1..3 on the standalone form) shows
    // the first one offered: 2 of a 俸給 employee is none of 1 and 3.
    tanka.load = [anyCondition](const QVariant& stored, V& v) {
        const int first = anyCondition ? 1 : v.comboTanka.isEmpty() ? 0 : v.comboTanka.first().second;
        const int c = stored.isNull() ? 0 : stored.toInt();
        const bool offered = anyCondition ? c >= 1 && c <= 3 : TankaRefusal(v.comboTanka, c).isEmpty();
        v.tankaSansyutu = QString::number(offered ? c : first);
    };

    // The salary scale: the load reads its code, which also chooses the list's entry; the save
    // stores the code and the entry's name.
    Field code = numberBox("TxtHokyu", &V::hokyu, "俸給表コード", {}, numberOrZero, "俸給ｺｰﾄﾞ", "");
    code.load = [](const QVariant& stored, V& v) {
        const auto n = stored.isNull() ? std::nullopt : ReadNumber(stored.toString());
        const int hokyu = n ? int(*n) : 0;
        v.hokyuIndex = hokyu >= 1 && hokyu <= HokyuNames().size() ? hokyu - 1 : -1;
        v.hokyu = hokyu == 0 ? QString() : QString::number(hokyu);
    };
    Field scale = binding::index<V>(QStringLiteral("CmbHokyu"), binding::ref(&V::hokyuIndex), QStringLiteral("俸給表名"), {},
                                    [](const V& v) {
                                        const QString name = v.hokyuName();
                                        return name.isEmpty() ? QVariant() : QVariant(name);
                                    });
    scale.initial = [](V& v) { v.hokyuIndex = -1; };

    // Only staff paid by the hour have contract hours; for the others the box is hidden, keeps
    // what it showed, and the column holds Null.
    Field keiyaku = numberBox("TextKeiyaku", &V::keiyaku, "契約時間", {}, {}, "契約時間");
    keiyaku.load = [](const QVariant& stored, V& v) {
        v.keiyakuVisible = v.lblKyuyo == kJikyu;
        if (v.keiyakuVisible) v.keiyaku = amountOrEmpty(stored);
    };
    keiyaku.store = [](const V& v) { return v.lblKyuyo == kJikyu ? number(v.keiyaku) : QVariant(); };
    // A new employee never takes over the hours of the one shown before; the box keeps its
    // visibility, as the load of a row alone sets it.
    keiyaku.initial = [](V& v) { v.keiyaku.clear(); };

    // The overtime figures are worked out from the boxes, not read; the total is stored only
    // when it is a number, the unit prices as Null when empty.
    Field syukei = storedCaption("ZangyoSyukei", &V::syukei, "残業集計額", amountOrKeep);
    syukei.initial = [](V& v) { v.syukei = QStringLiteral("0"); };

    return {
        shown("TxtSyozoku", &V::syozoku),
        shown("TxtHaizoku", &V::haizoku),
        shown("LblKyuyo", &V::lblKyuyo),
        shown("LblZei", &V::lblZei),
        shown("LblZangyo", &V::lblZangyo),
        shown("LabelKeiken", &V::keiken),
        storedCaption("TxtName", &V::name, "氏名", [](const QString& t) { return QVariant(t); }),
        numberBox("TxtSyokyu", &V::syokyu, "昇給月", text, numberOrKeep, "昇級月", "0"),
        numberBox("TxtSyokyuSu", &V::syokyuSu, "昇給数", text, numberOrKeep, "昇級数", "0"),
        numberBox("TxtYukyu", &V::yukyu, "有給日数", days, numberOrKeep, "有給付与", "0"),
        numberBox("TxtYukyuZan", &V::yukyuZan, "有給残日数", days, numberOrZero, "有給残数", "0"),
        tanka,
        numberBox("KingakuJuminZei6", &V::juminZei6, "6月住民税", amountOrEmpty, amountOrZero, "6月住民税", ""),
        code,
        scale,
        numberBox("TxtKyu", &V::kyu, "俸給表_級", wholeOrEmpty, numberOrZero, "級", ""),
        numberBox("TxtGo", &V::go, "俸給表_号", wholeOrEmpty, numberOrZero, "号", ""),
        keiyaku,
        syukei,
        unitCaption("LabelFutu", &V::futu, "普通残業単価"),
        unitCaption("LabelSinya", &V::sinya, "深夜残業単価"),
        unitCaption("LabelNitiji", &V::nitiji, "日時割給"),
    };
}

}  // namespace

const binding::Binding<PayMasterView>& payMasterBinding(const RecordContext& ctx) {
    // Made once for each of the settings it depends on: every load, check and save walks it.
    thread_local std::optional<binding::Binding<PayMasterView>> made[2][2];
    std::optional<binding::Binding<PayMasterView>>& b = made[ctx.quarterDays][ctx.anyCondition];
    if (!b)
        b = makePayMasterBinding(ctx.quarterDays, ctx.anyCondition);
    return *b;
}

ZangyoResult Zangyo(const ItemSetup& setup, const QStringList& boxes, const ZangyoCaptions& in,
                    const SharedSettings& s) {
    bool isNumber = false;
    const int c = in.tankaSansyutu.trimmed().toInt(&isNumber);
    const PayType pay = PayTypeOf(in.kyuyo);
    const ZangyoFigures f = ZangyoValues(setup, AmountsOf(boxes), {pay, isNumber ? std::optional<int>(c) : std::nullopt}, s);
    ZangyoResult r;
    r.syukei = formatYen(f.base.toYen(Rounding::HalfAwayFromZero));
    if (pay == PayType::Nikkyu || pay == PayType::Jikyu)
        r.nitiji = formatYen(f.unit.value_or(Currency()).toYen(Rounding::Floor));
    if (in.zangyo == kZangyoAri) {
        // Nothing computed: the ordinary price has no value and stays empty, the late-night one 0.
        if (f.futu)
            r.futu = formatYen(f.futu->toYen(Rounding::HalfAwayFromZero));
        r.sinya = formatYen((f.sinya.value_or(Currency())).toYen(Rounding::HalfEven));
    }
    return r;
}

void Keisan(const ItemSetup& setup, const QString& kyuyo, QStringList& boxes) {
    const QList<std::optional<qint64>> figures = KeisanValues(setup, PayTypeOf(kyuyo), AmountsOf(boxes));
    for (qsizetype i = 0; i < figures.size() && i < boxes.size(); ++i)
        if (figures[i])
            boxes[i] = formatYen(*figures[i]);
}

const QStringList& HokyuNames() {
    static const QStringList names = {QStringLiteral("俸給表Ⅰ"), QStringLiteral("俸給表Ⅱ"), QStringLiteral("俸給表Ⅲ"),
                                      QStringLiteral("俸給表Ⅳ")};
    return names;
}

QString KeikenText(const QVariant& nyusyoku, const QDate& to) {
    int months = 0;
    if (!nyusyoku.isNull()) {
        if (const auto dt = jet::detail::parseDateText(nyusyoku.toString()); dt && dt->isValid())
            months = (to.year() * 12 + to.month()) - (dt->date().year() * 12 + dt->date().month());
    }
    const int years = int(std::floor(months / 12.0));
    return QStringLiteral("%1年%2ヶ月").arg(years).arg(months % 12);
}

void ApplyZangyo(PayMasterView& v, const RecordContext& ctx, const SharedSettings& s) {
    const ZangyoResult r = Zangyo(ctx.setup, v.boxes, v.zangyoInput(), s);
    v.syukei = r.syukei;
    v.nitiji = r.nitiji;
    v.futu = r.futu;
    v.sinya = r.sinya;
}

QString OverflowingTotal(const PayMasterView& v, const RecordContext& ctx, const SharedSettings& s) {
    const ZangyoResult r = Zangyo(ctx.setup, v.boxes, v.zangyoInput(), s);
    const std::pair<QString, QString> figures[] = {{QStringLiteral("残業集計額"), r.syukei},
                                                   {QStringLiteral("普通残業"), r.futu},
                                                   {QStringLiteral("深夜残業"), r.sinya},
                                                   {QStringLiteral("日時割給"), r.nitiji}};
    for (const auto& [caption, figure] : figures)
        if (const auto a = monthly::parseAmount(figure); a && !monthly::fitsLongColumn(*a))
            return caption;
    return {};
}

Outcome KyuyoMasterLoad(PayMasterView& shown, const RecordContext& ctx, const SharedSettings& s) {
    PayMasterView v = shown;
    const ItemSetup& setup = ctx.setup;
    v.boxes.resize(setup.boxCount());
    const std::optional<qint32> id = idOf(v.txtId);
    try {
        Databases& d = dbs();
        bool staffFound = false;
        if (id) {
            jet::Recordset st = d.DbSyokuin.openRecordset(
                QStringLiteral("SELECT [%1].[職員ID], [名字], [名前], [所属名], [配属名], [入職年月日], [支払科目], "
                               "[残業計算], [給与計算], [税金欄] FROM [%1] INNER JOIN [%2] "
                               "ON [%1].[職員ID] = [%2].[職員ID] WHERE [%1].[職員ID] = ?")
                    .arg(tables::KihonJoho, tables::KeisanKubun),
                jet::RecordsetType::Snapshot, {*id});
            if (!st.eof()) {
                staffFound = true;
                v.genzaiSyokuinId = qint32(st.value(0).toLongLong());
                v.name = text(st.value(1)) + QChar(0x3000) + text(st.value(2));
                v.syozoku = text(st.value(3));
                v.haizoku = text(st.value(4));
                const QVariant zangyo = st.value(7), kyuyo = st.value(8), zei = st.value(9);
                // A Null or unknown code shows nothing: the figures below are worked out from
                // these labels, never from the employee shown before.
                v.lblZangyo.clear();
                if (!zangyo.isNull() && (zangyo.toInt() == 1 || zangyo.toInt() == 0))
                    v.lblZangyo = zangyo.toInt() == 1 ? kZangyoAri : QStringLiteral("残業無");
                static const QStringList kyuyoNames = {kGekkyu, kNikkyu, kJikyu, kNenpo};
                v.lblKyuyo.clear();
                if (!kyuyo.isNull() && kyuyo.toInt() >= 0 && kyuyo.toInt() <= 3)
                    v.lblKyuyo = kyuyoNames[kyuyo.toInt()];
                v.lblZei = zei.isNull() ? QStringLiteral("他")
                         : zei.toInt() == 1 ? QStringLiteral("甲欄")
                         : zei.toInt() == 2 ? QStringLiteral("乙欄") : QStringLiteral("他");
                v.keiken = KeikenText(st.value(5), ctx.serviceTo);
                v.comboTanka = TankaEntriesFor(st.value(6), Hokyu10HOffered());
            }
        }
        if (!staffFound) {
            // Nobody is shown now, so a later save cannot write the previous employee's master.
            v.loaded = {};
            v.name.clear();
            v.syozoku.clear();
            v.haizoku.clear();
            v.lblKyuyo.clear();
            v.lblZangyo.clear();
            v.genzaiSyokuinId.reset();
            newEmployeeDefaults(v, ctx);
            shown = v;
            return {};
        }
        ensureColumns(d.DbKyuyo, {QStringLiteral("契約時間")});
        jet::Recordset rs = d.DbKyuyo.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [職員ID] = ?").arg(kMaster),
                                                    jet::RecordsetType::Snapshot, {*id});
        v.loaded = LoadedRow::of(rs);
        if (rs.eof()) {
            newEmployeeDefaults(v, ctx);
            shown = v;
            return {};
        }
        binding::load(payMasterBinding(ctx), v, [&rs](const QString&, const QString& column) { return rs.value(column); });
        if (!ctx.juneJuminzei)
            v.juminZei6.clear();
        const int n = setup.half();
        for (int k = 1; k <= 2 * n; ++k) {
            const QVariant amount = rs.value(amountColumn(k, n));  // read whatever the label: a missing column fails
            v.boxes[k - 1] = setup.items[k - 1].named() ? FormatAmount(currencyOf(amount).value_or(Currency())) : QString();
        }
        rs.close();
        ApplyZangyo(v, ctx, s);
    } catch (const jet::JetError& e) {
        return {false, failed(QStringLiteral("基本データを読み込めませんでした。"), e)};
    }
    shown = v;
    return {};
}

bool Hokyu10HOffered() {
    try {
        return CheckHokyu10H(dbs().DbKyuyo);
    } catch (const jet::JetError&) {
        return false;
    }
}

QString CheckForSave(const PayMasterView& v, const RecordContext& ctx) {
    const ItemSetup& setup = ctx.setup;
    for (int i = 0; i < setup.boxCount() && i < v.boxes.size(); ++i)
        if (setup.items[i].named() && notANumber(v.boxes[i]))
            return QStringLiteral("「%1」の金額が数値ではありません．").arg(setup.items[i].label);
    // The figures are stored as worked out from the boxes, not as the labels last showed them.
    if (const QString total = OverflowingTotal(v, ctx); !total.isEmpty())
        return monthly::AmountRangeMessage(total);
    // The contract hours count only for staff paid by the hour, as only theirs are stored.
    PayMasterView saved = v;
    if (saved.lblKyuyo != kJikyu)
        saved.keiyaku.clear();
    return binding::refusal(payMasterBinding(ctx), saved);
}

Outcome KyuyoMasterSave(const PayMasterView& v, const RecordContext& ctx, const SharedSettings& s) {
    if (!v.genzaiSyokuinId)
        return {};
    if (const QString why = CheckForSave(v, ctx); !why.isEmpty())
        return {false, why};
    const qint32 id = *v.genzaiSyokuinId;
    const ItemSetup& setup = ctx.setup;
    try {
        Databases& d = dbs();
        std::optional<int> hireMonth;
        {
            jet::Recordset st = d.DbSyokuin.openRecordset(
                QStringLiteral("SELECT [入職年月日] FROM [%1] WHERE [職員ID] = ?").arg(tables::KihonJoho),
                jet::RecordsetType::Snapshot, {id});
            if (!st.eof())
                hireMonth = HireMonth(st.value(0));
        }
        ensureColumns(d.DbKyuyo, {QStringLiteral("普通残業単価"), QStringLiteral("深夜残業単価"), QStringLiteral("日時割給"),
                                  QStringLiteral("契約時間")});
        RowColumns columns;
        columns.putBound(payMasterBinding(ctx), v);
        if (!ctx.juneJuminzei)
            columns.putValue(QStringLiteral("6月住民税"), 0);
        const int n = setup.half();
        for (int k = 1; k <= 2 * n; ++k)
            columns.putValue(amountColumn(k, n), setup.items[k - 1].named() ? amountOrZero(v.boxes.value(k - 1)) : QVariant(0));
        // The zero date stands for a missing hire date: its month counts as 12.
        columns.putValue(QStringLiteral("有給付与更新月"), YukyuFuyoMonth(s.YukyuFuyoTuki, hireMonth.value_or(12)));
        StoredRow stored = storeRow(d.DbKyuyo, {kMaster, {QStringLiteral("職員ID")}, {id}}, columns, v.loaded);
        Outcome o;
        o.ok = !stored.otherClerk;
        o.otherClerk = stored.otherClerk;
        o.stored = std::move(stored.stored);
        return o;
    } catch (const jet::JetError& e) {
        return {false, failed(QStringLiteral("基本データを登録できませんでした。"), e)};
    }
}

}  // namespace pelkan::paymaster
