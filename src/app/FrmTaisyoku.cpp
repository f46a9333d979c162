#include "app/FrmTaisyoku.h"

#include "common/Databases.h"
#include "common/FormWindows.h"
#include "common/SharedSettings.h"
#include "common/StaffDates.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace pelkan::app {

namespace {

constexpr int tw(int twips) { return twips / 15; }

const QString kCaption = QStringLiteral("退職者一覧表");

// A retirement date counts when it reads as a date; the list is in date order, so the
// order is by the date itself, not by its unpadded text.
const QString kRetireeWhere = QStringLiteral(" FROM [%1] WHERE IsDate([退職年月日])").arg(tables::KihonJoho);

}  // namespace

bool hasRetirees(jet::Database& syokuin, int year) { return !loadRetirees(syokuin, year).isEmpty(); }

QList<Retiree> loadRetirees(jet::Database& syokuin, int year) {
    QList<Retiree> out;
    jet::Recordset rs = syokuin.openRecordset(
        QStringLiteral("SELECT [職員ID], [名字], [名前], [入職年月日], [退職年月日], "
                       "Format(CDate([退職年月日]), 'gggee年mm月dd日') AS [日付]") +
            kRetireeWhere + QStringLiteral(" ORDER BY CDate([退職年月日]), [ﾌﾘｶﾞﾅ]"),
        jet::RecordsetType::Snapshot);
    while (!rs.eof()) {
        // Only who has left by the year's end; not one who came back after it.
        if (StaffDates{rs[QStringLiteral("入職年月日")].value(), rs[QStringLiteral("退職年月日")].value(), {}}.leftBy(year))
            out.append({rs[QStringLiteral("職員ID")].toLongLong(),
                        rs[QStringLiteral("名字")].toString() + QStringLiteral("　") + rs[QStringLiteral("名前")].toString(),
                        rs[QStringLiteral("日付")].toString()});
        rs.moveNext();
    }
    return out;
}

PurgeResult purgeRetirees(jet::Database& syokuin, jet::Database& kyuyo, const QList<qint64>& ids) {
    static const QStringList staffTables = {tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun,
                                            tables::KeisanKubun};
    static const QStringList payTables = {tables::KyuyoMaster, tables::Nencho};
    PurgeResult r;
    for (qint64 id : ids) {
        try {
            // Both transactions stay open until every delete has run, so a failure in either
            // database rolls back the other too.
            jet::Transaction ts(syokuin);
            jet::Transaction tk(kyuyo);
            for (const QString& t : staffTables)
                if (syokuin.hasTable(t)) syokuin.execute(QStringLiteral("DELETE FROM [%1] WHERE [職員ID] = ?").arg(t), {id});
            for (const QString& t : payTables)
                kyuyo.execute(QStringLiteral("DELETE FROM [%1] WHERE [職員ID] = ?").arg(t), {id});
            ts.commit();
            tk.commit();
            r.deleted << id;
        } catch (const std::exception& e) {
            r.errors << QStringLiteral("職員ID %1: %2").arg(id).arg(QString::fromUtf8(e.what()));
        }
    }
    return r;
}

