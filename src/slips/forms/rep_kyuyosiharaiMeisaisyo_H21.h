#pragma once
// The withholding slips and salary payment reports of the processing years 2009 and 2010.
#include "slips/forms/SlipReport.h"

namespace pelkan::slips {

class rep_kyuyosiharaiMeisaisyo_H21 : public SlipReport {
    Q_OBJECT
public:
    rep_kyuyosiharaiMeisaisyo_H21();
    static rep_kyuyosiharaiMeisaisyo_H21& instance();
};

}  // namespace pelkan::slips
