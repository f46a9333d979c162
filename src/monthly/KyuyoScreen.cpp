// The monthly input screen without widgets: the employee list, the shown employee's month, its saves.
#include "monthly/KyuyoScreen.h"

#include "common/ClassDatetime.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"

#include "tax/LaterLaw.h"
#include "tax/TablePeriod.h"

namespace pelkan::monthly {

QString EraMonthText(int yyyymmdd, bool withDay, bool padMonth) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString month = padMonth || withDay ? two(w.Tuki) : QString::number(w.Tuki);
    QString s = w.Gengou + two(w.Nen) + QStringLiteral("年") + month + QStringLiteral("月");
    if (withDay)
        s += two(w.Hi) + QStringLiteral("日");
    return s;
}

namespace {
// yyyymmdd of the pay day in the month, the month's last day when it is shorter; a day that is
// not set (0) stays as it is, so the labels still open.
int payDayNumber(int year, int month, int day) {
    const QDate d = PayDayOf(year, month, day);
    return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : year * 10000 + month * 100 + day;
}
}  // namespace

QString MeimokuText(const PayDays& d, bool padMonth) {
    int y = d.year, m = d.month;
    if (d.siharaiKubun == 1 && --m == 0) {
        m = 12;
        --y;
    }
    return EraMonthText(payDayNumber(y, m, d.payDay), false, padMonth) + QStringLiteral("分給与");
}

QString SiharaiText(const PayDays& d) { return EraMonthText(payDayNumber(d.year, d.month, d.payDay), true); }

KyuyoScreen::KyuyoScreen(jet::Database& kyuyo, jet::Database& syokuin, const MonthlyProfile& profile,
                         const MonthlyContext& ctx, PayDays days, QString formName, ScreenHooks hooks)
    : InputScreen(kyuyo, syokuin, std::move(hooks), {.paddedNumber = true, .emptiedWhenUnreadable = true}),
      profile_(profile), ctx_(ctx), days_(days), formName_(std::move(formName)), taxes_(&kyuyo) {
    layout_.meisaiSu = ctx_.meisaiSu;
    layout_.P = profile_.payBoxes(ctx_.meisaiSu);
    layout_.N = profile_.registerItems(ctx_.meisaiSu);
    layout_.lines.resize(2 * layout_.P + 1);
}

KyuyoScreen::~KyuyoScreen() { UnregisterKyuyoAutoTarget(this); }

void KyuyoScreen::Open() {
    try {
        layout_ = LoadMonthlyLayout(kyuyo_, ctx_.meisaiSu, profile_);
    } catch (const std::exception&) {
        // The rows not loaded stay out of use; the screen opens all the same.
    }
    MonthlyHooks mh;
    mh.showMsg = hooks_.showMsg;
    mh.askYesNo = [this](const QString& text) {
        // While a question is open the screen shows what it is about (有給残日数 0.0).
        if (hooks_.changed)
            hooks_.changed();
        return ask(text);
    };
    model_ = std::make_unique<MonthlyModel>(profile_, layout_, ctx_, taxes_, mh);
    FillNameList(NameListMode::All);
    RegisterKyuyoAutoTarget(this);
}

QString KyuyoScreen::SetupRefusal() const {
    if (profile_.refuses30Items && ctx_.meisaiSu == 30)
        return kMsg30ItemsRefused;
    if (!layout_.anyKintaiCaption())
        return kMsgSetKintai;
    if (!layout_.anySikyuCaptionUpTo(profile_.openingPayCaptions))
        return kMsgSetMeisai;
    return {};
}

void KyuyoScreen::clearDisplay() {
    dispId.clear();
    stored_.reset();
    loaded_ = {};
    kyuyoType_.clear();
    if (model_)
        model_->Clear();
}

void KyuyoScreen::clearByKey() {
    // Cancel and delete empty 有給残日数 too and leave the unit-price condition shown.
    const QString kyuyoType = kyuyoType_;
    clearDisplay();
    kyuyoType_ = kyuyoType;
    if (model_)
        model_->state().yukyu.reset();
}

