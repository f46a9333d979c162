#include "paymaster/PayMasterSession.h"

#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
#include "monthly/MonthlyForms.h"
#include "monthly/rules/MonthlyProfile.h"

namespace pelkan::paymaster {


PayMasterSession::PayMasterSession(QString formName, bool asTarget) : formName_(std::move(formName)) {
    if (asTarget)
        RegisterKeisanTarget(this);
}

PayMasterSession::~PayMasterSession() { UnregisterKeisanTarget(this); }

void PayMasterSession::Open() {
    int meisaiSu = 20;
    try {
        meisaiSu = GetMeisaiCount();
    } catch (const jet::JetError&) {
        meisaiSu = sharedSettings().MeisaiSu;
    }
    try {
        ctx.setup = LoadKyuyoItems(dbs().DbKyuyo, meisaiSu);
    } catch (const jet::JetError&) {
        ctx.setup = ItemSetup{meisaiSu, QList<PayItem>(2 * (meisaiSu == 30 ? 26 : 20))};
    }
    view.boxes = QStringList(ctx.setup.boxCount());
    // Without a processing month the year is unknown: the box stays offered.
    if (const SharedSettings& s = sharedSettings(); HasProcessingMonth(s)) {
        ctx.juneJuminzei = monthly::JuneJuminzeiRead(s.SyoriDate.year());
        ctx.serviceTo = s.SyoriDate;
    }
    try {
        // The paid-leave attendance item (勤怠種別 5) decides how its days are written.
        jet::Recordset rs = dbs().DbKyuyo.openRecordset(tables::KintaiToroku, jet::RecordsetType::Snapshot);
        ctx.quarterDays = false;
        for (int i = 1; i <= 20 && !rs.eof(); ++i, rs.moveNext()) {
            const QString name = rs.value(QStringLiteral("勤怠項目名")).toString().trimmed();
            if (!name.isEmpty() && rs[QStringLiteral("勤怠種別")].toInt() == 5)
                ctx.quarterDays = rs[QStringLiteral("入力区分")].toInt() == 6;
        }
    } catch (const jet::JetError&) {
    }
    try { LoadWageRates(); } catch (const jet::JetError&) {}
    try { LoadTankaJoken(); } catch (const jet::JetError&) {}
    view.comboTanka = TankaEntriesFor(QVariant(), Hokyu10HOffered());
}

void PayMasterSession::FillNameList(NameListMode mode, const QString& furigana) {
    names.clear();
    EmployeeQuery q;
    q.mode = mode;
    q.furigana = furigana;
    try {
        names.fill(ListEmployees(dbs().DbSyokuin, q));
    } catch (const jet::JetError&) {
    }
}

void PayMasterSession::setListIndex(int i) {
    names.select(i);
    if (names.index() >= 0)
        view.txtId = QString::number(names[names.index()].id);
}

void PayMasterSession::told(const Outcome& o) {
    last_ = o;
    if (!o.ok && report && !o.message.isEmpty())
        report(o.message);
}

bool PayMasterSession::KyuyoMasterLoad() {
    told(paymaster::KyuyoMasterLoad(view, ctx));
    return last_.ok;
}
void PayMasterSession::Keisan() { paymaster::Keisan(ctx.setup, view.lblKyuyo, view.boxes); }
void PayMasterSession::Zangyo() { ApplyZangyo(view, ctx); }
void PayMasterSession::KyuyoMasterSave() {
    showedOther_ = false;
    Outcome o = paymaster::KyuyoMasterSave(view, ctx);
    while (o.otherClerk) {
        if (AskOtherClerk(askYesNo, view.name, QStringLiteral("基本データ")) == OtherClerkChoice::SeeTheirs) {
            // Shown again as stored now; the save counts as not done, with nothing more to say.
            view.txtId = QString::number(*view.genzaiSyokuinId);
            told(paymaster::KyuyoMasterLoad(view, ctx));
            showedOther_ = true;
            last_ = {false, QString()};
            return;
        }
        view.loaded = o.stored;
        o = paymaster::KyuyoMasterSave(view, ctx);
    }
    if (o.ok)
        view.loaded = o.stored;
    told(o);
}

bool PayMasterSession::UpdateYukyuFuyoTuki() {
    try {
        paymaster::UpdateYukyuFuyoTuki(dbs().DbKyuyo, dbs().DbSyokuin, sharedSettings().YukyuFuyoTuki);
        return true;
    } catch (const jet::JetError& e) {
        told({false, QStringLiteral("有給付与更新月を更新できませんでした。\r\n") + e.text()});
        return false;
    }
}

}  // namespace pelkan::paymaster
