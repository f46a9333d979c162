#pragma once
// 年末調整入力 as the user meets it: the employee list with its ID and kana boxes, the shown
// employee with the year's pay grid and the results of the last calculation, the declaration
// boxes, the two housing-loan blocks, the remarks, the check boxes and the function keys.
// A thin view over NenchoInput; each year version is this view with its own profile and name.
#include "platform/ui/ControlArray.h"
#include "yearend/input/NenchoInput.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

namespace pelkan::yearend {

class FrmNen0Base : public QWidget {
public:
    // formName: the version's thin class names it.
    FrmNen0Base(const NenchoInputProfile& profile, const QString& formName, QWidget* parent = nullptr);
    ~FrmNen0Base() override;

    NenchoInput& model() { return *model_; }

    void KeyFunc_Click(int index);
    void NameList_DblClick();
    void LockNameSelect(bool locked);
    void Timer1_Timer();

    QGroupBox* Frame3;
    QGroupBox* Frame1 = nullptr;  // the header's frame of the years before 2020
    QLineEdit *TxtId, *TxtFurigana;
    QListWidget* NameList;
    QLabel* LblToroku;
    QLabel *DispId, *TxtName, *TxtSyozoku, *TxtHaizoku;
    QLabel *LblKyuyoSikyu, *LblKyuyoSyaho, *LblKyuyoZei, *LblSyoyoSikyu, *LblSyoyoSyaho, *LblSyoyoZei;
    QLabel *LblSikyuGokei, *LblSyahoGokei, *LblZeiGokei;
    QLabel *LabelNenkanSougaku, *LabelSougakuMsg, *LabelNenkanSyotokuGaku, *LabelNenchoRank, *LabelHaiguKoujo;
    ui::ControlArray<QLineEdit> TxtKingaku;   // 0..20
    ui::ControlArray<QLineEdit> TxtKyojuDate;  // 0..1
    ui::ControlArray<QLineEdit> TxtTekiyo;     // 0..1
    ui::ControlArray<QRadioButton> OptJukyo_1, OptJukyo_2;  // 0..3: 住 増 認 震
    QCheckBox *CheckTokuteiJukyo_1, *CheckTokuteiJukyo_2, *CheckHikazeiTukin, *CheckSyotokuShinsei;
    ui::ControlArray<QPushButton> KeyFunc;  // 0..11
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* fieldBox(const NenchoField& f) const;
    // The header of the years before 2020: Frame1 holding 所属名, 配属名 and 氏　名, one under
    // the other (twips). The list's count stays under the list, as in every year.
    struct HeaderFrame {
        int frameTop, frameHeight, firstRow, rowStep, rowHeight, width;
    };
    void placeHeaderFrame(const HeaderFrame& g);

private:
    void build();
    void buildNamePicker();
    void buildShownEmployee();
    int buildPayGrid();                 // each returns the top of what comes under it
    int buildResultsPanel(int top);
    int buildTokugen(int top);
    void buildRemarks(int top);
    void buildDeclarations();
    void buildHousingLoan(int block, int top);
    void buildFunctionKeys();
    // Amount box i of TxtKingaku, placed in twips, shown where the version has it.
    QLineEdit* amountBox(int i, QWidget* parent, double leftTw, double topTw, double widthTw);
    void connectHandlers();
    void push();
    void fillNameList();
    void focusField(const NenchoField& f);
    std::optional<NenchoField> fieldOf(const QObject* w) const;
    void fieldGotFocus(QLineEdit* box);
    void fieldLeft(const NenchoField& f);
    void print();
    void closeByKey();
    ui::ControlArray<QRadioButton>& options(int block) { return block == 0 ? OptJukyo_1 : OptJukyo_2; }

    std::unique_ptr<NenchoInput> model_;
    QPointer<QWidget> lastFocus_;  // the control that had the focus last
};

// The screen for processing years from 2020 on.
class FrmNen0_R2 : public FrmNen0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_R2");
    explicit FrmNen0_R2(QWidget* parent = nullptr);
};

}  // namespace pelkan::yearend
