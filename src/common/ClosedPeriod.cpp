#include "common/ClosedPeriod.h"

#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"

namespace pelkan {

ProcessingPeriod PeriodOf(const SharedSettings& s) { return {s.GenzaiNendo, s.GenzaiGetu, s.NenjiKousinFlag}; }

ProcessingPeriod StoredPeriod(jet::Database& kyuyo) {
    // Every column, each found by name: a settings table of an older version lacks 年次更新.
    jet::Reader rs = jet::Reader::open(kyuyo, QStringLiteral("SELECT * FROM [%1]").arg(tables::Jigyosyo));
    ProcessingPeriod p;
    if (rs.eof())
        return p;
    const auto whole = [&rs](const QString& name) {
        const int i = rs.fieldIndex(name);
        return i < 0 ? 0 : rs.toLongLong(i);
    };
    p.year = int(whole(QStringLiteral("現在年度")));
    p.month = int(whole(QStringLiteral("現在月")));
    p.yearReady = whole(QStringLiteral("年次更新")) != 0;
    rs.close();
    return p;
}

ClosedSince ClosedBetween(const ProcessingPeriod& opened, const ProcessingPeriod& now, bool wholeYear) {
    // A settings row without a processing month (a new installation) has seen no close, and
    // a screen that held none has nothing to compare.
    if (now.year == 0 || now.month == 0 || opened.year == 0 || opened.month == 0)
        return ClosedSince::No;
    if (now.year != opened.year)
        return ClosedSince::Year;
    if (wholeYear)
        return ClosedSince::No;
    if (now.month != opened.month || (now.yearReady && !opened.yearReady))
        return ClosedSince::Month;
    return ClosedSince::No;
}

QString ClosedMeanwhileMessage(ClosedSince closed, const ProcessingPeriod& opened, const QString& name,
                               const QString& what, bool deletion) {
    const QString period = closed == ClosedSince::Year
                               ? QStringLiteral("%1年").arg(opened.year)
                               : QStringLiteral("%1年%2月").arg(opened.year).arg(opened.month);
    const QString close = closed == ClosedSince::Year ? QStringLiteral("年次更新") : QStringLiteral("月次更新");
    return QStringLiteral("%1さんの%2は%6。\r\n"
                          "%3は、この画面を開いた後に他の画面または他のパソコンで%4されました。"
                          "締めた%5のデータは変更できません。\r\n"
                          "ハルモを起動し直し、現在の処理月で入力して下さい。")
        .arg(name, what, period, close, closed == ClosedSince::Year ? QStringLiteral("年") : QStringLiteral("月"),
             deletion ? QStringLiteral("削除しませんでした（何も変えていません）")
                      : QStringLiteral("保存しませんでした（何も書き込んでいません）"));
}

}  // namespace pelkan
