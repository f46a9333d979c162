#include "yearend/input/FrmNen0_H25.h"

#include "yearend/input/NenchoProfileH25.h"

namespace pelkan::yearend {

FrmNen0_H25::FrmNen0_H25(QWidget* parent) : FrmNen0Base(ProfileH25(), kFormName, parent) {}

FrmNen0_H30::FrmNen0_H30(QWidget* parent) : FrmNen0Base(ProfileH30(), kFormName, parent) {}

}  // namespace pelkan::yearend
