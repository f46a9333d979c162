#include "ledgers/rules/Ledgers.h"

#include "common/ClassDatetime.h"
#include "common/Currency.h"
#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pelkan::ledgers {

LedgerContext LedgerContext::fromSettings()
{
    const SharedSettings& s = sharedSettings();
    LedgerContext c;
    c.genzaiNendo = s.GenzaiNendo;
    c.genzaiGetu = s.GenzaiGetu;
    c.syoriDate = s.SyoriDate;
    c.kyuyoSikyuNiti = s.KyuyoSikyuNiti;
    c.syoyoSikyuDate = s.SyoyoSikyuDate;
    c.jigyosyoMei = s.JigyosyoMei;
    c.meisaiSu = s.MeisaiSu;
    c.nenmatuChoseiKubun = s.NenmatuChoseiKubun;
    c.programFolder = s.AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() : s.AppFolder;
    c.kyuyoFolder = s.KyuyoDbFolder;
    c.syokuinFolder = s.SyokuinDbFolder;
    c.kihonFolder = s.KihonDbFolder;
    if (dbs().DbKyuyo.isOpen()) c.kyuyoDbPath = dbs().DbKyuyo.name();
    if (dbs().DbSyokuin.isOpen()) c.syokuinDbPath = dbs().DbSyokuin.name();
    if (dbs().DbKihon.isOpen()) c.kihonDbPath = dbs().DbKihon.name();
    return c;
}

QString quoted(const QString& value)
{
    QString v = value;
    v.replace(u'\'', u"''"_s);
    return u'\'' + v + u'\'';
}

QString textFormula(const QString& name, const QString& value) { return name + u'=' + quoted(value); }

QString inFolder(const QString& folder, const QString& file)
{
    QString f = folder;
    while (f.endsWith(u'/') || f.endsWith(u'\\')) f.chop(1);
    QString n = file;
    while (n.startsWith(u'/') || n.startsWith(u'\\')) n.remove(0, 1);
    return f + u'/' + n;
}

QString reportPath(const LedgerContext& ctx, const QString& file) { return inFolder(ctx.programFolder, file); }

QString eraText(const QDate& date, const QString& format)
{
    if (!date.isValid()) return {};
    return jet::fn::format(QVariant(date), format).toString();
}

QDate dateOfText(const QVariant& text)
{
    if (jet::isNull(text)) return {};
    const QString t = text.toString().trimmed();
    if (t.isEmpty()) return {};
    qint32 ymd = 0;
    if (!DatetimeObj().ParseDate(t, ymd)) return {};
    return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
}

QString toFullWidth(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ') out += QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7f) out += QChar(c.unicode() - 0x20 + 0xff00);
        else out += c;
    }
    return out;
}

QDate salaryDate(int year, int month, int day)
{
    return PayDayOf(year, month, std::max(day, 1));
}

std::optional<qint64> yenOf(const QVariant& v)
{
    if (jet::isNull(v)) return std::nullopt;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return currencyOf(v)->toYen(Rounding::Floor);
    return v.toLongLong();
}

}  // namespace pelkan::ledgers
