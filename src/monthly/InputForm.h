#pragma once
// The form the monthly and the bonus input screens are built on.
#include "common/NameList.h"
#include "monthly/InputScreen.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/TypedLength.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace pelkan::monthly {

// The form of the monthly and the bonus input screens: the employee picker, the rows that
// describe the shown employee and the month, the remark, the results and the function keys,
// a function to each group as the screens place it; and what both do whatever screen is
// behind: the moves F1..F4, the ﾌﾘｶﾞﾅ search, the close and the activation's check.
class InputForm : public QWidget {
public:
    // F1..F10 (0..9): the moves here, the other keys by the screen.
    void KeyFunc_Click(int index);
    // Shows the employee of the number box (a double-click in the list, Enter, the batch).
    virtual void NameList_DblClick() = 0;

    QGroupBox* Frame1 = nullptr;
    QListWidget* NameList = nullptr;
    QLineEdit *TxtFurigana = nullptr, *TxtId = nullptr, *txtBikou = nullptr;
    QLabel *DispId = nullptr, *TxtName = nullptr, *TxtSyozoku = nullptr, *TxtHaizoku = nullptr;
    QLabel *LblZei = nullptr, *LblFuyo = nullptr, *LblHaigu = nullptr, *LblTingin = nullptr;
    QRadioButton* ChkKakutei = nullptr;
    QLabel *LblMeimoku = nullptr, *LblSiharai = nullptr;
    QComboBox* CmbMode = nullptr;
    ui::ControlArray<QLabel> TxtKekka;       // 1..7
    ui::ControlArray<QPushButton> KeyFunc;  // 0..9

protected:
    explicit InputForm(QWidget* parent);

    virtual InputScreen& inputScreen() = 0;
    // The box being typed taken as its leave takes it; false when it refused its text, and
    // nothing may be saved over it.
    virtual bool commitFocusedBox() = 0;
    // After a move: the screen's state into the widgets.
    virtual void afterMove() = 0;
    // F5..F10 (4..9).
    virtual void otherKey(int index) = 0;
    // What the window lets go of as it closes (the batch that drives the screen).
    virtual void letGo() = 0;

    // The groups, in the order the form builds them (which is the order of the focus).
    enum class SearchOrder { FuriganaFirst, IdFirst };
    void buildNamePicker(SearchOrder order);      // 氏名リスト: ﾌﾘｶﾞﾅ, 職員ID, the list
    void buildNameRow(int x0, int top);           // 氏　名, 所属名, 配属名
    void buildAttributeRow(int x0, int top);      // 税区分, 扶養者数, 配偶者, 賃金規定
    void buildTitleRow(int x0, int top);          // 支払名目, 支払日
    void buildModeBox(int left, int top);         // 入力ﾓｰﾄﾞ
    void buildKakuteiMark(int left, int top, int width);  // 確定済
    void buildRemark(int left, int top, int width, int limit, ui::LengthUnit unit);  // 備考
    // One result: its caption over its value, whose label is returned.
    static QLabel* buildResult(QWidget* parent, const QString& caption, int left, int top, int width, int valueTop);
    // A row of captions, each followed by its sunken value label (twips from x0).
    struct Captioned {
        QString caption;
        int left, captionWidth, valueWidth;
        QLabel** value;
    };
    void captionedRow(int x0, int top, std::initializer_list<Captioned> items);
    // F1..F10 with their captions, each where place puts it (twips).
    void buildFunctionKeys(const std::function<QRect(int)>& place);
    // A press of F1..F10 in any of the form's controls taken as a click of its key; true when it
    // was one.
    bool pressFunctionKey(const QEvent* e);

    // The list's selection, its double-click and the number typed into the number box.
    void connectNamePicker();
    void fillNameList();
    // The ﾌﾘｶﾞﾅ box's Enter: the list of those whose ﾌﾘｶﾞﾅ begins so, its first entry selected.
    void refillByFurigana();
    // The check of the set-up at every activation (a refusal closes the window); the opening
    // notice once.
    void checkOnEachActivation();
    // F10: the box being typed and the shown row saved, then closeByKey; a refusal keeps the
    // window open with the edits.
    void closeSaved();
    // The menu shown again and the window closed, without a save.
    void closeByKey();
    void closeEvent(QCloseEvent* e) override;

private:
    bool setupCheck();

    bool closingByKey_ = false;
};

}  // namespace pelkan::monthly
