#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H23.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_H23::rep_kyuyosiharaiMeisaisyo_H23() : SlipReport(SlipProfileH23()) {}

rep_kyuyosiharaiMeisaisyo_H23& rep_kyuyosiharaiMeisaisyo_H23::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_H23;
    return *shared;
}

}  // namespace pelkan::slips
