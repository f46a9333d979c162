#pragma once
// The bonus layout as the screen builds it when it opens: the lines of 賞与明細テーブル with
// their classes and captions, the special lines, the base items (the bonus settings, or the
// 本俸 items when none is set) and the lines of the two formulas.
#include "bonus/rules/BonusModel.h"

#include <QVariant>
#include <array>

namespace jet {
class Database;
}

namespace pelkan::bonus {

// The nine bonus settings as loaded: a number, a text, or the empty text when unset.
struct BonusSettings {
    std::array<QVariant, 5> kijun;     // base items
    std::array<QVariant, 2> keisan;    // the items of formula 1 and 2
    std::array<QVariant, 2> kakeritu;  // their multipliers
};

// A setting holds something (a number or a text): the empty text and Null are unset.
bool SettingSet(const QVariant& v);

// Builds the layout; each part that cannot be read is left empty with its reason in
// loadErrors, the rest stands. meisaiSu decides the register's numbering (20 or 26 a section).
BonusLayout LoadBonusLayout(jet::Database& kyuyo, const BonusSettings& settings, int meisaiSu);

// The formulas' items and multipliers; an unset, zero or unreadable item or multiplier is empty.
BonusFormulas FormulasOf(const BonusSettings& settings);

}  // namespace pelkan::bonus
