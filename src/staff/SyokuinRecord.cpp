// One employee's staff record moved between its four tables and the registration screen.
#include "staff/SyokuinRecord.h"

#include "common/BankText.h"
#include "common/ClassDatetime.h"
#include "common/Databases.h"
#include "common/RecordHelpers.h"
#include "common/StoreRow.h"
#include "common/TableNames.h"
#include "platform/db/Expression.h"
#include "platform/db/JetError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

const std::array<const char*, 8> kFuyouColumns{"老人扶養", "同居老親等", "その他扶養者", "特定扶養者",
                                               "特別障害者", "同居特別障害者", "一般障害者", "年少扶養親族"};

namespace {

QString conv(const QString& text, const char* formula) {
    return jet::Expression::parse(QString::fromUtf8(formula)).evaluate(QHash<QString, QVariant>{{u"T"_s, text}}).toString();
}

bool isTrue(const QVariant& v) { return v.isValid() && !v.isNull() && v.toInt() != 0; }

QString storedDateText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    const std::optional<qint32> d = ReadDate(v.toString());
    return d ? LongEraText(*d) : QString();
}

// A choice's code; none chosen keeps the column.
QVariant choiceValue(const Choice& c) {
    if (!c) throw binding::Keep();
    return QVariant(qint16(*c));
}

// A birth date's stored form: the short era text; an empty box keeps the stored date (invalid:
// not written); none when the text is no date.
std::optional<QVariant> birthStored(const QString& text, const StaffProfile& profile) {
    if (text.trimmed().isEmpty()) return QVariant();
    const auto d = ReadDate(text, profile.twoDigitYears);
    const QString era = d ? ShortEraText(*d) : QString();
    if (era.isEmpty()) return std::nullopt;
    return QVariant(era);
}

// A joining or retirement date's stored form in the version's form; an empty box stores Null.
std::optional<QVariant> hireStored(const QString& text, const StaffProfile& profile) {
    if (text.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QString));  // Null
    const auto d = ReadDate(text, profile.twoDigitYears);
    const QString era = d ? ShortEraText(*d) : QString();
    if (era.isEmpty()) return std::nullopt;
    if (profile.hireDates == HireDateForm::Era) return QVariant(era);
    return QVariant(u"%1/%2/%3"_s.arg(*d / 10000).arg(*d / 100 % 100).arg(*d % 100));
}

template <class T>
T orKeep(const std::optional<T>& v) {
    if (!v) throw binding::Keep();
    return *v;
}

using R = SyokuinRecord;
using Field = binding::Field<R>;

std::function<Choice(const QVariant&)> codes(std::initializer_list<int> list) {
    const std::vector<int> cs(list);
    return [cs](const QVariant& v) -> Choice {
        if (v.isNull() || !v.isValid()) return std::nullopt;
        const int c = v.toInt();
        for (int k : cs)
            if (k == c) return c;
        return std::nullopt;
    };
}

