#include "masters/FrmSyozoku.h"

#include "common/TableNames.h"

using namespace Qt::StringLiterals;

namespace pelkan::masters {

FrmSyozoku::FrmSyozoku(QWidget* parent)
    : MasterGridForm({u"所属マスター"_s, tables::SyozokuMaster, u"所属ID"_s, u"所属名"_s, u"所属ｺｰﾄﾞ"_s,
                      u"所　　　　属　　　　名"_s, u"DBGrid1"_s},
                     parent) {
    setObjectName(u"FrmSyozoku"_s);
    DBGrid1 = grid_;
}

}  // namespace pelkan::masters
