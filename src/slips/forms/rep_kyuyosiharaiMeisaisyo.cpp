#include "slips/forms/rep_kyuyosiharaiMeisaisyo.h"

#include "slips/rules/SlipProfiles.h"

namespace pelkan::slips {

rep_kyuyosiharaiMeisaisyo::rep_kyuyosiharaiMeisaisyo() : SlipReport(SlipProfileBefore2007()) {}

rep_kyuyosiharaiMeisaisyo& rep_kyuyosiharaiMeisaisyo::instance() {
    // Lives for the run of the program; its preview window is a window of its own.
    static auto* shared = new rep_kyuyosiharaiMeisaisyo;
    return *shared;
}

}  // namespace pelkan::slips
