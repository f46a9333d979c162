/*
 * Turns a gathered month row into table columns and back, and saves or deletes it for the input
 * screens. A save passes from the screen's callback through a list of named columns into one
 * transaction, which checks for a close, stores the row and sets the year-end mark. The outcome
 * comes back as a value, and a second layer turns it into questions and messages for the clerk.
 * The row as read at loading travels along the whole way: it is what a later save or close check
 * is measured against, so it has to be taken before the clerk starts editing. After a commit the
 * registered watches are told.
 */
#include "monthly/MonthlyStore.h"

#include "common/StoreRow.h"
#include "common/TableNames.h"
#include "monthly/rules/RulesFields.h"
#include "platform/db/Bulk.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <vector>

namespace pelkan::monthly {

namespace {

// The month row's numbered columns ("支給12"), each name made once: every row read and saved
// asks for the same, and a name held still is found again by the engine's layer without hashing it.
const QString& kintaiCol(int n) {
    // One list per thread, so filling it needs no lock.
    thread_local std::vector<QString> names;
    return fields::numbered(names, QStringLiteral("勤怠"), n);
}
const QString& sikyuCol(int n) {
    thread_local std::vector<QString> names;
    return fields::numbered(names, QStringLiteral("支給"), n);
}
const QString& kojoCol(int n) {
    thread_local std::vector<QString> names;
    return fields::numbered(names, QStringLiteral("控除"), n);
}

QVariant textOrNull(const QString& s) { return TextOrNull(s); }
template <typename T>
QVariant optionalValue(const std::optional<T>& v) {
    // An unset value still yields a column, written as empty; this differs from the optional
    // amounts in columnsOf, which are left out of the list when unset.
    return v ? QVariant::fromValue(*v) : QVariant();
}
// Attendance values and day counts go into their DOUBLE columns through their decimal text.
QVariant decimalValue(Currency d) { return DecimalColumnValue(d); }

// A value that gives no decimal, NULL among them, reads as zero.
Currency readDecimal(const QVariant& v) { return decimalOf(v).value_or(Currency()); }
qint64 readWhole(const QVariant& v) { return jet::isNull(v) ? 0 : v.toLongLong(); }
// Keeps NULL apart from 0, which readWhole does not.
std::optional<qint64> readNullable(const QVariant& v) {
    return jet::isNull(v) ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// A value that was not gathered is not written by columnsOf, so it cannot count as a change. The
// arguments are not interchangeable: an unset gathered value matches a stored 5, but a gathered 0
// differs from an unset stored one.
template <typename T>
bool sameWritten(const std::optional<T>& gathered, const std::optional<T>& stored) {
    return !gathered || gathered == stored;
}

// Every column the save writes, by name, in the order it writes them.
RowColumns columnsOf(const MonthlyRow& r) {
    // The key columns are listed too; SaveKeyedRow takes them out again, since the row's place
    // supplies them.
    RowColumns c = {
        {QStringLiteral("職員ID"), r.syokuinId},
        {QStringLiteral("氏名"), r.simei},
        {QStringLiteral("計算月"), r.keisanTuki},
    };
    // Without staffCodes these columns are left out of the write altogether, not written as 0.
    // SameAsStored skips the same columns under the same flag, and both places have to change
    // together.
    if (r.staffCodes)
        c += RowColumns{
            {QStringLiteral("給与計算"), r.kyuyoKeisan},
            {QStringLiteral("医療保険"), r.iryoHoken},
            {QStringLiteral("年金"), r.nenkin},
            {QStringLiteral("介護保険"), r.kaigoHoken},
            {QStringLiteral("勤務種別"), r.kinmuSyubetu},
        };
    c += RowColumns{
        {QStringLiteral("所属名"), textOrNull(r.syozoku)},
        {QStringLiteral("配属名"), textOrNull(r.haizoku)},
        {QStringLiteral("計算区分"), r.keisanKubun},
        {QStringLiteral("扶養者数"), r.fuyoSyaSu},
    };
    // Items without a value are skipped, so the write does not turn an item not in use into 0.
    for (int n = 1; n <= kKintaiRows; ++n)
        if (r.kintai[n])
            c.append({kintaiCol(n), decimalValue(*r.kintai[n])});
    for (int n = 1; n <= 30; ++n)
        if (r.sikyu[n])
            c.append({sikyuCol(n), *r.sikyu[n]});
    for (int n = 1; n <= 30; ++n)
        if (r.kojo[n])
            c.append({kojoCol(n), *r.kojo[n]});
    c += RowColumns{
        {QStringLiteral("所得税"), r.syotokuZei},
        {QStringLiteral("社会保険計"), r.syakaiHokenKei},
        {QStringLiteral("課税対象額"), r.kazeiTaisyo},
        {QStringLiteral("支給合計"), r.sikyuGokei},
        {QStringLiteral("控除合計"), r.kojoGokei},
        {QStringLiteral("差引支給額"), r.sasihiki},
        {QStringLiteral("振込支給額"), r.furikomi},
        {QStringLiteral("現金支給額"), r.genkin},
        {QStringLiteral("有給残日数"), decimalValue(r.yukyuZan)},
    };
    if (r.rodoHokenRyo)
        c.append({QStringLiteral("労働保険料"), *r.rodoHokenRyo});
    // The remark is listed even when unset, so that a remark the clerk has removed is emptied in
    // the table as well.
    c += RowColumns{
        {QStringLiteral("備考"), optionalValue(r.bikou)},
    };
    if (r.honpo)
        c.append({QStringLiteral("本俸"), *r.honpo});
    if (r.staffCodes)
        c += RowColumns{
            {QStringLiteral("俸給表コード"), optionalValue(r.hokyuhyoCode)},
            {QStringLiteral("俸給表_級"), optionalValue(r.hokyuhyoKyu)},
            {QStringLiteral("俸給表_号"), optionalValue(r.hokyuhyoGo)},
            {QStringLiteral("雇用保険"), r.koyoHoken},
        };
    return c;
}

}  // namespace

// LoadMonthlyRow reads such a NULL back as empty text, so an empty 所属名 or 配属名 compares equal after
// a save.
QVariant TextOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

QVariant DecimalColumnValue(Currency d) {
    // The columns are reals: a whole amount, which columnValueOf gives as a whole number, is
    // stored as the real it is (exact below 2^53, the nearest one above, as reading its text gives).
    const QVariant v = columnValueOf(d);
    // A whole 8 goes out as the real 8.0; a value of another type passes as columnValueOf made it.
    return v.typeId() == QMetaType::LongLong ? QVariant(double(v.toLongLong())) : v;
}

// Compares the gathered row g with the stored row s over the columns that columnsOf writes. A
// column added there must be added here too: otherwise an edit to that column alone would look
// unchanged, and the screen would skip the save.
bool SameAsStored(const MonthlyRow& g, const MonthlyRow& s) {
    if (g.syokuinId != s.syokuinId || g.simei != s.simei || g.keisanTuki != s.keisanTuki || g.syozoku != s.syozoku
        || g.haizoku != s.haizoku || g.keisanKubun != s.keisanKubun || g.fuyoSyaSu != s.fuyoSyaSu)
        return false;
    // The flag of the gathered row decides; LoadMonthlyRow does not set it on the stored one.
    if (g.staffCodes
        && (g.kyuyoKeisan != s.kyuyoKeisan || g.iryoHoken != s.iryoHoken || g.nenkin != s.nenkin
            || g.kaigoHoken != s.kaigoHoken || g.kinmuSyubetu != s.kinmuSyubetu || g.hokyuhyoCode != s.hokyuhyoCode
            || g.hokyuhyoKyu != s.hokyuhyoKyu || g.hokyuhyoGo != s.hokyuhyoGo || g.koyoHoken != s.koyoHoken))
        return false;
    for (int n = 1; n <= kKintaiRows; ++n)
        if (!sameWritten(g.kintai[n], s.kintai[n]))
            return false;
    // Items above the count given to LoadMonthlyRow are unset in the stored row, so a value
    // gathered there, even 0, counts as a change.
    for (int n = 1; n <= 30; ++n)
        if (!sameWritten(g.sikyu[n], s.sikyu[n]) || !sameWritten(g.kojo[n], s.kojo[n]))
            return false;
    return g.syotokuZei == s.syotokuZei && g.syakaiHokenKei == s.syakaiHokenKei && g.kazeiTaisyo == s.kazeiTaisyo
           && g.sikyuGokei == s.sikyuGokei && g.kojoGokei == s.kojoGokei && g.sasihiki == s.sasihiki
           && g.furikomi == s.furikomi && g.genkin == s.genkin && g.yukyuZan == s.yukyuZan
           && sameWritten(g.rodoHokenRyo, s.rodoHokenRyo) && g.bikou == s.bikou && sameWritten(g.honpo, s.honpo);
}

// Reads the month's row for display and comparison, with pay and deduction items 1 to p. Because
// of the inner join, an employee without a pay master row gets no result here even if the month
// row exists; ReadKeyedRow still finds that row by its key.
std::optional<MonthlyRow> LoadMonthlyRow(jet::Database& db, qint32 syokuinId, int month, int p) {
    // Built once; read forward, only the columns taken below made into values.
    static const QString sql = QStringLiteral("SELECT [%1].* FROM [%1] INNER JOIN %2 "
                                              "ON [%1].職員ID = %2.職員ID "
                                              "WHERE [%1].職員ID = ? AND [%1].計算月 = ?")
                                   .arg(tables::Getuji, tables::KyuyoMaster);
    jet::Reader rs = jet::Reader::open(db, sql, {syokuinId, month});
    if (rs.eof())
        return std::nullopt;
    // A column the table does not have reads as an empty value, which becomes 0 or empty text
    // below instead of an error.
    auto v = [&rs](const QString& name) {
        const int i = rs.fieldIndex(name);
        return i < 0 ? QVariant() : rs.value(i);
    };
    auto whole = [&](const QString& name) { return readWhole(v(name)); };
    MonthlyRow r;
    r.syokuinId = syokuinId;
    r.simei = v(QStringLiteral("氏名")).toString();
    r.keisanTuki = month;
    r.kyuyoKeisan = int(whole(QStringLiteral("給与計算")));
    r.iryoHoken = int(whole(QStringLiteral("医療保険")));
    r.nenkin = int(whole(QStringLiteral("年金")));
    r.kaigoHoken = int(whole(QStringLiteral("介護保険")));
    r.kinmuSyubetu = int(whole(QStringLiteral("勤務種別")));
    r.syozoku = v(QStringLiteral("所属名")).toString();
    r.haizoku = v(QStringLiteral("配属名")).toString();
    r.keisanKubun = int(whole(QStringLiteral("計算区分")));
    r.fuyoSyaSu = int(whole(QStringLiteral("扶養者数")));
    for (int n = 1; n <= kKintaiRows; ++n)
        r.kintai[n] = readDecimal(v(kintaiCol(n)));
    // With p = 20, items 21 to 30 stay unset, which is different from 0; the second bound keeps a
    // larger p within the 30 numbered columns.
    for (int n = 1; n <= p && n <= 30; ++n) {
        r.sikyu[n] = readWhole(v(sikyuCol(n)));
        r.kojo[n] = readWhole(v(kojoCol(n)));
    }
    r.syotokuZei = whole(QStringLiteral("所得税"));
    r.syakaiHokenKei = whole(QStringLiteral("社会保険計"));
    r.kazeiTaisyo = whole(QStringLiteral("課税対象額"));
    r.sikyuGokei = whole(QStringLiteral("支給合計"));
    r.kojoGokei = whole(QStringLiteral("控除合計"));
    r.sasihiki = whole(QStringLiteral("差引支給額"));
    r.furikomi = whole(QStringLiteral("振込支給額"));
    r.genkin = whole(QStringLiteral("現金支給額"));
    r.yukyuZan = readDecimal(v(QStringLiteral("有給残日数")));
    // Set even when the column is NULL, so a gathered 0 equals an empty column and causes no
    // needless save.
    r.rodoHokenRyo = whole(QStringLiteral("労働保険料"));
    // NULL leaves the remark unset while stored empty text sets it; SameAsStored treats the two as
    // different.
    const QVariant bikou = v(QStringLiteral("備考"));
    if (!jet::isNull(bikou))
        r.bikou = bikou.toString();
    r.honpo = whole(QStringLiteral("本俸"));
    r.hokyuhyoCode = readNullable(v(QStringLiteral("俸給表コード")));
    r.hokyuhyoKyu = readNullable(v(QStringLiteral("俸給表_級")));
    r.hokyuhyoGo = readNullable(v(QStringLiteral("俸給表_号")));
    r.koyoHoken = int(whole(QStringLiteral("雇用保険")));
    rs.close();
    return r;
}

SaveOutcome SaveMonthlyRow(jet::Database& db, const MonthlyRow& row, bool markNencho, const LoadedRow& loaded,
                           const std::optional<ProcessingPeriod>& opened) {
    return SaveKeyedRow(db, tables::Getuji, row.syokuinId, row.keisanTuki, columnsOf(row), markNencho, loaded, opened);
}

namespace {

// The row of (職員ID, 計算月), found by the key alone, never through the pay master: a row whose
// employee lost the master is still the employee's row of the month and never gets a second.
RowPlace keyedPlace(const QString& table, qint32 syokuinId, int month) {
    return {table, {QStringLiteral("職員ID"), QStringLiteral("計算月")}, {syokuinId, month}};
}

}  // namespace

namespace {
std::vector<RowSavedWatch*>& rowSavedWatches() {
    // Built at first use, so a watch created during static initialisation finds it ready, and it
    // outlives each watch that registered in it.
    static std::vector<RowSavedWatch*> w;
    return w;
}
}  // namespace

// The list keeps the bare address and owns nothing; the destructor takes it out again.
RowSavedWatch::RowSavedWatch(std::function<void()> saved) : saved_(std::move(saved)) { rowSavedWatches().push_back(this); }

RowSavedWatch::~RowSavedWatch() { std::erase(rowSavedWatches(), this); }

// Looks each watch up in the live list before calling it, so one that ended during the round is
// skipped. A watch added during the round is first told at the next save.
void RowSavedWatch::tellAll() {
    // A copy: a watch may end the ones after it.
    for (RowSavedWatch* w : std::vector<RowSavedWatch*>(rowSavedWatches()))
        if (std::ranges::find(rowSavedWatches(), w) != rowSavedWatches().end())
            w->saved_();
}

// Uses the same place as SaveKeyedRow, so the result can be handed back there as `loaded`.
LoadedRow ReadKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month) {
    return readRow(db, keyedPlace(table, syokuinId, month));
}

// Stores the columns in the row of the key and reports one of four ends: closed, saved by another
// clerk meanwhile, failed with a text, or written. Database errors are caught and returned in the
// outcome, so the caller has to look at it.
SaveOutcome SaveKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                         const RowColumns& columns, bool markNencho, const LoadedRow& loaded,
                         const std::optional<ProcessingPeriod>& opened) {
    SaveOutcome out;
    try {
        jet::Transaction t(db);
        // Inside the transaction and ahead of the write; a closed period or month leaves without a
        // commit. Without `opened` the check is skipped.
        if (opened && (out.closed = ClosedSinceLoad(db, table, syokuinId, month, loaded, *opened)) != ClosedSince::No)
            return out;
        const RowPlace place = keyedPlace(table, syokuinId, month);
        // The key is the place's: a row found holds it already, a new row takes it from there.
        pelkan::RowColumns written;
        for (const auto& [name, value] : columns)
            if (!place.keyColumns.contains(name))
                written.putValue(name, value);
        StoredRow s = storeRow(db, place, written, loaded);
        out.otherClerk = s.otherClerk;
        // Handed out also when another clerk was found, because SaveShownRow passes it back as
        // `loaded` if the user decides to overwrite.
        out.stored = std::move(s.stored);
        if (out.otherClerk)
            return out;
        // The year-end mark in the row's own commit: pay changed under a row still 調整 would
        // be passed over by the run of those changed. The table and its column share the name 年調.
        if (markNencho)
            db.execute(QStringLiteral("UPDATE %1 SET %1.年調 = '未調整' WHERE %1.職員ID = ?").arg(tables::Nencho), {syokuinId});
        t.commit();
        // Set after the commit has returned: if the commit throws, the outcome carries the error
        // and counts as not written.
        out.written = true;
    } catch (const jet::JetError& e) {
        out.error = e.text();
    } catch (const std::exception& e) {
        out.error = QString::fromLocal8Bit(e.what());
    }
    // Told outside the block, when the transaction object is gone, so a watch that reads the row
    // sees what was committed.
    if (out.written)
        RowSavedWatch::tellAll();
    return out;
}

