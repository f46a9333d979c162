#include "staff/FieldRules.h"

#include "staff/SyokuinRecord.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace pelkan::staff {

const std::vector<FieldRule>& FieldRules() {
    using enum ImeMode;
    static const std::vector<FieldRule> rules{
        {"TxtId", Disabled, 0, true, "Myouji", false},
        {"Myouji", Hiragana, 8, true, "Namae", false},
        {"Namae", Hiragana, 8, true, "Furigana", false},
        {"Furigana", HalfKatakana, 20, true, "Yuubinno", false},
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
    return rules;
}

const FieldRule* FindFieldRule(const QString& control) {
    for (const FieldRule& r : FieldRules())
        if (control == QLatin1String(r.control)) return &r;
    return nullptr;
}

ImeMode ImeOf(const FieldRule& rule, const StaffProfile& profile) {
    if (profile.fuyouImeOff && QLatin1String(rule.control).startsWith(QLatin1String("Fuyou"))) return ImeMode::Off;
    return rule.ime;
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
    for (QChar c : text.trimmed())
        if (c < u'0' || c > u'9') return u"口座番号は半角の数字で入力して下さい．"_s;
    return {};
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