binding::Binding<R> makeBinding(const StaffProfile& profile) {
    const QString kihon = tables::KihonJoho, honin = tables::HoninKubun, kazoku = tables::KazokuKubun,
                  keisan = tables::KeisanKubun;
    const auto asIs = [](bool b) { return QVariant(b); };
    const auto small = [](bool b) { return QVariant(qint16(b ? 1 : 0)); };
    const auto one = [](const QVariant& v) { return v.toInt() == 1; };
    binding::Binding<R> b;
    b.push_back(binding::textColumn<R>(u"Myouji"_s, &R::myouji, kihon, u"名字"_s));
    b.push_back(binding::textColumn<R>(u"Namae"_s, &R::namae, kihon, u"名前"_s));
    Field kana = binding::textColumn<R>(u"Furigana"_s, &R::furigana, kihon, u"ﾌﾘｶﾞﾅ"_s);
    kana.store = [profile](const R& r) { return QVariant(StoredFurigana(r.furigana, profile)); };
    b.push_back(kana);
    // 性別 is an optional flag (none chosen keeps the column); the screen sets its pair itself.
    b.push_back(binding::field<R>(QString(), {}, kihon, u"性別"_s,
                      [](const QVariant& v, R& r) { r.onna = isTrue(v) || v.isNull(); },
                      [](const R& r) {
                          if (!r.onna) throw binding::Keep();
                          return QVariant(*r.onna);
                      }));
    Field birth = binding::textColumn<R>(u"Birthday"_s, &R::birthday, kihon, u"生年月日"_s);
    birth.load = [](const QVariant& v, R& r) { r.birthday = storedDateText(v); };
    birth.store = [profile](const R& r) {
        const QVariant stored = orKeep(birthStored(r.birthday, profile));
        if (!stored.isValid()) throw binding::Keep();  // an empty box keeps the stored date
        return stored;
    };
    b.push_back(birth);
    b.push_back(binding::textColumn<R>(u"Yuubinno"_s, &R::yuubinno, kihon, u"郵便番号"_s));
    b.push_back(binding::textColumn<R>(u"Jusyo1"_s, &R::jusyo1, kihon, u"住所１"_s));
    b.push_back(binding::textColumn<R>(u"Jusyo2"_s, &R::jusyo2, kihon, u"住所２"_s));
    b.push_back(binding::textColumn<R>(u"Telno"_s, &R::telno, kihon, u"自宅電話"_s));
    b.push_back(binding::textColumn<R>(u"Syozoku"_s, &R::syozoku, kihon, u"所属名"_s));
    b.push_back(binding::textColumn<R>(u"Haizoku"_s, &R::haizoku, kihon, u"配属名"_s));
    Field syugyo = binding::textColumn<R>(u"SyugyoYear"_s, &R::syugyoYear, kihon, u"入職年月日"_s);
    syugyo.load = [](const QVariant& v, R& r) { r.syugyoYear = storedDateText(v); };
    syugyo.store = [profile](const R& r) { return orKeep(hireStored(r.syugyoYear, profile)); };
    b.push_back(syugyo);
    Field taisyoku = binding::textColumn<R>(u"TaisyokuYear"_s, &R::taisyokuYear, kihon, u"退職年月日"_s);
    taisyoku.load = [](const QVariant& v, R& r) { r.taisyokuYear = storedDateText(v); };
    taisyoku.store = [profile](const R& r) { return orKeep(hireStored(r.taisyokuYear, profile)); };
    b.push_back(taisyoku);
    Field kamoku = binding::textColumn<R>(u"ComboKamoku"_s, &R::kamoku, kihon, u"支払科目"_s);
    kamoku.load = [](const QVariant& v, R& r) { r.kamoku = v.isNull() ? u"俸給"_s : v.toString(); };
    b.push_back(kamoku);
    b.push_back(binding::textColumn<R>(u"Ginkou"_s, &R::ginkou, kihon, u"振込銀行名"_s));
    b.push_back(binding::textColumn<R>(u"Kouzano"_s, &R::kouzano, kihon, u"振込口座番号"_s));
    // 預金種別 and 勤務形態 show anything but 0 as their second option.
    const auto zeroOrOne = [](const QVariant& v) -> Choice { return (v.isNull() || v.toInt() != 0) ? 1 : 0; };
    b.push_back(binding::choice<R>(binding::ref(&R::yokin), kihon, u"預金種別"_s, {{u"FutuYokin"_s, 0}, {u"TouzaYokin"_s, 1}}, zeroOrOne));
    b.push_back(binding::choice<R>(binding::ref(&R::kinmuSyubetu), kihon, u"勤務種別"_s,
                            {{u"Jokin"_s, 0}, {u"HiJokin"_s, 1}, {u"Syokutaku"_s, 2}}, codes({0, 1, 2})));
    b.push_back(binding::choice<R>(binding::ref(&R::kinmuKeitai), kihon, u"勤務形態"_s, {{u"Syukin"_s, 0}, {u"Jukin"_s, 1}}, zeroOrOne));

    b.push_back(binding::flag<R>(u"miseinen"_s, u"NoMiseinen"_s, binding::ref(&R::miseinen), honin, u"未成年"_s, isTrue, asIs));
    b.push_back(binding::choice<R>(binding::ref(&R::syougai), honin, u"障害者"_s,
                            {{u"syougai_0"_s, 1}, {u"syougai_1"_s, 2}, {u"NoSyougai"_s, 0}}, codes({0, 1, 2})));
    b.push_back(binding::flag<R>(u"Rourei"_s, u"Norourei"_s, binding::ref(&R::rourei), honin, u"老年者"_s, isTrue, asIs));
    b.push_back(binding::flag<R>(u"Kinrou"_s, u"NoKinrou"_s, binding::ref(&R::kinrou), honin, u"勤労学生"_s, isTrue, asIs));
    b.push_back(binding::flag<R>(u"Saigai"_s, u"NoSaigai"_s, binding::ref(&R::saigai), honin, u"災害者"_s, isTrue, asIs));
    b.push_back(binding::flag<R>(u"Gaikoku"_s, u"Nogaikoku"_s, binding::ref(&R::gaikoku), honin, u"外国人"_s, isTrue, asIs));
    b.push_back(binding::flag<R>(u"TokuKaFu"_s, u"NoTokuKaFu"_s, binding::ref(&R::tokuKafu), honin, u"特寡婦"_s, isTrue, asIs));
    b.push_back(binding::flag<R>(u"KaFufu"_s, u"NoKaFufu"_s, binding::ref(&R::kafufu), honin, u"寡夫婦"_s, isTrue, asIs));

    b.push_back(binding::choice<R>(binding::ref(&R::haiguu), kazoku, u"配偶者"_s,
                            {{u"Haiguu_0"_s, 0}, {u"Haiguu_1"_s, 1}, {u"Haiguu_2"_s, 2}, {u"Haiguu_3"_s, 3}},
                            codes({0, 1, 2, 3})));
    for (size_t i = 0; i < kFuyouColumns.size(); ++i) {
        Field f = binding::field<R>(
            u"Fuyou%1"_s.arg(i), binding::ref(&R::fuyou, i), kazoku, QString::fromUtf8(kFuyouColumns[i]),
            [i](const QVariant& c, R& r) { r.fuyou[i] = c.isNull() || !c.isValid() ? u"0"_s : QString::number(c.toLongLong()); },
            [i](const R& r) { return QVariant(orKeep(CountOfPersons(r.fuyou[i]))); });
        b.push_back(f);
    }

    b.push_back(binding::choice<R>(binding::ref(&R::zaisyoku), keisan, u"在職状況"_s,
                            {{u"Zaisyoku_0"_s, 0}, {u"Zaisyoku_1"_s, 1}, {u"Zaisyoku_2"_s, 2}, {u"Zaisyoku_3"_s, 3}},
                            codes({0, 1, 2, 3})));
    b.push_back(binding::choice<R>(binding::ref(&R::zangyo), keisan, u"残業計算"_s, {{u"Zangyo"_s, 1}, {u"NoZangyo"_s, 0}},
                            [](const QVariant& v) -> Choice { return v.toInt() == 1 && !v.isNull() ? 1 : 0; }));
    b.push_back(binding::choice<R>(binding::ref(&R::kyuyoKeisan), keisan, u"給与計算"_s,
                            {{u"Gekyu"_s, 0}, {u"Nikyu"_s, 1}, {u"Jikyu"_s, 2}, {u"Nenpou"_s, 3}}, codes({0, 1, 2, 3})));
    b.push_back(binding::choice<R>(binding::ref(&R::zeikin), keisan, u"税金欄"_s, {{u"Kouran"_s, 1}, {u"Oturan"_s, 2}, {u"TaZei"_s, 0}},
                            [](const QVariant& v) -> Choice {
                                const int zei = v.toInt();
                                return (zei == 1 || zei == 2) && !v.isNull() ? zei : 0;
                            },
                            QVariant(qint16(0))));
    b.push_back(binding::choice<R>(binding::ref(&R::koyou), keisan, u"雇用保険"_s,
                            {{u"Koyou"_s, 1}, {u"NoKoyou"_s, 0}, {u"Kourei"_s, 2}, {u"SaiKoyou"_s, 3}}, codes({0, 1, 2, 3}),
                            QVariant(qint16(0))));
    b.push_back(binding::flag<R>(u"Iryou"_s, u"NoIryou"_s, binding::ref(&R::iryou), keisan, u"医療保険"_s, one, small));
    b.push_back(binding::flag<R>(u"Nenkin"_s, u"NoNenkin"_s, binding::ref(&R::nenkin), keisan, u"年金"_s, one, small));
    b.push_back(binding::flag<R>(u"Kaigo"_s, u"NoKaigo"_s, binding::ref(&R::kaigo), keisan, u"介護保険"_s, one, small));
    // The payment methods: an option and its split combo, shown and gathered by the screen itself.
    b.push_back(binding::field<R>(QString(), {}, keisan, u"給与支給"_s,
                      [](const QVariant& v, R& r) { r.kyuyoSikyu = codes({0, 1, 2, 3, 4})(v); },
                      [](const R& r) { return choiceValue(r.kyuyoSikyu); }));
    b.push_back(binding::field<R>(QString(), {}, keisan, u"賞与支給"_s,
                      [](const QVariant& v, R& r) { r.syoyoSikyu = codes({0, 1, 2, 3, 4, 5})(v); },
                      [](const R& r) { return QVariant(qint16(r.syoyoSikyu.value_or(5))); }));
    return b;
}

}  // namespace

