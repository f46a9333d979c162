#pragma once
// The monthly input screen as the user meets it: the employee list with its searches, the
// header of the shown employee, the embedded grid (or the boxes on the form), the result labels
// and the function keys. A thin view over KyuyoScreen; each year version is this view with its
// own profile and name.
#include "monthly/EntryRules.h"
#include "monthly/FrmKyu0_Meisai.h"
#include "monthly/InputForm.h"
#include "monthly/KyuyoScreen.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

namespace pelkan::monthly {

class FrmKyu0_Parent : public InputForm, public GridHost {
public:
    FrmKyu0_Parent(const MonthlyProfile& profile, const QString& formName, const QString& caption,
                   QWidget* parent = nullptr);
    ~FrmKyu0_Parent() override;

    // GridHost: the grid's boxes and keys.
    void TxtKintai_GotFocus(int index) override;
    void TxtKintai_KeyPress(int index, int& keyAscii) override;
    void TxtKintai_LostFocus(int index) override;
    void TxtSikyu_GotFocus(int index) override;
    void TxtSikyu_KeyPress(int index, int& keyAscii) override;
    void TxtSikyu_LostFocus(int index) override;
    void TxtKojo_GotFocus(int index) override;
    void TxtKojo_KeyPress(int index, int& keyAscii) override;
    void TxtKojo_LostFocus(int index) override;
    void KeyFunc_Click(int index) override { InputForm::KeyFunc_Click(index); }

    void NameList_DblClick() override;
    void SyukinNisu(int index) { screen_->SyukinNisu(index); push(); }

    MeisaiGrid* ChildForm() const { return child_; }
    KyuyoScreen& screen() { return *screen_; }

    QWidget* Picture1 = nullptr;
    QLabel* LabelKyuyoType = nullptr;  // only on the screen of 2015 on
    QLabel* TxtYukyu = nullptr;
    QWidget* PictureParent = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    InputScreen& inputScreen() override { return *screen_; }
    bool commitFocusedBox() override;
    void afterMove() override;
    void otherKey(int index) override;
    void letGo() override;

private:
    ScreenHooks screenHooks();
    void buildHeader(const MonthlyProfile& profile);
    void buildGrid(const MonthlyProfile& profile, int meisaiSu);
    void buildResults(int top);
    void buildKeys(int top);
    void connectInputs();
    void showLayout();
    void push();  // the model's state into the widgets
    void pushEmployee();  // only who is shown: the number and the name
    void showBeforeMessage();  // the batch's employee whole on the screen before a message
    void pushBox(Family f, int i);
    void focusBox(Family f, int i, bool select);
    void gotFocus(Family f, int i);
    void amountKeyPress(Family f, int i, int& keyAscii);
    // A key that edits typed into a locked row: refused (true) with what the user can do.
    bool refuseLocked(int& keyAscii);
    bool amountLostFocus(Family f, int i);
    // The refusal of an amount a pay row cannot hold: the message, the text kept, the focus back.
    bool refuseOutOfRange(Family f, int i);
    // Refuses the box's value when a total it makes overflows: undo puts the row back first.
    bool refuseOverflowingTotal(Family f, int i, const std::function<void()>& undo);
    QLineEdit* box(Family f, int i) const;
    QLabel* caption(Family f, int i) const;
    FocusRows focusRows() const;

    std::unique_ptr<KyuyoScreen> screen_;
    MeisaiGrid* child_ = nullptr;
    QString kintaiOldText_;  // KintaiOldText
    bool batchRunning_ = false;  // the batch registration drives the screen
    QElapsedTimer batchShown_;   // since the batch last showed its employee
    bool userEdited_ = false;
};

// The screen for processing years from 2015 on.
class FrmKyu0_Parent_H27 : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0_Parent_H27");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0_Parent_H27(QWidget* parent = nullptr);
};

// The screen for 2013 and 2014: 24 pay and deduction boxes on the form, the 2013 tables.
class FrmKyu0_H25 : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0_H25");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0_H25(QWidget* parent = nullptr);
};

// The screen for 2007 to 2012 (layout numbers below 200): 20 and 20 boxes, the unprefixed tables.
class FrmKyu0_H19 : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0_H19");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0_H19(QWidget* parent = nullptr);
};

// The screen for 2007 to 2012 with layout numbers from 200 and 24-item payslips: 24 and 24
// boxes, the unprefixed tables.
class FrmKyu0_24_ITEM : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0_24_ITEM");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0_24_ITEM(QWidget* parent = nullptr);
};

// The standalone 2015 screen, which no menu opens: 24 and 24 boxes, the 2015 tables.
class FrmKyu0_H27 : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0_H27");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0_H27(QWidget* parent = nullptr);
};

// The screen for processing years before 2007: 20 and 20 boxes, the unprefixed tables.
class FrmKyu0 : public FrmKyu0_Parent {
public:
    static inline const QString kFormName = QStringLiteral("FrmKyu0");
    static const MonthlyProfile& versionProfile();
    explicit FrmKyu0(QWidget* parent = nullptr);
};

}  // namespace pelkan::monthly
