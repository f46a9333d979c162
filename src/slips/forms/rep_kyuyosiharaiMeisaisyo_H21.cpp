#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H21.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_H21::rep_kyuyosiharaiMeisaisyo_H21() : SlipReport(SlipProfileH21()) {}

rep_kyuyosiharaiMeisaisyo_H21& rep_kyuyosiharaiMeisaisyo_H21::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_H21;
    return *shared;
}

}  // namespace pelkan::slips
