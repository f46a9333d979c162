#pragma once
// 職員登録 of processing months from December 2020 on.
#include "staff/FrmTou0Base.h"

namespace pelkan::staff {

class FrmTou0_R2 : public FrmTou0Base {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmTou0_R2");
    explicit FrmTou0_R2(QWidget* parent = nullptr) : FrmTou0Base(staffProfile(StaffVersion::R2), kFormName, parent) {}
};

}  // namespace pelkan::staff
