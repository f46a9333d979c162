#pragma once
// The law of the years after the newest tables and rules the program holds (those applied from
// 2020, 令和2年分, which the program applies to every later year): what differs for a processing
// month's monthly pay or bonus, or for a year's year-end adjustment. The screens and batches say
// so and go on with the 2020 rules; no tax set of those years is built.
#include <QString>
#include <QStringList>

namespace pelkan::tax {

enum class LawTask { Monthly, Bonus, Yearend };
// A notice said before the calculation, or in a batch's result after it.
enum class LawStage { Before, After };

// What the law of the month (for the year-end, of the year) has that the program does not follow,
// one item a line; empty when nothing.
QStringList LaterLawDifferences(LawTask task, int year, int month);
// The notice of those differences; empty when nothing differs.
QString LaterLawNotice(LawTask task, int year, int month, LawStage stage = LawStage::Before);

}  // namespace pelkan::tax
