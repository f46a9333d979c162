#pragma once
// The print dialogs that pick a department's employees (the ledgers, the pay lists and slips)
// open alike: a dialog that deletes itself when closed and fits its contents, its first row
// 「所属名」 with the department box, the box holding "すべてを表示" and the departments.
#include <QString>

class QComboBox;
class QDialog;
class QVBoxLayout;

namespace jet {
class Database;
}

namespace pelkan {

// Names the dialog, makes it delete itself when closed and fit its contents, and adds the
// 「所属名」 row; returns the dialog's top layout for the rows that follow, the box in syozoku.
QVBoxLayout* BeginSyozokuDialog(QDialog* dialog, const QString& objectName, QComboBox*& syozoku);

// "すべてを表示", then every 所属名 of the department master in 所属ID order, the first chosen;
// a read that fails leaves the entries read so far.
void FillSyozokuCombo(QComboBox* syozoku, jet::Database& kihon);

}  // namespace pelkan
