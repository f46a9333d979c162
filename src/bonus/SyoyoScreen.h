#pragma once
// The bonus input screen without its widgets: the title of the bonus month, the employee list
// and its kana search, the shown employee with his bonus row, the edits and their
// recalculation, the save points with the confirmed-row lock, cancel, delete and the moves
// between employees. It drives the bonus calculation model and stores the month's bonus rows;
// the year versions of the screen differ by their profile.
#include "bonus/BonusStore.h"
#include "bonus/SyoyoAuto.h"
#include "bonus/rules/BonusLayout.h"
#include "monthly/InputScreen.h"
#include "monthly/KyuyoScreen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::bonus {

using monthly::NameEntry;

// The bonus date of the processing month: the first of the six whose month it is, after 1990.
std::optional<QDate> SyoyoDateOf(const std::array<QDate, 6>& dates, int month);
// 令和03年07月分賞与 and 令和03年07月10日; empty without a bonus date.
QString SyoyoMeimoku(const std::optional<QDate>& d);
QString SyoyoSiharai(const std::optional<QDate>& d);

// The rate box as "0.##0" (three places); the text itself when it is no number.
QString FormatRate(const QString& text);
QString FormatRateValue(Currency v);

struct SyoyoContext {
    int year = 0, month = 0;  // processing month
    int meisaiSu = 24;
    int nenmatuChoseiKubun = 0;
    std::array<QDate, 6> syoyoDates{};
    QString dataFolder;  // the payroll folder, where a yearly close leaves the year's archive
};

// What the screen asks of the user, as the monthly screen asks it.
using SyoyoHooks = monthly::ScreenHooks;

// Where the focus ends when a box receives it.
struct SyoyoFocus {
    bool rate = false;  // the rate box
    bool kojo = false;  // deduction column, else pay column
    int index = 1;
    bool select = false;
};

enum class SyoyoFamily { Sikyu, Kojo };

class SyoyoScreen : public monthly::InputScreen, public SyoyoAutoTarget {
public:
    SyoyoScreen(jet::Database& kyuyo, jet::Database& syokuin, const BonusProfile& profile, SyoyoContext ctx,
                BonusSettings settings, SyoyoHooks hooks = {});
    ~SyoyoScreen() override;

    // The opening: rates, layout, title and list; a step that fails is passed over.
    void Open() override;
    // Empty when the layout names a pay line, else the message that closes the screen.
    QString SetupRefusal() const override;
    QString OpeningNotice() const override;

    QString txtSantei;  // the rate box as typed

    bool ShowStaff() override;
    // The save of a save point; false only when it could not store the row (the user was told).
    bool SaveSyoyo();
    void Cancel();        // F7
    void Delete();        // F8

    // Edits. The rate's Enter: false (with a message) when the rate is no number.
    bool RateEnter();
    // Why a typed amount cannot be kept (no number, or more than the row's column holds), naming
    // the line; empty when it can, and for a line out of use or a row that takes no edits.
    QString AmountRefusal(SyoyoFamily f, int i, const QString& text) const;
    void SikyuLeft(int i, const QString& text);
    void KojoLeft(int i, const QString& text);
    void SetMode(int index);
    // The remark as the profile limits it.
    void SetBikou(const QString& text);
    QString LimitBikou(const QString& text) const;
    // The batch's start: the shown employee saved, then nobody shown; false when the save failed.
    bool StartBatch();
    // The period over six months, kept for the bonus month; the shown employee is recomputed.
    void SetOverSixMonths(bool over);
    bool overSixMonths() const { return overSix_; }
    // Where the focus goes from a box that received it, by the mode and the layout.
    SyoyoFocus ResolveFocus(SyoyoFamily f, int index) const;

    bool kakutei() const { return kakutei_; }
    // What an entry into a row a close locked (確定済) is told: the bonus month it belongs to.
    QString LockedRefusal() const;
    int mode() const { return int(model_->state().mode); }
    const BonusModel& model() const { return *model_; }
    BonusModel& model() { return *model_; }
    const BonusLayout& layout() const { return layout_; }
    const BonusEmployee& employee() const { return model_->employee(); }
    QString bikou() const { return bikou_; }
    QString syozoku() const { return syozoku_; }
    QString haizoku() const { return haizoku_; }
    // 扶養者数 as shown (the row's own count for a confirmed row).
    std::optional<int> fuyo() const { return fuyo_; }
    QString meimoku() const { return SyoyoMeimoku(date_); }
    QString siharai() const { return SyoyoSiharai(date_); }
    const SyoyoContext& context() const { return ctx_; }

    // The row the save would write.
    BonusRow BuildRow() const;

    // SyoyoAutoTarget: the batch drives the screen through these.
    void setTargetEnabled(bool enabled) override { enableScreen(enabled); }
    int nameListCount() const override { return int(names_.size()); }
    void setNameListIndex(int i) override { selectEntry(i); }
    Shown NameList_DblClick() override { return showFromList<Shown>(); }
    QString lblTingin() const override;
    void setTxtSantei(const QString& text) override { txtSantei = text; }
    void TxtSantei_KeyPress(int& keyAscii) override;
    bool saveShown() override { return SaveSyoyo(); }
    bool shownLocked() const override { return displayed() && kakutei_; }
    QString RunNotice() const override { return OpeningNotice(); }

protected:
    EmployeeQuery listQuery(NameListMode mode, const QString& furigana) const override;

private:
    void clearDisplay();
    monthly::ShownRowScreen shownRow();
    void recalc();
    void syncRate();
    // In January, with last year's data missing or unreadable: whether the clerk has the tax
    // computed without December (asked once); the reason no tax is computed when not.
    QString withoutPrevMonth(const BonusEmployee& emp);
    std::optional<bool> withoutPrevMonth_;
    // The health insurance's yearly cap, which the calculation does not apply: said once for the
    // employee shown when his bonus passes it.
    void noteKenpoYearCap();
    qint64 earlierKenpo_ = 0;  // the bases of his earlier bonuses of the fiscal year
    bool capTold_ = false;
    // Staff flags that disagree with his leaving or age for this bonus: said once for the
    // employee shown where the premiums are computed.
    void noteInsurance();
    bool insuranceTold_ = false;

    const BonusProfile& profile_;
    SyoyoContext ctx_;
    BonusSettings settings_;
    BonusLayout layout_;
    BonusContext calcCtx_;
    BonusTaxTables tables_;
    monthly::WithholdingCache taxes_;
    std::unique_ptr<BonusModel> model_;
    std::optional<QDate> date_;
    bool kakutei_ = false;
    bool overSix_ = false;
    LoadedRow loaded_;  // the shown employee's row as last read or written by this screen
    QString bikou_, syozoku_, haizoku_;
    std::optional<int> fuyo_;
};

inline constexpr int kBikouChars = 100;

inline const QString kMsgSetSyoyoMeisai = QStringLiteral("［各種登録］［賞与明細］を設定して下さい．");
inline const QString kMsgRateNotNumeric = QStringLiteral("算定率を数値で入力して下さい．");
// Months, days or hours of the base amount (the batch gives up to 999.99): past this no pay column holds the bonus.
inline const QString kMsgRateOutOfRange = QStringLiteral("算定率は０～９９９．９９９の範囲で入力して下さい．");
inline const QString kMsgKakuteiLocked = QStringLiteral("確定済の賞与データは修正できません．");

}  // namespace pelkan::bonus
