#include "items/KyuyoKintaiModel.h"

#include "common/OtherClerkGrid.h"
#include "common/StoreRow.h"
#include "common/TableNames.h"
#include "platform/db/Convert.h"
#include "platform/db/JetFunctions.h"


using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

const QString& kKyuyo = tables::KyuyoToroku;
const QString& kKintai = tables::KintaiToroku;
const QString& kTanka = tables::TankaSansyutu;

QList<ui::RecordsetColumn> kyuyoColumns() {
    return {{u"給与登録項目番号"_s, {}, u"項目番号"_s},
            {u"給与登録項目名"_s, {}, u"登録項目名"_s},
            {u"入力区分"_s, {}, u"入力区分"_s},
            {u"残業計算区分"_s, {}, u"残業計算"_s},
            {u"計算式"_s, {}, u"式"_s}};
}
QList<ui::RecordsetColumn> kintaiColumns() {
    return {{u"勤怠項目番号"_s, {}, u"項目番号"_s}, {u"勤怠項目名"_s, {}, u"印刷勤怠項目"_s},
            {u"表示勤怠項目名"_s, {}, u"表示項目"_s}, {u"入力区分"_s, {}, u"入力区分"_s},
            {u"表示区分"_s, {}, u"表示区分"_s},       {u"勤怠種別"_s, {}, u"勤怠種別"_s}};
}

// The rule's place on the page, for messages.
QString ruleName(int id) {
    static const char* names[] = {"日額単価 1：俸給(8H)", "日額単価 2：賃金", "残業単価 1：俸給(8H)",
                                  "残業単価 2:賃金",      "日額単価 3：俸給(10H)", "残業単価 3：俸給(10H)"};
    return QString::fromUtf8(names[id - 1]);
}

// A box's value; empty text is 0, as a missing value reads.
std::optional<Currency> boxValue(const QString& text) {
    if (text.trimmed().isEmpty()) return Currency();
    return readAmount(text);
}

}  // namespace

Qt::ItemFlags ItemRangeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (index.column() == 0) f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant ItemRangeModel::data(const QModelIndex& index, int role) const {
    // The item number stands centred in its column, the other numbers to the right.
    if (role == Qt::TextAlignmentRole && index.column() == 0) return QVariant(int(Qt::AlignCenter));
    return QSortFilterProxyModel::data(index, role);
}

bool ItemRangeModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const QVariant k = table()->key(sourceRow);
    if (jet::isNull(k)) return false;  // the line for new rows
    const qint64 n = k.toLongLong();
    return n >= lo_ && n <= hi_;
}

ui::RecordsetTableModel::Stored ItemRangeModel::writeIfChanged(int row, int column, const QVariant& value) {
    using Stored = ui::RecordsetTableModel::Stored;
    const QModelIndex idx = index(row, column);
    if (!idx.isValid()) return Stored::Refused;
    const int sourceRow = mapToSource(idx).row();
    // A name keeps its text as typed: "1.0" over "1" is a change to store. A code or amount is
    // compared as the decimal stored, so "15.0" over 15 writes nothing.
    const auto number = [](const QVariant& v) -> std::optional<Currency> {
        if (jet::isNull(v) || v.typeId() == QMetaType::QString) return std::nullopt;
        return currencyOf(v);
    };
    const std::optional<Currency> a = number(table()->storedValue(sourceRow, column)), b = number(value);
    if (a && b) {
        if (*a == *b) return Stored::Yes;
    } else {
        const QString now = data(idx, Qt::EditRole).toString();
        const QString next = jet::isNull(value) ? QString() : jet::fn::format(value, QString()).toString();
        if (now == next) return Stored::Yes;
    }
    return table()->storeCell(sourceRow, column, jet::isNull(value) ? QVariant(QString()) : value);
}

void ItemRangeModel::storeChecked(int row, int column, CellCheck& c) {
    if (!c.accepted) return;
    switch (writeIfChanged(row, column, c.stored)) {
    case ui::RecordsetTableModel::Stored::Refused: c.accepted = false; break;
    case ui::RecordsetTableModel::Stored::TheirsShown:
        c.select.reset();
        c.toFormula = false;
        break;
    case ui::RecordsetTableModel::Stored::Yes: break;
    }
}

