#pragma once
// The assignment master.
#include "masters/MasterGridForm.h"

namespace pelkan::masters {

class FrmHaizoku : public MasterGridForm {
    Q_OBJECT
public:
    explicit FrmHaizoku(QWidget* parent = nullptr);
    QTableView* DBGridHaizoku;
};

}  // namespace pelkan::masters