// Deletes by key without a close check or a transaction of its own; DeleteKeyedRow has both.
void DeleteMonthlyRow(jet::Database& db, qint32 syokuinId, int month) {
    db.execute(QStringLiteral("DELETE FROM [%1] WHERE 職員ID = ? AND 計算月 = ?").arg(tables::Getuji), {syokuinId, month});
}

ClosedSince ClosedSinceLoad(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                            const LoadedRow& loaded, const ProcessingPeriod& opened) {
    // The period comes first and applies to every table. Tables other than the pay and bonus rows
    // end here with that answer, even when it is No, as the row lock below concerns just those
    // two.
    if (const ClosedSince c = ClosedBetween(opened, StoredPeriod(db)); c != ClosedSince::No ||
                                                                        (table != tables::Getuji && table != tables::Syoyo))
        return c;
    // The monthly close locks the month's pay and bonus rows (計算区分 True).
    const auto locked = [](const QVariant& v) { return !jet::isNull(v) && v.toInt() == -1; };
    const QVariant now = db.scalar(QStringLiteral("SELECT [計算区分] FROM [%1] WHERE [職員ID] = ? AND [計算月] = ?").arg(table),
                                   {syokuinId, month});
    // What counts is a lock that came after loading. Loaded 0 and now -1 gives Month, and so does
    // a locked row that did not exist at loading. Loaded -1 and still -1 gives No, which lets a
    // forced edit of a confirmed row be saved.
    return locked(now) && !(loaded.exists() && locked(loaded.value(QStringLiteral("計算区分")))) ? ClosedSince::Month
                                                                                               : ClosedSince::No;
}

