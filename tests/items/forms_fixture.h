#pragma once
// The items database with the editors registered and every message box answered and kept.
#include "common/FormRegistry.h"
#include "items/FrmKyuyoKintai.h"
#include "items/ItemsForms.h"
#include "items_fixture.h"
#include "platform/ui/MessageBox.h"

namespace pelkan::test {

class ItemsForms : public ItemsDb {
protected:
    void SetUp() override {
        ItemsDb::SetUp();
        items::registerForms();
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            boxes << r.text;
            return ui::buttonAnswers(r.buttons).first();
        });
    }
    void TearDown() override {
        ui::setMsgBoxHook({});
        ItemsDb::TearDown();
    }
    QStringList boxes;
};

}  // namespace pelkan::test
