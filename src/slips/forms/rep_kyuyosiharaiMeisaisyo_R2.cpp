#include "slips/forms/rep_kyuyosiharaiMeisaisyo_R2.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_R2::rep_kyuyosiharaiMeisaisyo_R2() : SlipReport(SlipProfileR2()) {}

rep_kyuyosiharaiMeisaisyo_R2& rep_kyuyosiharaiMeisaisyo_R2::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_R2;
    return *shared;
}

}  // namespace pelkan::slips
