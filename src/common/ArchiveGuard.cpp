/*
 * Makes the databases of an opened archive refuse writes to the tables listed here. GuardArchive
 * installs a rule that is asked with a table and a column; ArchiveYearEndWrite relaxes it for the
 * year-end rows during its lifetime. Both share one flag, and the texts for refusals and questions
 * are built at the end.
 */
#include "common/ArchiveGuard.h"

#include "common/Databases.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "platform/db/WriteGuard.h"

#include <QSet>

namespace pelkan {

namespace {

// What clerks type: the settings, the item set-up, the staff, the masters and the year's rows.
// Work tables the prints fill are not among them.
const QSet<QString>& typedTables() {
    // Names are case-folded here and again in the rule, so a statement's spelling of a table
    // cannot slip past the list.
    static const QSet<QString> t = [] {
        QSet<QString> s;
        for (const QString& n :
             {tables::GinkoMaster, tables::SyozokuMaster, tables::HaizokuMaster, tables::KihonJoho, tables::HoninKubun,
              tables::KazokuKubun, tables::KeisanKubun, tables::Jigyosyo, tables::KyuyoToroku, tables::KintaiToroku,
              tables::TankaSansyutu, tables::KyuyoMeisai, tables::SyoyoMeisai, tables::KyuyoToroku24, tables::KyuyoMeisai24,
              tables::KyuyoMaster, tables::Getuji, tables::Syoyo, tables::Nencho, tables::GetujiPassword, tables::KyuyoFuyo,
              tables::NenchoKiso})
            s << n.toCaseFolded();
        return s;
    }();
    return t;
}

// The year-end row's columns the slips' print fills in from the staff and master records.
bool printColumn(const QString& column) {
    static const QSet<QString> c = {QStringLiteral("所属ID"), QStringLiteral("配属ID"), QStringLiteral("生年年号"),
                                    QStringLiteral("生年")};
    return c.contains(column);
}

// Read by the rule at each call, not copied into it; shared by the whole process.
bool yearEndOpen = false;

void guard(Databases& d) {
    const QString text = ArchiveRefusal(ArchiveYear());
    const jet::WriteRefusal refused = [](const QString& table, const QString& column) {
        const QString t = table.toCaseFolded();
        if (!typedTables().contains(t))
            return false;
        if (t == tables::Nencho.toCaseFolded())
            return !yearEndOpen && !printColumn(column);
        return true;
    };
    // A database not open at this moment gets no guard, so all must be opened before GuardArchive
    // runs.
    for (jet::Database* db : {&d.DbKyuyo, &d.DbSyokuin, &d.DbKihon})
        if (db->isOpen()) jet::setWriteGuard(*db, refused, text);
}

}  // namespace

bool ArchiveOpen() {
    const SharedSettings& s = sharedSettings();
    return s.DataNengetu != s.GenzaiNengetu;
}

int ArchiveYear() { return sharedSettings().GenzaiNendo; }

void GuardArchive(Databases& d) {
    yearEndOpen = false;
    guard(d);
}

ArchiveYearEndWrite::ArchiveYearEndWrite() {
    // A nested object leaves lifted_ false, so only the outermost one ends the permission.
    if (!ArchiveOpen() || yearEndOpen)
        return;
    yearEndOpen = lifted_ = true;
    guard(dbs());  // set again: the statements prepared under the stricter guard are prepared anew
}

ArchiveYearEndWrite::~ArchiveYearEndWrite() {
    if (!lifted_)
        return;
    yearEndOpen = false;
    // The archive may have been closed meanwhile; guarding then would lock the current data.
    if (ArchiveOpen())
        guard(dbs());
}

QString ArchiveRefusal(int year) {
    return QStringLiteral("%1年の過去データ（データの選択で開いた年次更新済みの年）は、見ることと印刷のためのもので、"
                          "書き込めません（何も変更していません）。\r\n"
                          "書き込めるのは、年末調整入力で遅れて出された申告と、その年末調整計算だけです。")
        .arg(year);
}

namespace {
// The year after the archive is named for the settlement: 2023 data speak of the pay of 2024. An
// empty third text simply vanishes from the question.
QString askArchive(int year, const QString& what, const QString& then) {
    return QStringLiteral("%1年の過去データ（年次更新済み）%2\r\n%3確定済の12月分は書き換えず、過不足額の差額を"
                          "%4年の給与で精算するように知らせます。\r\nよろしいですか？")
        .arg(year)
        .arg(what, then)
        .arg(year + 1);
}
}  // namespace

QString AskArchiveDeclaration(int year) {
    return askArchive(year, QStringLiteral("の年調データに、遅れて出された申告を書き込みます。"),
                      QStringLiteral("書き込んだ後は、過去データのまま年末調整計算を行ってください。"));
}

QString AskArchiveCalculation(int year) {
    return askArchive(year, QStringLiteral("で年末調整を計算し直し、年調データに書き込みます。"), QString());
}

}  // namespace pelkan
