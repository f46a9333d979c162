#include "items/MeisaiLayoutModel.h"

#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "items/ModuleMeisai.h"
#include "platform/db/Convert.h"
#include "platform/db/JetFunctions.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pelkan::items {

namespace {

const QString& kKyuyoMeisai = tables::KyuyoMeisai;
const QString& kSyoyoMeisai = tables::SyoyoMeisai;
const QString kKey = u"明細項目"_s;

QList<ui::RecordsetColumn> columns(bool bonus) {
    QList<ui::RecordsetColumn> c{{kKey, {}, u"項目番号"_s},
                             {u"印刷明細項目名"_s, {}, u"印刷明細項目"_s},
                             {u"表示明細項目名"_s, {}, u"表示明細"_s},
                             {u"計算区分"_s, {}, u"計算区分"_s}};
    if (!bonus) c << ui::RecordsetColumn{u"勤怠"_s, {}, u"勤怠項目"_s};
    c << ui::RecordsetColumn{u"課税区分"_s, {}, u"課税区分"_s}
      << ui::RecordsetColumn{u"給与種別"_s, {}, bonus ? u"賞与種別"_s : u"給与種別"_s};
    return c;
}

const CodeList& kazeiCodes() {
    static const CodeList l{{u"項目未使用"_s, 0}, {u"非課税"_s, 1}, {u"課税"_s, 2},
                            {u"控除項目（一般）"_s, 3}, {u"控除項目（税控除）"_s, 4}, {u"その他"_s, 5}};
    return l;
}
const CodeList& kyuyoCodes(bool bonus) {
    static const CodeList salary{{u"一般"_s, 0}, {u"一般（雇用保険対象外）"_s, 5}, {u"社保"_s, 1},
                                 {u"通勤手当"_s, 2}, {u"労働保険"_s, 3}, {u"減税・還付"_s, 4}};
    static const CodeList bonusList{{u"一般"_s, 0}, {u"社保"_s, 1}, {u"労働保険"_s, 3}, {u"減税・還付"_s, 4}};
    return bonus ? bonusList : salary;
}

void nameLimit(const QString& text, int limit, const QString& message, CellCheck& c) {
    if (text.size() > limit) {
        c.accepted = false;
        c.message = message;
    } else {
        c.stored = text.isEmpty() ? QVariant() : QVariant(text);
    }
}

}  // namespace

MeisaiProfile MeisaiProfile24(int meisaiCount) {
    MeisaiProfile p;
    p.n = meisaiCount == 24 || meisaiCount == 30 ? meisaiCount : 20;
    p.moveTo24 = true;
    p.hideKintaiOnBonus = true;
    p.frameCaption = true;
    const QStringList lines{u"給与項目番号"_s,
                            u"　[1～%1]は支給項目"_s.arg(p.n),
                            u"　[%1～%2]は控除項目"_s.arg(p.n + 1).arg(2 * p.n),
                            u"賞与項目番号"_s,
                            u"　[1～20]は支給項目"_s,
                            u"　[21～40]は控除項目"_s,
                            u"☆項目番号は変更できません｡"_s,
                            u"☆明細項目は漢字６文字以内で入力"_s,
                            u"　して下さい。"_s,
                            u"☆他は数値で入力して下さい｡"_s,
                            u"右側のコンボボックスを クリック"_s,
                            u"すると登録します。"_s};
    p.helpText = lines.join(u"\r\n"_s);
    return p;
}

MeisaiProfile MeisaiProfile20() {
    MeisaiProfile p;
    p.n = 20;
    p.moveTo24 = false;
    p.hideKintaiOnBonus = false;
    p.frameCaption = false;
    p.directSalaryPrint = true;
    const QStringList lines{u"給与・賞与の項目番号の"_s, u"1～20までは支給項目、"_s, u"21～40までは控除項目"_s,
                            u"です。"_s,               u"☆項目番号は変更できま"_s, u"　せん。"_s,
                            u"☆明細項目は漢字６文字"_s, u"　以内で入力して下さい"_s, u"☆他は数値で入力して下"_s,
                            u"　さい。右側のﾎﾞｯｸｽを"_s, u"　ｸﾘｯｸすると登録します"_s};
    p.helpText = lines.join(u"\r\n"_s);
    return p;
}

