#pragma once
// The withholding slips and salary payment reports of processing years from 2020 on.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_R2 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_R2();
    static rep_kyuyosiharaiMeisaisyo_R2& instance();
};

}  // namespace pelkan::slips
