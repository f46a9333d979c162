#pragma once
// The withholding slips and salary payment reports of the processing year 2011.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_H23 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_H23();
    static rep_kyuyosiharaiMeisaisyo_H23& instance();
};

}  // namespace pelkan::slips