// Check and delete share one transaction. No means the delete was carried out, also when there was
// no row to delete; database errors are thrown on to the caller.
ClosedSince DeleteKeyedRow(jet::Database& db, const QString& table, qint32 syokuinId, int month,
                           const LoadedRow& loaded, const std::optional<ProcessingPeriod>& opened) {
    jet::Transaction t(db);
    if (opened)
        if (const ClosedSince c = ClosedSinceLoad(db, table, syokuinId, month, loaded, *opened); c != ClosedSince::No)
            return c;
    db.execute(QStringLiteral("DELETE FROM [%1] WHERE 職員ID = ? AND 計算月 = ?").arg(table), {syokuinId, month});
    t.commit();
    return ClosedSince::No;
}

bool SaveShownRow(const std::function<SaveOutcome(const LoadedRow& over)>& write, LoadedRow& loaded,
                  const std::optional<ProcessingPeriod>& opened, const ShownRowScreen& screen) {
    SaveOutcome o = write(loaded);
    // Asked again for as long as another save slips in between the question and the retry, since
    // each retry covers just the row last reported.
    while (o.otherClerk) {
        if (AskOtherClerk(screen.askYesNo, screen.name, screen.what) == OtherClerkChoice::SeeTheirs) {
            // `loaded` is not assigned on this path: the monthly screen's showTheirs reads the row
            // again and replaces it itself.
            screen.showTheirs();
            if (screen.changed)
                screen.changed();
            return false;
        }
        // Her values over the row she has now been told of, and only over that one.
        o = write(o.stored);
    }
    // `opened` is dereferenced here, so `write` has to use this same period: a close is reported
    // just when one was given.
    if (o.closed != ClosedSince::No) {
        screen.tell(ClosedMeanwhileMessage(o.closed, *opened, screen.name, screen.what));
        screen.clearScreen();
        if (screen.changed)
            screen.changed();
        return false;
    }
    // Tested last, because the two cases above also come back unwritten but without an error text.
    // The edits stay on the screen and `loaded` is unchanged, so the save can be tried again.
    if (!o.written) {
        screen.tell(screen.what + QStringLiteral("を保存できませんでした。\r\n") + o.error);
        return false;
    }
    // The next save is measured against the row just written; with the old one, the user's own
    // save would look like another clerk's.
    loaded = o.stored;
    return true;
}

