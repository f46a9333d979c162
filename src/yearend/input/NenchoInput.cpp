// The year-end input screen without widgets: the employee list, the shown employee's 年調 row, its save.
#include "yearend/input/NenchoInput.h"

#include "common/ArchiveGuard.h"
#include "common/ByteText.h"
#include "common/ClassDatetime.h"
#include "common/Currency.h"
#include "common/TableNames.h"
#include "monthly/rules/Money.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "yearend/rules/ModuleKyoju.h"
#include "yearend/rules/NenchoRules.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan::yearend {

namespace {

LoadedRow readStored(jet::Database& kyuyo, qint32 id) {
    return LoadedRow::read(kyuyo, tables::Nencho, {u"職員ID"_s}, {id});
}

const QString kTekiyoColumn[2] = {u"摘要欄１"_s, u"摘要欄２"_s};
const QString kDateColumn[2] = {u"居住開始年月日"_s, u"増改築居住年月日"_s};
const QString kEraColumn[2] = {u"居住開始年月日（和暦）"_s, u"増改築居住年月日（和暦）"_s};
const QString kKindColumn[2] = {u"居住区分_1"_s, u"居住区分_2"_s};
const QString kTokuteiColumn[2] = {u"住居特定_1"_s, u"住居特定_2"_s};
constexpr int kBalanceBox[2] = {19, 20};
constexpr int kJukyoOptions = 4;

WarekiDate warekiOf(const QDate& d) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(d.year() * 10000 + d.month() * 100 + d.day(), w);
    return w;
}

