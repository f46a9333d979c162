#pragma once
// The pay master screen without its widgets: the item set-up, the employee list with its
// selection, and the shown record. The screen shows it; the batch and the tests drive it.
#include "common/EmployeeList.h"
#include "paymaster/KeisanTarget.h"
#include "paymaster/PayMasterRecord.h"

#include <functional>

namespace pelkan::paymaster {

class PayMasterSession : public KeisanTarget {
public:
    // A session that stands for an open form is found by the batch; the screen's own is not.
    explicit PayMasterSession(QString formName = QStringLiteral("FrmTou1_Parent"), bool asTarget = true);
    ~PayMasterSession() override;

    // The opening's set-up: item count, items, attendance kind, wage rates and rules, the
    // unit-price list. Each step that fails is skipped, as the opening goes on.
    void Open();
    // All staff with a 計算区分 row, or those whose ﾌﾘｶﾞﾅ starts with furigana.
    void FillNameList(NameListMode mode, const QString& furigana = {});

    // KeisanTarget
    QString formName() const override { return formName_; }
    void setTargetEnabled(bool enabled) override { enabled_ = enabled; }
    bool targetEnabled() const { return enabled_; }
    int listIndex() const override { return names.index(); }
    int listCount() const override { return int(names.size()); }
    void setListIndex(int i) override;
    QString lblKyuyo() const override { return view.lblKyuyo; }
    bool KyuyoMasterLoad() override;
    void Keisan() override;
    void Zangyo() override;
    void KyuyoMasterSave() override;

    // The renewal month of every master by the current setting; false when it stopped early.
    bool UpdateYukyuFuyoTuki();

    bool hasEmployee() const { return view.genzaiSyokuinId.has_value(); }
    const Outcome& lastOutcome() const { return last_; }
    // Where failures are told to the user (a message box on the screen).
    std::function<void(const QString&)> report;
    // Where the user is asked (Yes/No): whether to see the row another clerk saved.
    std::function<bool(const QString&)> askYesNo;
    // The last save found another clerk's row and showed it (the view is loaded anew).
    bool showedOtherClerk() const { return showedOther_; }

    RecordContext ctx;
    PayMasterView view;
    EmployeeList names;

private:
    void told(const Outcome& o);

    QString formName_;
    bool enabled_ = true;
    Outcome last_;
    bool showedOther_ = false;
};

}  // namespace pelkan::paymaster