const CodeList* ListOfColumn(const MeisaiCodeLists& lists, int tab, int column) {
    const bool bonus = IsBonusTab(tab);
    switch (column) {
    case 3: return &lists.keisan;
    case 4: return bonus ? &lists.kazei : &lists.kintai;
    case 5: return bonus ? &lists.kyuyo : &lists.kazei;
    case 6: return bonus ? nullptr : &lists.kyuyo;
    default: return nullptr;
    }
}

int ColumnOfList(int tab, int list) {
    const bool bonus = IsBonusTab(tab);
    switch (list) {
    case 0: return 3;
    case 1: return bonus ? -1 : 4;
    case 2: return bonus ? 4 : 5;
    case 3: return bonus ? 5 : 6;
    default: return -1;
    }
}

MeisaiCodeLists MeisaiCodeListsFor(jet::Database& db, int tab, int half) {
    MeisaiCodeLists l;
    const bool bonus = IsBonusTab(tab);
    const int side = TabSide(tab);
    l.keisan << CodeEntry{u"入力"_s, 0};
    try {
        const int lo = side == 0 ? 1 : half + 1, hi = side == 0 ? half : 2 * half;
        jet::Recordset rs = db.openRecordset(
            u"SELECT [給与登録項目番号], [給与登録項目名], [入力区分] FROM [%1] "
            "WHERE [給与登録項目番号] BETWEEN ? AND ? ORDER BY [給与登録項目番号]"_s.arg(tables::KyuyoToroku),
            jet::RecordsetType::Snapshot, {lo, hi});
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant name = rs.value(1), kubun = rs.value(2);
            if (jet::isNull(name) || name.toString().trimmed().isEmpty()) continue;
            if (jet::isNull(kubun) || readNumber(kubun.toString()).value_or(0) == 0) continue;
            l.keisan << CodeEntry{name.toString(), rs.value(0).toInt()};
        }
    } catch (const jet::JetError&) {
        // The list keeps its fixed entries.
    }
    l.keisan << CodeEntry{u"自動計算"_s, 90} << CodeEntry{u"集１"_s, 91} << CodeEntry{u"集２"_s, 92}
             << CodeEntry{u"不集"_s, 93};
    if (!bonus) {
        l.kintai << CodeEntry{u"単価を転記"_s, 0};
        try {
            jet::Recordset rs = db.openRecordset(
                u"SELECT [勤怠項目番号], [勤怠項目名] FROM [%1] ORDER BY [勤怠項目番号]"_s.arg(tables::KintaiToroku),
                jet::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) {
                const QVariant name = rs.value(1);
                if (jet::isNull(name) || name.toString().trimmed().isEmpty()) continue;
                l.kintai << CodeEntry{name.toString(), rs.value(0).toInt()};
            }
        } catch (const jet::JetError&) {
        }
    }
    l.kazei = kazeiCodes();
    l.kyuyo = kyuyoCodes(bonus);
    return l;
}

CellCheck CheckMeisaiCell(const MeisaiCodeLists& lists, int tab, int column, const QString& text) {
    CellCheck c;
    if (column == 1) {
        nameLimit(text, 6, kNameTooLong, c);
        return c;
    }
    if (column == 2) {
        nameLimit(text, kDisplayNameLength, kDisplayNameTooLong, c);
        return c;
    }
    const CodeList* list = ListOfColumn(lists, tab, column);
    if (!list) {
        c.accepted = false;  // the number, or no such column
        return c;
    }
    const std::optional<double> v = readNumber(text);
    if (!v) {
        // No number at all (an emptied cell too) stands for the list's first entry, code 0.
        c.stored = 0;
        c.select = list->isEmpty() ? 0 : list->first().code;
        return c;
    }
    if (*v == std::floor(*v) && HasCode(*list, int(*v))) {
        c.stored = int(*v);
        c.select = int(*v);
        return c;
    }
    c.accepted = false;
    c.message = kCodeRefused;
    return c;
}