namespace {

// The entry rules of the registration screen's boxes. maxLength counts Shift-JIS bytes (0: as
// the column holds); enterTo none: Enter does nothing; the combos pass the key on after moving,
// the text boxes swallow it.
struct EntryRule {
    const char* control;
    ImeMode ime;
    int maxLength;
    bool selectAll;
    const char* enterTo;
    bool passEnter;
};

void addEntryRules(binding::Binding<R>& b, const StaffProfile& profile) {
    using enum ImeMode;
    static const EntryRule rules[] = {
        {"TxtId", Disabled, 0, true, "Myouji", false},
        {"Myouji", Hiragana, 8, true, "Namae", false},
        {"Namae", Hiragana, 8, true, "Furigana", false},
        {"Furigana", HalfKatakana, kFuriganaBytes, true, "Yuubinno", false},
        {"Yuubinno", Off, 0, true, "Jusyo1", false},
        {"Jusyo1", Hiragana, 40, true, "Jusyo2", false},
        {"Jusyo2", Hiragana, 40, true, "Birthday", false},
        {"Birthday", Off, 18, true, "Telno", false},
        {"Telno", Off, 18, true, "Syozoku", false},
        {"Syozoku", Hiragana, 0, false, "Haizoku", true},
        {"Haizoku", Hiragana, 0, false, "SyugyoYear", true},
        {"SyugyoYear", Off, 0, true, "TaisyokuYear", false},
        {"TaisyokuYear", Off, 0, true, "Ginkou", false},
        {"Ginkou", Hiragana, 0, false, "Kouzano", true},
        {"Kouzano", Off, 0, false, nullptr, false},
        {"ComboKamoku", None, 0, false, nullptr, false},
        {"Fuyou0", Disabled, 0, true, "Fuyou1", false},
        {"Fuyou1", Disabled, 0, true, "Fuyou2", false},
        {"Fuyou2", Disabled, 0, true, "Fuyou3", false},
        {"Fuyou3", Disabled, 0, true, "Fuyou4", false},
        {"Fuyou4", Disabled, 0, true, "Fuyou5", false},
        {"Fuyou5", Disabled, 0, true, "Fuyou6", false},
        {"Fuyou6", Disabled, 0, true, nullptr, false},
        {"Fuyou7", Disabled, 0, true, nullptr, false},
        {"TxtKana", HalfKatakana, 0, true, nullptr, false},
    };
    for (const EntryRule& rule : rules) {
        const QString control = QString::fromLatin1(rule.control);
        auto f = std::find_if(b.begin(), b.end(), [&control](const Field& x) { return x.control == control; });
        if (f == b.end()) {
            // A box that holds no field of the record: its rules alone.
            b.push_back(binding::shownOnly<R>(control, {}));
            f = std::prev(b.end());
        }
        const bool countBox = control.startsWith(u"Fuyou"_s);
        f->ime = countBox && profile.fuyouImeOff ? ImeMode::Off : rule.ime;
        f->maxLength = rule.maxLength;
        f->selectAll = rule.selectAll;
        f->enterTo = rule.enterTo ? QString::fromLatin1(rule.enterTo) : QString();
        f->passEnter = rule.passEnter;
    }
}

}  // namespace

