#pragma once
// The monthly input screen without its widgets: the employee list and its search, the shown
// employee, the save points with the confirmed-row lock and the forced edit, cancel, delete
// and the moves between employees. It drives the month's calculation model and stores the
// month's rows; the year versions of the screen differ only by their profile.
#include "monthly/InputScreen.h"
#include "monthly/KyuyoAuto.h"
#include "monthly/MonthlyStore.h"
#include "monthly/rules/MonthlyModel.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::monthly {

// The processing month as the title texts read it.
struct PayDays {
    int year = 0, month = 0;  // processing month
    int payDay = 0;           // 給与支給日
    int siharaiKubun = 0;     // 0 当月分, 1 前月分
};

// 令和02年04月分給与 (平成22年5月分給与 without padMonth) and 令和02年04月25日.
QString MeimokuText(const PayDays& d, bool padMonth = true);
QString SiharaiText(const PayDays& d);

// An era date as the title labels write it: 令和03年04月, or 令和03年04月25日 with the day;
// without padMonth a month alone has no leading zero (令和03年4月).
QString EraMonthText(int yyyymmdd, bool withDay, bool padMonth = true);
// The caption of a unit-price condition: 1 俸給(8H), 2 賃金, 3 俸給(10H), else empty.
QString KyuyoTypeCaption(int tankaJoken);

class KyuyoScreen : public InputScreen, public KyuyoAutoTarget {
public:
    KyuyoScreen(jet::Database& kyuyo, jet::Database& syokuin, const MonthlyProfile& profile,
                const MonthlyContext& ctx, PayDays days, QString formName, ScreenHooks hooks = {});
    ~KyuyoScreen() override;

    void Open() override;
    QString SetupRefusal() const override;
    QString OpeningNotice() const override;
    bool ShowStaff() override;
    // The save of a save point; false only when a write failed (the user was told).
    bool SaveKyuyo();
    // True when the save would write the row: an employee is shown, not locked, and the row
    // is new or differs from the stored one.
    bool hasUnsavedChanges() const;
    void Cancel();                 // F7
    void ClearScreen();            // no employee shown any more, without a question
    void Delete();                 // F8
    void ForcedEdit();             // double-click on 確定済

    bool kakutei() const { return model_ && model_->state().kakutei; }
    // The shown row is locked by a close (確定済) and no forced edit was asked: it takes no entry.
    bool locked() const { return displayed() && kakutei(); }
    // What an entry into a locked row is told: the month is 確定済 and how to correct it anyway.
    QString LockedRefusal() const;
    bool storedRow() const { return stored_.has_value(); }
    bool loading() const { return staffLoading_; }

    MonthlyModel& model() { return *model_; }
    const MonthlyModel& model() const { return *model_; }
    const MonthlyLayout& layout() const { return layout_; }
    const PayDays& payDays() const { return days_; }
    QString meimoku() const { return MeimokuText(days_, profile_.titleMonthPadded); }
    const MonthlyProfile& profile() const { return profile_; }
    QString siharai() const { return SiharaiText(days_); }
    // 俸給(8H), 賃金, 俸給(10H) of the employee last shown; cancel and delete keep it.
    const QString& labelKyuyoType() const { return kyuyoType_; }

    // KyuyoAutoTarget: the batch registration drives the screen through these.
    QString formName() const override { return formName_; }
    void setTargetEnabled(bool enabled) override { enableScreen(enabled); }
    int nameListCount() const override { return int(names_.size()); }
    void setNameListIndex(int i) override { selectEntry(i); }
    Shown NameList_DblClick() override { return showFromList<Shown>(); }
    QString lblTingin() const override;
    int kintaiSyubetu(int row) const override;
    int kintaiNyuryokuKubun(int row) const override;
    void setKintaiText(int row, const QString& text) override;
    void SyukinNisu(int row) override;
    void recalcTotals() override;
    bool saveShown() override { return SaveKyuyo(); }
    bool shownLocked() const override { return locked(); }
    QString RunNotice() const override { return OpeningNotice(); }
    QString shownEmployee() const override;
    QString shownBelowZero() const override;
    void setBatchRunning(bool running) override;

private:
    // SaveKyuyo; `readBack`: the stored row is read again for the next comparison (not when
    // another employee is shown next and brings its own).
    bool save(bool readBack);
    ShownRowScreen shownRow();
    // Shows the employee of the number box; the one shown before is given up unsaved.
    bool showEmployee();
    void clearDisplay();
    void clearByKey();

    const MonthlyProfile& profile_;
    MonthlyContext ctx_;
    PayDays days_;
    QString formName_;
    MonthlyLayout layout_;
    WithholdingCache taxes_;
    std::unique_ptr<MonthlyModel> model_;
    std::optional<MonthlyRow> stored_;  // the shown employee's row as stored
    LoadedRow loaded_;  // the same row, every column as last read or written by this screen
    QString kyuyoType_;
    bool staffLoading_ = false;
};

inline const QString kMsgSetKintai = QStringLiteral("［各種登録］［勤怠登録］を設定して下さい．");
inline const QString kMsgSetMeisai = QStringLiteral("［各種登録］［給与明細］を設定して下さい．");
inline const QString kMsg30ItemsRefused =
    QStringLiteral("給与明細が３０項目の設定では、この年の給与変動項目入力はできません．");
inline const QString kForcedEditTitle = QStringLiteral("給与計算");
inline const QString kAskForcedEdit =
    QStringLiteral("すでに給与は支給されています。強制的にデータを修正しますか？\r\n"
                   "支給額が変わる可能性がありますので慎重に修正してください！！");

}  // namespace pelkan::monthly
