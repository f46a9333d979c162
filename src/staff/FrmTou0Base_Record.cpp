// The registration screen's record: the lists it offers, the controls gathered into a record and a
// record shown, the load and the save.
#include "staff/FrmTou0Base.h"

#include "common/FormControls.h"
#include "common/LoadedRow.h"
#include "common/MsgBox.h"
#include "common/NameList.h"
#include "common/StaffDates.h"
#include "platform/db/JetError.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

namespace {
// A master's names into the entry combo and into its filter, which starts with "show all".
void fillMasterCombos(QComboBox* entry, QComboBox* filter, const QString& all, std::vector<ListEntry> (*read)()) {
    entry->clear();
    filter->clear();
    filter->addItem(all);
    try {
        for (const ListEntry& e : read()) {
            entry->addItem(e.text, e.id);
            filter->addItem(e.text, e.id);
        }
    } catch (const jet::JetError&) {
    }
    // The entry combo of an untouched screen stays empty: the first name added would otherwise
    // be chosen, and the screen just opened count as changed.
    entry->setCurrentIndex(-1);
    filter->setCurrentIndex(0);
}
}  // namespace

void FrmTou0Base::LoadSyozokuList() { fillMasterCombos(Syozoku, Syozokumei, u"すべてを表示"_s, &staff::LoadSyozokuList); }

void FrmTou0Base::LoadHaizokuList() { fillMasterCombos(Haizoku, Haizokumei, u"すべてを表示   "_s, &staff::LoadHaizokuList); }

void FrmTou0Base::LoadGinkoList() {
    Ginkou->clear();
    try {
        for (const ListEntry& e : staff::LoadGinkoList()) Ginkou->addItem(e.text, e.id);
    } catch (const jet::JetError&) {
    }
    Ginkou->setCurrentIndex(-1);
}

void FrmTou0Base::LoadSikyuList() {
    for (QComboBox* c : {CmbKyuSikyu, CmbSyoyoSikyu}) {
        c->clear();
        for (const QString& s : SikyuSplitEntries()) c->addItem(s);
        c->setCurrentIndex(-1);
    }
}

void FrmTou0Base::FillNameList() {
    NameListQuery q;
    if (KanaSearch) {
        q.kana = TxtKana->text();
        KanaSearch = false;
    } else {
        if (Syozokumei->currentIndex() > 0) q.syozoku = Syozokumei->currentText();
        if (Haizokumei->currentIndex() > 0) q.haizoku = Haizokumei->currentText();
    }
    NameList->clear();
    try {
        AddNameItems(NameList, staff::FillNameList(q));
    } catch (const jet::JetError&) {
    }
    Touroku->setText(QString::number(NameList->count()));
}

SyokuinRecord FrmTou0Base::recordFromControls() const {
    SyokuinRecord r;
    r.id = ParseSyokuinId(TxtId->text()).value_or(0);
    binder_.gather(r);
    if (Otoko->isChecked() || Onna->isChecked()) r.onna = Onna->isChecked();
    // 振込 without a split is told at the save, never taken for cash.
    const auto split = [](const QComboBox* c) { return c->currentIndex() < 0 ? kNoSplit : c->currentIndex() + 1; };
    if (KGenkin->isChecked()) r.kyuyoSikyu = 0;
    else if (KFurikomi->isChecked()) r.kyuyoSikyu = split(CmbKyuSikyu);
    if (SGenkin->isChecked()) r.syoyoSikyu = 0;
    else if (SFurikomi->isChecked()) r.syoyoSikyu = split(CmbSyoyoSikyu);
    else if (NoSyoyo->isChecked()) r.syoyoSikyu = 5;
    return r;
}

