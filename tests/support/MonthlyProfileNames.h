#pragma once
// The monthly profiles named for test traces by the form each belongs to.
#include "monthly/rules/MonthlyProfile.h"

#include <string>

namespace pelkan::test {

inline std::string profileName(const monthly::MonthlyProfile* p) {
    using namespace pelkan::monthly;
    const struct {
        const MonthlyProfile* profile;
        const char* name;
    } names[] = {{&ProfileH27(), "FrmKyu0_Parent_H27"}, {&ProfileH25(), "FrmKyu0_H25"}, {&ProfileH19(), "FrmKyu0_H19"},
                 {&Profile24Item(), "FrmKyu0_24_ITEM"}, {&ProfileKyu0H27(), "FrmKyu0_H27"}, {&ProfileKyu0(), "FrmKyu0"}};
    for (const auto& n : names)
        if (n.profile == p) return n.name;
    return "a profile of the test's own";
}
inline std::string profileName(const monthly::MonthlyProfile& p) { return profileName(&p); }

}  // namespace pelkan::test
