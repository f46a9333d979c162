#include "yearend/input/FrmNen0_H25.h"

#include "common/FormRegistry.h"
#include "yearend/input/NenchoProfileH25.h"

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

FrmNen0_H25::FrmNen0_H25(QWidget* parent) : FrmNen0Base(ProfileH25(), parent) {}

FrmNen0_H30::FrmNen0_H30(QWidget* parent) : FrmNen0Base(ProfileH30(), parent) {}

void registerNenchoInputFormsH25() {
    FormRegistry::add(u"FrmNen0_H25"_s, [](QWidget* parent) -> QWidget* { return new FrmNen0_H25(parent); });
    FormRegistry::add(u"FrmNen0_H30"_s, [](QWidget* parent) -> QWidget* { return new FrmNen0_H30(parent); });
}

}  // namespace pelkan::yearend