FrmTaisyoku::FrmTaisyoku(int year, QWidget* parent) : QDialog(parent), year_(year) {
    setObjectName(QStringLiteral("FrmTaisyoku"));
    setWindowTitle(kCaption);
    setModal(true);
    setFixedSize(tw(6600), tw(6300));

    Label1 = new QLabel(QStringLiteral("退職者氏名"), this);
    Label1->setGeometry(tw(240), tw(180), tw(3000), tw(300));
    lstName = new QListWidget(this);
    lstName->setObjectName(QStringLiteral("lstName"));
    lstName->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstName->setGeometry(tw(240), tw(480), tw(3000), tw(4500));
    Label2 = new QLabel(QStringLiteral("退職年月日（日付順）"), this);
    Label2->setGeometry(tw(3360), tw(180), tw(3000), tw(300));
    lstTaisyoku = new QListWidget(this);
    lstTaisyoku->setObjectName(QStringLiteral("lstTaisyoku"));
    lstTaisyoku->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTaisyoku->setGeometry(tw(3360), tw(480), tw(3000), tw(4500));
    Label3 = new QLabel(QStringLiteral("退職者"), this);
    Label3->setGeometry(tw(240), tw(5160), tw(900), tw(300));
    LabelTaisyokuCount = new QLabel(this);
    LabelTaisyokuCount->setObjectName(QStringLiteral("LabelTaisyokuCount"));
    LabelTaisyokuCount->setGeometry(tw(1140), tw(5160), tw(1500), tw(300));
    cmdDel = new QPushButton(QStringLiteral("削　除"), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    cmdDel->setGeometry(tw(3360), tw(5400), tw(1400), tw(500));
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(tw(4960), tw(5400), tw(1400), tw(500));
    cmdClose->setAutoDefault(false);
    cmdDel->setAutoDefault(false);

    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(lstName, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { lstName_Click(lstName->row(it)); });
    // The two lists scroll together, line for line.
    connect(lstName->verticalScrollBar(), &QScrollBar::valueChanged, lstTaisyoku->verticalScrollBar(),
            &QScrollBar::setValue);
    load();
    CenterForm(this);
}

void FrmTaisyoku::load() {
    lstTaisyoku->setEnabled(false);
    lstName->clear();
    lstTaisyoku->clear();
    for (const Retiree& r : loadRetirees(dbs().DbSyokuin, year_)) {
        auto* it = new QListWidgetItem(r.name, lstName);
        it->setData(Qt::UserRole, r.id);
        lstTaisyoku->addItem(r.dateText);
    }
    showCount();
}

int FrmTaisyoku::CountSelected() const { return static_cast<int>(lstName->selectedItems().size()); }

void FrmTaisyoku::showCount() {
    LabelTaisyokuCount->setText(ToFullWidthDigits(QString::number(lstName->count())) + QStringLiteral("人"));
}

void FrmTaisyoku::lstName_Click(int row) {
    if (row < 0 || row >= lstTaisyoku->count()) return;
    lstTaisyoku->item(row)->setSelected(lstName->item(row)->isSelected());
}

void FrmTaisyoku::cmdDel_Click() {
    using namespace pelkan::ui;
    if (CountSelected() == 0) {
        MsgBox(QStringLiteral("削除する退職者を選択してください。"), MsgButtons::OKOnly, MsgIcon::Critical, kCaption);
        return;
    }
    if (MsgBox(QStringLiteral("選択されている退職者を削除します．．．\r\nよろしいですか？"), MsgButtons::OKCancel,
               MsgIcon::None, QStringLiteral("削除の確認")) == vbOK) {
        QList<qint64> ids;
        for (int i = 0; i < lstName->count(); ++i)
            if (lstName->item(i)->isSelected()) ids << lstName->item(i)->data(Qt::UserRole).toLongLong();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const PurgeResult r = purgeRetirees(dbs().DbSyokuin, dbs().DbKyuyo, ids);
        // Only the lines of deleted employees go; one whose rows stayed remains listed.
        for (int i = lstName->count() - 1; i >= 0; --i) {
            if (!r.deleted.contains(lstName->item(i)->data(Qt::UserRole).toLongLong())) continue;
            delete lstName->takeItem(i);
            delete lstTaisyoku->takeItem(i);
        }
        QApplication::restoreOverrideCursor();
        if (!r.errors.isEmpty())
            MsgBox(QStringLiteral("次の退職者を削除できませんでした。\r\n") + r.errors.join(QStringLiteral("\r\n")),
                   MsgButtons::OKOnly, MsgIcon::Critical, kCaption);
        MsgBox(QStringLiteral("退職者を") + ToFullWidthDigits(QString::number(r.deleted.size())) +
                   QStringLiteral("件削除しました。"),
               MsgButtons::OKOnly, MsgIcon::Information, kCaption);
    }
    showCount();
}

void FrmTaisyoku::cmdClose_Click() {
    if (lstName->count() > 0 &&
        ui::MsgBox(QStringLiteral("表示されている退職者の登録データは残ります．．．よろしいですか？"),
                   ui::MsgButtons::OKCancel, ui::MsgIcon::None, QStringLiteral("退職者の削除確認")) != ui::vbOK)
        return;
    QDialog::accept();
}

void FrmTaisyoku::reject() { cmdClose_Click(); }

}  // namespace pelkan::app
