#pragma once
// The employee name list of the input and registration screens: whom it lists (everybody, those
// whose ﾌﾘｶﾞﾅ begins with a typed text, one number), the entry selected, and the moves F1..F4.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan {

struct NameEntry {
    QString text;  // 名字　名前
    qint32 id = 0;
};

enum class NameListMode {
    All,       // every employee the list takes (narrowed by department or assignment when given)
    Furigana,  // those whose ﾌﾘｶﾞﾅ begins with the typed text
    Number,    // the employee of one number
};

// The employee number a box holds; nullopt when it holds no 32-bit number.
std::optional<qint32> StaffIdOf(const QString& text);

struct EmployeeQuery {
    NameListMode mode = NameListMode::All;
    QString furigana;              // Furigana: the beginning, taken literally
    qint32 id = 0;                 // Number
    bool withKeisanRow = true;     // only employees who have a 計算区分 row
    bool inServiceOnly = false;    // only 在職状況 0 (休職, 退職, 保留 are typed in by number)
    QString syozoku, haizoku;      // All: only this 所属名 / 配属名 when not empty
    // A column of 計算区分 whose value keep must accept for the row to be listed.
    QString keepColumn;
    std::function<bool(const QVariant&)> keep;
};

// The employees of the query in 職員ID order, as 名字　名前. Throws on an engine error.
QList<NameEntry> ListEmployees(jet::Database& syokuin, const EmployeeQuery& q);

// The entries shown and the one selected.
class EmployeeList {
public:
    // New entries, none selected.
    void fill(QList<NameEntry> entries) {
        entries_ = std::move(entries);
        index_ = -1;
    }
    void clear() { fill({}); }
    const QList<NameEntry>& entries() const { return entries_; }
    int size() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool holds(int i) const { return i >= 0 && i < size(); }
    const NameEntry& operator[](int i) const { return entries_[i]; }
    QList<NameEntry>::const_iterator begin() const { return entries_.cbegin(); }
    QList<NameEntry>::const_iterator end() const { return entries_.cend(); }

    int index() const { return index_; }
    // Selects entry i; an index outside the list selects none.
    void select(int i) { index_ = holds(i) ? i : -1; }

    // The entry key F1..F4 (0..3) moves to from the selection, the ends told (ListEnds::Tell):
    // -1 when no entry is there to move to; none when the key moves nothing or tell was given
    // the end the move ran into.
    std::optional<int> moveTarget(int key, const std::function<void(const QString&)>& tell) const;

private:
    QList<NameEntry> entries_;
    int index_ = -1;
};

// The moves of the keys F1..F4.
enum class NameMove { First, Previous, Next, Last };
// The move of key index 0..3; none for any other key.
std::optional<NameMove> NameMoveOfKey(int key);

// What 前 on the first entry and 次 on the last (or on an empty list) do.
enum class ListEnds {
    Tell,      // nothing moves and the user is told; from no selection 前 goes nowhere, 次 to the first
    Stay,      // the selection stays at that end; from no selection 前 and 次 go to the first
    Unselect,  // as Stay, but 前 on the first entry leaves no entry selected
};
enum class ListEdge { None, AtFirst, AtLast };

struct NameStep {
    int target = -1;  // the entry to select; -1 for none
    ListEdge edge = ListEdge::None;  // Tell: the end the move ran into (target is then -1)
};
NameStep StepThrough(NameMove move, int current, int count, ListEnds ends);

inline const QString kMsgAtFirst = QStringLiteral("先頭に移動しています．");
inline const QString kMsgAtLast = QStringLiteral("最終に移動しています．");
// What the user is told at an end; empty for None.
QString ListEdgeMessage(ListEdge edge);

}  // namespace pelkan
