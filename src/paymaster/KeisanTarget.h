#pragma once
// What the batch calculation drives: an open pay master form, reached through these members
// rather than by looking a form up by its name and calling it by name.
#include "platform/Progress.h"

#include <QList>
#include <QString>
#include <functional>

namespace pelkan::paymaster {

class KeisanTarget {
public:
    virtual ~KeisanTarget();
    virtual QString formName() const = 0;
    virtual void setTargetEnabled(bool enabled) = 0;
    virtual int listIndex() const = 0;   // NameList.ListIndex, -1 none
    virtual int listCount() const = 0;   // NameList.ListCount
    virtual void setListIndex(int i) = 0;  // selects the entry; its ID is what the load reads
    virtual QString lblKyuyo() const = 0;
    // False when the load failed (the form has said why); the employee is then passed over.
    virtual bool KyuyoMasterLoad() = 0;
    virtual void Keisan() = 0;
    virtual void Zangyo() = 0;
    virtual void KyuyoMasterSave() = 0;
};

// The open targets in the order they were opened; a target adds itself when it opens and
// leaves when it closes.
void RegisterKeisanTarget(KeisanTarget* t);
void UnregisterKeisanTarget(KeisanTarget* t);
// The first open target whose name in lower case contains "frmtou1"; nullptr when none.
KeisanTarget* FindKeisanTarget();

// The dialog's choices: OptionSel (-1 none, 0 "表示者", 1 "全員") and the four pay types.
struct BatchChoice {
    int option = -1;
    bool nenpo = false, gekkyu = false, nikkyu = false, jikyu = false;
};

struct BatchOutcome {
    QString message;  // shown with ShowMsg when not empty
    bool ran = false; // the status line then ends with "終了しました．"
    int saved = 0;    // masters recalculated and saved
    bool stopped = false;  // the user stopped a "全員" run after `visited` of the list
    int visited = 0;
};

inline const QString kChooseTargets = QStringLiteral("対象者の選択を行ってください．");
inline const QString kNobodyShown = QStringLiteral("計算対象者が表示されていません．");
inline const QString kRunning = QStringLiteral("計算中です．．．．しばらくお待ちください。");
inline const QString kFinished = QStringLiteral("終了しました．");
// What a "全員" run stopped by the user says it did.
inline QString StoppedText(int total, int done) {
    return QStringLiteral("%1人中%2人まで計算し，中止しました．").arg(total).arg(done);
}

// A run of the batch over target (nullptr: no target, nothing is called). The progress is told
// after each employee of a "全員" run how many of the list are done; a stop ends the run there
// (each employee's master is saved whole before the next is loaded).
BatchOutcome RunBatch(KeisanTarget* target, const BatchChoice& choice, Progress* progress = nullptr);

}  // namespace pelkan::paymaster
