#pragma once
// The year-end input screens of the processing years 2013 to 2019.
#include "yearend/input/NenchoProfile.h"

namespace pelkan::yearend {

// 2013 to 2017: 特別減税額 and 給与特減額 shown, no results panel, the deductions first in the
// right column, Enter in the ID box does nothing.
const NenchoInputProfile& ProfileH25();
// 2018 and 2019: the screen of 2020 without 所得金額調整控除申告書.
const NenchoInputProfile& ProfileH30();

}  // namespace pelkan::yearend
