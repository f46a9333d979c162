#include "monthly/KyuyoAuto.h"

#include "common/SharedSettings.h"
#include "monthly/EntryRules.h"

#include <algorithm>

namespace pelkan::monthly {

namespace {

QList<KyuyoAutoTarget*>& targets() {
    static QList<KyuyoAutoTarget*> list;
    return list;
}

int syukinRowOf(KyuyoAutoTarget* t) {
    for (int r = 1; r <= 20; ++r)
        if (t->kintaiSyubetu(r) == 7)
            return r;
    return 0;
}

}  // namespace

KyuyoAutoTarget::~KyuyoAutoTarget() { UnregisterKyuyoAutoTarget(this); }

void RegisterKyuyoAutoTarget(KyuyoAutoTarget* t) {
    if (!targets().contains(t))
        targets().append(t);
}
void UnregisterKyuyoAutoTarget(KyuyoAutoTarget* t) { targets().removeAll(t); }

KyuyoAutoTarget* FindKyuyoAutoTarget() {
    for (KyuyoAutoTarget* t : targets())
        if (t->formName().toLower().contains(QStringLiteral("frmkyu0")))
            return t;
    return nullptr;
}

void EnableKyu0Forms(bool enabled) {
    for (KyuyoAutoTarget* t : targets())
        if (t->formName().toLower().contains(QStringLiteral("frmkyu0")))
            t->setTargetEnabled(enabled);
}

QString CheckAutoRun(KyuyoAutoTarget* target, const QString& nisu, const QString& jikan) {
    if (!parseAmount(nisu) || !parseAmount(jikan))
        return kMsgSetBoth;
    if (!target)
        return kMsgNoScreen;
    const int row = syukinRowOf(target);
    if (row == 0)
        return kMsgNoSyukinRow;
    const int kubun = target->kintaiNyuryokuKubun(row);
    const std::pair<QString, QString> boxes[] = {{QStringLiteral("出勤日数"), nisu}, {QStringLiteral("出勤時間"), jikan}};
    for (const auto& [caption, v] : boxes) {
        // What the screen's attendance box could not have taken as typed is no value to register.
        if (v.trimmed().size() > kKintaiTypedLength)
            return QStringLiteral("「%1」は%2文字までで入力して下さい．")
                .arg(caption, ToFullWidthDigits(QString::number(kKintaiTypedLength)));
        const QString m = CheckKintaiEnter(kubun, FormatKintai(kubun, v));
        if (!m.isEmpty())
            return QStringLiteral("「%1」は").arg(caption) + m;
    }
    return {};
}

KyuyoAutoRun::KyuyoAutoRun(KyuyoAutoTarget* target, QString nisu, QString jikan)
    : target_(target), nisu_(std::move(nisu)), jikan_(std::move(jikan)) {
    row_ = target_ ? syukinRowOf(target_) : 0;
    if (target_)
        target_->setBatchRunning(true);
}

bool KyuyoAutoRun::finished() const {
    return cancelled_ || !target_ || row_ == 0 || next_ >= target_->nameListCount();
}

bool KyuyoAutoRun::finish() {
    cancelled_ = true;
    if (target_)
        target_->setBatchRunning(false);
    // Nobody was shown by the run when it stopped on a save that failed: nothing to save.
    if (!target_ || next_ == 0 || saveFailed_)
        return !saveFailed_;
    lastSaveFailed_ = !target_->saveShown();
    return !lastSaveFailed_;
}

int KyuyoAutoRun::stored() const {
    // A locked row's save writes nothing and cannot fail: the ones counted here are shown ones.
    if (lastSaveFailed_)
        return next_ - 1 - locked_;
    return std::max(0, (saveFailed_ ? next_ - 2 : next_) - locked_);
}

QString KyuyoAutoEndText(int total, int visited, int stored, int locked, bool whole, bool stopped) {
    const QString notLocked = QStringLiteral("確定済の%1人は登録していません．").arg(locked);
    if (!whole || stored + locked < visited || (stopped && visited < total))
        return KyuyoAutoStoppedText(total, stored) + (locked > 0 ? notLocked : QString());
    if (locked == 0)
        return kHelpDone;
    if (stored == 0)
        return QStringLiteral("%1人とも確定済のため，何も登録していません．").arg(locked);
    return QStringLiteral("%1人中%2人を登録しました．").arg(total).arg(stored) + notLocked;
}

QString KyuyoAutoBelowZeroText(const QStringList& employees) {
    if (employees.isEmpty())
        return {};
    // A message box holds a screenful.
    constexpr int kShown = 15;
    QStringList lines = employees.mid(0, kShown);
    if (employees.size() > kShown)
        lines << QStringLiteral("ほか %1 人").arg(employees.size() - kShown);
    return QStringLiteral("次の職員の支給額が0円を下回りました（登録はしています）．\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n欠勤などの勤怠と単価算出条件（日額単価・残業単価）を確かめて下さい．");
}

bool KyuyoAutoRun::step() {
    if (finished())
        return false;
    const int i = next_++;
    target_->setNameListIndex(i);
    const KyuyoAutoTarget::Shown shown = target_->NameList_DblClick();
    if (shown == KyuyoAutoTarget::Shown::SaveFailed) {
        cancelled_ = saveFailed_ = true;  // the screen has said why; the rest would meet the same refusal
        return false;
    }
    if (shown == KyuyoAutoTarget::Shown::Refused)
        return !finished();  // never typed into the employee shown before
    if (target_->shownLocked()) {
        ++locked_;  // shown as stored: a close has locked the row
        return !finished();
    }
    const QString tingin = target_->lblTingin();
    QString value;
    if (tingin == QStringLiteral("月給") || tingin == QStringLiteral("日給"))
        value = nisu_;
    else if (tingin == QStringLiteral("時給"))
        value = jikan_;
    if (!value.isNull())
        target_->setKintaiText(row_, FormatKintai(target_->kintaiNyuryokuKubun(row_), value));
    target_->SyukinNisu(row_);
    if (!tingin.isEmpty())
        target_->recalcTotals();
    if (const QString lines = target_->shownBelowZero(); !lines.isEmpty())
        belowZero_ << target_->shownEmployee() + QStringLiteral("：") + lines;
    return !finished();
}

}  // namespace pelkan::monthly
