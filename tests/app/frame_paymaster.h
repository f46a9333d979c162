#pragma once
// Three employees in service whose leave is granted and pay raised in July; the pay master
// screen opened from the menu in July 2024, the frame active so that boxes take the focus.
#include "frame_fixture.h"
#include "paymaster/FrmTou1_Parent.h"
#include "support/FrameAndMenu.h"

#include <QApplication>
#include <QTest>
#include <tuple>

namespace frame_test {

struct PayMasterFrame : Frame {
    paymaster::FrmTou1_Parent* payMasterOfThree() {
        settings(2024, 7);
        // The lists join the staff database by its file, as the program's folders name it.
        SharedSettings& s = sharedSettings();
        s.KyuyoDbFolder = s.SyokuinDbFolder = s.KihonDbFolder = dir.path() + u'/';
        for (auto [id, name, kana] :
             {std::tuple{1, "青木", "ｱｵｷ"}, std::tuple{2, "石井", "ｲｼｲ"}, std::tuple{3, "石田", "ｲｼﾀﾞ"}}) {
            dbs().DbSyokuin.execute("INSERT INTO [基本情報] ([職員ID], [名字], [名前], [ﾌﾘｶﾞﾅ]) VALUES (?, ?, '太郎', ?)",
                                    {id, QString::fromUtf8(name), QString::fromUtf8(kana)});
            dbs().DbSyokuin.execute("INSERT INTO [計算区分] ([職員ID], [在職状況]) VALUES (?, 0)", {id});
            dbs().DbKyuyo.execute("INSERT INTO [給与マスター] ([職員ID], [有給付与更新月], [昇給月]) VALUES (?, 7, 7)", {id});
        }
        if (!pelkan::test::activeFrame()) return nullptr;
        menu()->cmdtou[1]->click();
        settle();
        // A message box is the only thing these windows say.
        ui::setMsgBoxHook([this](const ui::MsgBoxRequest& r) {
            messages << r.text;
            return int(ui::vbOK);
        });
        return dynamic_cast<paymaster::FrmTou1_Parent*>(OpenedForm("FrmTou1_Parent"));
    }
};

}  // namespace frame_test
