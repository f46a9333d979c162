#pragma once
// The withholding slips and salary payment reports of the processing year 2012.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_H24 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_H24();
    static rep_kyuyosiharaiMeisaisyo_H24& instance();
};

}  // namespace pelkan::slips
