#include "common/NameList.h"

#include <QListWidget>

namespace pelkan {

int FindNameListIndex(qint32 syokuinId, const QListWidget* nameList) {
    if (!nameList)
        return -1;
    for (int i = 0; i < nameList->count(); ++i) {
        bool ok = false;
        const qint64 id = nameList->item(i)->data(Qt::UserRole).toLongLong(&ok);
        if (ok && id == syokuinId)
            return i;
    }
    return -1;
}

} // namespace pelkan
