#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H19.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_H19::rep_kyuyosiharaiMeisaisyo_H19() : SlipReport(SlipProfileH19()) {}

rep_kyuyosiharaiMeisaisyo_H19& rep_kyuyosiharaiMeisaisyo_H19::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_H19;
    return *shared;
}

}  // namespace pelkan::slips
