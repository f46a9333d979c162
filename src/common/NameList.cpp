#include "common/NameList.h"

#include <QListWidget>
#include <QSignalBlocker>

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

void AddNameItems(QListWidget* nameList, const QList<NameEntry>& names) {
    for (const NameEntry& e : names) {
        auto* item = new QListWidgetItem(e.text, nameList);
        item->setData(Qt::UserRole, e.id);
    }
}

void FillNameListWidget(QListWidget* nameList, const QList<NameEntry>& names) {
    const QSignalBlocker block(nameList);
    nameList->clear();
    AddNameItems(nameList, names);
    // The list that gets the focus selects nobody by itself: an entry is picked by the user or a key.
    nameList->setCurrentIndex(QModelIndex());
}

} // namespace pelkan
