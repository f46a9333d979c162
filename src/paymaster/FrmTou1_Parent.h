#pragma once
// 基本データ登録, the pay master screen the menu opens, with its amount grid of the item count.
#include "paymaster/PayMasterForm.h"

namespace pelkan::paymaster {

class FrmTou1_Parent : public PayMasterForm {
public:
    explicit FrmTou1_Parent(QWidget* parent = nullptr) : PayMasterForm(PayMasterProfile::of(false), parent) {}
};

}  // namespace pelkan::paymaster