binding::Binding<SyokuinRecord> syokuinBinding(const StaffProfile& profile) {
    binding::Binding<SyokuinRecord> b = makeBinding(profile);
    for (const ColumnChange& c : profile.columnChanges) {
        if (c.renamedTo.isEmpty()) binding::omitColumn(b, c.table, c.column);
        else binding::renameColumn(b, c.table, c.column, c.renamedTo);
    }
    addEntryRules(b, profile);
    return b;
}

QString ToNarrow(const QString& text) { return conv(text, "StrConv(T, 8)"); }
QString ToNarrowKana(const QString& text) { return conv(text, "StrConv(StrConv(T, 16), 8)"); }
QString StoredFurigana(const QString& typed, const StaffProfile& profile) {
    return profile.narrowFurigana ? ToNarrowKana(typed) : typed;
}

std::optional<qint32> ReadDate(const QString& text, bool twoDigitYears) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    qint32 d = 0;
    if (!DatetimeObj().ParseDate(text, d)) return std::nullopt;
    // The older screens read a short year as the calendar's own, as the system did then.
    if (twoDigitYears && d / 10000 < 100) {
        static const QRegularExpression shortYear(u"^\\s*\\d{1,2}\\D"_s);
        if (ToNarrow(text).contains(shortYear)) d += (d / 10000 < 30 ? 2000 : 1900) * 10000;
    }
    return d;
}