void ItemRangeModel::askOtherClerk(const QString& where) {
    AskOtherClerkOnRows(*table(), [where](const ui::OtherClerkRow& r) { return OtherClerkRowLabel(where, r); });
}

QString FormatTankaValue(Currency v) {
    // Two decimals, as the rules are shown; a value with more (a divisor of 173.333) keeps all
    // four places the rules hold, so that the box never shows, and its save never stores, less.
    return DecimalText(v, 2);
}

KyuyoKintaiModel::KyuyoKintaiModel(jet::Database& db, int meisaiCount, QObject* parent)
    : QObject(parent), db_(db), meisaiCount_(meisaiCount), half_(HalfSize(meisaiCount)) {}

QString KyuyoKintaiModel::helpText() const {
    const int p = half_;
    const QStringList lines{u"給与の項目番号"_s,
                            u"[1～%1]は支給項目､"_s.arg(p),
                            u"[%1～%2]は控除項目です｡"_s.arg(p + 1).arg(2 * p),
                            p == 20 ? u"☆項目番号は変更できません。"_s : u"☆項目番号は変更できません｡"_s,
                            u"☆明細項目は漢字6文字以内"_s,
                            u"　で入力して下さい。"_s,
                            u"☆他は数値で入力して下さい｡"_s,
                            u"右側のコンボボックスを選択"_s,
                            u"すると登録します。"_s};
    return lines.join(u"\r\n"_s);
}

void KyuyoKintaiModel::open() {
    errors_.clear();
    const auto complete = [&](const QString& table, const QString& key, int target) {
        try {
            CompleteItemTable(db_, table, key, target);
        } catch (const jet::JetError& e) {
            errors_ << table + u"："_s + e.text();
        }
    };
    complete(kKyuyo, u"給与登録項目番号"_s, 2 * half_);
    complete(kKintai, u"勤怠項目番号"_s, 20);
    const struct {
        const QString& table;
        QString key;
        QList<ui::RecordsetColumn> columns;
        int lo, hi;
    } sources[3] = {{kKyuyo, u"給与登録項目番号"_s, kyuyoColumns(), 1, half_},
                    {kKyuyo, u"給与登録項目番号"_s, kyuyoColumns(), half_ + 1, 2 * half_},
                    {kKintai, u"勤怠項目番号"_s, kintaiColumns(), 1, 20}};
    // The grid as the question about another clerk's save names it, with the item's number and name.
    const char* where[3] = {"給与[支給]項目", "給与[控除]項目", "勤怠項目"};
    for (int i = 0; i < 3; ++i) {
        tables_[i] = std::make_unique<ui::RecordsetTableModel>(db_, sources[i].table, sources[i].columns, sources[i].key);
        connect(tables_[i].get(), &ui::RecordsetTableModel::refused, this, &KyuyoKintaiModel::refused);
        if (!tables_[i]->refresh()) errors_ << tables_[i]->error();
        grids_[i] = std::make_unique<ItemRangeModel>(sources[i].lo, sources[i].hi);
        grids_[i]->setSourceModel(tables_[i].get());
        grids_[i]->askOtherClerk(QString::fromUtf8(where[i]));
    }
}

QString KyuyoKintaiModel::cellText(ItemPage page, int row, int column) const {
    const ItemRangeModel* g = grid(page);
    return g ? g->data(g->index(row, column), Qt::EditRole).toString() : QString();
}

CellCheck KyuyoKintaiModel::setCell(ItemPage page, int row, int column, const QString& text) {
    CellCheck c = CheckItemCell(page, column, text);
    if (grid(page)) grid(page)->storeChecked(row, column, c);
    return c;
}

bool KyuyoKintaiModel::setCode(ItemPage page, int row, int column, int code) {
    return grid(page) && grid(page)->writeIfChanged(row, column, code) != ui::RecordsetTableModel::Stored::Refused;
}

