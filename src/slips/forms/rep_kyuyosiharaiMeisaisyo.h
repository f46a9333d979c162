#pragma once
// The withholding slips and salary payment reports of the processing years before 2007.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo();
    static rep_kyuyosiharaiMeisaisyo& instance();

    using SlipReport::MeShow;
    // The form's own entry takes the choice of current or retired staff alone: every department.
    void MeShow(qint16 taisoku) { SlipReport::MeShow(-1, taisoku); }
};

}  // namespace pelkan::slips
