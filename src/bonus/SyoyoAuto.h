#pragma once
// The batch bonus registration without its widgets: what it drives on the bonus input screen
// that opened it (any year's), and the run, one employee per step so that a timer can pace it
// and a cancel stop it. The run ends by saving the employee it showed last.
#include <QString>

namespace pelkan::bonus {

class SyoyoAutoTarget {
public:
    virtual ~SyoyoAutoTarget() = default;
    virtual void setTargetEnabled(bool enabled) = 0;
    virtual int nameListCount() const = 0;
    // Selects entry i of the list, which puts its employee number into the ID box.
    virtual void setNameListIndex(int i) = 0;
    enum class Shown { Yes, Refused, SaveFailed };
    // Saves the employee shown before and shows the one of the ID box.
    virtual Shown NameList_DblClick() = 0;
    virtual QString lblTingin() const = 0;  // "月給", "日給", "時給", "年俸" or empty
    virtual void setTxtSantei(const QString& text) = 0;
    // The rate box's Enter: formats the rate and, in 自動計算, recomputes the bonus.
    virtual void TxtSantei_KeyPress(int& keyAscii) = 0;
    // Saves the employee on screen; false when the write failed (the screen said why).
    virtual bool saveShown() = 0;
    // The employee on screen has a row locked by a close (確定済): nothing is computed for it.
    virtual bool shownLocked() const { return false; }
    // What the screen said of its month when it opened, said again before a batch runs over it.
    virtual QString RunNotice() const { return {}; }
};

inline const QString kAutoHelpDone = QStringLiteral("上記算定率で計算し，終了しました．");

// The rate text the batch writes: two decimals ("##0.#0"); empty when text is no number.
QString AutoRateText(const QString& text);
// The refusal of a rate box's text, naming the box: text that is no number, a negative rate, or
// one with more whole digits than the box's hint shows ("月数[**.**]": 2). Empty passes.
QString AutoRateRefusal(const QString& caption, const QString& text, int wholeDigits);

class SyoyoAutoRun {
public:
    SyoyoAutoRun(SyoyoAutoTarget* target, QString tuki, QString niti, QString jikan);
    // Registers the next employee; false when there is none left (or the run was stopped).
    bool step();
    void cancel() { cancelled_ = true; }
    bool finished() const;
    // Saves the employee shown last and gives the text that ends the run: a complete run and
    // a stopped one are told apart, and so are the locked rows it left as stored.
    QString finish();
    int visited() const { return next_; }
    int total() const { return total_; }

private:
    SyoyoAutoTarget* target_;
    QString tuki_, niti_, jikan_;
    int total_ = 0;
    int next_ = 0;
    int locked_ = 0;  // employees shown whose rows a close had locked
    bool cancelled_ = false;
    bool saveFailed_ = false;
};

}  // namespace pelkan::bonus
