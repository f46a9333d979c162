#pragma once
// Employment insurance of a staff code in a pay month: the older workers' exemption (雇用保険 2,
// 高齢) ended with the pay of April 2020, from when they are charged as every insured worker.

namespace pelkan {

// 給与種別 5 「一般（雇用保険対象外）」: a pay item paid and taxed as any, outside the
// employment-insurance base.
inline constexpr int kSyubetuKoyoTaisyogai = 5;

// The 雇用保険 code the premium of a pay month of `year`/`month` is computed by: 2 reads as 1
// from April 2020.
inline int KoyoHokenKubunOf(int kubun, int year, int month) {
    if (kubun == 2 && year * 100 + month >= 202004)
        return 1;
    return kubun;
}

}  // namespace pelkan
