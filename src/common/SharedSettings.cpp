#include "common/SharedSettings.h"

#include "common/ClassDatetime.h"
#include "common/Databases.h"
#include "common/TableNames.h"
#include "platform/db/Convert.h"

#include <QRegularExpression>
#include <limits>

namespace pelkan {

namespace {

HeadingListener& headingListener() {
    static HeadingListener l;
    return l;
}

const QString& kTable = tables::Jigyosyo;

// A stored value as a whole number of the setting's width: a fraction rounds half to even;
// Null, a text that is no number and a value outside the range are errors.
template <typename Int>
Int toWhole(const QVariant& v) {
    if (jet::isNull(v))
        throw jet::JetError(jet::ErrTypeMismatch, QStringLiteral("Null の値は使えません。"));
    const double d = jet::roundHalfEven(jet::toNumber(v).toDouble());
    if (d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max())
        throw jet::JetError(jet::ErrOverflow, QStringLiteral("オーバーフローしました。"));
    return static_cast<Int>(d);
}

// As above, but Null reads as 0 (the rate loaders' rule).
template <typename Int>
Int toWholeOrZero(const QVariant& v) {
    return jet::isNull(v) ? Int(0) : toWhole<Int>(v);
}

// Runs one loading step; a failed step keeps what it would have set.
template <typename F>
bool step(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

bool isBlank(const QVariant& v) { return jet::isNull(v) || v.toString().trimmed().isEmpty(); }

// The date of the text "year/month/day"; invalid when the text forms no date of the calendar.
QDate dateOfText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})/(\\d{1,2})/(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// A whole-number column as it reads in a date text; Null contributes nothing.
QString datePart(const QVariant& v) {
    if (jet::isNull(v))
        return {};
    return QString::number(toWhole<qint32>(v));
}

// Closes a recordset when its loader leaves, also by an error.
struct Closer {
    jet::Recordset& rs;
    ~Closer() {
        try {
            rs.close();
        } catch (...) {
        }
    }
};

}  // namespace

SharedSettings& sharedSettings() {
    static SharedSettings s;
    return s;
}

bool HasProcessingMonth(const SharedSettings& s) {
    return s.SyoriDate.isValid() && s.GenzaiNendo == s.SyoriDate.year() && s.GenzaiGetu == s.SyoriDate.month();
}

bool SetSharedValue(const QString& name, int value) {
    SharedSettings& s = sharedSettings();
    qint16* target = name == QLatin1String("PrintDocKind")       ? &s.PrintDocKind
                     : name == QLatin1String("FurikomiKind")     ? &s.FurikomiKind
                     : name == QLatin1String("TinginMode")       ? &s.TinginMode
                     : name == QLatin1String("BackUpMode")       ? &s.BackUpMode
                     : name == QLatin1String("TourokuPrintMode") ? &s.TourokuPrintMode
                                                                 : nullptr;
    if (!target) return false;
    *target = qint16(value);
    return true;
}

void SetHeadingListener(HeadingListener listener) { headingListener() = std::move(listener); }

QString ToFullWidthDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += (c >= u'0' && c <= u'9') ? QChar(0xFF10 + (c.unicode() - u'0')) : c;
    return out;
}

QString ProcessingMonthHeading(const QDate& syoriDate) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(syoriDate.year() * 10000 + syoriDate.month() * 100 + syoriDate.day(), w);
    const QString body = w.Gengou + QStringLiteral("%1年%2月").arg(w.Nen, 2, 10, QChar(u'0')).arg(w.Tuki, 2, 10, QChar(u'0'));
    return QStringLiteral("［") + ToFullWidthDigits(body) + QStringLiteral("処理分］");
}

