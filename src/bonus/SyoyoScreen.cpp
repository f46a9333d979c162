// The bonus input screen without widgets: the employee list, the shown employee's bonus row, its saves.
#include "bonus/SyoyoScreen.h"

#include "common/ByteText.h"
#include "common/TableNames.h"
#include "platform/db/Database.h"

#include "tax/LaterLaw.h"
#include "tax/TablePeriod.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace pelkan::bonus {

using monthly::parseAmount;
using monthly::yen;

std::optional<QDate> SyoyoDateOf(const std::array<QDate, 6>& dates, int month) {
    for (const QDate& d : dates)
        if (d.isValid() && d.month() == month && d.year() > 1990)
            return d;
    return std::nullopt;
}

static int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

QString SyoyoMeimoku(const std::optional<QDate>& d) {
    return d ? monthly::EraMonthText(yyyymmdd(*d), false) + u"分賞与"_s : QString();
}

QString SyoyoSiharai(const std::optional<QDate>& d) { return d ? monthly::EraMonthText(yyyymmdd(*d), true) : QString(); }

QString FormatRateValue(Currency v) {
    // Three places, a half away from zero.
    const qint64 raw = v.raw(), mag = raw < 0 ? -raw : raw;
    const qint64 th = (mag + 5) / 10;
    return u"%1%2.%3"_s.arg(raw < 0 && th != 0 ? u"-"_s : QString()).arg(th / 1000).arg(th % 1000, 3, 10, QLatin1Char('0'));
}

namespace {
// Why a typed rate cannot be taken; empty when it can.
QString rateRefusal(const QString& text) {
    const std::optional<Currency> v = parseAmount(text);
    if (!v) return kMsgRateNotNumeric;
    if (*v < Currency() || *v > Currency::fromRaw(9999990)) return kMsgRateOutOfRange;
    return {};
}
}  // namespace

QString FormatRate(const QString& text) {
    const std::optional<Currency> v = parseAmount(text);
    return v ? FormatRateValue(*v) : text;
}

SyoyoScreen::SyoyoScreen(jet::Database& kyuyo, jet::Database& syokuin, const BonusProfile& profile, SyoyoContext ctx,
                         BonusSettings settings, SyoyoHooks hooks)
    : InputScreen(kyuyo, syokuin, std::move(hooks), {.movesToNumberBox = true}), profile_(profile), ctx_(ctx),
      settings_(std::move(settings)), taxes_(&kyuyo) {
    layout_.N = RegisterItems(ctx_.meisaiSu);
    calcCtx_.year = ctx_.year;
    calcCtx_.month = ctx_.month;
    model_ = std::make_unique<BonusModel>(profile_, layout_, calcCtx_, tables_, taxes_);
}

SyoyoScreen::~SyoyoScreen() = default;

void SyoyoScreen::Open() {
    try {
        calcCtx_.rates = LoadJigyosyoRates(kyuyo_);
    } catch (const std::exception&) {
        // Without the settings record every rate is 0.
    }
    try {
        layout_ = LoadBonusLayout(kyuyo_, settings_, ctx_.meisaiSu);
    } catch (const std::exception&) {
    }
    calcCtx_.formulas = FormulasOf(settings_);
    tables_ = LoadBonusTaxTables(kyuyo_, profile_.taxPrefix(ctx_.year));
    overSix_ = LoadOverSixMonths(kyuyo_, ctx_.year * 100 + ctx_.month);
    date_ = SyoyoDateOf(ctx_.syoyoDates, ctx_.month);
    model_ = std::make_unique<BonusModel>(profile_, layout_, calcCtx_, tables_, taxes_);
    FillNameList(NameListMode::All);
    bikou_.clear();
}

QString SyoyoScreen::SetupRefusal() const { return layout_.anyPayNamed() ? QString() : kMsgSetSyoyoMeisai; }

EmployeeQuery SyoyoScreen::listQuery(NameListMode mode, const QString& furigana) const {
    EmployeeQuery q = monthly::ActiveStaffQuery(mode, furigana);
    // No bonus (賞与支給 5) and a Null code are left out.
    q.keepColumn = u"賞与支給"_s;
    q.keep = [](const QVariant& v) { return !jet::isNull(v) && v.toLongLong() != 5; };
    return q;
}

void SyoyoScreen::clearDisplay() {
    // Nothing of the employee shown before stays: his amounts, rate, base and labels all go.
    dispId.clear();
    loaded_ = {};
    kakutei_ = false;
    txtSantei.clear();
    bikou_.clear();
    syozoku_.clear();
    haizoku_.clear();
    fuyo_.reset();
    model_->Show(BonusEmployee{});
    model_->state().kijun.reset();
}

