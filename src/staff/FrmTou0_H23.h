#pragma once
// 職員登録 of processing months from January 2011 to November 2020.
#include "staff/FrmTou0Base.h"

namespace pelkan::staff {

class FrmTou0_H23 : public FrmTou0Base {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmTou0_H23");
    explicit FrmTou0_H23(QWidget* parent = nullptr) : FrmTou0Base(staffProfile(StaffVersion::H23), kFormName, parent) {}
};

}  // namespace pelkan::staff
