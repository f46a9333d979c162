#include "bonus/SyoyoAuto.h"

#include "monthly/rules/Money.h"

namespace pelkan::bonus {

QString AutoRateText(const QString& text) {
    const std::optional<monthly::Currency> v = monthly::parseAmount(text);
    if (!v)
        return {};
    // Two places, a half away from zero, as the format rounds.
    const qint64 raw = v->raw(), mag = raw < 0 ? -raw : raw;
    const qint64 hundredths = (mag + 50) / 100;
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 && hundredths != 0 ? QStringLiteral("-") : QString())
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString AutoRateRefusal(const QString& caption, const QString& text, int wholeDigits) {
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<monthly::Currency> v = monthly::parseAmount(text);
    if (!v)
        return monthly::NotNumericMessage(caption);
    if (v->raw() < 0)
        return QStringLiteral("「%1」にマイナスの値は入力できません．0以上の値を入力して下さい．").arg(caption);
    const QString rate = AutoRateText(text);
    if (rate.indexOf(u'.') > wholeDigits)
        return QStringLiteral("「%1」は%2.99までの値で入力して下さい．").arg(caption, QString(wholeDigits, u'9'));
    return {};
}

SyoyoAutoRun::SyoyoAutoRun(SyoyoAutoTarget* target, QString tuki, QString niti, QString jikan)
    : target_(target), tuki_(std::move(tuki)), niti_(std::move(niti)), jikan_(std::move(jikan)) {
    // The list is counted once, when the run starts.
    total_ = target_ ? target_->nameListCount() : 0;
}

bool SyoyoAutoRun::finished() const { return cancelled_ || !target_ || next_ >= total_; }

bool SyoyoAutoRun::step() {
    if (finished())
        return false;
    const int i = next_++;
    target_->setNameListIndex(i);
    const SyoyoAutoTarget::Shown shown = target_->NameList_DblClick();
    if (shown == SyoyoAutoTarget::Shown::SaveFailed) {
        // The screen has said why; the rest would meet the same refusal.
        saveFailed_ = true;
        cancelled_ = true;
        return false;
    }
    if (shown == SyoyoAutoTarget::Shown::Refused)
        return !finished();  // never typed into the employee shown before
    if (target_->shownLocked()) {
        ++locked_;  // shown as stored: a close has locked the row
        return !finished();
    }
    const QString tingin = target_->lblTingin();
    QString rate;
    if (tingin == QStringLiteral("月給"))
        rate = AutoRateText(tuki_);
    else if (tingin == QStringLiteral("日給"))
        rate = AutoRateText(niti_);
    else if (tingin == QStringLiteral("時給"))
        rate = AutoRateText(jikan_);
    if (!rate.isEmpty())
        target_->setTxtSantei(rate);
    int key = 13;
    target_->TxtSantei_KeyPress(key);
    return !finished();
}

QString SyoyoAutoRun::finish() {
    // The last employee's row is stored now, not left to the next move on the screen.
    const bool saved = !target_ || saveFailed_ || target_->saveShown();
    const bool complete = !saveFailed_ && next_ >= total_ && saved;
    const QString notLocked = QStringLiteral("確定済の%1人は保存していません．").arg(locked_);
    if (complete && locked_ == 0)
        return kAutoHelpDone;
    if (complete && locked_ == next_)
        return QStringLiteral("%1人とも確定済のため，何も保存していません．").arg(locked_);
    if (complete)
        return QStringLiteral("%1人中%2人を計算し保存しました．").arg(total_).arg(next_ - locked_) + notLocked;
    // An employee whose predecessor could not be saved was not computed.
    const int done = (saveFailed_ ? next_ - 1 : next_) - locked_;
    return QStringLiteral("%1人中%2人まで計算し，中止しました．").arg(total_).arg(done) + (locked_ > 0 ? notLocked : QString());
}

}  // namespace pelkan::bonus
