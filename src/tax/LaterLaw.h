#pragma once
// The law of the years after the newest tables and rules the program holds (those of 2020,
// applied to every later year): what differs for a processing month's monthly pay or bonus, or for
// a year's year-end adjustment. The screens and batches say so and go on with the 2020 rules;
// no tax set of those years is built.
#include <QString>
#include <QStringList>

namespace pelkan::tax {

enum class LawTask { Monthly, Bonus, Yearend };

// What the law of the month (for the year-end, of the year) has that the program does not follow,
// one item a line; empty when nothing.
QStringList LaterLawDifferences(LawTask task, int year, int month);
// The notice of those differences, for a month or year opened or a batch about to run; empty
// when nothing differs.
QString LaterLawNotice(LawTask task, int year, int month);

}  // namespace pelkan::tax
