#include "bonus/BonusStore.h"

#include "common/FileHelpers.h"
#include "common/TableNames.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

namespace {

const QString& kTable = tables::Syoyo;

// 支給n, or 控除n of a deduction line.
const QString& lineColumn(bool kojo, int n) {
    thread_local std::vector<QString> sikyu, kojoNames;
    return kojo ? monthly::fields::numbered(kojoNames, u"控除"_s, n) : monthly::fields::numbered(sikyu, u"支給"_s, n);
}

qint64 wholeAt(const jet::Reader& rs, const QString& name) { return WholeYenAt(rs, rs.fieldIndex(name)); }
std::optional<qint64> nullableAt(const jet::Reader& rs, const QString& name) {
    const int i = rs.fieldIndex(name);
    return i < 0 || rs.isNull(i) ? std::nullopt : std::optional<qint64>(WholeYenAt(rs, i));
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
            c.append({lineColumn(false, n), *r.sikyu[n]});
    for (int n = 1; n <= kLines; ++n)
        if (r.kojo[n])
            c.append({lineColumn(true, n), *r.kojo[n]});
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
    static const QString sql = u"SELECT * FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(kTable);
    // Read forward from the engine: only the columns used are taken, not a copy of the row.
    const jet::Reader rs = jet::Reader::open(db, sql, {syokuinId, month});
    if (rs.eof())
        return std::nullopt;
    auto v = [&rs](const QString& name) {
        const int i = rs.fieldIndex(name);
        return i < 0 ? QVariant() : rs.value(i);
    };
    auto whole = [&rs](const QString& name) { return wholeAt(rs, name); };
    BonusRow r;
    r.syokuinId = syokuinId;
    r.keisanTuki = month;
    r.simei = v(u"氏名"_s).toString();
    r.santei = monthly::decimalOf(v(u"算定率"_s));
    r.kyuyoKeisan = int(whole(u"給与計算"_s));
    r.iryoHoken = int(whole(u"医療保険"_s));
    r.nenkin = int(whole(u"年金"_s));
    r.kaigoHoken = int(whole(u"介護保険"_s));
    r.kinmuSyubetu = int(whole(u"勤務種別"_s));
    r.syozoku = v(u"所属名"_s).toString();
    r.haizoku = v(u"配属名"_s).toString();
    // Any true value marks a confirmed row, wherever it was written.
    const qint64 kubun = whole(u"計算区分"_s);
    r.keisanKubun = kubun < 0 ? -1 : int(kubun);
    r.fuyoSyaSu = int(whole(u"扶養者数"_s));
    for (int n = 1; n <= kLines; ++n) {
        r.sikyu[n] = nullableAt(rs, lineColumn(false, n));
        r.kojo[n] = nullableAt(rs, lineColumn(true, n));
    }
    r.syotokuZei = nullableAt(rs, u"所得税"_s);
    r.syakaiHokenKei = whole(u"社会保険計"_s);
    r.kazeiTaisyo = whole(u"課税対象額"_s);
    r.sikyuGokei = whole(u"支給合計"_s);
    r.kojoGokei = whole(u"控除合計"_s);
    r.sasihiki = whole(u"差引支給額"_s);
    r.furikomi = whole(u"振込支給額"_s);
    r.genkin = whole(u"現金支給額"_s);
    r.rodoHokenRyo = nullableAt(rs, u"労働保険料"_s);
    r.kaigoHokenRyo = whole(u"介護保険料"_s);
    const QVariant bikou = v(u"備考"_s);
    if (!jet::isNull(bikou))
        r.bikou = bikou.toString();
    r.honpo = whole(u"本俸"_s);
    r.koyoHoken = int(whole(u"雇用保険"_s));
    return r;
}

SaveOutcome SaveBonusRow(jet::Database& db, const BonusRow& row, bool markNencho, const LoadedRow& loaded,
                         const std::optional<ProcessingPeriod>& opened) {
    return monthly::SaveKeyedRow(db, kTable, row.syokuinId, row.keisanTuki, columnsOf(row), markNencho, loaded, opened);
}

LoadedRow ReadBonusRow(jet::Database& db, qint32 syokuinId, int month) {
    return monthly::ReadKeyedRow(db, kTable, syokuinId, month);
}

void DeleteBonusRow(jet::Database& db, qint32 syokuinId, int month) {
    db.execute(u"DELETE FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(kTable), {syokuinId, month});
}

namespace {

std::optional<qint64> monthKazei(jet::Database& db, qint32 syokuinId, int month) {
    static const QString sql = u"SELECT [課税対象額] FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?"_s.arg(tables::Getuji);
    const jet::Reader rs = jet::Reader::open(db, sql, {syokuinId, month});
    if (rs.eof())
        return std::nullopt;
    return WholeYenAt(rs, 0);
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

namespace {

// The bases of the employee's bonuses of months first..last (計算月) in db.
qint64 kenpoBases(jet::Database& db, qint32 syokuinId, int first, int last, qint64 cap) {
    static const QString sql = u"SELECT [支給合計], [医療保険] FROM [%1] WHERE [職員ID] = ? AND [計算月] BETWEEN ? AND ?"_s.arg(tables::Syoyo);
    qint64 sum = 0;
    for (jet::Reader rs = jet::Reader::open(db, sql, {syokuinId, first, last}); !rs.eof(); rs.moveNext()) {
        if (WholeYenAt(rs, 1) == 1)
            sum += PremiumBase(Currency::fromYen(WholeYenAt(rs, 0)), cap);
    }
    return sum;
}

}  // namespace

qint64 EarlierKenpoBases(jet::Database& db, const QString& dataFolder, qint32 syokuinId, int year, int month, qint64 perBonusCap) {
    if (month >= 4)
        return kenpoBases(db, syokuinId, 4, month - 1, perBonusCap);
    qint64 sum = month > 1 ? kenpoBases(db, syokuinId, 1, month - 1, perBonusCap) : 0;
    // April to December of the year before: here while the yearly close has not run (this
    // year has not come to them).
    const bool here = db.scalar(u"SELECT Count(*) FROM [%1] WHERE [計算月] BETWEEN 4 AND 12"_s.arg(tables::Syoyo)).toLongLong() > 0;
    if (here || dataFolder.isEmpty())
        return sum + kenpoBases(db, syokuinId, 4, 12, perBonusCap);
    const QString folder = FindYearFolder(dataFolder, year - 1);
    if (folder.isEmpty())
        return sum;
    try {
        jet::Database archive = jet::Database::open(QDir(folder).filePath(FileNameNoCase(folder, u"pelkan.mdb"_s)), true);
        return sum + kenpoBases(archive, syokuinId, 4, 12, perBonusCap);
    } catch (const std::exception&) {
        return sum;
    }
}

bool LoadOverSixMonths(jet::Database& db, int yyyymm) {
    try {
        const QVariant v = db.scalar(u"SELECT [内容] FROM [%1] WHERE [種類] = 4 AND [番号] = ?"_s.arg(tables::SyoyoKeisan), {yyyymm});
        return WholeYenOf(v) == 1;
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

}  // namespace pelkan::bonus
