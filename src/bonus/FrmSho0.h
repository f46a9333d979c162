#pragma once
// The bonus input screen as the user meets it: the employee list with its searches, the header
// of the shown employee, the rate and base amount, twenty pay and twenty deduction boxes laid
// out by the bonus payslip, the results, the remark and the function keys. A thin view over
// SyoyoScreen; each year version is this view with its own profile and name. The menu opens the
// version of the processing month through the year-version table.
#include "bonus/FrmSyoyoAuto.h"
#include "bonus/SyoyoScreen.h"
#include "monthly/InputForm.h"
#include "platform/ui/ControlArray.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace pelkan::bonus {

class FrmSho0Base : public monthly::InputForm {
public:
    FrmSho0Base(const BonusProfile& profile, const QString& formName, QWidget* parent = nullptr);
    ~FrmSho0Base() override;

    // Called by the batch registration, as on the screen's own list and rate box.
    void NameList_DblClick() override;
    void TxtSantei_KeyPress(int& keyAscii);

    SyoyoScreen& screen() { return *screen_; }
    // The batch registration this screen opened, while it is open.
    FrmSyoyoAuto* batch() const { return batch_; }

    QCheckBox* ChkRokkagetu = nullptr;  // the bonus covers more than six months
    QLineEdit *TxtSantei = nullptr, *LblKijun = nullptr;
    ui::ControlArray<QLabel> LblSikyu, LblKojo;        // 1..20
    ui::ControlArray<QLineEdit> TxtSikyu, TxtKojo;     // 1..20
    QLabel* LblZeiHouhou = nullptr;  // how the income tax was computed
    QLabel* LblProblem = nullptr;  // why the last calculation could not be completed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    monthly::InputScreen& inputScreen() override { return *screen_; }
    bool commitFocusedBox() override;  // false: nothing may be saved over a refused box
    void afterMove() override;
    void otherKey(int index) override;
    void letGo() override { endBatch(); }
    // The rule's entries and leaves of the screen's boxes.
    std::optional<SyoyoFamily> familyOf(const QObject* w, int& i) const;
    // A key that edits, typed into a row a close locked: refused (true), naming the month.
    bool refuseLocked(const QKeyEvent* k);
    void entered(QWidget* watched);
    void left(QWidget* watched);

private:
    void buildHeader();
    void buildRateAndBase();  // 算定率, 基準額
    void buildLines();
    void buildResults(const BonusProfile& profile);  // and the remark and the notes under them
    void connectInputs();
    void showLayout();
    void push();  // the screen's state into the widgets
    bool previewKey(QKeyEvent* k);
    void boxGotFocus(SyoyoFamily f, int i);
    // false when the box refused its text (told, the text kept, the focus back in it).
    bool boxLeft(SyoyoFamily f, int i);
    void boxEnter(SyoyoFamily f, int i);
    void leaveNobodysBoxes();
    // A rate typed and not yet entered is taken as Enter takes it, so that the row never stores a
    // rate beside amounts computed from another; false when it is refused.
    bool commitRate();
    void openBatch();
    void endBatch();
    void bikouEdited(const QString& text);
    QLineEdit* box(SyoyoFamily f, int i) const;

    std::unique_ptr<SyoyoScreen> screen_;
    QPointer<FrmSyoyoAuto> batch_;
    bool rateTyped_ = false;  // the rate box edited since its rate was taken
};

// The screen for processing years before 2013.
class FrmSho0 : public FrmSho0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmSho0");
    explicit FrmSho0(QWidget* parent = nullptr);
};

// The screen for processing years 2013 and 2014.
class FrmSho0_H25 : public FrmSho0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmSho0_H25");
    explicit FrmSho0_H25(QWidget* parent = nullptr);
};

// The screen for processing years from 2015 on.
class FrmSho0_H27 : public FrmSho0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmSho0_H27");
    explicit FrmSho0_H27(QWidget* parent = nullptr);
};

}  // namespace pelkan::bonus
