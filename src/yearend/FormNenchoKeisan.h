#pragma once
// The start dialog of the year-end calculation ("年調計算"): calculate everyone afresh, only
// those not yet adjusted, or nothing. It sets the menu's flag and says whether every row is
// reset first; the menu runs the calculation once the dialog is gone.
#include <QWidget>

class QPushButton;

namespace pelkan::yearend {

class FormNenchoKeisan : public QWidget {
    Q_OBJECT
public:
    explicit FormNenchoKeisan(QWidget* parent = nullptr);

    QPushButton* CommandZenin;
    QPushButton* CommandHenko;
    QPushButton* CommandCan;
    // 全員計算 chosen: the run resets every row before it calculates (NenchoContext::resetAll).
    static inline bool ZeninExec = false;

private:
    void CommandZenin_Click();
    void CommandHenko_Click();
    void CommandCan_Click();
    void closeDialog();
};

inline const QString kNenchoDialogCaption = QStringLiteral("年調計算");
inline const QString kAskZenin =
    QStringLiteral("全員の年末調整データを未調整に戻して計算し直します．\r\nよろしいですか？");

}  // namespace pelkan::yearend
