#include "masters/MastersForms.h"

#include "common/FormRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace pelkan::masters {

QWidget* showFormBeside(QWidget* w, const QString& formName) {
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    QWidget* form = FormRegistry::create(formName, nullptr);
    if (!form) return nullptr;  // that screen is not part of this build
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (area) area->addSubWindow(form)->show();
    form->show();
    return form;
}

void closeForm(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
    else w->close();
}

void registerMastersForms() {
    FormRegistry::add(u"FrmKakusyu"_s, [](QWidget* p) -> QWidget* { return new FrmKakusyu(p); });
    FormRegistry::add(u"FrmJigyosyo"_s, [](QWidget* p) -> QWidget* { return new FrmJigyosyo(p); });
    FormRegistry::add(u"FrmSyozoku"_s, [](QWidget* p) -> QWidget* { return new FrmSyozoku(p); });
    FormRegistry::add(u"FrmHaizoku"_s, [](QWidget* p) -> QWidget* { return new FrmHaizoku(p); });
    FormRegistry::add(u"FrmGinko"_s, [](QWidget* p) -> QWidget* { return new FrmGinko(p); });
}

}  // namespace pelkan::masters