void SyoyoScreen::syncRate() { model_->state().santei = parseAmount(txtSantei); }

void SyoyoScreen::recalc() {
    syncRate();
    model_->Run();
    noteInsurance();
    noteKenpoYearCap();
}

void SyoyoScreen::noteInsurance() {
    if (insuranceTold_ || !displayed() || kakutei_)
        return;
    const BonusMode mode = model_->state().mode;
    if (mode != BonusMode::Auto && mode != BonusMode::Manual1)
        return;
    const BonusEmployee& e = model_->employee();
    insuranceTold_ = true;
    if (const QString notice = InsuranceNotice(e.staff.name, e.insuranceFlags(), e.dates, ctx_.year, ctx_.month);
        !notice.isEmpty())
        tell(notice);
}

void SyoyoScreen::noteKenpoYearCap() {
    if (capTold_ || !displayed() || kakutei_)
        return;
    const BonusState& st = model_->state();
    const BonusEmployee& e = model_->employee();
    const bool computes = st.mode == BonusMode::Auto || st.mode == BonusMode::Manual1;
    if (!computes || e.iryoHoken != 1 || LostByLeaving(e.dates, ctx_.year, ctx_.month) || !st.kekka[KekkaSikyuGokei])
        return;
    const qint64 base = PremiumBase(*st.kekka[KekkaSikyuGokei], calcCtx_.rates.kenpoJogen);
    const QString notice = KenpoYearCapNotice(e.staff.name, ctx_.year, ctx_.month, earlierKenpo_, base);
    if (notice.isEmpty())
        return;
    capTold_ = true;
    tell(notice);
}

QString SyoyoScreen::withoutPrevMonth(const BonusEmployee& emp) {
    if (emp.prevFrom != PrevKazeiFrom::ArchiveUnreadable && emp.prevFrom != PrevKazeiFrom::ArchiveMissing)
        return {};
    if (emp.zeikin != 1 && emp.zeikin != 2)
        return {};
    const QString what = u"前年12月の給与がある%1年データ"_s.arg(ctx_.year - 1);
    const QString said = emp.prevFrom == PrevKazeiFrom::ArchiveUnreadable ? u"%1を読めません。"_s.arg(what)
                                                                         : u"%1が見つかりません。"_s.arg(what);
    // Asked once while the screen is open; the answer holds for every employee.
    if (!withoutPrevMonth_)
        withoutPrevMonth_ = ask(said + u"\r\n前年12月の課税対象額なしで（月額表により）所得税を計算しますか？\r\n"
                                       u"「いいえ」のときは所得税を計算せず、賞与データも保存しません。"_s);
    return *withoutPrevMonth_ ? QString() : said;
}