void KyuyoKintaiModel::showTankaJoken() {
    for (TankaRule& r : rules_) r = TankaRule();
    try {
        for (int id = 1; id <= kTankaRuleCount; ++id) {
            const QString sql = u"SELECT * FROM [%1] WHERE [ID] = ?"_s.arg(kTanka);
            jet::Recordset rs = db_.openRecordset(sql, jet::RecordsetType::Dynaset, {id});
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(u"ID"_s, id);
                rs.update();
                rs = db_.openRecordset(sql, jet::RecordsetType::Dynaset, {id});
            }
            loadedRules_[id - 1] = LoadedRow::of(rs);
            TankaRule& r = rules_[id - 1];
            for (int b = 0; b < 4; ++b)
                r.suti[b] = FormatTankaValue(currencyOf(rs.value(u"数値%1"_s.arg(b + 1))).value_or(Currency()));
            const std::optional<Currency> h = currencyOf(rs.value(u"端数"_s));
            // A rounding outside the list shows none chosen.
            const bool listed = h && h->raw() % Currency::kScale == 0 && *h >= Currency() && *h <= Currency::fromYen(3);
            r.hasu = listed ? int(h->toYen(Rounding::TowardZero)) : -1;
            if (h && !listed)
                r.unlisted = h->raw() % Currency::kScale == 0 ? QString::number(h->toYen(Rounding::TowardZero)) : FormatTankaValue(*h);
        }
    } catch (const jet::JetError& e) {
        errors_ << kTanka + u"："_s + e.text();
    }
}

QString KyuyoKintaiModel::checkTankaJoken() const {
    for (int id = 1; id <= kTankaRuleCount; ++id)
        for (int b = 0; b < 4; ++b)
            if (!boxValue(rules_[id - 1].suti[b]))
                return u"単価算出条件の「%1」に数値でない値「%2」があります．\n数値で入力して下さい．"_s.arg(
                    ruleName(id), rules_[id - 1].suti[b]);
    // A stored rounding the list cannot show would go as none chosen without a word.
    for (int id = 1; id <= kTankaRuleCount; ++id)
        if (rules_[id - 1].hasu < 0 && !rules_[id - 1].unlisted.isEmpty())
            return u"単価算出条件の「%1」の端数「%2」は一覧にない値です．\n端数を選んで下さい．"_s.arg(ruleName(id),
                                                                                         rules_[id - 1].unlisted);
    return {};
}

KyuyoKintaiModel::RulesSaved KyuyoKintaiModel::saveTankaJoken(QString* why,
                                                              const std::function<bool(const QString&)>& askYesNo) {
    const QString bad = checkTankaJoken();
    if (!bad.isEmpty()) {
        if (why) *why = bad;
        return RulesSaved::Refused;
    }
    try {
        for (;;) {
            {
                // The check and the writes in one transaction: nobody else writes between.
                jet::Transaction tr(db_);
                std::array<LoadedRow, kTankaRuleCount> stored;
                bool theirs = false;
                for (int id = 1; id <= kTankaRuleCount && !theirs; ++id) {
                    const TankaRule& r = rules_[id - 1];
                    RowColumns columns;
                    for (int b = 0; b < 4; ++b) columns.putValue(u"数値%1"_s.arg(b + 1), DoubleColumnValue(*boxValue(r.suti[b])));
                    columns.putValue(u"端数"_s, r.hasu);
                    StoredRow s = storeRow(db_, {kTanka, {u"ID"_s}, {id}}, columns, loadedRules_[id - 1]);
                    theirs = s.otherClerk;
                    stored[id - 1] = std::move(s.stored);
                }
                if (!theirs) {
                    tr.commit();
                    loadedRules_ = std::move(stored);
                    return RulesSaved::Yes;
                }
            }
            // Asked with the transaction rolled back: nobody waits on this clerk's answer.
            if (AskOtherClerk(askYesNo, QString(), u"単価算出条件"_s) == OtherClerkChoice::SeeTheirs) {
                showTankaJoken();
                return RulesSaved::TheirsShown;
            }
            // Hers over the rules as she was told of them.
            for (int id = 1; id <= kTankaRuleCount; ++id) loadedRules_[id - 1] = LoadedRow::read(db_, kTanka, {u"ID"_s}, {id});
        }
    } catch (const jet::JetError& e) {
        if (why) *why = u"単価算出条件を保存できませんでした．\n"_s + e.text();
        return RulesSaved::Refused;
    }
}

}  // namespace pelkan::items
