#pragma once
// The law of the years after the tables and rules that tax them (the sets of the tax years' row
// of the year): what differs for a processing month's monthly pay or bonus, or for a year's
// year-end adjustment. The screens and batches say so and go on with those rules; each
// difference is told while the year's row lacks it. Also the 乙欄 reduction, which the program
// computes in no year.
#include "tax/TaxYears.h"

#include <QString>
#include <QStringList>

namespace pelkan::tax {

enum class LawTask { Monthly, Bonus, Yearend };
// A notice said before the calculation, or in a batch's result after it.
enum class LawStage { Before, After };

// What the law of the month (for the year-end, of the year) has that the program does not follow,
// one item a line; empty when nothing.
QStringList LaterLawDifferences(LawTask task, int year, int month, const QList<TaxYear>& table = taxYears());
// The notice of those differences; empty when nothing differs.
QString LaterLawNotice(LawTask task, int year, int month, LawStage stage = LawStage::Before,
                       const QList<TaxYear>& table = taxYears());

// The 乙欄 reduction for each dependant declared on the 従たる給与についての扶養控除等申告書: the
// program does not subtract it in any month. 0 for the years before 2007, whose amount the
// program does not hold.
int OtsuranReductionYen(int year);
// The notice of that reduction for a month, naming the 乙欄 employees who declared dependants
// (each as the caller words it, "name（扶養親族等 n人）") and the year's amount; empty when none.
QString OtsuranReductionNotice(int year, int month, const QStringList& employees);

}  // namespace pelkan::tax