void LoadJigyosyoData() {
    SharedSettings& s = sharedSettings();
    jet::Recordset& rs = dbs().RsWork;
    QDate rowMonth;  // the row's processing month, read even where the loading stops before it
    [&] {
        Closer closer{rs};
        if (!step([&] { rs = dbs().DbKyuyo.openRecordset(kTable, jet::RecordsetType::Snapshot); }))
            return;  // without the table there is no row: nothing to load
        auto col = [&](const char* name) { return rs.value(QString::fromUtf8(name)); };
        // A guard stops the loading only when its test gives its answer; a test that cannot
        // be evaluated lets the loading go on.
        auto stopsWhen = [](auto&& test) {
            try {
                return test();
            } catch (...) {
                return false;
            }
        };
        if (stopsWhen([&] { return rs.eof(); }))
            return;
        step([&] { rowMonth = dateOfText(datePart(col("現在年度")) + u'/' + datePart(col("現在月")) + QStringLiteral("/1")); });
        if (stopsWhen([&] { return isBlank(col("事業所名")); }))
            return;
        step([&] { s.Title = col("事業所名").toString() + QStringLiteral("\u3000\u3000") + ProductName(); });
        step([&] {
            const QVariant v = col("事業所名");
            if (jet::isNull(v)) throw jet::JetError(jet::ErrTypeMismatch, {});
            s.JigyosyoMei = v.toString();
        });
        step([&] {
            const QVariant v = col("電話番号");
            if (jet::isNull(v)) throw jet::JetError(jet::ErrTypeMismatch, {});
            s.JigyosyoTelNo = v.toString();
        });
        step([&] { s.SiyouBango = toWhole<qint16>(col("仕様番号")); });
        step([&] {
            if (s.SiyouBango < 200) {
                s.Meisai24Flag = false;
                return;
            }
            const QVariant v = col("明細24");
            if (jet::isNull(v)) throw jet::JetError(jet::ErrTypeMismatch, {});
            s.Meisai24Flag = toWhole<qint16>(v) != 0;
        });
        if (stopsWhen([&] { return isBlank(col("現在年度")); }))
            return;
        if (stopsWhen([&] {
                const qint32 m = toWhole<qint32>(col("現在月"));
                return m < 1 || m > 12;
            }))
            return;
        // The heading follows only a processing month read in this load: a month that cannot
        // be read must not turn the start value of SyoriDate into a heading.
        const bool monthRead = step([&] {
            const QDate d = dateOfText(datePart(col("現在年度")) + u'/' + datePart(col("現在月")) + QStringLiteral("/1"));
            if (!d.isValid()) throw jet::JetError(jet::ErrTypeMismatch, {});
            const qint16 nendo = toWhole<qint16>(col("現在年度"));
            const qint16 getu = toWhole<qint16>(col("現在月"));
            s.SyoriDate = d;
            s.GenzaiNendo = nendo;
            s.GenzaiGetu = getu;
        });
        if (monthRead)
            step([&] { s.Title1 = ProcessingMonthHeading(s.SyoriDate); });
        step([&] {
            bool flag = true;  // a column that cannot be read counts as yes
            try {
                const QVariant v = col("年次更新");
                flag = !jet::isNull(v) && toWhole<qint16>(v) != 0;
            } catch (...) {
            }
            s.NenjiKousinFlag = flag;
        });
        step([&] { s.KyuyoSikyuNiti = toWhole<qint16>(col("給与支給日")); });
        static const char* const kDigits[] = {"１", "２", "３", "４", "５", "６"};
        for (int n = 0; n < 6; ++n) {
            step([&] {
                const QString digit = QString::fromUtf8(kDigits[n]);
                const QVariant month = rs.value(QStringLiteral("賞与支給日") + digit + QStringLiteral("（月）"));
                const QVariant day = rs.value(QStringLiteral("賞与支給日") + digit + QStringLiteral("（日）"));
                s.SyoyoSikyuDate[n] = BonusDateOf(s.GenzaiNendo, datePart(month), datePart(day));
            });
        }
        step([&] { s.SiharaiKubun = toWhole<qint16>(col("支払区分")); });
        step([&] { s.NenmatuChoseiKubun = toWhole<qint16>(col("年末調整区分")); });
        step([&] {
            const QVariant v = col("年調特別減税率");
            qint16 r = 0;
            try { r = toWhole<qint16>(v); } catch (const jet::JetError& e) { if (e.number() != jet::ErrTypeMismatch) throw; }
            s.NenchoTokugenRitu = r;
        });
        step([&] {
            const QVariant v = col("年調特別減税上限額");
            qint32 r = 0;
            try { r = toWhole<qint32>(v); } catch (const jet::JetError& e) { if (e.number() != jet::ErrTypeMismatch) throw; }
            s.NenchoTokugenJogen = r;
        });
        step([&] { s.SyahoKojinRitu = toWhole<qint16>(col("社保個人料率")); });
        step([&] { s.SyahoJigyonusiRitu = toWhole<qint16>(col("社保事業主料率")); });
        step([&] { s.SyoyoNenkinRitu = toWhole<qint16>(col("賞与年金料率")); });
        step([&] { s.SyahoJogenGaku = toWhole<qint32>(col("社保保険料上限額")); });
        step([&] { s.NenkinJogenGaku = toWhole<qint32>(col("年金上限額")); });
        step([&] { s.KaigoHokenRitu = toWhole<qint16>(col("介護保険料率")); });
        step([&] { s.JidoKyosyutuKin = toWhole<qint16>(col("児童拠出金")); });
    }();
    // A new installation's row has no business name yet, so the loading stops before the
    // processing month; every screen is still chosen by the month, so one is always held: the
    // row's own, or the current month when the row has none.
    if (!HasProcessingMonth(s)) {
        const QDate month = rowMonth.isValid() && rowMonth.year() >= 1900 ? rowMonth : QDate::currentDate();
        s.SyoriDate = QDate(month.year(), month.month(), 1);
        s.GenzaiNendo = qint16(month.year());
        s.GenzaiGetu = qint16(month.month());
        step([&] { s.Title1 = ProcessingMonthHeading(s.SyoriDate); });
    }
    if (headingListener())
        step([] { headingListener()(); });
}