QString LongEraText(qint32 yyyymmdd) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    if (w.Gengou.isEmpty() || w.Nen <= 0) return {};
    return u"%1%2年%3月%4日"_s.arg(w.Gengou).arg(w.Nen).arg(w.Tuki).arg(w.Hi);
}

QString ShortEraText(qint32 yyyymmdd) {
    WarekiDate w;
    DatetimeObj().SeirekiToWareki(yyyymmdd, w);
    if (w.Ryakugo.isEmpty() || w.Nen <= 0) return {};
    return u"%1%2/%3/%4"_s.arg(w.Ryakugo)
        .arg(w.Nen, 2, 10, QChar(u'0'))
        .arg(w.Tuki, 2, 10, QChar(u'0'))
        .arg(w.Hi, 2, 10, QChar(u'0'));
}

std::optional<qint32> ParseSyokuinId(const QString& text) {
    const QString t = ToNarrow(text).trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 0x7F) return std::nullopt;
    bool ok = false;
    const qint32 v = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

SyokuinRecord InitSyokuin(qint32 id) {
    SyokuinRecord r;
    r.id = id;
    r.onna = true;
    r.kamoku = u"俸給"_s;
    r.syougai = 0;
    r.haiguu = 0;
    r.fuyou.fill(u"0"_s);
    r.zaisyoku = 0;
    r.zangyo = 1;
    r.kyuyoKeisan = 0;
    r.zeikin = 1;
    r.koyou = 1;
    r.iryou = true;
    r.nenkin = true;
    r.kaigo = false;
    r.kyuyoSikyu = 1;
    r.syoyoSikyu = 1;
    r.kinmuSyubetu = 0;
    r.kinmuKeitai = 0;
    return r;
}

namespace {
RowPlace rowOf(const QString& table, qint32 id) { return {table, {u"職員ID"_s}, {id}}; }
}  // namespace

SyokuinRows ReadSyokuinRows(qint32 id, const StaffProfile& profile) {
    SyokuinRows rows;
    jet::Database& db = dbs().DbSyokuin;
    for (const QString& table : binding::tablesOf(syokuinBinding(profile)))
        rows.append(readRow(db, rowOf(table, id)));
    return rows;
}

std::optional<SyokuinRecord> SyokuinOf(const SyokuinRows& rows, qint32 id, const StaffProfile& profile) {
    const binding::Binding<SyokuinRecord> b = syokuinBinding(profile);
    const QStringList tables = binding::tablesOf(b);
    if (rows.size() != tables.size()) return std::nullopt;
    for (const LoadedRow& row : rows)
        if (!row.exists()) return std::nullopt;
    SyokuinRecord r;
    r.id = id;
    binding::load(b, r, [&](const QString& table, const QString& column) { return rows[tables.indexOf(table)].value(column); });
    return r;
}

