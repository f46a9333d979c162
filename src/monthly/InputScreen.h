#pragma once
// What the monthly and the bonus input screens share without their widgets: the employee list
// and its selection, the number box and the shown employee, the questions they ask, the
// processing period they hold, and the moves F1..F4 between employees.
#include "common/EmployeeList.h"
#include "monthly/MonthlyStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::monthly {

using pelkan::kMsgAtFirst;
using pelkan::kMsgAtLast;
using pelkan::NameEntry;
using pelkan::StaffIdOf;

// The query of the input screens' lists: the employees in service, all of them or those whose
// ﾌﾘｶﾞﾅ begins with the text.
EmployeeQuery ActiveStaffQuery(NameListMode mode, const QString& furigana);

// What the screen asks of the user.
struct ScreenHooks {
    std::function<void(const QString&)> showMsg;                               // ShowMsg
    std::function<bool(const QString&)> askYesNo;                              // AskYesNo: true for Yes
    std::function<bool(const QString& title, const QString&)> askTitled;       // Yes/No, No the default
    std::function<void()> changed;        // the state changed from outside the view (the batch)
    std::function<void(bool)> setEnabled; // the batch disables the screen while it runs
};

// Where the two screens' lists part.
struct NameListRules {
    bool paddedNumber = false;         // an entry selected puts "0######" into the number box
    bool emptiedWhenUnreadable = false;  // a list that cannot be read again is left empty
    // A move that finds no entry (an empty list, 前 without a selection) still shows the
    // employee of the number box; else it does nothing more.
    bool movesToNumberBox = false;
};

class InputScreen {
public:
    virtual ~InputScreen();

    // The opening: layout, title texts and the list. A step that fails is passed over, as the
    // opening goes on.
    virtual void Open() = 0;
    // Empty when the layout can be worked with, else the message that closes the screen.
    virtual QString SetupRefusal() const = 0;
    // What the user is told when the screen has opened: the tables cannot tax this year's months.
    virtual QString OpeningNotice() const = 0;

    // All the employees the list takes, or those whose ﾌﾘｶﾞﾅ begins with the text.
    void FillNameList(NameListMode mode, const QString& furigana = {});
    const QList<NameEntry>& names() const { return names_.entries(); }
    int listIndex() const { return names_.index(); }
    // Selects an entry and puts its number into the number box; no such entry changes nothing.
    void selectEntry(int i);

    QString txtId;   // the number box
    QString dispId;  // the shown number; empty when no employee is displayed
    bool displayed() const { return !dispId.isEmpty(); }

    // Shows the employee of the number box, after saving the one shown before. False when the
    // save failed (the shown employee stays) or no employee could be shown.
    virtual bool ShowStaff() = 0;
    // Why the last ShowStaff did not show the employee: the save before it failed.
    bool lastSaveFailed() const { return saveFailed_; }
    // The save of a save point; false only when the row could not be stored (the user was told).
    virtual bool saveShown() = 0;
    // The processing period the screen was opened in: from then on each save is refused, the
    // employee given up unsaved, once a close has ended that month.
    void holdPeriod(const ProcessingPeriod& p) { period_ = p; }

    // F1..F4: save, then the first, previous, next or last entry.
    bool Move(int key);

protected:
    InputScreen(jet::Database& kyuyo, jet::Database& syokuin, ScreenHooks hooks, NameListRules rules);

    // Whom the list takes.
    virtual EmployeeQuery listQuery(NameListMode mode, const QString& furigana) const;
    void tell(const QString& text) const;
    bool ask(const QString& text) const;
    // The questions of ｷｬﾝｾﾙ and 削除 (`what`: 月次データ, 賞与データ); a confirmed row goes only on
    // a question that says it is confirmed.
    bool askCancel(const QString& name) const;
    bool askDelete(const QString& name, const QString& what, bool confirmed) const;
    // What the save and the delete of the shown row name and do on this screen.
    ShownRowScreen shownRowOf(const QString& name, const QString& what, std::function<void()> showTheirs,
                              std::function<void()> clear);
    void enableScreen(bool enabled);
    // The batch's double-click in the list: the employee shown, and what became of it.
    template <class Shown>
    Shown showFromList() {
        const bool shown = ShowStaff();
        if (hooks_.changed)
            hooks_.changed();
        return shown ? Shown::Yes : saveFailed_ ? Shown::SaveFailed : Shown::Refused;
    }

    jet::Database& kyuyo_;
    jet::Database& syokuin_;
    ScreenHooks hooks_;
    EmployeeList names_;
    std::optional<ProcessingPeriod> period_;
    bool saveFailed_ = false;

private:
    NameListRules rules_;
};

// The notices of an opening that say something, one paragraph each.
QString JoinNotices(QStringList notices);

}  // namespace pelkan::monthly
