#include "paymaster/PayMasterRecord.h"

#include "common/Databases.h"
#include "common/SchemaHelpers.h"
#include "common/TableNames.h"
#include "platform/db/JetValue.h"

#include <cmath>

namespace pelkan::paymaster {

namespace {

const QString& kMaster = tables::KyuyoMaster;

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

std::optional<qint32> idOf(const QString& txt) {
    const auto n = ReadNumber(txt);
    if (!n || *n < -2147483648.0 || *n > 2147483647.0)
        return std::nullopt;
    return qint32(std::llround(*n));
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

void newEmployeeDefaults(PayMasterView& v, const ItemSetup& setup) {
    v.syokyu = v.syokyuSu = v.yukyu = v.yukyuZan = v.syukei = QStringLiteral("0");
    for (int i = 0; i < setup.boxCount(); ++i)
        if (setup.items[i].named())
            v.boxes[i] = QStringLiteral("0");
    v.tankaSansyutu = QStringLiteral("1");
    v.hokyuIndex = -1;
    v.hokyu.clear();
    v.kyu.clear();
    v.go.clear();
    v.juminZei6.clear();
}

QString failed(const QString& what, const jet::JetError& e) {
    return what + QStringLiteral("\r\n") + e.text();
}

void ensureColumns(jet::Database& db, const QStringList& names) {
    for (const QString& name : names)
        AppendFieldIfMissing(db, kMaster, jet::fieldOf(name, jet::FieldType::Long));
}

}  // namespace

QString FormatAmount(Currency value) { return formatYen(RoundYen(value)); }

ZangyoResult Zangyo(const ItemSetup& setup, const QStringList& boxes, const ZangyoCaptions& in,
                    const SharedSettings& s) {
    bool isNumber = false;
    const int c = in.tankaSansyutu.trimmed().toInt(&isNumber);
    const PayType pay = PayTypeOf(in.kyuyo);
    const ZangyoFigures f = ZangyoValues(setup, AmountsOf(boxes), {pay, isNumber ? std::optional<int>(c) : std::nullopt}, s);
    ZangyoResult r;
    r.syukei = formatYen(RoundYen(f.base));
    if (pay == PayType::Nikkyu || pay == PayType::Jikyu)
        r.nitiji = formatYen(f.unit.value_or(Currency()).floorYen());
    if (in.zangyo == kZangyoAri) {
        // Nothing computed: the ordinary price has no value and stays empty, the late-night one 0.
        if (f.futu)
            r.futu = formatYen(RoundYen(*f.futu));
        r.sinya = formatYen(RoundYenHalfEven(f.sinya.value_or(Currency())));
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

QString KeikenText(const QVariant& nyusyoku, const QDate& today) {
    int months = 0;
    if (!nyusyoku.isNull()) {
        if (const auto dt = jet::detail::parseDateText(nyusyoku.toString()); dt && dt->isValid())
            months = (today.year() * 12 + today.month()) - (dt->date().year() * 12 + dt->date().month());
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
                if (!zangyo.isNull() && (zangyo.toInt() == 1 || zangyo.toInt() == 0))
                    v.lblZangyo = zangyo.toInt() == 1 ? kZangyoAri : QStringLiteral("残業無");
                static const QStringList kyuyoNames = {kGekkyu, kNikkyu, kJikyu, kNenpo};
                if (!kyuyo.isNull() && kyuyo.toInt() >= 0 && kyuyo.toInt() <= 3)
                    v.lblKyuyo = kyuyoNames[kyuyo.toInt()];
                v.lblZei = zei.isNull() ? QStringLiteral("他")
                         : zei.toInt() == 1 ? QStringLiteral("甲欄")
                         : zei.toInt() == 2 ? QStringLiteral("乙欄") : QStringLiteral("他");
                v.keiken = KeikenText(st.value(5), ctx.today);
                v.comboTanka = TankaEntriesFor(st.value(6), Hokyu10HOffered());
            }
        }
        if (!staffFound) {
            // Nobody is shown now, so a later save cannot write the previous employee's master.
            v.name.clear();
            v.syozoku.clear();
            v.haizoku.clear();
            v.genzaiSyokuinId.reset();
            newEmployeeDefaults(v, setup);
            shown = v;
            return {};
        }
        ensureColumns(d.DbKyuyo, {QStringLiteral("契約時間")});
        jet::Recordset rs = d.DbKyuyo.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [職員ID] = ?").arg(kMaster),
                                                    jet::RecordsetType::Snapshot, {*id});
        if (rs.eof()) {
            newEmployeeDefaults(v, setup);
            shown = v;
            return {};
        }
        v.syokyu = text(rs.value(QStringLiteral("昇給月")));
        v.syokyuSu = text(rs.value(QStringLiteral("昇給数")));
        v.yukyu = daysText(rs.value(QStringLiteral("有給日数")), ctx.quarterDays);
        v.yukyuZan = daysText(rs.value(QStringLiteral("有給残日数")), ctx.quarterDays);
        const int n = setup.half();
        for (int k = 1; k <= 2 * n; ++k) {
            const QString col = k <= n ? QStringLiteral("単価金額%1").arg(k) : QStringLiteral("控除金額%1").arg(k - n);
            const QVariant amount = rs.value(col);  // read whatever the label: a missing column fails
            v.boxes[k - 1] = setup.items[k - 1].named() ? FormatAmount(Currency::fromDouble(amount.isNull() ? 0 : amount.toDouble())) : QString();
        }
        const QVariant tanka = rs.value(QStringLiteral("単価算出条件"));
        const int first = ctx.anyCondition ? 1 : v.comboTanka.isEmpty() ? 0 : v.comboTanka.first().second;
        const int last = ctx.anyCondition ? 3 : v.comboTanka.isEmpty() ? 0 : v.comboTanka.last().second;
        v.tankaSansyutu = !tanka.isNull() && tanka.toInt() >= first && tanka.toInt() <= last
                              ? QString::number(tanka.toInt()) : QString::number(first);
        v.keiyakuVisible = v.lblKyuyo == kJikyu;
        if (v.keiyakuVisible) {
            const QVariant h = rs.value(QStringLiteral("契約時間"));
            v.keiyaku = h.isNull() ? QString() : FormatAmount(Currency::fromDouble(h.toDouble()));
        }
        const QVariant june = rs.value(QStringLiteral("6月住民税"));
        v.juminZei6 = june.isNull() ? QString() : FormatAmount(Currency::fromDouble(june.toDouble()));
        const QVariant code = rs.value(QStringLiteral("俸給表コード"));
        const auto codeNum = code.isNull() ? std::nullopt : ReadNumber(code.toString());
        const int hokyu = codeNum ? int(*codeNum) : 0;
        v.hokyuIndex = hokyu >= 1 && hokyu <= HokyuNames().size() ? hokyu - 1 : -1;
        v.hokyu = hokyu == 0 ? QString() : QString::number(hokyu);
        v.kyu = wholeOrEmpty(rs.value(QStringLiteral("俸給表_級")));
        v.go = wholeOrEmpty(rs.value(QStringLiteral("俸給表_号")));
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
    auto bad = [](const QString& t) { return !t.trimmed().isEmpty() && !ReadNumber(t); };
    const ItemSetup& setup = ctx.setup;
    for (int i = 0; i < setup.boxCount() && i < v.boxes.size(); ++i)
        if (setup.items[i].named() && bad(v.boxes[i]))
            return QStringLiteral("「%1」の金額が数値ではありません．").arg(setup.items[i].label);
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("昇級月"), v.syokyu},     {QStringLiteral("昇級数"), v.syokyuSu},
        {QStringLiteral("有給付与"), v.yukyu},    {QStringLiteral("有給残数"), v.yukyuZan},
        {QStringLiteral("単価算出条件"), v.tankaSansyutu}, {QStringLiteral("6月住民税"), v.juminZei6},
        {QStringLiteral("俸給ｺｰﾄﾞ"), v.hokyu},   {QStringLiteral("級"), v.kyu},
        {QStringLiteral("号"), v.go},             {QStringLiteral("契約時間"), v.lblKyuyo == kJikyu ? v.keiyaku : QString()}};
    for (const auto& [label, t] : fields)
        if (bad(t))
            return QStringLiteral("「%1」が数値ではありません．").arg(label);
    return {};
}

