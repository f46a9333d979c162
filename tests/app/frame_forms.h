#pragma once
// Every window the program can show: each registered form, and each dialog a screen makes by
// itself outside the registry, made as that screen makes it. The entry check and the frame's
// fit check go through the same list, so a new form is met by both.
#include "app/FrmTaisyoku.h"
#include "bonus/FrmSyoyoAuto.h"
#include "common/FormDataSelect.h"
#include "common/FormRegistry.h"
#include "masters/FrmGinkoConvert.h"
#include "reports/FrmMeisaiPassword.h"
#include "transfer/forms/FrmGinkoSave.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace frame_test {

using FormMaker = std::pair<QString, std::function<QWidget*()>>;

inline std::vector<FormMaker> everyForm() {
    using namespace pelkan;
    std::vector<FormMaker> forms;
    for (const QString& name : FormRegistry::names())
        forms.emplace_back(name, [name] { return FormRegistry::create(name); });
    forms.emplace_back(QStringLiteral("FrmGinkoSave"), [] { return new transfer::FrmGinkoSave; });
    forms.emplace_back(QStringLiteral("FrmSyoyoAuto"), [] { return new bonus::FrmSyoyoAuto(nullptr, nullptr); });
    forms.emplace_back(QStringLiteral("FrmMeisaiPassword"), [] { return new reports::FrmMeisaiPassword; });
    forms.emplace_back(QStringLiteral("FrmTaisyoku"), [] { return new app::FrmTaisyoku(2020); });
    forms.emplace_back(QStringLiteral("FormDataSelect"), [] { return new FormDataSelect; });
    forms.emplace_back(QStringLiteral("FrmGinkoConvert"), [] { return new masters::FrmGinkoConvert; });
    return forms;
}

}  // namespace frame_test
