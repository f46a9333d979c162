#include "slips/forms/rep_kyuyosiharaiMeisaisyo_H25.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo_H25::rep_kyuyosiharaiMeisaisyo_H25() : SlipReport(SlipProfileH25()) {}

rep_kyuyosiharaiMeisaisyo_H25& rep_kyuyosiharaiMeisaisyo_H25::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo_H25;
    return *shared;
}

}  // namespace pelkan::slips