std::optional<SyokuinRecord> LoadSyokuin(qint32 id, const StaffProfile& profile) {
    return SyokuinOf(ReadSyokuinRows(id, profile), id, profile);
}

bool CheckKafu(const SyokuinRecord& rec, QString* why) {
    if (rec.onna == false && rec.kafufu) {
        if (why) *why = u"寡婦には該当しません。"_s;
        return false;
    }
    return true;
}

bool ExistsSameName(const QString& myouji, const QString& namae, qint32 id) {
    const QVariant n = dbs().DbSyokuin.scalar(
        u"SELECT COUNT(*) FROM %1 WHERE 名字 = ? AND 名前 = ? AND 職員ID <> ?"_s.arg(tables::KihonJoho),
        {myouji, namae, id});
    return n.toInt() > 0;
}

SaveResult SaveSyokuin(const SyokuinRecord& rec, bool sinki, const StaffProfile& profile,
                       const SyokuinRows* loaded) {
    SaveResult res;
    res.outcome = SaveOutcome::Refused;
    if (rec.myouji.isEmpty() || rec.id <= 0) {
        res.message = u"職員番号と名字を入力して下さい．登録されていません．"_s;
        return res;
    }
    if (profile.kafuWomenOnly && !CheckKafu(rec, &res.message)) return res;
    // A code is never guessed: the user chooses it.
    if (sinki && !rec.syougai) {
        res.message = u"障害者の区分を選択して下さい．"_s;
        return res;
    }
    if (rec.kyuyoSikyu == kNoSplit || rec.syoyoSikyu == kNoSplit) {
        res.message = (rec.kyuyoSikyu == kNoSplit ? u"給与"_s : u"賞与"_s) + u"の振込の端数を選択して下さい．"_s;
        return res;
    }

    // Dates and counts are refused before anything is written, in the order of the screen.
    if (!birthStored(rec.birthday, profile)) {
        res.message = u"正しい生年月日を入力して下さい．"_s;
        return res;
    }
    for (const auto& [text, caption] : {std::pair{&rec.syugyoYear, u"就職年月日"_s}, std::pair{&rec.taisyokuYear, u"退職年月日"_s}})
        if (!hireStored(*text, profile)) {
            res.message = u"正しい"_s + caption + u"を入力して下さい．"_s;
            return res;
        }
    for (const QString& count : rec.fuyou)
        if (!CountOfPersons(count)) {
            res.message = u"扶養の人数は数字で入力して下さい．"_s;
            return res;
        }
    if (const QString why = CheckKouzano(rec.kouzano); !why.isEmpty()) {
        res.message = why;
        return res;
    }

    bool unchanged = false;
    if (!sinki) {
        try {
            SyokuinRows rows = ReadSyokuinRows(rec.id, profile);
            const auto stored = SyokuinOf(rows, rec.id, profile);
            unchanged = stored && *stored == rec;
            if (unchanged) {
                res.stored = stored;
                res.storedRows = std::move(rows);
            }
        } catch (const jet::JetError&) {
        }
    }

    // Every save, also one of an unchanged record, sends the employee back to the year-end run.
    // The mark lies in the payroll database, the rows in the staff one: marked first, a save
    // cut between the two leaves the employee to be calculated again, never new rows under a
    // year-end row still 調整.
    try {
        SetNenchoMityosei(rec.id);
    } catch (const jet::JetError& e) {
        res.outcome = SaveOutcome::Failed;
        res.message = u"職員データを登録できませんでした．年調を未調整にできません．\r\n"_s + e.text();
        return res;
    }
    if (!unchanged) {
        const binding::Binding<SyokuinRecord> b = syokuinBinding(profile);
        const QStringList tables = binding::tablesOf(b);
        jet::Database& db = dbs().DbSyokuin;
        try {
            bool otherClerk = false;
            {
                jet::Transaction tr(db);
                SyokuinRows rows;
                for (qsizetype i = 0; i < tables.size() && !otherClerk; ++i) {
                    RowColumns columns;
                    columns.putBound(b, rec, tables[i]);
                    // A new employee's rows are compared with nothing: none were loaded.
                    const LoadedRow was = loaded && !sinki ? loaded->value(i, LoadedRow::none()) : LoadedRow();
                    StoredRow s = storeRow(db, rowOf(tables[i], rec.id), columns, was, sinki ? RowWrite::Add : RowWrite::Edit);
                    otherClerk = s.otherClerk;
                    rows.append(std::move(s.stored));
                }
                // Read back before the commit, so that the next save compares with this record.
                if (!otherClerk) {
                    if (loaded) {
                        res.stored = SyokuinOf(rows, rec.id, profile);
                        res.storedRows = std::move(rows);
                    }
                    tr.commit();
                }
            }
            if (otherClerk) {
                // The tables written before the one found changed are rolled back with it.
                res.outcome = SaveOutcome::OtherClerk;
                res.storedRows = ReadSyokuinRows(rec.id, profile);
                res.stored = SyokuinOf(res.storedRows, rec.id, profile);
                return res;
            }
        } catch (const jet::JetError& e) {
            res.outcome = SaveOutcome::Failed;
            res.message = u"職員データを登録できませんでした．\r\n"_s + e.text();
            return res;
        }
    }
    res.outcome = unchanged ? SaveOutcome::Unchanged : SaveOutcome::Saved;
    return res;
}

