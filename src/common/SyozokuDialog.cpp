#include "common/SyozokuDialog.h"

#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/db/JetError.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pelkan {

QVBoxLayout* BeginSyozokuDialog(QDialog* dialog, const QString& objectName, QComboBox*& syozoku) {
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(dialog);
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto* row = new QHBoxLayout;
    auto* label1 = new QLabel(u"所属名"_s, dialog);
    label1->setObjectName(u"Label1"_s);
    syozoku = new QComboBox(dialog);
    syozoku->setMinimumWidth(220);
    row->addWidget(label1);
    row->addWidget(syozoku, 1);
    top->addLayout(row);
    return top;
}

void FillSyozokuCombo(QComboBox* syozoku, jet::Database& kihon) {
    syozoku->clear();
    syozoku->addItem(u"すべてを表示"_s);
    try {
        jet::Recordset rs = kihon.openRecordset(u"SELECT 所属ID, 所属名 FROM %1 ORDER BY 所属ID"_s.arg(tables::SyozokuMaster),
                                                jet::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            syozoku->addItem(rs.value(1).toString());
    } catch (const jet::JetError&) {
        // the box keeps what could be read, at least "すべてを表示"
    }
    syozoku->setCurrentIndex(0);
}

}  // namespace pelkan
