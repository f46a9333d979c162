#pragma once
// Registers the screens of the staff subsystem by their form names: FrmTou0_R2 (the menu opens
// it for processing months from December 2020 on), FrmTou0_BankList, FrmYukyu and FrmSyokyu.
namespace pelkan::staff {
void registerStaffForms();
}
