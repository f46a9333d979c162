#include "backup/BackupForms.h"

#include "backup/FormBackUp.h"
#include "common/FormRegistry.h"
#include "common/SharedSettings.h"

namespace pelkan::backup {

void registerForms()
{
    FormRegistry::add(QStringLiteral("FormBackUp"),
                      [](QWidget* parent) -> QWidget* { return new FormBackUp(sharedSettings().BackUpMode, parent); });
}

}  // namespace pelkan::backup
