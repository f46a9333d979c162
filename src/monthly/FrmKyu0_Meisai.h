#pragma once
// The grid windows of the monthly input screen: 20 attendance boxes and P pay and P deduction
// boxes with their captions (P = 24 or 30; the earlier screens hold 20 or 24 such boxes on the
// form itself). They hold no payroll logic: every event of a box and the function keys go to
// the screen that owns them.
#include "platform/ui/ControlArray.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace pelkan::monthly {

// What a grid forwards its events to (the screen). Key codes are character codes; setting
// the key to 0 swallows it.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual void TxtKintai_GotFocus(int index) = 0;
    virtual void TxtKintai_KeyPress(int index, int& keyAscii) = 0;
    virtual void TxtKintai_LostFocus(int index) = 0;
    virtual void TxtSikyu_GotFocus(int index) = 0;
    virtual void TxtSikyu_KeyPress(int index, int& keyAscii) = 0;
    virtual void TxtSikyu_LostFocus(int index) = 0;
    virtual void TxtKojo_GotFocus(int index) = 0;
    virtual void TxtKojo_KeyPress(int index, int& keyAscii) = 0;
    virtual void TxtKojo_LostFocus(int index) = 0;
    virtual void KeyFunc_Click(int index) = 0;
};

class MeisaiGrid : public QWidget {
public:
    MeisaiGrid(int p, const QString& formName, QWidget* parent = nullptr);
    int lineCount() const { return p_; }  // P

    QGroupBox* Frame2;
    ui::ControlArray<QLineEdit> TxtKintai, TxtSikyu, TxtKojo;
    ui::ControlArray<QLabel> LblKintai, LblSikyu, LblKojo;
    GridHost* KyuyoForm = nullptr;

    // Empties every caption and box (the window's load).
    void clearAll();

private:
    void wire(ui::ControlArrayBase& boxes, void (GridHost::*got)(int), void (GridHost::*key)(int, int&),
              void (GridHost::*lost)(int));
    int p_;
};

class FrmKyu0_Meisai24 : public MeisaiGrid {
public:
    explicit FrmKyu0_Meisai24(QWidget* parent = nullptr) : MeisaiGrid(24, QStringLiteral("FrmKyu0_Meisai24"), parent) {}
};

class FrmKyu0_Meisai30 : public MeisaiGrid {
public:
    explicit FrmKyu0_Meisai30(QWidget* parent = nullptr) : MeisaiGrid(30, QStringLiteral("FrmKyu0_Meisai30"), parent) {}
};

}  // namespace pelkan::monthly
