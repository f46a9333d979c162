#include "masters/MastersForms.h"

#include "common/FormRegistry.h"
#include "common/FormWindows.h"

using namespace Qt::StringLiterals;

namespace pelkan::masters {

QWidget* showFormBeside(QWidget*, const QString& formName) { return OpenForm(formName); }

void closeForm(QWidget* w) { CloseForm(w); }

void registerForms() {
    FormRegistry::add(u"FrmKakusyu"_s, [](QWidget* p) -> QWidget* { return new FrmKakusyu(p); });
    FormRegistry::add(u"FrmJigyosyo"_s, [](QWidget* p) -> QWidget* { return new FrmJigyosyo(p); });
    FormRegistry::add(u"FrmSyozoku"_s, [](QWidget* p) -> QWidget* { return new FrmSyozoku(p); });
    FormRegistry::add(u"FrmHaizoku"_s, [](QWidget* p) -> QWidget* { return new FrmHaizoku(p); });
    FormRegistry::add(u"FrmGinko"_s, [](QWidget* p) -> QWidget* { return new FrmGinko(p); });
}

}  // namespace pelkan::masters
