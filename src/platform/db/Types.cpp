#include "platform/db/Types.h"

namespace jet {

const FieldDef* TableDef::field(const QString& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

}  // namespace jet
