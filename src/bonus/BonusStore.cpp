#include "bonus/BonusStore.h"

#include "common/FileHelpers.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

namespace {

const QString& kTable = tables::Syoyo;

QString col(const char* family, int n) { return QString::fromUtf8(family) + QString::number(n); }

qint64 readWhole(const QVariant& v) {
    const std::optional<Currency> c = monthly::decimalOf(v);
    return c ? monthly::nearestEvenYen(*c) : 0;
}
std::optional<qint64> readNullable(const QVariant& v) {
    return jet::isNull(v) ? std::nullopt : std::optional<qint64>(readWhole(v));
}

monthly::RowColumns columnsOf(const BonusRow& r) {
    monthly::RowColumns c = {
        {u"職員ID"_s, r.syokuinId},
        {u"氏名"_s, r.simei},
        {u"計算月"_s, r.keisanTuki},
        {u"算定率"_s, r.santei ? monthly::DecimalColumnValue(*r.santei) : QVariant()},
    };
    if (r.staffCodes)
        c += monthly::RowColumns{
            {u"給与計算"_s, r.kyuyoKeisan}, {u"医療保険"_s, r.iryoHoken},       {u"年金"_s, r.nenkin},
            {u"介護保険"_s, r.kaigoHoken},  {u"勤務種別"_s, r.kinmuSyubetu},
        };
    c += monthly::RowColumns{
        {u"所属名"_s, monthly::TextOrNull(r.syozoku)},
        {u"配属名"_s, monthly::TextOrNull(r.haizoku)},
        {u"計算区分"_s, r.keisanKubun},
        {u"扶養者数"_s, r.fuyoSyaSu},
    };
    for (int n = 1; n <= kLines; ++n)
        if (r.sikyu[n])
            c.append({col("支給", n), *r.sikyu[n]});
    for (int n = 1; n <= kLines; ++n)
        if (r.kojo[n])
            c.append({col("控除", n), *r.kojo[n]});
    if (r.syotokuZei)
        c.append({u"所得税"_s, *r.syotokuZei});
    c += monthly::RowColumns{
        {u"社会保険計"_s, r.syakaiHokenKei}, {u"課税対象額"_s, r.kazeiTaisyo}, {u"支給合計"_s, r.sikyuGokei},
        {u"控除合計"_s, r.kojoGokei},        {u"差引支給額"_s, r.sasihiki},    {u"振込支給額"_s, r.furikomi},
        {u"現金支給額"_s, r.genkin},
    };
    if (r.rodoHokenRyo)
        c.append({u"労働保険料"_s, *r.rodoHokenRyo});
    c += monthly::RowColumns{
        {u"介護保険料"_s, r.kaigoHokenRyo},
        {u"備考"_s, r.bikou ? QVariant(*r.bikou) : QVariant()},
        {u"本俸"_s, r.honpo},
    };
    if (r.staffCodes)
        c.append({u"雇用保険"_s, r.koyoHoken});
    return c;
}

}  // namespace

std::optional<BonusRow> LoadBonusRow(jet::Database& db, qint32 syokuinId, int month) {
    jet::Recordset rs = db.openRecordset(u"SELECT * FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(kTable),
                                         jet::RecordsetType::Snapshot, {syokuinId, month});
    if (rs.eof())
        return std::nullopt;
    auto v = [&rs](const QString& name) { return rs.fieldIndex(name) < 0 ? QVariant() : rs.value(name); };
    auto whole = [&](const char* name) { return readWhole(v(QString::fromUtf8(name))); };
    BonusRow r;
    r.syokuinId = syokuinId;
    r.keisanTuki = month;
    r.simei = v(u"氏名"_s).toString();
    r.santei = monthly::decimalOf(v(u"算定率"_s));
    r.kyuyoKeisan = int(whole("給与計算"));
    r.iryoHoken = int(whole("医療保険"));
    r.nenkin = int(whole("年金"));
    r.kaigoHoken = int(whole("介護保険"));
    r.kinmuSyubetu = int(whole("勤務種別"));
    r.syozoku = v(u"所属名"_s).toString();
    r.haizoku = v(u"配属名"_s).toString();
    // Any true value marks a confirmed row, wherever it was written.
    const qint64 kubun = whole("計算区分");
    r.keisanKubun = kubun < 0 ? -1 : int(kubun);
    r.fuyoSyaSu = int(whole("扶養者数"));
    for (int n = 1; n <= kLines; ++n) {
        r.sikyu[n] = readNullable(v(col("支給", n)));
        r.kojo[n] = readNullable(v(col("控除", n)));
    }
    r.syotokuZei = readNullable(v(u"所得税"_s));
    r.syakaiHokenKei = whole("社会保険計");
    r.kazeiTaisyo = whole("課税対象額");
    r.sikyuGokei = whole("支給合計");
    r.kojoGokei = whole("控除合計");
    r.sasihiki = whole("差引支給額");
    r.furikomi = whole("振込支給額");
    r.genkin = whole("現金支給額");
    r.rodoHokenRyo = readNullable(v(u"労働保険料"_s));
    r.kaigoHokenRyo = whole("介護保険料");
    const QVariant bikou = v(u"備考"_s);
    if (!jet::isNull(bikou))
        r.bikou = bikou.toString();
    r.honpo = whole("本俸");
    r.koyoHoken = int(whole("雇用保険"));
    return r;
}