bool ExistKyuyoData(qint32 id) {
    const QVariant n = dbs().DbKyuyo.scalar(
        u"SELECT COUNT(*) AS 支給数 FROM [%1] WHERE 職員ID = ? AND (支給合計 > 0 OR 控除合計 > 0)"_s.arg(tables::Getuji),
        {id});
    return n.toInt() > 0;
}

bool DeleteSyokuin(qint32 id, QString* why) {
    // The staff rows and the year-end rows lie in two databases: the payroll one is attached, so
    // that both go in one commit or neither does, whatever moment ends the program.
    jet::Database& db = dbs().DbSyokuin;
    const QString payroll = u"delete_payroll"_s;
    try {
        db.attach(payroll, dbs().DbKyuyo.name());
        {
            jet::Transaction tr(db);
            for (const QString& t : {tables::KihonJoho, tables::HoninKubun, tables::KazokuKubun, tables::KeisanKubun})
                db.execute(u"DELETE FROM [%1] WHERE [職員ID] = ?"_s.arg(t), {id});
            db.execute(u"DELETE FROM [%1].[%2] WHERE [職員ID] = ?"_s.arg(payroll, tables::Nencho), {id});
            tr.commit();
        }
        db.detach(payroll);
    } catch (const jet::JetError& e) {
        try {
            db.detach(payroll);
        } catch (const jet::JetError&) {
        }
        if (why) *why = u"職員データを削除できませんでした．\r\n"_s + e.text();
        return false;
    }
    return true;
}

void AddNensyoFuyoColumn() {
    try {
        jet::Database& db = dbs().DbSyokuin;
        if (!db.hasField(tables::KazokuKubun, u"年少扶養親族"_s)) {
            jet::FieldDef f;
            f.name = u"年少扶養親族"_s;
            f.type = jet::FieldType::Long;
            db.appendField(tables::KazokuKubun, f);
        }
    } catch (const jet::JetError&) {
        // An older staff database without the table: the load then fails on its own.
    }
}

namespace {
std::vector<ListEntry> entries(jet::Database& db, const QString& sql, const QVariantList& params = {}) {
    std::vector<ListEntry> out;
    jet::Recordset rs = db.openRecordset(sql, jet::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.value(1).isNull()) continue;
        out.push_back({rs.value(1).toString(), qint32(rs.value(0).toLongLong())});
    }
    return out;
}
}  // namespace