bool SyoyoScreen::ShowStaff() {
    saveFailed_ = false;
    if (displayed() && !SaveSyoyo()) {
        saveFailed_ = true;
        return false;  // the edits stay on the screen
    }
    const std::optional<qint32> id = monthly::StaffIdOf(txtId);
    std::optional<BonusEmployee> emp;
    std::optional<BonusRow> row;
    LoadedRow loaded;
    try {
        if (id)
            emp = LoadBonusEmployee(kyuyo_, syokuin_, *id, layout_.N);
        if (emp) {
            const PrevKazei prev = LoadPrevMonthKazei(kyuyo_, ctx_.dataFolder, *id, ctx_.year, ctx_.month);
            emp->prevKazei = prev.kazei;
            emp->prevFrom = prev.from;
            emp->noTaxBecause = withoutPrevMonth(*emp);
            emp->overSixMonths = overSix_;
            earlierKenpo_ = EarlierKenpoBases(kyuyo_, ctx_.dataFolder, *id, ctx_.year, ctx_.month, calcCtx_.rates.kenpoJogen);
            capTold_ = false;
            insuranceTold_ = false;
            // Taken before the row: whatever another clerk saves in between is seen at our save.
            loaded = ReadBonusRow(kyuyo_, *id, ctx_.month);
            row = LoadBonusRow(kyuyo_, *id, ctx_.month);
        }
    } catch (const std::exception& e) {
        // Never shown as new over a row that could not be read: a save would overwrite it.
        tell(u"賞与データを読み込めませんでした。\r\n"_s + QString::fromLocal8Bit(e.what()));
        emp.reset();
    }
    if (!emp) {
        clearDisplay();
        return false;
    }
    dispId = QString::number(*id);
    loaded_ = std::move(loaded);
    model_->Show(*emp);
    BonusState& st = model_->state();
    syozoku_ = emp->staff.syozoku;
    haizoku_ = emp->staff.haizoku;
    fuyo_ = emp->fuyo;
    if (!row) {
        kakutei_ = false;
        txtSantei = u"0"_s;
        st.mode = BonusMode::Auto;
        bikou_.clear();
        for (int i = 1; i <= kLines; ++i) {
            if (layout_.payNamed(i))
                st.sikyu[i] = yen(0);
            if (layout_.kojoNamed(i))
                st.kojo[i] = yen(emp->masterAt(layout_.masterDeductionOf(i)));
        }
        recalc();
        return true;
    }
    for (int i = 1; i <= kLines; ++i) {
        if (layout_.payNamed(i) && row->sikyu[i])
            st.sikyu[i] = yen(*row->sikyu[i]);
        if (layout_.kojoNamed(i) && row->kojo[i])
            st.kojo[i] = yen(*row->kojo[i]);
    }
    txtSantei = row->santei ? FormatRateValue(*row->santei) : QString();
    bikou_ = row->bikou.value_or(QString());
    if (row->confirmed()) {
        kakutei_ = true;
        st.mode = BonusMode::None;
        fuyo_ = row->fuyoSyaSu;
        if (!row->syozoku.isEmpty())
            syozoku_ = row->syozoku;
        if (!row->haizoku.isEmpty())
            haizoku_ = row->haizoku;
        // The stored amounts as they stand: the totals from their lines, then net pay.
        auto fromLine = [&](int kekka, const std::optional<Currency>& line) {
            if (line)
                st.kekka[kekka] = *line;
        };
        if (layout_.sikyuGokeiRow != 0)
            fromLine(KekkaSikyuGokei, st.sikyu[layout_.sikyuGokeiRow]);
        if (layout_.kojoGokeiRow != 0)
            fromLine(KekkaKojoGokei, st.kojo[layout_.kojoGokeiRow]);
        if (layout_.kazeiTaisyoRow != 0)
            fromLine(KekkaKazeiTaisyo, st.kojo[layout_.kazeiTaisyoRow]);
        if (layout_.syahoGokeiRow != 0)
            fromLine(KekkaSyakaiHoken, st.kojo[layout_.syahoGokeiRow]);
        model_->CalcSasihiki();
        return true;
    }
    kakutei_ = false;
    // A stored mode outside the list is taken as 自動計算: never as the confirmed mark.
    const int m = row->keisanKubun;
    st.mode = m == 1 ? BonusMode::Manual1 : m == 2 ? BonusMode::Manual2 : BonusMode::Auto;
    recalc();
    return true;
}

BonusRow SyoyoScreen::BuildRow() const {
    const BonusState& st = model_->state();
    const BonusEmployee& e = model_->employee();
    BonusRow r;
    r.syokuinId = monthly::StaffIdOf(dispId).value_or(0);
    r.simei = e.staff.name;
    r.keisanTuki = ctx_.month;
    r.santei = parseAmount(txtSantei);
    r.kyuyoKeisan = std::max(e.kyuyoKeisan, 0);
    r.iryoHoken = e.iryoHoken;
    r.nenkin = e.nenkin;
    r.kaigoHoken = e.kaigoHoken.value_or(0);
    r.kinmuSyubetu = e.staff.kinmuSyubetu;
    r.syozoku = syozoku_;
    r.haizoku = haizoku_;
    r.keisanKubun = std::max(int(st.mode), 0);
    r.fuyoSyaSu = fuyo_.value_or(0) + (e.spouse ? 1 : 0);
    auto amount = [](const std::optional<Currency>& v) { return v ? v->toYen(Rounding::HalfAwayFromZero) : 0; };
    for (int i = 1; i <= kLines; ++i) {
        if (layout_.payNamed(i))
            r.sikyu[i] = amount(st.sikyu[i]);
        if (layout_.kojoNamed(i))
            r.kojo[i] = amount(st.kojo[i]);
    }
    if (layout_.syotokuzeiRow != 0) {
        const qint64 t = st.kojo[layout_.syotokuzeiRow] ? st.kojo[layout_.syotokuzeiRow]->toYen(Rounding::Floor) : 0;
        const qint64 g = layout_.genzeiRow != 0 && st.kojo[layout_.genzeiRow] ? st.kojo[layout_.genzeiRow]->toYen(Rounding::Floor) : 0;
        // In December with the year-end settled in the bonus the refund line is not this bonus's tax.
        const bool settledHere = ctx_.nenmatuChoseiKubun == 1 && ctx_.month == 12;
        r.syotokuZei = layout_.genzeiRow == 0 || settledHere ? t : t + g;
    }
    r.syakaiHokenKei = amount(st.kekka[KekkaSyakaiHoken]);
    r.kazeiTaisyo = amount(st.kekka[KekkaKazeiTaisyo]);
    r.sikyuGokei = amount(st.kekka[KekkaSikyuGokei]);
    r.kojoGokei = amount(st.kekka[KekkaKojoGokei]);
    r.sasihiki = amount(st.kekka[KekkaSasihiki]);
    r.furikomi = amount(st.kekka[KekkaFurikomi]);
    r.genkin = amount(st.kekka[KekkaGenkin]);
    if (layout_.rodoHokenRow != 0)
        r.rodoHokenRyo = amount(st.kojo[layout_.rodoHokenRow]);
    r.kaigoHokenRyo = st.kaigoGaku;
    if (!bikou_.isEmpty())
        r.bikou = bikou_;
    r.honpo = e.masterAt(1);
    r.koyoHoken = e.koyoHoken;
    r.staffCodes = profile_.writesStaffCodes;
    return r;
}

