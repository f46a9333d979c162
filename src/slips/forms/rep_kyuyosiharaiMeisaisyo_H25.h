#pragma once
// The withholding slips and salary payment reports of processing years 2013 to 2019.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_H25 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_H25();
    static rep_kyuyosiharaiMeisaisyo_H25& instance();
};

}  // namespace pelkan::slips