std::vector<ListEntry> LoadGinkoList() {
    return entries(dbs().DbKihon,
                   u"SELECT 銀行ID, 銀行名 FROM %1 ORDER BY 本店コード, 支店コード, 銀行名"_s.arg(tables::GinkoMaster));
}
std::vector<ListEntry> LoadHaizokuList() {
    return entries(dbs().DbKihon, u"SELECT 配属ID, 配属名 FROM %1 ORDER BY 配属ID"_s.arg(tables::HaizokuMaster));
}
std::vector<ListEntry> LoadSyozokuList() {
    return entries(dbs().DbKihon, u"SELECT 所属ID, 所属名 FROM %1 ORDER BY 所属ID"_s.arg(tables::SyozokuMaster));
}

const std::array<QString, 4>& SikyuSplitEntries() {
    static const std::array<QString, 4> e{u"全額"_s, u"百円未満"_s, u"千円未満"_s, u"万円未満"_s};
    return e;
}

QList<NameEntry> FillNameList(const NameListQuery& q) {
    EmployeeQuery e;
    e.withKeisanRow = false;  // a registration without its 計算区分 row is listed too
    if (q.kana) {
        e.mode = NameListMode::Furigana;
        e.furigana = *q.kana;
    } else {
        e.syozoku = q.syozoku;
        e.haizoku = q.haizoku;
    }
    return ListEmployees(dbs().DbSyokuin, e);
}

QString DateOnEnter(const QString& text, bool twoDigitYears) {
    const auto d = ReadDate(text, twoDigitYears);
    const QString s = d ? ShortEraText(*d) : QString();
    return s.isEmpty() ? text : s;
}

DateLeave DateOnLeave(const QString& text, const QString& caption, bool twoDigitYears) {
    if (text.trimmed().isEmpty()) return {text, {}};
    const auto d = ReadDate(text, twoDigitYears);
    const QString s = d ? LongEraText(*d) : QString();
    if (s.isEmpty()) return {text, u"正しい"_s + caption + u"を入力して下さい．"_s};
    return {s, {}};
}

QString CheckKouzano(const QString& text) {
    // Refused here as the transfer file would refuse it on pay day.
    if (text.trimmed().isEmpty() || IsKouzaNo(text)) return {};
    for (QChar c : text.trimmed())
        if (c < u'0' || c > u'9') return u"口座番号は半角の数字で入力して下さい．"_s;
    return u"口座番号は７桁以内で入力して下さい．"_s;
}

std::optional<qint64> CountOfPersons(const QString& text) {
    bool ok = false;
    const double d = ToNarrow(text).trimmed().toDouble(&ok);
    if (!ok || d < 0 || d != std::floor(d) || d > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint64(d);
}

QString CheckFuyouCount(const QString& text, const QString& caption) {
    // An emptied box is no one; anything else typed must be a count of persons, or "0-3" would
    // become 0 without a word.
    if (ToNarrow(text).trimmed().isEmpty() || CountOfPersons(text)) return {};
    // The caption without its brackets: （内同居老親等） names 内同居老親等, 老人扶養の人数（７０歳以上） 老人扶養の人数.
    QString name = caption;
    if (name.startsWith(u'（')) name = name.mid(1);
    name = name.section(u'（', 0, 0).remove(u'）');
    return u"「"_s + name + u"」は０以上の整数で入力して下さい．"_s;
}

QString CheckFuyou(std::array<QString, 8>& counts, int index, bool spouseNone, FuyouCheck rule) {
    std::array<qint64, 8> n{};
    for (size_t i = 0; i < counts.size(); ++i) {
        bool ok = false;
        const double d = ToNarrow(counts[i]).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            counts[i] = u"0"_s;
            continue;
        }
        n[i] = qint64(std::floor(d));
    }
    const QString over = u"扶養者の人数を超えています．"_s;
    if (rule == FuyouCheck::OlderOnly && (index == 3 || index == 4 || index == 6 || index == 7))
        return n[size_t(index)] > n[0] + n[2] ? over : QString();
    switch (index) {
    case 1:
        if (n[1] > n[0]) return u"老人扶養の人数を超えています．"_s;
        break;
    case 5:
        if (n[5] > n[4]) return u"特別障害者の人数を超えています．"_s;
        break;
    case 3:
    case 4:
    case 6:
        if (n[4] + n[6] > n[0] + n[2] + n[7] + (spouseNone ? 0 : 1)) return over;
        break;
    default:
        break;
    }
    return {};
}

}  // namespace pelkan::staff