monthly::ShownRowScreen SyoyoScreen::shownRow() {
    return shownRowOf(
        employee().staff.name, u"賞与データ"_s,
        [this] {
            // Shown again as stored now; nothing of this screen is written.
            txtId = dispId;
            dispId.clear();
            ShowStaff();
        },
        [this] { clearDisplay(); });
}

bool SyoyoScreen::SaveSyoyo() {
    if (!displayed() || kakutei_)
        return true;  // nobody shown, or a confirmed row, which is never written
    if (const QString why = rateRefusal(txtSantei); !why.isEmpty()) {
        tell(why);
        return false;
    }
    // A row whose tax was not computed is not stored: its 0 would reach the payslip as a tax.
    if (const QString& why = model_->state().taxRefusal; !why.isEmpty()) {
        tell(monthly::NoTaxSaveRefusal(model_->employee().staff.name, why));
        return false;
    }
    const bool markNencho = profile_.nenchoMark == NenchoMark::EverySave || ctx_.nenmatuChoseiKubun == 1;
    const BonusRow row = BuildRow();
    const auto write = [&](const LoadedRow& over) { return SaveBonusRow(kyuyo_, row, markNencho, over, period_); };
    return monthly::SaveShownRow(write, loaded_, period_, shownRow());
}

QString SyoyoScreen::LimitBikou(const QString& text) const {
    if (profile_.bikouBytes > 0)
        return LeftByByte(text, profile_.bikouBytes);
    // Counted by characters: a pair beyond the basic plane is one, and never split.
    qsizetype end = 0;
    for (int n = 0; n < kBikouChars && end < text.size(); ++n)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

void SyoyoScreen::SetBikou(const QString& text) { bikou_ = LimitBikou(text); }

bool SyoyoScreen::StartBatch() {
    if (!SaveSyoyo())
        return false;
    // Nothing stays on screen that no save would write.
    clearDisplay();
    return true;
}

void SyoyoScreen::Cancel() {
    const QString name = displayed() ? employee().staff.name : QString();
    if (!askCancel(name))
        return;
    clearDisplay();
}

void SyoyoScreen::Delete() {
    if (!displayed())
        return;
    const QString name = employee().staff.name;
    const std::optional<qint32> id = monthly::StaffIdOf(dispId);
    bool locked = kakutei_;
    try {
        if (id)
            if (const std::optional<BonusRow> row = LoadBonusRow(kyuyo_, *id, ctx_.month))
                locked = row->confirmed();
    } catch (const std::exception&) {
    }
    if (!askDelete(name, u"賞与データ"_s, locked))
        return;
    if (!monthly::DeleteShownRow(kyuyo_, tables::Syoyo, id, ctx_.month, loaded_, period_, shownRow()))
        return;
    clearDisplay();
}

bool SyoyoScreen::RateEnter() {
    if (const QString why = rateRefusal(txtSantei); !why.isEmpty()) {
        tell(why);
        return false;
    }
    txtSantei = FormatRate(txtSantei);
    if (!displayed() || kakutei_ || model_->state().mode != BonusMode::Auto)
        return true;
    recalc();
    return true;
}

QString SyoyoScreen::AmountRefusal(SyoyoFamily f, int i, const QString& text) const {
    if (!displayed() || kakutei_ || i < 1 || i > kLines)
        return {};
    const QString& caption = layout_.captions[f == SyoyoFamily::Sikyu ? i : kLines + i];
    return caption.isEmpty() ? QString() : monthly::AmountRefusal(caption, text);
}

void SyoyoScreen::SikyuLeft(int i, const QString& text) {
    if (!displayed() || kakutei_ || i < 1 || i > kLines)
        return;
    const std::optional<Currency> v = parseAmount(text);
    model_->state().sikyu[i] = layout_.payNamed(i) && v ? std::optional<Currency>(yen(v->toYen(Rounding::HalfAwayFromZero))) : std::nullopt;
    recalc();
}

void SyoyoScreen::KojoLeft(int i, const QString& text) {
    if (!displayed() || kakutei_ || i < 1 || i > kLines)
        return;
    const std::optional<Currency> v = parseAmount(text);
    BonusState& st = model_->state();
    st.kojo[i] = layout_.kojoNamed(i) && v ? std::optional<Currency>(yen(v->toYen(Rounding::HalfAwayFromZero))) : std::nullopt;
    syncRate();
    model_->RunFromInsurance();
    if (i == layout_.syotokuzeiRow)
        st.syotokuzeiGaku = st.kojo[i] ? st.kojo[i]->toYen(Rounding::Floor) : 0;
}

QString SyoyoScreen::LockedRefusal() const {
    return monthly::EraMonthText(ctx_.year * 10000 + ctx_.month * 100 + 1, false) + u"の賞与データは確定済のため入力できません．"_s;
}

void SyoyoScreen::SetMode(int index) {
    if (kakutei_ || index < 0 || index > 2)
        return;
    // Takes effect at the next edit and is stored by the next save.
    model_->state().mode = BonusMode(index);
}

void SyoyoScreen::SetOverSixMonths(bool over) {
    if (over == overSix_)
        return;
    QString why;
    if (!SaveOverSixMonths(kyuyo_, ctx_.year * 100 + ctx_.month, over, &why)) {
        tell(u"賞与の算定期間を保存できませんでした。\r\n"_s + why);
        return;
    }
    overSix_ = over;
    if (!displayed() || kakutei_)
        return;
    BonusEmployee e = employee();
    e.overSixMonths = over;
    // The shown boxes stay; only the tax and what follows it change.
    const BonusState kept = model_->state();
    model_->Show(e);
    model_->state() = kept;
    syncRate();
    model_->RunFromInsurance();
}

SyoyoFocus SyoyoScreen::ResolveFocus(SyoyoFamily f, int index) const {
    const bool kojo = f == SyoyoFamily::Kojo;
    const int mode = int(model_->state().mode);
    auto named = [&](int i) { return kojo ? layout_.kojoNamed(i) : layout_.payNamed(i); };
    auto keisan = [&](int i) { return kojo ? layout_.kojo(i).keisan : layout_.pay(i).keisan; };
    QSet<int> passed;
    int i = index;
    for (;;) {
        if (mode == 0) {
            if (named(i) && keisan(i) == 0)
                return {false, kojo, i, true};
            return {true, false, 0, true};
        }
        // A total line (93) of either column is worked out again after every edit, so a figure
        // typed into it would be replaced unseen: it passes the focus on in every mode.
        if (named(i) && keisan(i) < 93)
            return {false, kojo, i, true};
        passed.insert(i);
        int next = 1;
        for (int j = i + 1; j <= kLines; ++j)
            if (named(j)) {
                next = j;
                break;
            }
        if (passed.contains(next))
            return {false, kojo, next, false};  // a round without a box to type in
        i = next;
    }
}

QString SyoyoScreen::lblTingin() const { return displayed() ? employee().staff.tinginCaption() : QString(); }

void SyoyoScreen::TxtSantei_KeyPress(int& keyAscii) {
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    RateEnter();
    if (hooks_.changed)
        hooks_.changed();
}

QString SyoyoScreen::OpeningNotice() const {
    return monthly::JoinNotices({tax::UnprefixedRowsNotice(kyuyo_, profile_.taxPrefix(ctx_.year), ctx_.year),
                                 tax::LaterLawNotice(tax::LawTask::Bonus, ctx_.year, ctx_.month)});
}

}  // namespace pelkan::bonus
