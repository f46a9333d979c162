#pragma once
// What the year versions of the year-end input screen do differently: the boxes they show and
// the columns those boxes own, the captions, the Enter walk, the remark width and the optional
// parts of the screen. One model and one view serve every version through its profile.
#include <QList>
#include <QString>
#include <array>
#include <utility>

namespace pelkan::yearend {

inline constexpr int kKingakuCount = 21;  // TxtKingaku(0..20)

// A box of the screen an Enter can move to.
struct NenchoField {
    enum class Kind { Kingaku, KyojuDate, Tekiyo };
    Kind kind = Kind::Kingaku;
    int index = 0;
    bool operator==(const NenchoField&) const = default;
};

// The form a profile serves names itself (its thin class's kFormName).
struct NenchoInputProfile {
    QString caption;
    // The 年調 column each amount box stands for; empty for a box the version lacks.
    std::array<QString, kKingakuCount> kingakuColumn;
    std::array<QString, kKingakuCount> kingakuCaption;
    std::array<bool, kKingakuCount> kingakuShown{};
    // Where Enter moves: each field to the one after it, the last back to the first.
    QList<NenchoField> enterWalk;
    // Boxes off the walk (reached only by a click) and where Enter takes them.
    QList<std::pair<NenchoField, NenchoField>> enterAside;
    // The declaration boxes of the right column, top to bottom.
    QList<int> rightColumn;
    bool idSearch = true;          // Enter in TxtId lists by number; else the key does nothing
    int tekiyoBytes = 80;          // the remarks' width in Shift-JIS bytes
    bool resultPanel = true;       // 年間給与等総額, 合計所得金額, rank and 配偶者控除 from the row
    bool syotokuShinsei = true;    // 所得金額調整控除申告書: its check box and column
    // The key bar of the years before 2013: ten buttons (印刷 on F9, 閉じる on F10, no cancel or
    // register), every save made without a question, also on entering TxtId or TxtFurigana and
    // before a double-click load; Up/Down go to the list; the pickers are never locked.
    bool tenKeys = false;
    int kyojuDates = 2;            // residence-date boxes TxtKyojuDate(0..n-1) and their columns
    bool housingKinds = true;      // the kinds, 特定取得 checks and loan balances of both residences
    bool hikazeiTukin = true;      // 非課税となる通勤手当: its check box and 非課税備考
    // Only typed remarks are cut to the width: a stored longer remark is shown and kept whole.
    bool keepStoredTekiyo = false;
    int widthTwips = 12120, heightTwips = 9000;  // the window's client area
    bool declarationFrame = true;  // the declaration rows in a frame of their own, else beside the totals
    // The header (所属名, 配属名, 氏　名) in a frame of its own.
    bool headerFrame = false;
    // A move key leaves the entry's number in TxtId as plain digits (a click writes seven digits).
    bool moveShowsPlainId = false;
    // The window's own close box; without it the screen is left by 閉じる only.
    bool closeBox = true;
    // The boxes in Tab order after the list (a view that sets its own order reads it).
    QList<NenchoField> tabOrder;

    // The field Enter moves to from f; f itself when f is not on the walk.
    NenchoField nextField(const NenchoField& f) const;
};

// The screen for processing years from 2020 on.
const NenchoInputProfile& ProfileR2();

}  // namespace pelkan::yearend