bool KyuyoScreen::ShowStaff() {
    staffLoading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{staffLoading_};
    saveFailed_ = false;
    if (displayed() && !save(false)) {
        saveFailed_ = true;
        return false;  // the edits stay on the screen
    }
    return showEmployee();
}

bool KyuyoScreen::showEmployee() {
    const std::optional<qint32> id = StaffIdOf(txtId);
    std::optional<EmployeeData> emp;
    if (id) {
        try {
            emp = LoadEmployee(kyuyo_, syokuin_, *id, layout_, ctx_);
        } catch (const std::exception&) {
            emp.reset();
        }
    }
    if (!emp) {
        clearDisplay();
        return false;
    }
    std::optional<MonthlyRow> row;
    LoadedRow loaded;
    try {
        // Taken before the row: whatever another clerk saves in between is seen at our save.
        loaded = ReadKeyedRow(kyuyo_, tables::Getuji, *id, ctx_.month);
        row = LoadMonthlyRow(kyuyo_, *id, ctx_.month, layout_.P);
    } catch (const std::exception& e) {
        // Never shown as new over a row that could not be read: a save would overwrite it.
        tell(QStringLiteral("給与データを読み込めませんでした。\r\n") + QString::fromLocal8Bit(e.what()));
        clearDisplay();
        return false;
    }
    dispId = txtId.trimmed();
    if (!model_->Show(*emp, row)) {
        clearDisplay();
        return false;
    }
    stored_ = row;
    loaded_ = std::move(loaded);
    kyuyoType_ = KyuyoTypeCaption(emp->tankaJoken);
    return true;
}

bool KyuyoScreen::hasUnsavedChanges() const {
    if (!displayed() || !model_ || model_->state().kakutei)
        return false;
    return !stored_ || !SameAsStored(model_->BuildRow(), *stored_);
}

bool KyuyoScreen::SaveKyuyo() { return save(true); }

ShownRowScreen KyuyoScreen::shownRow() {
    return shownRowOf(
        model_->employee().staff.name, QStringLiteral("給与データ"),
        [this] {
            txtId = dispId;
            showEmployee();
        },
        [this] { clearDisplay(); });
}

bool KyuyoScreen::save(bool readBack) {
    if (!hasUnsavedChanges())
        return true;  // nothing to write: locked, nobody shown, or the row as stored
    // A row whose tax was refused is not stored: its 0 would reach the payslip as a tax.
    if (const QString& why = model_->state().taxRefusal; !why.isEmpty()) {
        tell(NoTaxSaveRefusal(model_->employee().staff.name, why));
        return false;
    }
    const MonthlyRow row = model_->BuildRow();
    // With the adjustment settled by a bonus the 2007 screen leaves the year-end row alone.
    const bool markNencho = profile_.marksNenchoAlways || ctx_.nenmatuChoseiKubun == 0;
    const auto write = [&](const LoadedRow& over) { return SaveMonthlyRow(kyuyo_, row, markNencho, over, period_); };
    if (!SaveShownRow(write, loaded_, period_, shownRow()))
        return false;
    if (!readBack) {
        stored_.reset();
        return true;
    }
    try {
        stored_ = LoadMonthlyRow(kyuyo_, row.syokuinId, ctx_.month, layout_.P);
    } catch (const std::exception&) {
        stored_ = row;
    }
    return true;
}

void KyuyoScreen::Cancel() {
    if (!model_)
        return;
    const QString name = displayed() ? model_->employee().staff.name : QString();
    if (!askCancel(name))
        return;
    clearByKey();
}

void KyuyoScreen::ClearScreen() { clearDisplay(); }

void KyuyoScreen::Delete() {
    if (!displayed())
        return;
    const QString name = model_->employee().staff.name;
    if (!askDelete(name, QStringLiteral("月次データ"), stored_ && stored_->keisanKubun == -1))
        return;
    if (!DeleteShownRow(kyuyo_, tables::Getuji, StaffIdOf(dispId), ctx_.month, loaded_, period_, shownRow()))
        return;
    clearByKey();
}

void KyuyoScreen::ForcedEdit() {
    if (staffLoading_ || !model_ || !model_->state().kakutei)
        return;
    if (!hooks_.askTitled || !hooks_.askTitled(kForcedEditTitle, kAskForcedEdit))
        return;
    model_->state().kakutei = false;
    model_->state().kyoseiSyusei = true;
}

