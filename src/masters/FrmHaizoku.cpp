#include "masters/FrmHaizoku.h"

#include "common/TableNames.h"

using namespace Qt::StringLiterals;

namespace pelkan::masters {

FrmHaizoku::FrmHaizoku(QWidget* parent)
    : MasterGridForm({u"配属マスター"_s, tables::HaizokuMaster, u"配属ID"_s, u"配属名"_s, u"配属ｺｰﾄﾞ"_s,
                      u"配　　　　属　　　　名"_s, u"DBGridHaizoku"_s},
                     parent) {
    setObjectName(u"FrmHaizoku"_s);
    DBGridHaizoku = grid_;
}

}  // namespace pelkan::masters
