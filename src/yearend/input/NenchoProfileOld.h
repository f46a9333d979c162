#pragma once
// The year-end input screens of the tax years before 2013: fifteen amount boxes (nineteen in
// 2012), one residence date or none, the ten-button key bar and narrower remarks.
#include "yearend/input/NenchoProfile.h"

namespace pelkan::yearend {

const NenchoInputProfile& ProfileH24();   // 2012
const NenchoInputProfile& ProfileH21();   // 2009 to 2011
const NenchoInputProfile& ProfileH19();   // 2007 and 2008
const NenchoInputProfile& ProfileNen0();  // before 2007

}  // namespace pelkan::yearend
