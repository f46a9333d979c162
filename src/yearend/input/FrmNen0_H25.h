#pragma once
// 年末調整入力 of the processing years 2013 to 2019: the shared view with each version's profile.
#include "yearend/input/FrmNen0.h"

namespace pelkan::yearend {

class FrmNen0_H25 : public FrmNen0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_H25");
    explicit FrmNen0_H25(QWidget* parent = nullptr);
};

class FrmNen0_H30 : public FrmNen0Base {
public:
    static inline const QString kFormName = QStringLiteral("FrmNen0_H30");
    explicit FrmNen0_H30(QWidget* parent = nullptr);
};

}  // namespace pelkan::yearend
