#pragma once
// Registers the screens of the staff subsystem by their form names: the three year versions of
// 職員登録 (FrmTou0_R2, FrmTou0_H23, FrmTou0; the menu picks one by the processing month),
// FrmTou0_BankList, FrmYukyu and FrmSyokyu.
namespace pelkan::staff {
void registerForms();
}
