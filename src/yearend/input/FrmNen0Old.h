#pragma once
// 年末調整入力 of the tax years before 2013: the shared view with the ten-button bar, the
// declaration rows in a frame of their own (2012) or beside the totals, one residence date
// (2009-2012) or none, and the window of its year.
#include "yearend/input/FrmNen0.h"

namespace pelkan::yearend {

class FrmNen0Pre2013 : public FrmNen0Base {
public:
    FrmNen0Pre2013(const NenchoInputProfile& profile, const QString& formName, QWidget* parent = nullptr);

    QGroupBox *Frame2, *Frame4;  // Frame4 only in 2012
    // The caption beside each amount box this version shows.
    ui::ControlArray<QLabel> LblKingaku;

private:
    void arrange();
};

class FrmNen0_H24 : public FrmNen0Pre2013 {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_H24");
    explicit FrmNen0_H24(QWidget* parent = nullptr);
};

class FrmNen0_H21 : public FrmNen0Pre2013 {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_H21");
    explicit FrmNen0_H21(QWidget* parent = nullptr);
};

class FrmNen0_H19 : public FrmNen0Pre2013 {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_H19");
    explicit FrmNen0_H19(QWidget* parent = nullptr);
};

class FrmNen0 : public FrmNen0Pre2013 {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0");
    explicit FrmNen0(QWidget* parent = nullptr);
};

}  // namespace pelkan::yearend
