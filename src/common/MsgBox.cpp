/*
 * Both functions wrap ui::MsgBox with a fixed title, buttons and icon, so callers supply only the
 * prompt.
 */
#include "common/MsgBox.h"

namespace pelkan {

void ShowMsg(const QString& prompt) {
    ui::MsgBox(prompt, ui::MsgButtons::OKOnly, ui::MsgIcon::None, ProductTitle);
}

int AskYesNo(const QString& prompt) {
    return ui::MsgBox(prompt, ui::MsgButtons::YesNo, ui::MsgIcon::None, ProductTitle, 2);
}

}  // namespace pelkan