// A stored date column as a day; none for Null or anything that is no date.
std::optional<QDate> storedDate(const QVariant& v) {
    if (jet::isNull(v))
        return std::nullopt;
    try {
        const QDateTime t = jet::toDateTime(v).toDateTime();
        if (t.isValid())
            return t.date();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QString dateStorage(const QDate& d) { return jet::dateTimeStorageText(QDateTime(d, QTime(0, 0))); }

// Two values of a column that mean the same: Null, the empty text and 0 alike (the calculation and
// the slips read each so), numbers and flags by value, dates by the day.
bool sameStored(const QVariant& a, const QVariant& b, const QString& column) {
    // An era text follows its date and amount, which are compared themselves; a kind is none
    // whether stored Null or -1.
    if (column == kEraColumn[0] || column == kEraColumn[1])
        return true;
    if (column == kKindColumn[0] || column == kKindColumn[1])
        return GetKyojuKubun(a) == GetKyojuKubun(b);
    auto blank = [](const QVariant& v) { return jet::isNull(v) || v.toString().trimmed().isEmpty(); };
    auto numberOf = [](const QVariant& v) -> std::optional<qint64> {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok ? std::optional(n) : std::nullopt;
    };
    if (blank(a) || blank(b)) {
        const QVariant& other = blank(a) ? b : a;
        return blank(other) || numberOf(other) == 0;
    }
    const std::optional<qint64> na = numberOf(a), nb = numberOf(b);
    if (na && nb)
        return *na == *nb;
    if (const std::optional<QDate> da = storedDate(a), db = storedDate(b); da && db)
        return *da == *db;
    return a.toString() == b.toString();
}

QString errorText(const std::exception& e) {
    if (const auto* j = dynamic_cast<const jet::JetError*>(&e))
        return j->text();
    return QString::fromUtf8(e.what());
}

}  // namespace

std::optional<qint64> AmountOf(const QString& text) {
    const std::optional<Currency> c = monthly::parseAmount(text);
    if (!c)
        return std::nullopt;
    return c->toYen(Rounding::HalfAwayFromZero);
}

QString AmountText(const QString& text) { return formatYen(AmountOf(text).value_or(0)); }

std::optional<QDate> DateOfText(const QString& text) {
    qint32 v = 0;
    if (text.trimmed().isEmpty() || !DatetimeObj().ParseDate(text, v))
        return std::nullopt;
    return QDate(v / 10000, v / 100 % 100, v % 100);
}

QString EraSlashText(const QDate& d) {
    const WarekiDate w = warekiOf(d);
    if (w.Ryakugo.isEmpty())
        return d.toString(u"yyyy/MM/dd"_s);
    return u"%1%2/%3/%4"_s.arg(w.Ryakugo).arg(w.Nen).arg(w.Tuki, 2, 10, QLatin1Char('0')).arg(w.Hi, 2, 10, QLatin1Char('0'));
}

QString EraDotText(const QDate& d) {
    const WarekiDate w = warekiOf(d);
    if (w.Ryakugo.isEmpty())
        return d.toString(u"yyyy. M. d"_s);
    return u"%1%2. %3. %4"_s.arg(w.Ryakugo).arg(w.Nen).arg(w.Tuki).arg(w.Hi);
}

QString NenchoRankText(qint64 kubun) {
    switch (kubun) {
    case 1: return u"Ａ：９００万円以下"_s;
    case 2: return u"Ｂ：９００万円超９５０万円以下"_s;
    case 3: return u"Ｃ：９５０万円超１０００万円以下"_s;
    case 99: return u"１０００万円超（配偶者控除　対象外）"_s;
    default: return {};
    }
}

NenchoInput::NenchoInput(jet::Database& kyuyo, jet::Database& syokuin, const NenchoInputProfile& profile,
                         NenchoHooks hooks)
    : kyuyo_(kyuyo), syokuin_(syokuin), profile_(profile), hooks_(std::move(hooks)) {}

void NenchoInput::tell(const QString& text) const {
    if (hooks_.showMsg)
        hooks_.showMsg(text);
}

bool NenchoInput::ask(const QString& text) const { return hooks_.ask && hooks_.ask(profile_.caption, text); }

void NenchoInput::Open() {
    Clear();
    tokuteiEnabled = {false, false};
    FillNameList(NameListMode::All);
}

// ---- the list ----

void NenchoInput::FillNameList(NameListMode mode) {
    names_.clear();
    EmployeeQuery q;
    q.mode = mode;
    q.furigana = txtFurigana;
    q.id = StaffIdOf(txtId).value_or(0);
    try {
        names_.fill(ListEmployees(syokuin_, q));
    } catch (const std::exception&) {
        // An unreadable staff database lists nobody.
    }
    toroku_ = QString::number(names_.size()) + u"名"_s;
}

void NenchoInput::selectEntry(int i) {
    names_.select(i);
    if (names_.index() >= 0)
        txtId = u"%1"_s.arg(names_[names_.index()].id, 7, 10, QLatin1Char('0'));
}

void NenchoInput::FuriganaEnter() {
    FillNameList(NameListMode::Furigana);
    if (!names_.isEmpty())
        selectEntry(0);
}

void NenchoInput::IdEnter() {
    if (!profile_.idSearch)
        return;
    FillNameList(StaffIdOf(txtId) ? NameListMode::Number : NameListMode::All);
    txtFurigana.clear();
}

// ---- showing an employee ----

bool NenchoInput::shown() const { return StaffIdOf(dispId).has_value(); }

void NenchoInput::clearInputs(const QString& kingakuText) {
    in.kingaku.fill(kingakuText);
    in.kyojuDate = {};
    in.tekiyo = {};
    in.jukyo = {-1, -1};
    in.tokutei = {false, false};
    in.hikazeiTukin = in.syotokuShinsei = false;
}

void NenchoInput::clearHeader() {
    dispId.clear();
    name.clear();
    syozoku.clear();
    haizoku.clear();
    for (auto& r : grid)
        r.fill(std::nullopt);
    gokei.fill(std::nullopt);
}

void NenchoInput::clearPanel() {
    nenkanSougaku.clear();
    sougakuMsg.clear();
    nenkanSyotoku.clear();
    nenchoRank.clear();
    haiguKoujo.clear();
}

void NenchoInput::Clear() {
    clearInputs(QString());
    clearHeader();
    clearPanel();
    row_.reset();
    loaded_ = {};
    seinengappi_.clear();
    snapshot();
}

void NenchoInput::Load() {
    soushiharai_ = kyuyoKojogo_ = kubun_ = haigu_ = hikazeiSagaku_ = 0;
    if (txtId.isEmpty()) {
        snapshot();
        return;
    }
    const std::optional<qint32> id = StaffIdOf(txtId);
    std::optional<jet::Recordset> staff;
    if (id) {
        try {
            jet::Recordset rs = syokuin_.openRecordset(
                u"SELECT %1.名字, %1.名前, %1.所属名, %1.配属名, %1.生年月日 "
                u"FROM ((%1 INNER JOIN %2 ON %1.職員ID = %2.職員ID) "
                u"INNER JOIN %3 ON %2.職員ID = %3.職員ID) "
                u"INNER JOIN %4 ON %3.職員ID = %4.職員ID WHERE %1.職員ID = ?"_s
                    .arg(tables::KihonJoho, tables::KazokuKubun, tables::KeisanKubun, tables::HoninKubun),
                jet::RecordsetType::Snapshot, {*id});
            if (!rs.eof())
                staff = std::move(rs);
        } catch (const std::exception&) {
        }
    }
    if (!staff) {
        // Nobody of that number: nothing of the employee shown before stays, nor his row.
        Clear();
        return;
    }
    std::optional<NenchoRow> loaded;
    LoadedRow asLoaded;
    try {
        // Taken before the row: whatever another clerk saves in between is seen at our save.
        asLoaded = readStored(kyuyo_, *id);
        loaded = LoadNenchoRows(kyuyo_, *id).value(*id);
    } catch (const std::exception& e) {
        // Shown with zeros, his stored declarations would be overwritten by the next save.
        Clear();
        tell(u"年調データを読めませんでした。\r\n"_s + errorText(e));
        return;
    }
    dispId = txtId;
    name = staff->value(0).toString() + QChar(0x3000) + staff->value(1).toString();
    syozoku = staff->value(2).toString();
    haizoku = staff->value(3).toString();
    seinengappi_ = staff->value(4).toString();
    row_ = std::move(loaded);
    loaded_ = std::move(asLoaded);
    tokuteiEnabled = {false, false};
    if (!row_ || !row_->exists) {
        clearInputs(u"0"_s);
    } else {
        const NenchoRow& r = *row_;
        for (int i = 0; i < kKingakuCount; ++i)
            in.kingaku[i] = profile_.kingakuColumn[i].isEmpty() ? u"0"_s : formatYen(r.amount(profile_.kingakuColumn[i]));
        for (int k = 0; k < 2; ++k) {
            const QVariant t = r.value(kTekiyoColumn[k]);
            in.tekiyo[k] = jet::isNull(t) ? QString() : t.toString();
            if (k >= profile_.kyojuDates)
                continue;
            const std::optional<QDate> d = storedDate(r.value(kDateColumn[k]));
            in.kyojuDate[k] = d ? EraSlashText(*d) : QString();
        }
        for (int b = 0; b < 2 && profile_.housingKinds; ++b) {
            const QVariant kindValue = r.value(kKindColumn[b]);
            const int kind = GetKyojuKubun(jet::isNull(kindValue) ? QVariant(-1) : kindValue);
            const std::optional<qint64> balance = AmountOf(in.kingaku[kBalanceBox[b]]);
            const bool on = balance && *balance > 0 && kind >= 1 && kind <= kJukyoOptions;
            in.jukyo[b] = on ? kind - 1 : -1;
            tokuteiEnabled[b] = on;
            in.tokutei[b] = r.amount(kTokuteiColumn[b]) != 0;
        }
        in.hikazeiTukin = profile_.hikazeiTukin && r.value(u"非課税備考"_s).toString() == u"1"_s;
        soushiharai_ = r.amount(u"総支払額"_s);
        kyuyoKojogo_ = r.amount(u"給与控除後"_s);
        kubun_ = r.amount(u"年調区分"_s);
        haigu_ = r.amount(u"配偶者控除"_s);
        hikazeiSagaku_ = r.amount(u"非課税差額"_s);
        in.syotokuShinsei = profile_.syotokuShinsei && r.amount(u"所得金額調整控除申告書"_s) != 0;
    }

    // The year's pay: the database holds one year, so every row of the employee counts.
    const QString pay[2] = {tables::Getuji, tables::Syoyo};
    for (int t = 0; t < 2; ++t) {
        grid[t] = {qint64(0), qint64(0), qint64(0)};
        try {
            const YearSums s = LoadYearSums(kyuyo_, pay[t], *id).value(*id);
            grid[t] = {s.kazei, s.syaho, s.zei};
        } catch (const std::exception&) {
        }
    }
    Totals();
    snapshot();
}

void NenchoInput::Totals() {
    for (int c = 0; c < 3; ++c)
        gokei[c] = grid[0][c].value_or(0) + grid[1][c].value_or(0) + AmountOf(in.kingaku[c]).value_or(0);
    if (!profile_.resultPanel)
        return;
    nenkanSougaku = formatYen(soushiharai_);
    // The total as the calculation builds 総支払額: the previous employer's insurance is not in it.
    const qint64 expected = *gokei[0] + grid[0][1].value_or(0) + grid[1][1].value_or(0) - hikazeiSagaku_;
    sougakuMsg = soushiharai_ >= 1 && soushiharai_ != expected ? kMsgSougakuChanged : QString();
    nenkanSyotoku = formatYen(kyuyoKojogo_);
    nenchoRank = NenchoRankText(kubun_);
    haiguKoujo = formatYen(haigu_);
}

// ---- the save ----

bool NenchoInput::Save() {
    if (!shown())
        return true;
    const qint32 id = *StaffIdOf(dispId);
    // Every amount must be one its column holds and a declaration can be before anything is written.
    for (int i = 0; i < kKingakuCount; ++i)
        if (const QString refusal = KingakuRefusal(i); !refusal.isEmpty()) {
            tell(refusal + u"\r\n保存できませんでした。"_s);
            return false;
        }
    for (int k = 0; k < profile_.kyojuDates && k < 2; ++k)
        if (const QString refusal = KyojuDateRefusal(k); !refusal.isEmpty()) {
            tell(refusal + u"\r\n保存できませんでした。"_s);
            return false;
        }
    // A row begun by the load is new until this save stores it.
    const bool newRow = !row_ || !row_->exists;
    NenchoRow out = row_.value_or(NenchoRow{});
    out.clearWritten();
    const NenchoRow stored = out;
    auto column = [&](int i) -> const QString& { return profile_.kingakuColumn[i]; };

    out.set(u"職員ID"_s, id);
    out.set(u"氏名"_s, name);

    auto writeAmount = [&](int i) {
        if (column(i).isEmpty())
            return;
        if (const std::optional<qint64> v = AmountOf(in.kingaku[i]))
            out.set(column(i), *v);
    };
    for (int i = 0; i <= 14; ++i)
        writeAmount(i);
    for (int k = 0; k < 2; ++k) {
        if (!profile_.keepStoredTekiyo)
            in.tekiyo[k] = LeftByByte(in.tekiyo[k], profile_.tekiyoBytes);
        out.set(kTekiyoColumn[k], in.tekiyo[k]);
    }
    if (const auto era = BirthEra(seinengappi_)) {
        out.set(u"生年年号"_s, era->first);
        out.set(u"生年"_s, era->second);
    }
    // A date box: empty stores Null, a day stores the day, other text leaves the column.
    auto writeDate = [&](int k, qint64 amount, qint64 least) {
        const std::optional<QDate> d = DateOfText(in.kyojuDate[k]);
        if (in.kyojuDate[k].isEmpty())
            out.set(kDateColumn[k], QVariant());
        else if (d)
            out.set(kDateColumn[k], dateStorage(*d));
        out.set(kEraColumn[k], d && amount >= least ? QVariant(EraDotText(*d)) : QVariant());
    };
    if (profile_.kyojuDates > 0)
        writeDate(0, out.amount(u"住宅控除"_s), 1);
    for (int i = 15; i <= 18; ++i)
        writeAmount(i);
    if (profile_.housingKinds) {
        const std::optional<qint64> b1 = AmountOf(in.kingaku[19]);
        out.set(column(19), b1 ? QVariant(*b1) : QVariant());
        const qint64 b2 = AmountOf(in.kingaku[20]).value_or(0);
        out.set(column(20), b2);
        if (profile_.kyojuDates > 1)
            writeDate(1, b2, 1);
    }
    for (int b = 0; b < 2 && profile_.housingKinds; ++b) {
        QList<std::optional<bool>> options;
        for (int k = 0; k < kJukyoOptions; ++k)
            options << std::optional<bool>(in.jukyo[b] == k);
        out.set(kKindColumn[b], GetOptionIndex(options));
        out.set(kTokuteiColumn[b], in.tokutei[b] ? 1 : 0);
    }
    if (profile_.hikazeiTukin)
        out.set(u"非課税備考"_s, in.hikazeiTukin ? u"1"_s : u"0"_s);
    if (profile_.syotokuShinsei)
        out.set(u"所得金額調整控除申告書"_s, in.syotokuShinsei ? -1 : 0);

    // What another clerk may have typed meanwhile: the columns written from the boxes. The name,
    // the birth era and the status follow the staff record and the other saves.
    QStringList typed;
    bool changedRow = false;
    for (int slot : out.written()) {
        const QString& c = NenchoColumn::nameOf(slot);
        if (c != u"職員ID" && c != u"氏名" && c != u"年調" && c != u"生年年号" && c != u"生年") {
            typed << c;
            changedRow = changedRow || !sameStored(stored.value(c), out.value(c), c);
        }
    }
    // Last year's data take the late declaration only on the clerk's word, asked once a screen.
    std::optional<ArchiveYearEndWrite> archive;
    if (ArchiveOpen()) {
        if (!archiveAgreed_ && !ask(AskArchiveDeclaration(ArchiveYear()))) {
            tell(u"%1さんの申告は書き込みませんでした（何も変更していません）。"_s.arg(name));
            // Leaving the employee or the screen must not meet the question again for these entries.
            Clear();
            return false;
        }
        archiveAgreed_ = true;
        archive.emplace();
    }
    // Whatever changes what is stored may change the adjustment or a slip: the calculation of
    // those changed takes him up again. A new row has never been adjusted.
    if (changedRow || newRow)
        out.set(u"年調"_s, u"未調整"_s);
    LoadedRow expected = loaded_, after;
    for (;;) {
        bool otherClerk = false;
        ClosedSince closed = ClosedSince::No;
        try {
            jet::Transaction tx(kyuyo_);
            LoadedRow now = readStored(kyuyo_, id);
            // The yearly close cleared the row for the next year: the old year's figures must not come back.
            if (period_)
                closed = ClosedBetween(*period_, StoredPeriod(kyuyo_), true);
            if (closed == ClosedSince::No && !expected.matches(now, typed)) {
                otherClerk = true;
                expected = std::move(now);
            } else if (closed == ClosedSince::No) {
                out.exists = now.exists();
                SaveNenchoRow(kyuyo_, id, out);
                after = readStored(kyuyo_, id);
                tx.commit();
            }
        } catch (const std::exception& e) {
            tell(u"年調データを保存できませんでした。\r\n"_s + errorText(e));
            return false;
        }
        if (closed != ClosedSince::No) {
            tell(ClosedMeanwhileMessage(closed, *period_, name, u"年調データ"_s));
            // No save can ever take these entries: leaving the employee or the screen must not
            // meet the refusal again.
            Clear();
            return false;
        }
        if (!otherClerk)
            break;
        if (AskOtherClerk([this](const QString& t) { return ask(t); }, name, u"年調データ"_s) == OtherClerkChoice::SeeTheirs) {
            txtId = dispId;
            Load();
            return false;
        }
    }
    loaded_ = std::move(after);
    out.exists = true;
    out.clearWritten();
    row_ = out;
    // What is on the screen now is stored: later edits count as changes for the next save.
    snapshot();
    return true;
}

// ---- the boxes ----

QString NenchoInput::KingakuRefusal(int i) const {
    if (i < 0 || i >= kKingakuCount || profile_.kingakuColumn[i].isEmpty())
        return {};
    const std::optional<qint64> v = AmountOf(in.kingaku[i]);
    const QString caption = profile_.kingakuCaption[i].trimmed();
    if (v && *v < 0)
        return u"「%1」にマイナスの金額は入力できません．0以上の金額を入力して下さい．"_s.arg(caption);
    if (v && *v > std::numeric_limits<qint32>::max())
        return monthly::AmountRangeMessage(caption);
    return {};
}

bool NenchoInput::KingakuLeft(int i) {
    // Nobody shown: no figure of anyone is recomputed or kept.
    if (!shown() || i < 0 || i >= kKingakuCount)
        return true;
    if (const QString refusal = KingakuRefusal(i); !refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    in.kingaku[i] = AmountText(in.kingaku[i]);
    if (i <= 2)
        Totals();
    for (int b = 0; b < 2; ++b)
        if (i == kBalanceBox[b] && in.kingaku[i] == u"0"_s)
            in.jukyo[b] = -1;
    return true;
}

QString NenchoInput::KyojuDateRefusal(int k) const {
    if (k < 0 || k >= profile_.kyojuDates || in.kyojuDate[k].trimmed().isEmpty() || DateOfText(in.kyojuDate[k]))
        return {};
    // Two residences: the frame tells which of the two boxes of one caption is meant.
    const QString caption = profile_.kyojuDates > 1 ? (k == 0 ? u"居住１の居住開始年月日"_s : u"住居２の居住開始年月日"_s)
                                                    : u"居住開始年月日"_s;
    return u"「%1」が日付ではありません．年月日を入力して下さい．"_s.arg(caption);
}

bool NenchoInput::KyojuDateLeft(int i) {
    // Nobody shown: nothing is kept, as with the amounts.
    if (!shown() || i < 0 || i >= 2)
        return true;
    if (const QString refusal = KyojuDateRefusal(i); !refusal.isEmpty()) {
        tell(refusal);
        return false;
    }
    if (const std::optional<QDate> d = DateOfText(in.kyojuDate[i]))
        in.kyojuDate[i] = EraSlashText(*d);
    return true;
}

bool NenchoInput::TekiyoChanged(int i) {
    const QString cut = LeftByByte(in.tekiyo[i], profile_.tekiyoBytes);
    if (cut == in.tekiyo[i])
        return false;
    in.tekiyo[i] = cut;
    return true;
}

void NenchoInput::JukyoClicked(int block, int option) {
    in.jukyo[block] = option;
    tokuteiEnabled[block] = true;
}

// ---- the keys ----

bool NenchoInput::saveQuestion(const QString& second) {
    // Nobody shown: a Yes would write nothing, so nothing is asked.
    if (!shown() || !changed() || !ask(kMsgChanged + u"\r\n"_s + second))
        return true;
    return Save();
}

void NenchoInput::showEntry(int i) {
    selectEntry(i);
    if (profile_.moveShowsPlainId && names_.index() >= 0)
        txtId = QString::number(names_[names_.index()].id);
    Load();
}

void NenchoInput::move(int key) {
    if (!(profile_.tenKeys ? Save() : saveQuestion(u"保存しますか？"_s)))
        return;  // the edits stay on the screen with the reason told
    if (const std::optional<int> target = names_.moveTarget(key, [this](const QString& m) { tell(m); }); target && *target >= 0)
        showEntry(*target);
}

NenchoAction NenchoInput::KeyFunc(int index) {
    if (profile_.tenKeys) {
        // 印刷 stops when its save fails; 閉じる saves in the closing itself.
        if (index <= 3)
            move(index);
        else if (index == 8 && Save())
            return NenchoAction::Print;
        else if (index == 9)
            return NenchoAction::Close;
        return NenchoAction::None;
    }
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3: move(index); break;
    case 8:
        // Changed input is dropped only on a Yes, whether or not an employee is shown.
        if (changed() && !ask(kMsgChanged + u"\r\nキャンセルしますか？"_s))
            break;
        Clear();
        break;
    case 9:
        if (shown() && Save())
            Clear();
        break;
    case 10:
        if (saveQuestion(u"保存しますか？"_s))
            return NenchoAction::Print;
        break;
    case 11: return NenchoAction::Close;
    default: break;
    }
    return NenchoAction::None;
}

bool NenchoInput::CloseQuestion() { return profile_.tenKeys ? Save() : saveQuestion(u"保存して終了しますか？"_s); }

bool NenchoInput::ShowStaff() {
    if (txtId.isEmpty())
        return false;
    if (!Save())
        return false;  // the shown employee and his input stay
    Load();
    return true;
}

}  // namespace pelkan::yearend