QDate BonusDateOf(int year, const QString& month, const QString& day) {
    bool monthOk = false, dayOk = false;
    const int m = month.toInt(&monthOk), d = day.toInt(&dayOk);
    if (!monthOk || !dayOk || !IsDayOfMonth(m, d))
        return ZeroDate();
    const QDate date = PayDayOf(year, m, d);
    return date.isValid() ? date : ZeroDate();
}

qint32 NengetuOf(const QDate& syoriDate) { return qint32(syoriDate.year()) * 100 + syoriDate.month(); }

void MarkCurrentProcessingMonth() {
    SharedSettings& s = sharedSettings();
    s.GenzaiNengetu = s.DataNengetu = NengetuOf(s.SyoriDate);
}

void LoadWageRates() {
    SharedSettings& s = sharedSettings();
    jet::Recordset& rs = dbs().RsWork;
    Closer closer{rs};
    rs = dbs().DbKyuyo.openRecordset(kTable, jet::RecordsetType::Table);
    if (rs.eof())
        return;
    rs.moveLast();
    auto col = [&](const char* name) { return rs.value(QString::fromUtf8(name)); };
    s.KijunNissu = toWholeOrZero<qint16>(col("基準日数"));
    s.FutuZangyoRitu = toWholeOrZero<qint16>(col("普通残業掛率"));
    s.SinyaZangyoRitu = toWholeOrZero<qint16>(col("深夜残業掛率"));
    s.ZangyoChokaRitu = toWholeOrZero<qint16>(col("残業超過掛率"));
    s.KyujituSyukinRitu = toWholeOrZero<qint16>(col("休日出勤掛率"));
    s.KyujituSinyaRitu = toWholeOrZero<qint16>(col("休日出勤深夜掛率"));
    s.KyuyoRodoHokenRitu = toWholeOrZero<qint16>(col("労働保険掛率"));
    s.YukyuFuyoTuki = toWholeOrZero<qint16>(col("有給付与更新月"));
    s.SyahoJogenGaku = toWholeOrZero<qint32>(col("社保保険料上限額"));
    s.NenkinJogenGaku = toWholeOrZero<qint32>(col("年金上限額"));
    s.KaigoHokenRitu = toWholeOrZero<qint16>(col("介護保険料率"));
    s.JidoKyosyutuKin = toWholeOrZero<qint16>(col("児童拠出金"));
    s.MeisaiSu = GetMeisaiCount();
}

void LoadTankaJoken() {
    SharedSettings& s = sharedSettings();
    // ID 1..6 in order: which rule of which table each row fills.
    TankaJoken* const target[6] = {&s.NitigakuTankaJoken[0], &s.NitigakuTankaJoken[1], &s.ZangyoTankaJoken[0],
                                   &s.ZangyoTankaJoken[1],   &s.NitigakuTankaJoken[2], &s.ZangyoTankaJoken[2]};
    static const char* const kColumns[5] = {"数値1", "数値2", "数値3", "数値4", "端数"};
    for (int id = 1; id <= 6; ++id) {
        jet::Recordset rs = dbs().DbKyuyo.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(tables::TankaSansyutu),
                                                        jet::RecordsetType::Snapshot, {id});
        Closer closer{rs};
        if (rs.eof())
            continue;
        TankaJoken& rule = *target[id - 1];
        for (int k = 0; k < 5; ++k) {
            const QVariant v = rs.value(QString::fromUtf8(kColumns[k]));
            if (jet::isNull(v))
                throw jet::JetError(jet::ErrTypeMismatch, QStringLiteral("Null の値は使えません。"));
            // Text that is no number is the engine's type error; a number past the currency
            // type is no rule's number and reads as 0, a rounding past it as none listed.
            const std::optional<Currency> c = currencyOf(jet::toNumber(v));
            if (k < 4)
                rule.n[k] = c.value_or(Currency());
            else
                rule.hasu = c ? int(c->toYen(Rounding::TowardZero)) : -1;
        }
    }
}

qint16 GetMeisaiCount() {
    SharedSettings& s = sharedSettings();
    qint16 count = 20;
    s.MeisaiSu = count;
    jet::Database& db = dbs().DbKyuyo;
    const jet::TableDef def = db.tableDef(kTable);
    const bool has24 = def.field(QStringLiteral("明細24")) != nullptr;
    const bool hasSu = def.field(QStringLiteral("明細数")) != nullptr;
    jet::Recordset rs = db.openRecordset(kTable, jet::RecordsetType::Snapshot);
    Closer closer{rs};
    if (!rs.eof()) {
        if (has24 != hasSu)
            count = 24;
        else if (has24 && hasSu) {
            const QVariant v = rs.value(QStringLiteral("明細数"));
            count = jet::isNull(v) ? qint16(24) : toWhole<qint16>(v);
        }
    }
    s.MeisaiSu = count;
    return count;
}

}  // namespace pelkan