SaveOutcome SaveBonusRow(jet::Database& db, const BonusRow& row, bool markNencho) {
    return monthly::SaveKeyedRow(db, kTable, row.syokuinId, row.keisanTuki, columnsOf(row), markNencho);
}

void DeleteBonusRow(jet::Database& db, qint32 syokuinId, int month) {
    db.execute(u"DELETE FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(kTable), {syokuinId, month});
}

namespace {

std::optional<qint64> monthKazei(jet::Database& db, qint32 syokuinId, int month) {
    jet::Recordset rs = db.openRecordset(u"SELECT [課税対象額] FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(tables::Getuji),
                                         jet::RecordsetType::Snapshot, {syokuinId, month});
    if (rs.eof())
        return std::nullopt;
    return readWhole(rs.value(0));
}

}  // namespace

std::optional<qint64> LoadPrevKazei(jet::Database& db, qint32 syokuinId, int month) {
    if (month <= 1)
        return std::nullopt;
    return monthKazei(db, syokuinId, month - 1);
}

PrevKazei LoadPrevMonthKazei(jet::Database& db, const QString& dataFolder, qint32 syokuinId, int year, int month) {
    if (month > 1) {
        const std::optional<qint64> k = LoadPrevKazei(db, syokuinId, month);
        return {k, k ? PrevKazeiFrom::ThisData : PrevKazeiFrom::None};
    }
    // In January no month of this year has come after it, so a December row here is last year's.
    if (const std::optional<qint64> k = monthKazei(db, syokuinId, 12))
        return {k, PrevKazeiFrom::ThisData};
    if (dataFolder.isEmpty())
        return {};
    const QString folder = FindYearFolder(dataFolder, year - 1);
    if (folder.isEmpty())
        return {std::nullopt, PrevKazeiFrom::ArchiveMissing};
    try {
        jet::Database archive = jet::Database::open(QDir(folder).filePath(FileNameNoCase(folder, u"pelkan.mdb"_s)), true);
        const std::optional<qint64> k = monthKazei(archive, syokuinId, 12);
        return {k, k ? PrevKazeiFrom::YearArchive : PrevKazeiFrom::None};
    } catch (const std::exception&) {
        return {std::nullopt, PrevKazeiFrom::ArchiveUnreadable};
    }
}

bool LoadOverSixMonths(jet::Database& db, int yyyymm) {
    try {
        const QVariant v = db.scalar(u"SELECT [内容] FROM [%1] WHERE [種類] = 4 AND [番号] = ?"_s.arg(tables::SyoyoKeisan), {yyyymm});
        return readWhole(v) == 1;
    } catch (const std::exception&) {
        return false;  // no settings table: a bonus of six months or less
    }
}

bool SaveOverSixMonths(jet::Database& db, int yyyymm, bool over, QString* why) {
    try {
        jet::Transaction t(db);
        db.execute(u"DELETE FROM [%1] WHERE [種類] = 4 AND [番号] = ?"_s.arg(tables::SyoyoKeisan), {yyyymm});
        db.execute(u"INSERT INTO [%1] ([種類], [番号], [内容]) VALUES (4, ?, ?)"_s.arg(tables::SyoyoKeisan), {yyyymm, over ? 1 : 0});
        t.commit();
        return true;
    } catch (const jet::JetError& e) {
        if (why)
            *why = e.text();
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromLocal8Bit(e.what());
    }
    return false;
}

QString SaveFailedMessage(const QString& reason) { return u"賞与データを保存できませんでした。\r\n"_s + reason; }

}  // namespace pelkan::bonus
