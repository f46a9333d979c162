#include "tax/TablePeriod.h"

#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace pelkan::tax {

QString TablePeriod::text() const {
    if (first <= 0)
        return u"%1年以前分"_s.arg(last);
    return first == last ? u"%1年分"_s.arg(first) : u"%1年～%2年分"_s.arg(first).arg(last);
}

TablePeriod UnprefixedPeriod(jet::Database& db) {
    try {
        if (!db.hasTable(kPeriodTable))
            return kDeliveredPeriod;
        jet::Recordset rs = db.openRecordset(u"SELECT [開始年], [終了年] FROM [%1]"_s.arg(kPeriodTable),
                                             jet::RecordsetType::Snapshot);
        if (rs.eof() || rs.value(0).isNull() || rs.value(1).isNull())
            return kDeliveredPeriod;
        return TablePeriod{rs.value(0).toInt(), rs.value(1).toInt()};
    } catch (const jet::JetError&) {
        return kDeliveredPeriod;
    }
}

void RecordUnprefixedPeriod(jet::Database& db, const TablePeriod& period) {
    if (!db.hasTable(kPeriodTable)) {
        jet::TableDef def;
        def.name = kPeriodTable;
        def.fields = {jet::fieldOf(u"開始年"_s, jet::FieldType::Long), jet::fieldOf(u"終了年"_s, jet::FieldType::Long)};
        db.createTable(def);
    }
    jet::Transaction t(db);
    db.execute(u"DELETE FROM [%1]"_s.arg(kPeriodTable));
    db.execute(u"INSERT INTO [%1] ([開始年], [終了年]) VALUES (?, ?)"_s.arg(kPeriodTable), {period.first, period.last});
    t.commit();
}

bool RefusesUnprefixedRows(const TablePeriod& period, int year) { return year <= kDeliveredPeriod.last && !period.covers(year); }

QString UnprefixedPeriodMessage(const TablePeriod& period, int year) {
    return u"登録されている税表は%1のため、%2年の所得税は計算しません。\r\n"
           u"各種登録の「税表の登録」で%2年の税表を登録してください。"_s
        .arg(period.text())
        .arg(year);
}

bool RefusesStepRates(const TablePeriod& period) {
    return !period.covers(kDeliveredPeriod.first) || !period.covers(kDeliveredPeriod.last);
}

QString StepRatesMessage(const TablePeriod& period, int year) {
    // The editor of the unprefixed rows opens only for a processing year of their period.
    return u"登録されている税表「給与甲欄税率表」は%1のため、%2年の乙欄の所得税は計算しません。\r\n"
           u"処理年を%3年～%4年のいずれかにして、各種登録の「税表の登録」で%3年～%4年分の「給与甲欄税率表」を登録してください。"_s
        .arg(period.text())
        .arg(year)
        .arg(kDeliveredPeriod.first)
        .arg(kDeliveredPeriod.last);
}

QString UnprefixedRowsNotice(jet::Database& db, const QString& prefix, int year) {
    if (!prefix.isEmpty())
        return {};
    const TablePeriod p = UnprefixedPeriod(db);
    return RefusesUnprefixedRows(p, year) ? UnprefixedPeriodMessage(p, year) : QString();
}

}  // namespace pelkan::tax