MeisaiLayoutModel::MeisaiLayoutModel(jet::Database& db, MeisaiProfile profile, QObject* parent)
    : QObject(parent), db_(db), profile_(std::move(profile)) {}

void MeisaiLayoutModel::open() {
    errors_.clear();
    moveFailed_ = false;
    const auto complete = [&](const QString& table, int rows) {
        try {
            CompleteItemTable(db_, table, kKey, rows);
        } catch (const jet::JetError& e) {
            errors_ << table + u"："_s + e.text();
        }
    };
    complete(kKyuyoMeisai, 2 * profile_.n);
    complete(kSyoyoMeisai, 40);
    const SharedSettings& s = sharedSettings();
    if (profile_.moveTo24 && NeedsExpandMeisai24(s.SiyouBango, s.Meisai24Flag, profile_.n)) {
        QString why;
        if (ExpandMeisai24(&why)) {
            // The moved layout has 24 lines a side; show it so, not with the ranges of 20.
            profile_ = MeisaiProfile24(24);
        } else {
            moveFailed_ = true;
            errors_ << why;
        }
    }
    const int n = profile_.n;
    const struct {
        const QString& table;
        int lo, hi;
    } sources[4] = {{kKyuyoMeisai, 1, n}, {kKyuyoMeisai, n + 1, 2 * n}, {kSyoyoMeisai, 1, 20}, {kSyoyoMeisai, 21, 40}};
    // The tab as the question about another clerk's save names it, with the line's number and name.
    const char* where[4] = {"給与[支給]明細", "給与[控除]明細", "賞与[支給]明細", "賞与[控除]明細"};
    for (int i = 0; i < 4; ++i) {
        tables_[i] = std::make_unique<ui::RecordsetTableModel>(db_, sources[i].table, columns(IsBonusTab(i)), kKey);
        connect(tables_[i].get(), &ui::RecordsetTableModel::refused, this, &MeisaiLayoutModel::refused);
        if (!tables_[i]->refresh()) errors_ << tables_[i]->error();
        grids_[i] = std::make_unique<ItemRangeModel>(sources[i].lo, sources[i].hi);
        grids_[i]->setSourceModel(tables_[i].get());
        grids_[i]->askOtherClerk(QString::fromUtf8(where[i]));
    }
    fillLists(0);
}

const MeisaiCodeLists& MeisaiLayoutModel::fillLists(int tab) {
    listsTab_ = tab;
    lists_ = MeisaiCodeListsFor(db_, tab, HalfSize(profile_.n));
    return lists_;
}

QString MeisaiLayoutModel::cellText(int tab, int row, int column) const {
    const ItemRangeModel* g = grid(tab);
    return g ? g->data(g->index(row, column), Qt::EditRole).toString() : QString();
}

CellCheck MeisaiLayoutModel::setCell(int tab, int row, int column, const QString& text) {
    if (tab != listsTab_) fillLists(tab);
    CellCheck c = CheckMeisaiCell(lists_, tab, column, text);
    if (grid(tab)) grid(tab)->storeChecked(row, column, c);
    return c;
}

bool MeisaiLayoutModel::setCode(int tab, int row, int column, int code) {
    return grid(tab) && grid(tab)->writeIfChanged(row, column, code) != ui::RecordsetTableModel::Stored::Refused;
}

void MeisaiLayoutModel::markMoved() {
    if (moveFailed_) return;
    try {
        if (!db_.hasField(tables::Jigyosyo, u"明細24"_s)) {
            jet::FieldDef f;
            f.name = u"明細24"_s;
            f.type = jet::FieldType::Boolean;
            db_.appendField(tables::Jigyosyo, f);
        }
    } catch (const jet::JetError& e) {
        Q_EMIT refused(u"事業所データに明細24を追加できませんでした．\n"_s + e.text());
    }
}

}  // namespace pelkan::items
