#pragma once
// 基本データ登録 in one window, the older form of the pay master: no menu button opens it; the
// lists and the batch reach it, when it is open, through KeisanTarget like the later screen.
#include "paymaster/PayMasterForm.h"

namespace pelkan::paymaster {

class FrmTou1 : public PayMasterForm {
public:
    explicit FrmTou1(QWidget* parent = nullptr) : PayMasterForm(PayMasterProfile::of(true), parent) {}
};

}  // namespace pelkan::paymaster