Outcome KyuyoMasterSave(const PayMasterView& v, const RecordContext& ctx, const SharedSettings& s) {
    if (!v.genzaiSyokuinId)
        return {};
    if (const QString why = CheckForSave(v, ctx); !why.isEmpty())
        return {false, why};
    const qint32 id = *v.genzaiSyokuinId;
    const ItemSetup& setup = ctx.setup;
    auto number = [](const QString& t) -> QVariant {
        const auto n = ReadNumber(t);
        return n ? QVariant(*n) : QVariant();
    };
    auto numberOrZero = [&number](const QString& t) { const QVariant n = number(t); return n.isNull() ? QVariant(0) : n; };
    auto captionOrNull = [&number](const QString& t) { return t.isEmpty() ? QVariant() : number(t); };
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
        jet::Transaction tx(d.DbKyuyo);
        jet::Recordset rs = d.DbKyuyo.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [職員ID] = ?").arg(kMaster),
                                                    jet::RecordsetType::Dynaset, {id});
        if (rs.eof())
            rs.addNew();
        else
            rs.edit();
        auto setIfGiven = [&rs, &number](const char* col, const QString& t) {
            const QVariant n = number(t);
            if (!n.isNull())
                rs.setValue(QString::fromUtf8(col), n);
        };
        rs.setValue(QStringLiteral("職員ID"), id);
        rs.setValue(QStringLiteral("氏名"), v.name);
        setIfGiven("昇給月", v.syokyu);
        setIfGiven("昇給数", v.syokyuSu);
        setIfGiven("有給日数", v.yukyu);
        rs.setValue(QStringLiteral("有給残日数"), numberOrZero(v.yukyuZan));
        const int n = setup.half();
        for (int k = 1; k <= 2 * n; ++k) {
            const QString col = k <= n ? QStringLiteral("単価金額%1").arg(k) : QStringLiteral("控除金額%1").arg(k - n);
            rs.setValue(col, setup.items[k - 1].named() ? numberOrZero(v.boxes.value(k - 1)) : QVariant(0));
        }
        setIfGiven("残業集計額", v.syukei);
        // The zero date stands for a missing hire date: its month counts as 12.
        rs.setValue(QStringLiteral("有給付与更新月"), YukyuFuyoMonth(s.YukyuFuyoTuki, hireMonth.value_or(12)));
        setIfGiven("単価算出条件", v.tankaSansyutu);
        rs.setValue(QStringLiteral("普通残業単価"), captionOrNull(v.futu));
        rs.setValue(QStringLiteral("深夜残業単価"), captionOrNull(v.sinya));
        rs.setValue(QStringLiteral("日時割給"), captionOrNull(v.nitiji));
        rs.setValue(QStringLiteral("契約時間"), v.lblKyuyo == kJikyu ? number(v.keiyaku) : QVariant());
        rs.setValue(QStringLiteral("6月住民税"), numberOrZero(v.juminZei6));
        rs.setValue(QStringLiteral("俸給表コード"), numberOrZero(v.hokyu));
        rs.setValue(QStringLiteral("俸給表_級"), numberOrZero(v.kyu));
        rs.setValue(QStringLiteral("俸給表_号"), numberOrZero(v.go));
        const QString hokyuName = v.hokyuName();
        rs.setValue(QStringLiteral("俸給表名"), hokyuName.isEmpty() ? QVariant() : QVariant(hokyuName));
        rs.update();
        rs.close();
        tx.commit();
    } catch (const jet::JetError& e) {
        return {false, failed(QStringLiteral("基本データを登録できませんでした。"), e)};
    }
    return {};
}

}  // namespace pelkan::paymaster
