#pragma once
// The batch attendance registration without its widgets: what it drives on an open monthly
// input screen (any year's), found among the open screens rather than by form names, and
// the run itself, one employee per step so that a timer can pace it and a cancel stop it.
#include <QList>
#include <QString>
#include <QStringList>

namespace pelkan::monthly {

class KyuyoAutoTarget {
public:
    virtual ~KyuyoAutoTarget();
    virtual QString formName() const = 0;
    virtual void setTargetEnabled(bool enabled) = 0;
    virtual int nameListCount() const = 0;
    // Selects entry i of the list, which puts its employee number into the number box.
    virtual void setNameListIndex(int i) = 0;
    enum class Shown { Yes, Refused, SaveFailed };
    // Saves the employee shown before and shows the one of the number box: Refused when that
    // employee cannot be shown, SaveFailed when the one before could not be saved (and stays).
    virtual Shown NameList_DblClick() = 0;
    virtual QString lblTingin() const = 0;  // "月給", "日給", "時給", "年俸" or empty
    virtual int kintaiSyubetu(int row) const = 0;       // 勤怠種別 of attendance row 1..20
    virtual int kintaiNyuryokuKubun(int row) const = 0; // 入力区分 of attendance row 1..20
    virtual void setKintaiText(int row, const QString& text) = 0;
    virtual void SyukinNisu(int row) = 0;
    // The rest of the chain after the attendance-driven pay: totals, insurance, tax, deduction
    // total, net pay and its split, so that the row the screen saves is whole.
    virtual void recalcTotals() = 0;
    // Saves the employee on screen; false when the write failed (the screen said why).
    virtual bool saveShown() = 0;
    // The employee on screen has a row locked by a close (確定済): nothing is typed into it.
    virtual bool shownLocked() const { return false; }
    // What the screen said of its month when it opened, said again before a batch runs over it.
    virtual QString RunNotice() const { return {}; }
    // The employee on screen as the batch's end names him ("101 山田 太郎"), and his computed
    // pay lines and net pay below 0 (empty when none is).
    virtual QString shownEmployee() const { return {}; }
    virtual QString shownBelowZero() const { return {}; }
    // While a run goes, a pay below 0 is not told per employee: the run lists them at its end.
    virtual void setBatchRunning(bool) {}
};

// Open screens add themselves when they open and leave when they close.
void RegisterKyuyoAutoTarget(KyuyoAutoTarget* t);
void UnregisterKyuyoAutoTarget(KyuyoAutoTarget* t);
// The first open screen whose name in lower case contains "frmkyu0"; nullptr when none.
KyuyoAutoTarget* FindKyuyoAutoTarget();
// Enables or disables every open monthly input screen.
void EnableKyu0Forms(bool enabled);

// The characters the monthly screen's attendance box takes as they are typed.
inline constexpr int kKintaiTypedLength = 5;
inline const QString kMsgSetBoth = QStringLiteral("出勤日数および出勤時間を設定して下さい．");
inline const QString kAskRerun = QStringLiteral("再登録を行います．よろしいですか？");
inline const QString kHelpRunning = QStringLiteral("実行中です．．．しばらくお待ち下さい");
inline const QString kHelpDone = QStringLiteral("一括登録を終了しました．．．");
// What a run stopped by the user says it did: of total employees, done were registered.
inline QString KyuyoAutoStoppedText(int total, int done) {
    return QStringLiteral("%1人中%2人まで登録し，中止しました．").arg(total).arg(done);
}
// What a run that has ended says: done, stopped (by the user or a failed save) after `stored`
// rows, and of the `locked` rows a close had locked (確定済) that none was registered.
QString KyuyoAutoEndText(int total, int visited, int stored, int locked, bool whole, bool stopped);
// What the batch says at its end of the employees whose pay it left below 0, each as
// "101 山田 太郎：本給 -201,000円"; empty when there were none.
QString KyuyoAutoBelowZeroText(const QStringList& employees);
inline const QString kMsgNoScreen = QStringLiteral("給与変動項目入力の画面が開かれていません．");
inline const QString kMsgNoSyukinRow = QStringLiteral("［勤怠登録］に出勤日数の項目がありません．");

// Why a run cannot start (the message to show), or empty when it can: both boxes must hold
// numbers written as the days-worked row reads them, and an open screen with such a row.
QString CheckAutoRun(KyuyoAutoTarget* target, const QString& nisu, const QString& jikan);

class KyuyoAutoRun {
public:
    KyuyoAutoRun(KyuyoAutoTarget* target, QString nisu, QString jikan);
    // Registers the next employee; false when there is none left (or the run was cancelled).
    bool step();
    void cancel() { cancelled_ = true; }
    bool finished() const;
    // Saves the employee shown last, before the run is told ended: a run that has said it
    // is done has stored every row it registered. False when that save failed.
    bool finish();
    int visited() const { return next_; }
    // The employees whose rows the run stored: a failed save stores neither the employee it was
    // for nor the one the run was about to show, and a locked row is never written.
    int stored() const;
    // The employees shown whose rows a close had locked: left as stored.
    int locked() const { return locked_; }
    // The employees whose computed pay or net pay the run left below 0 (KyuyoAutoBelowZeroText).
    const QStringList& belowZero() const { return belowZero_; }

private:
    KyuyoAutoTarget* target_;
    QString nisu_, jikan_;
    int row_ = 0;
    int next_ = 0;
    int locked_ = 0;
    bool cancelled_ = false;
    bool saveFailed_ = false;
    bool lastSaveFailed_ = false;
    QStringList belowZero_;
};

}  // namespace pelkan::monthly