void FrmTou0Base::showRecord(const SyokuinRecord& r) {
    binder_.show(r);
    if (r.onna) (*r.onna ? Onna : Otoko)->setChecked(true);
    // The option first, then the split, so that the stored split wins over the option's default.
    if (r.kyuyoSikyu) {
        if (*r.kyuyoSikyu == 0) KGenkin->setChecked(true);
        else {
            KFurikomi->setChecked(true);
            CmbKyuSikyu->setCurrentIndex(*r.kyuyoSikyu - 1);
        }
    }
    if (r.syoyoSikyu) {
        if (*r.syoyoSikyu == 0) SGenkin->setChecked(true);
        else if (*r.syoyoSikyu == 5) NoSyoyo->setChecked(true);
        else {
            SFurikomi->setChecked(true);
            CmbSyoyoSikyu->setCurrentIndex(*r.syoyoSikyu - 1);
        }
    }
}

void FrmTou0Base::LoadSyokuin() {
    std::optional<SyokuinRecord> r;
    SyokuinRows rows;
    const auto id = ParseSyokuinId(TxtId->text());
    try {
        if (id) {
            rows = ReadSyokuinRows(*id, profile_);
            r = SyokuinOf(rows, *id, profile_);
        }
    } catch (const jet::JetError&) {
    }
    // Nothing of the employee shown before may stay for a later save of this one.
    const QString idText = TxtId->text();
    ClearControls(this, ExceptControls);
    TxtId->setText(idText);
    if (r) showRecord(*r);
    LoadedRows = rows;
    LoadedId = r ? *id : 0;
    MyoujiChanged = NamaeChanged = false;
    SinkiMode = false;
    LoadedSignature = signature();
}

void FrmTou0Base::InitSyokuin() {
    TxtId->setEnabled(true);
    const QString idText = TxtId->text();
    forgetShown();
    TxtId->setText(idText);
    showRecord(staff::InitSyokuin());
}

void FrmTou0Base::forgetShown() {
    ClearControls(this, ExceptControls);
    // Nobody is on show: the number entered next is decided anew and loaded, even the one
    // decided last.
    Bid->clear();
    LoadedRows.clear();
    LoadedId = 0;
}

bool FrmTou0Base::SaveSyokuin() {
    const SyokuinRecord r = recordFromControls();
    if (r.myouji.isEmpty() || r.id <= 0) Bid->clear();
    // The number typed over the one shown and not yet left: what the boxes hold belongs to
    // another employee, or to nobody.
    if (!SinkiMode && r.id > 0 && r.id != LoadedId && !r.myouji.isEmpty()) {
        ShowMsg(u"職員番号 %1 の職員データは表示されていません．職員番号を入れ直して下さい．登録されていません．"_s.arg(r.id));
        return false;
    }
    SaveResult res = staff::SaveSyokuin(r, SinkiMode, profile_, &LoadedRows);
    while (res.outcome == SaveOutcome::OtherClerk) {
        if (AskOtherClerk([](const QString& q) { return AskYesNo(q) == ui::vbYes; }, r.myouji + u"　"_s + r.namae,
                          u"職員データ"_s)
            == OtherClerkChoice::SeeTheirs) {
            TxtId->setText(QString::number(r.id));
            LoadSyokuin();
            return false;
        }
        const SyokuinRows seen = res.storedRows;
        res = staff::SaveSyokuin(r, SinkiMode, profile_, &seen);
    }
    if (!res.ok()) {
        ShowMsg(res.message);
        return false;
    }
    // Stored all the same: the dates are the clerk's to put right.
    if (res.outcome == SaveOutcome::Saved)
        if (const QString p = StaffDates{r.syugyoYear, r.taisyokuYear, r.zaisyoku}.problem(); !p.isEmpty())
            ShowMsg(u"職員番号 %1 %2　%3さん：\r\n"_s.arg(r.id).arg(r.myouji, r.namae) + p);
    if (res.outcome == SaveOutcome::Saved && SinkiMode) {
        AddNameItems(NameList, {{r.myouji + u"　"_s + r.namae, r.id}});
        Touroku->setText(QString::number(NameList->count()));
    }
    SinkiMode = false;
    LoadedRows = res.storedRows;
    LoadedId = r.id;
    LoadedSignature = signature();
    return true;
}

}  // namespace pelkan::staff
