// The registration screen's checks: the new-or-existing decision on the number, the same name,
// and what each box says as the focus comes in and goes.
#include "staff/FrmTou0Base.h"
#include "staff/FrmTou0Base_p.h"

#include "common/Databases.h"
#include "common/MsgBox.h"
#include "common/RecordHelpers.h"
#include "common/TableNames.h"
#include "platform/db/JetError.h"
#include "platform/ui/EntrySelection.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

using tou0::isNumber;

// Returns true only when a namesake exists and the user does not answer Yes to registering anyway;
// left() then empties the screen and the number. A number that does not parse clears the record
// and returns false, so no question is asked. A failed lookup leaves `same` false and also passes
// without a question.
bool FrmTou0Base::CheckSameName() {
    const auto id = ParseSyokuinId(TxtId->text());
    if (!id) {
        InitSyokuin();
        return false;
    }
    bool same = false;
    try {
        same = ExistsSameName(Myouji->text(), Namae->text(), *id);
    } catch (const jet::JetError&) {
    }
    if (!same) return false;
    return AskYesNo(Myouji->text() + u"　"_s + Namae->text() + u"さんはすでに登録されています．\r\n登録を行いますか？"_s) != ui::vbYes;
}

void FrmTou0Base::TxtIdLeft() {
    const QString t = TxtId->text();
    // The number shown typed again is read again: another copy may have saved it since. Edits
    // not saved yet stay on the screen.
    const bool again = std::exchange(IdTyped, false) && !changed();
    // Leaving the box with the number Bid already holds does nothing, unless it was typed again
    // with no unsaved edits. A blank number is let go quietly, while other text that is not a
    // number takes the focus back.
    if ((t == Bid->text() && !again) || !isNumber(t)) {
        if (!t.trimmed().isEmpty() && !isNumber(t)) TxtId->setFocus();
        return;
    }
    // The box is rewritten before parsing, and Bid copies this form at the end, so the next
    // untouched leave compares equal.
    TxtId->setText(ToNarrow(t).trimmed());
    const qint32 id = *ParseSyokuinId(TxtId->text());
    qint32 n = 0;
    try {
        n = CountRows(dbs().DbSyokuin, tables::KihonJoho, u"職員ID"_s, id);
    } catch (const jet::JetError&) {
    }
    if (profile_.watchesChanges) LockNavigation(true);
    if (n == 0) {
        SinkiMode = true;
        showMode(true);
        InitSyokuin();
        // The search filters prefill the new employee's boxes after InitSyokuin has run; index 0
        // or no selection (-1) leaves them as they are.
        if (Syozokumei->currentIndex() > 0) Syozoku->setEditText(Syozokumei->currentText());
        if (Haizokumei->currentIndex() > 0) Haizoku->setEditText(Haizokumei->currentText());
    } else {
        SinkiMode = false;
        showMode(false);
        LoadSyokuin();
    }
    Bid->setText(TxtId->text());
}

void FrmTou0Base::leaveDate(QLineEdit* box, const QString& caption) {
    const DateLeave l = DateOnLeave(box->text(), caption, profile_.twoDigitYears);
    // The text goes back into the box even when the date is refused, so KeepRefused acts on what
    // the user now sees.
    box->setText(l.text);
    if (!l.message.isEmpty()) {
        QApplication::beep();
        ShowMsg(l.message);
        ui::KeepRefused(box);
    }
}

// Works in two stages: the box's own count must pass first, and only then are all eight counts
// checked against each other and the spouse option.
void FrmTou0Base::leaveFuyou(int index) {
    QLineEdit* left = Fuyou[size_t(index)];
    if (const QString why = CheckFuyouCount(left->text(), profile_.fuyouCaptions[size_t(index)]); !why.isEmpty()) {
        ShowMsg(why);
        ui::KeepRefused(left);
        return;
    }
    // CheckFuyou works on this copy and may change entries in it; only boxes whose count differs
    // are written back, before its message is shown.
    std::array<QString, 8> counts;
    for (size_t i = 0; i < 8; ++i) counts[i] = Fuyou[i]->text();
    const QString msg = CheckFuyou(counts, index, Haiguu[0]->isChecked(), profile_.fuyouCheck);
    for (size_t i = 0; i < 8; ++i)
        if (Fuyou[i]->text() != counts[i]) Fuyou[i]->setText(counts[i]);
    if (!msg.isEmpty()) ShowMsg(msg);
}

void FrmTou0Base::entered(QWidget* w) {
    // This offer comes before SinkiMode is reset below, so the mode of the record being left still
    // stands while the user is asked.
    if (w == TxtId || w == NameList || w == Syozokumei || w == Haizokumei) offerSaveOnLeave();
    if (w == TxtId) SinkiMode = false;
    if ((w == Myouji || w == Namae) && TxtId->text().trimmed().isEmpty()) {
        // Deferred to the event loop, because the focus change that led here is still in progress.
        QTimer::singleShot(0, TxtId, qOverload<>(&QWidget::setFocus));
        return;
    }
    if (w == Birthday) Birthday->setText(DateOnEnter(Birthday->text(), profile_.twoDigitYears));
    if (const auto* f = binder_.fieldOf(w)) {
        if (f->ime == ImeMode::Hiragana || f->ime == ImeMode::HalfKatakana) OpenIme(w);
        else if (f->ime == ImeMode::Off) CloseIme(w);
        if (f->selectAll)
            if (auto* e = qobject_cast<QLineEdit*>(w)) ui::SelectOnEntry(e);
    }
}

void FrmTou0Base::left(QWidget* w) {
    if (w == TxtId) TxtIdLeft();
    else if (w == Myouji || w == Namae) {
        QLineEdit* other = w == Myouji ? Namae : Myouji;
        // The order matters: CheckSameName may put up a question, so it runs only once a name part
        // has changed and the other part is filled in.
        if ((MyoujiChanged || NamaeChanged) && !other->text().trimmed().isEmpty() && CheckSameName()) {
            InitSyokuin();
            TxtId->clear();
        }
    } else if (w == Birthday) leaveDate(Birthday, u"生年月日"_s);
    else if (w == SyugyoYear) leaveDate(SyugyoYear, u"就職年月日"_s);
    else if (w == TaisyokuYear) leaveDate(TaisyokuYear, u"退職年月日"_s);
    else if (w == Kouzano) {
        if (const QString why = CheckKouzano(Kouzano->text()); !why.isEmpty()) {
            ShowMsg(why);
            ui::KeepRefused(Kouzano);  // the correction replaces what was refused
        }
    } else
        for (int i = 0; i < 8; ++i)
            if (w == Fuyou[size_t(i)]) leaveFuyou(i);
}

}  // namespace pelkan::staff
