#pragma once
// The kind of a residence claimed for the housing-loan credit: 1 住, 2 増, 3 認, 4 震, -1 none.
// The year-end row stores the code, the input screen shows it as four options per residence,
// the withholding slip prints its mark.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace pelkan::yearend {

// 1..4 for a value equal to that number; -1 for anything else, Null included.
int GetKyojuKubun(const QVariant& value);
// "住", "増", "認", "震" for 1..4; empty for anything else.
QString GetKyojuMark(const QVariant& value);
// The options of one residence in index order: none for an element that is no option button,
// else whether it is selected. The first selected option gives its index + 1; -1 when none is.
int GetOptionIndex(const QList<std::optional<bool>>& options);

}  // namespace pelkan::yearend
