#pragma once
// The bonus input screen as the user meets it: the employee list with its searches, the header
// of the shown employee, the rate and base amount, twenty pay and twenty deduction boxes laid
// out by the bonus payslip, the results, the remark and the function keys. A thin view over
// SyoyoScreen; each year version is this view with its own profile and name. The menu opens the
// version of the processing month through the year-version table.
#include "bonus/FrmSyoyoAuto.h"
#include "bonus/SyoyoScreen.h"
#include "platform/ui/ControlArray.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <optional>

namespace pelkan::bonus {

class FrmSho0Base : public QWidget {
public:
    FrmSho0Base(const BonusProfile& profile, const QString& formName, QWidget* parent = nullptr);
    ~FrmSho0Base() override;

    // Called by the batch registration, as on the screen's own list and rate box.
    void NameList_DblClick();
    void TxtSantei_KeyPress(int& keyAscii);
    void KeyFunc_Click(int index);

    SyoyoScreen& screen() { return *screen_; }
    // The batch registration this screen opened, while it is open.
    FrmSyoyoAuto* batch() const { return batch_; }

    QLabel *LblMeimoku, *LblSiharai;
    QComboBox* CmbMode;
    QCheckBox* ChkRokkagetu;  // the bonus covers more than six months
    QGroupBox* Frame1;
    QLineEdit *TxtId, *TxtFurigana;
    QListWidget* NameList;
    QLabel *TxtSyozoku, *TxtHaizoku, *TxtName, *DispId;
    QLabel *LblHaigu, *LblTingin, *LblFuyo, *LblZei;
    QRadioButton* ChkKakutei;
    QLineEdit *TxtSantei, *LblKijun, *txtBikou;
    ui::ControlArray<QLabel> LblSikyu, LblKojo;        // 1..20
    ui::ControlArray<QLineEdit> TxtSikyu, TxtKojo;     // 1..20
    ui::ControlArray<QLabel> TxtKekka;                 // 1..7
    ui::ControlArray<QPushButton> KeyFunc;             // 0..9
    QLabel* LblZeiHouhou;  // how the income tax was computed
    QLabel* LblProblem;  // why the last calculation could not be completed

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rule's entries and leaves of the screen's boxes.
    std::optional<SyoyoFamily> familyOf(const QObject* w, int& i) const;
    // A key that edits, typed into a row a close locked: refused (true), naming the month.
    bool refuseLocked(const QKeyEvent* k);
    void entered(QWidget* watched);
    void left(QWidget* watched);

private:
    void push();  // the screen's state into the widgets
    void fillNameList();
    bool activationCheck();  // false: refused, the screen closes
    bool previewKey(QKeyEvent* k);
    void boxGotFocus(SyoyoFamily f, int i);
    // false when the box refused its text (told, the text kept, the focus back in it).
    bool boxLeft(SyoyoFamily f, int i);
    void boxEnter(SyoyoFamily f, int i);
    bool commitFocusedBox();  // false: nothing may be saved over a refused box
    void leaveNobodysBoxes();
    // A rate typed and not yet entered is taken as Enter takes it, so that the row never stores a
    // rate beside amounts computed from another; false when it is refused.
    bool commitRate();
    void openBatch();
    void closeByKey();
    void endBatch();
    void bikouEdited(const QString& text);
    QLineEdit* box(SyoyoFamily f, int i) const;

    std::unique_ptr<SyoyoScreen> screen_;
    QPointer<FrmSyoyoAuto> batch_;
    bool closingByKey_ = false;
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