// True tells the caller to clear the screen, as KyuyoScreen::Delete does. It is also returned
// without an employee number, when there is nothing to delete.
bool DeleteShownRow(jet::Database& db, const QString& table, std::optional<qint32> syokuinId, int month,
                    const LoadedRow& loaded, const std::optional<ProcessingPeriod>& opened, const ShownRowScreen& screen) {
    try {
        if (syokuinId)
            if (const ClosedSince c = DeleteKeyedRow(db, table, *syokuinId, month, loaded, opened); c != ClosedSince::No) {
                screen.tell(ClosedMeanwhileMessage(c, *opened, screen.name, screen.what, true));
                screen.clearScreen();
                if (screen.changed)
                    screen.changed();
                return false;
            }
    } catch (const std::exception& e) {
        // After a failed delete the screen is left as it was, with the row still shown.
        screen.tell(screen.what + QStringLiteral("を削除できませんでした。\r\n") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

QString NoTaxSaveRefusal(const QString& name, const QString& why) {
    // Both texts go in with a single arg call, so a percent sign followed by a digit inside the
    // name is not taken for a placeholder.
    return QStringLiteral("%1さんの所得税は計算していないため、データを保存しません。\r\n%2\r\n"
                          "所得税を入力して保存するときは、入力区分を「手打２」にしてください。")
        .arg(name, why);
}

}  // namespace pelkan::monthly
