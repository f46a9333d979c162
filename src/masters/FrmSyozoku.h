#pragma once
// The department master.
#include "masters/MasterGridForm.h"

namespace pelkan::masters {

class FrmSyozoku : public MasterGridForm {
    Q_OBJECT
public:
    explicit FrmSyozoku(QWidget* parent = nullptr);
    QTableView* DBGrid1;
};

}  // namespace pelkan::masters
