// The year-version table and the forms that exist agree: every form registered as a year version
// has its row, and every row names a form (the withholding slip's rows a designer) of the program.
#include "ProgramForms.h"
#include "common/FormRegistry.h"
#include "common/YearVersions.h"
#include "slips/rules/SlipProfiles.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pelkan;

namespace {

TEST(YearVersionForms, EveryVersionFormHasItsRowAndEveryRowItsForm) {
    RegisterProgramForms();
    QSet<QString> rows;
    for (const YearVersion& v : yearVersions()) {
        rows << v.formName;
        if (v.family == slips::kSlipFamily)
            EXPECT_NE(slips::SlipProfileByName(v.formName), nullptr) << v.formName.toStdString();
        else
            EXPECT_TRUE(FormRegistry::versionNames().contains(v.formName)) << v.formName.toStdString();
    }
    ASSERT_FALSE(FormRegistry::versionNames().isEmpty());
    for (const QString& form : FormRegistry::versionNames())
        EXPECT_TRUE(rows.contains(form)) << form.toStdString();
}

}  // namespace