QString KyuyoTypeCaption(int tankaJoken) {
    switch (tankaJoken) {
    case 1: return QStringLiteral("俸給(8H)");
    case 2: return QStringLiteral("賃金");
    case 3: return QStringLiteral("俸給(10H)");
    default: return {};
    }
}

QString KyuyoScreen::lblTingin() const { return displayed() ? model_->employee().staff.tinginCaption() : QString(); }

int KyuyoScreen::kintaiSyubetu(int row) const {
    return row >= 1 && row <= kKintaiRows && layout_.kintai[row].inUse() ? layout_.kintai[row].syubetu : 0;
}

int KyuyoScreen::kintaiNyuryokuKubun(int row) const {
    return row >= 1 && row <= kKintaiRows && layout_.kintai[row].inUse() ? layout_.kintai[row].nyuryoku : 0;
}

QString KyuyoScreen::LockedRefusal() const {
    return EraMonthText(ctx_.year * 10000 + ctx_.month * 100 + 1, false) +
           QStringLiteral("の給与データは確定済のため入力できません．\r\n"
                          "修正するときは「確定済」をダブルクリックして下さい．");
}

void KyuyoScreen::setKintaiText(int row, const QString& text) {
    if (!displayed() || locked() || row < 1 || row > kKintaiRows || !layout_.kintai[row].inUse())
        return;
    model_->state().kintai[row] = parseAmount(text).value_or(Currency());
}

void KyuyoScreen::SyukinNisu(int row) {
    if (displayed() && !locked())
        model_->SyukinNisu(row);
}

void KyuyoScreen::setBatchRunning(bool running) {
    if (model_)
        model_->SetTellsBelowZero(!running);
}

QString KyuyoScreen::shownEmployee() const {
    return displayed() ? QString::number(model_->employee().staff.id) + u' ' + model_->employee().staff.name : QString();
}

QString KyuyoScreen::shownBelowZero() const { return displayed() && !locked() ? model_->BelowZeroText() : QString(); }

void KyuyoScreen::recalcTotals() {
    if (!displayed() || locked())
        return;
    model_->SikyuEdited();
    if (hooks_.changed)
        hooks_.changed();
}

namespace {

// The employees on the name list (在職) whose tax is taken from the 乙欄 and who declared
// dependants (the spouse counted as the tax counts it), each as "name（扶養親族等 n人）".
QStringList OtsuranWithDependants(jet::Database& syokuin) {
    const QString sql = QStringLiteral("SELECT %1.職員ID, 名字, 名前, %2.在職状況, %3.配偶者, %3.老人扶養, %3.その他扶養者 "
                                       "FROM (%1 INNER JOIN %2 ON %1.職員ID = %2.職員ID) "
                                       "INNER JOIN %3 ON %1.職員ID = %3.職員ID WHERE %2.税金欄 = 2 ORDER BY %1.職員ID")
                            .arg(tables::KihonJoho, tables::KeisanKubun, tables::KazokuKubun);
    QStringList found;
    jet::Recordset rs = syokuin.openRecordset(sql, jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        if (jet::isNull(rs.value(3)) || rs.value(3).toLongLong() != 0)
            continue;
        StaffData staff;
        staff.haigu = jet::isNull(rs.value(4)) ? -1 : rs.value(4).toInt();
        const int count = rs.value(5).toInt() + rs.value(6).toInt() + (staff.spouseCounted() ? 1 : 0);
        if (count > 0)
            found << QStringLiteral("%1　%2（扶養親族等 %3人）").arg(rs.value(1).toString(), rs.value(2).toString()).arg(count);
    }
    return found;
}

}  // namespace

QString KyuyoScreen::OpeningNotice() const {
    return JoinNotices({tax::UnprefixedRowsNotice(kyuyo_, profile_.taxPrefix(ctx_.year), ctx_.year),
                        tax::LaterLawNotice(tax::LawTask::Monthly, ctx_.year, ctx_.month),
                        tax::OtsuranReductionNotice(ctx_.year, ctx_.month, OtsuranWithDependants(syokuin_))});
}

}  // namespace pelkan::monthly
