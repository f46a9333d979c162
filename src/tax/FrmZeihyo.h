#pragma once
// The tax-table editor "税表の登録" and its year versions. One window class carries the
// controls and hands every decision to ZeihyoEditor; each version is a thin class with the
// version's name. The hub opens the version of the processing year by its registered name.
#include "platform/ui/ControlArray.h"
#include "tax/DeductionSettings.h"
#include "tax/ZeihyoEditor.h"
#include "platform/ui/RecordGridView.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace jet {
class Database;
class Recordset;
}

namespace pelkan::tax {

// What an editor window works on: the payroll database, the shared work recordset that
// holds the open settings row, the processing year, and how to bring the hub back.
struct ZeihyoContext {
    jet::Database* db = nullptr;
    jet::Recordset* rsWork = nullptr;
    int processingYear = 0;
    std::function<void()> showHub;  // empty: the registered "FrmKakusyu" is shown
};

class FrmZeihyoBase : public QWidget {
    Q_OBJECT
public:
    FrmZeihyoBase(ZeihyoVersion version, const ZeihyoContext& context, QWidget* parent = nullptr);
    ~FrmZeihyoBase() override;

    ZeihyoEditor& editor() { return *editor_; }
    ui::RecordGridView* grid(ZeihyoGrid g) const { return grids_[int(g)]; }
    ui::RecordsetTableModel* gridModel(ZeihyoGrid g) const { return grids_[int(g)]->recordsetModel(); }

    ui::ControlArray<QPushButton>* CmdSyurui;
    QPushButton* CmdEnd;
    ui::ControlArray<QTabWidget>* SyoriTab;
    ui::ControlArray<ui::RecordGridView>* KyuyoDB;
    ui::ControlArray<ui::RecordGridView>* SyoyoDB;
    ui::ControlArray<ui::RecordGridView>* NenchoDB;
    ui::RecordGridView* DBGrid1;
    QLineEdit* TxtKoKojo;
    QLineEdit* TxtOtuKojo;
    QLineEdit* TxtOtuSyu;
    QLineEdit* TxtOtuJu;
    ui::ControlArray<QLineEdit>* TxtGaku;
    QLabel* LblHelp;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CmdSyurui_Click(int index);
    void CmdEnd_Click();
    QWidget* gridBlock(ZeihyoGrid g);
    QLineEdit* settingsBox(BoxKind kind, const QString& name);
    QList<QLineEdit*> kyuyoBoxes() const { return {TxtKoKojo, TxtOtuKojo, TxtOtuSyu, TxtOtuJu}; }
    SettingsBox settingsOf(QLineEdit* box) const;  // the column and label of a settings box
    // The grids' pending cells stored and the boxes' texts taken; false when a cell was refused.
    bool takeTypedValues();
    void showState();

    ZeihyoContext context_;
    std::unique_ptr<DeductionSettings> rows_;
    std::unique_ptr<ZeihyoEditor> editor_;
    std::array<ui::RecordGridView*, kZeihyoGridCount> grids_{};
    QStackedWidget* pages_;
    QHash<QLineEdit*, BoxKind> kinds_;
    QHash<QWidget*, QWidget*> enterNext_;
};

class FrmZeihyo : public FrmZeihyoBase {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmZeihyo");
    explicit FrmZeihyo(const ZeihyoContext& c, QWidget* parent = nullptr)
        : FrmZeihyoBase(ZeihyoVersion::Zeihyo, c, parent) {}
};
class FrmZeihyo_H19 : public FrmZeihyoBase {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmZeihyo_H19");
    explicit FrmZeihyo_H19(const ZeihyoContext& c, QWidget* parent = nullptr)
        : FrmZeihyoBase(ZeihyoVersion::H19, c, parent) {}
};
class FrmZeihyo_H25 : public FrmZeihyoBase {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmZeihyo_H25");
    explicit FrmZeihyo_H25(const ZeihyoContext& c, QWidget* parent = nullptr)
        : FrmZeihyoBase(ZeihyoVersion::H25, c, parent) {}
};
class FrmZeihyo_H27 : public FrmZeihyoBase {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmZeihyo_H27");
    explicit FrmZeihyo_H27(const ZeihyoContext& c, QWidget* parent = nullptr)
        : FrmZeihyoBase(ZeihyoVersion::H27, c, parent) {}
};
class FrmZeihyo_H28 : public FrmZeihyoBase {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("FrmZeihyo_H28");
    explicit FrmZeihyo_H28(const ZeihyoContext& c, QWidget* parent = nullptr)
        : FrmZeihyoBase(ZeihyoVersion::H28, c, parent) {}
};

// Registers the five versions with FormRegistry under their form names. Each window opens on
// the shared payroll database and work recordset, with the processing year the source gives
// at that moment (GenzaiNendo); showHub brings the hub back after the close button.
void registerForms(std::function<int()> processingYear, std::function<void()> showHub = {});

}  // namespace pelkan::tax
