#include "paymaster/PayMasterSession.h"

#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/SharedSettings.h"
#include "common/TableNames.h"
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
    if (const SharedSettings& s = sharedSettings(); HasProcessingMonth(s))
        ctx.juneJuminzei = monthly::JuneJuminzeiRead(s.SyoriDate.year());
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

void PayMasterSession::FillNameList(int mode, const QString& furigana) {
    names.clear();
    listIndex_ = -1;
    try {
        QString sql = QStringLiteral("SELECT [%1].[職員ID], [名字], [名前] FROM [%1] INNER JOIN [%2] "
                                     "ON [%1].[職員ID] = [%2].[職員ID]")
                          .arg(tables::KihonJoho, tables::KeisanKubun);
        QVariantList params;
        if (mode == 1) {
            sql += QStringLiteral(" WHERE [ﾌﾘｶﾞﾅ] Like ?");
            params << LikeLiteral(furigana) + u'*';  // a typed prefix matches literally
        }
        sql += QStringLiteral(" ORDER BY [%1].[職員ID]").arg(tables::KihonJoho);
        jet::Recordset rs = dbs().DbSyokuin.openRecordset(sql, jet::RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext())
            names << NameEntry{rs[1].toString() + QChar(0x3000) + rs[2].toString(), qint32(rs[0].toLongLong())};
    } catch (const jet::JetError&) {
    }
}

void PayMasterSession::setListIndex(int i) {
    listIndex_ = i >= 0 && i < names.size() ? i : -1;
    if (listIndex_ >= 0)
        view.txtId = QString::number(names[listIndex_].id);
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
