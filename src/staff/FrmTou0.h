#pragma once
// 職員登録 of processing months before 2011 (and a processing month that is no date).
#include "staff/FrmTou0Base.h"

namespace pelkan::staff {

class FrmTou0 : public FrmTou0Base {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmTou0");
    explicit FrmTou0(QWidget* parent = nullptr) : FrmTou0Base(staffProfile(StaffVersion::Tou0), kFormName, parent) {}
};

}  // namespace pelkan::staff
