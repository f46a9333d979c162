#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H24.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_H24::rep_kyuyosiharaiMeisaisyo_H24() : SlipReport(SlipProfileH24()) {}

rep_kyuyosiharaiMeisaisyo_H24& rep_kyuyosiharaiMeisaisyo_H24::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_H24;
    return *shared;
}

}  // namespace pelkan::slips
