// Entry rules of the registration boxes: the rules in the record's binding, date forms and
// dependant warnings.
#include "staff/SyokuinRecord.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pelkan::staff;

namespace {

TEST(FieldRules, InputMethodLengthAndEnterOrder) {
    struct Case {
        const char* control;
        ImeMode ime;
        int maxLength;
        const char* enterTo;
        bool passEnter;
    };
    const Case cases[] = {
        {"TxtId", ImeMode::Disabled, 0, "Myouji", false},
        {"Myouji", ImeMode::Hiragana, 8, "Namae", false},
        {"Furigana", ImeMode::HalfKatakana, 30, "Yuubinno", false},
        {"Jusyo2", ImeMode::Hiragana, 40, "Birthday", false},
        {"Birthday", ImeMode::Off, 18, "Telno", false},
        {"Telno", ImeMode::Off, 18, "Syozoku", false},
        {"Syozoku", ImeMode::Hiragana, 0, "Haizoku", true},
        {"Ginkou", ImeMode::Hiragana, 0, "Kouzano", true},
        {"Kouzano", ImeMode::Off, 0, nullptr, false},
        {"Fuyou5", ImeMode::Disabled, 0, "Fuyou6", false},
        {"Fuyou6", ImeMode::Disabled, 0, nullptr, false},
        {"Fuyou7", ImeMode::Disabled, 0, nullptr, false},
    };
    const pelkan::binding::Binding<SyokuinRecord> b = syokuinBinding(staffProfile(StaffVersion::R2));
    for (const Case& c : cases) {
        const auto* r = pelkan::binding::findControl(b, QString::fromLatin1(c.control));
        ASSERT_NE(r, nullptr) << c.control;
        EXPECT_EQ(r->ime, c.ime) << c.control;
        EXPECT_EQ(r->maxLength, c.maxLength) << c.control;
        EXPECT_EQ(r->enterTo, QString::fromLatin1(c.enterTo)) << c.control;
        EXPECT_EQ(r->passEnter, c.passEnter) << c.control;
    }
    // Every Enter target is a box of the table: the order never leads nowhere.
    for (const auto& r : b)
        if (!r.enterTo.isEmpty()) {
            EXPECT_NE(pelkan::binding::findControl(b, r.enterTo), nullptr) << r.enterTo.toStdString();
        }
}

TEST(FieldRules, DateForms) {
    struct Case {
        QString typed, onEnter, onLeave;
        bool refused;
    };
    const Case cases[] = {
        {u"2021/4/1"_s, u"R03/04/01"_s, u"令和3年4月1日"_s, false},
        {u"R2/12/1"_s, u"R02/12/01"_s, u"令和2年12月1日"_s, false},
        {u"2020/12/01"_s, u"R02/12/01"_s, u"令和2年12月1日"_s, false},
        {u"令和3年4月1日"_s, u"R03/04/01"_s, u"令和3年4月1日"_s, false},
        {u"２０１９／５／１"_s, u"R01/05/01"_s, u"令和1年5月1日"_s, false},
        {u"2019/4/30"_s, u"H31/04/30"_s, u"平成31年4月30日"_s, false},
        {u"2021/2/30"_s, u"2021/2/30"_s, u"2021/2/30"_s, true},
        {u"あした"_s, u"あした"_s, u"あした"_s, true},
        {u""_s, u""_s, u""_s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateOnEnter(c.typed), c.onEnter) << c.typed.toStdString();
        const DateLeave l = DateOnLeave(c.typed, u"生年月日"_s);
        EXPECT_EQ(l.text, c.onLeave) << c.typed.toStdString();
        EXPECT_EQ(l.message.isEmpty(), !c.refused) << c.typed.toStdString();
        if (c.refused) {
            EXPECT_EQ(l.message, u"正しい生年月日を入力して下さい．"_s);
        }
    }
    // Entering and leaving again gives the long form back unchanged.
    EXPECT_EQ(DateOnLeave(DateOnEnter(u"令和3年4月1日"_s), u"生年月日"_s).text, u"令和3年4月1日"_s);
}

TEST(FieldRules, DependantCountWarnings) {
    using Counts = std::array<QString, 8>;
    const auto counts = [](std::initializer_list<const char*> v) {
        Counts c;
        c.fill(u"0"_s);
        int i = 0;
        for (const char* s : v) c[size_t(i++)] = QString::fromUtf8(s);
        return c;
    };
    struct Case {
        Counts in;
        int index;
        bool spouseNone;
        QString message;
    };
    const Case cases[] = {
        {counts({"1", "2"}), 1, true, u"老人扶養の人数を超えています．"_s},
        {counts({"1", "1"}), 1, true, u""_s},
        {counts({"0", "0", "0", "0", "1", "2"}), 5, true, u"特別障害者の人数を超えています．"_s},
        {counts({"0", "0", "0", "0", "0", "0", "1"}), 6, true, u"扶養者の人数を超えています．"_s},
        {counts({"0", "0", "0", "0", "0", "0", "1"}), 6, false, u""_s},
        {counts({"0", "0", "1", "0", "1", "0", "1"}), 4, false, u""_s},
        {counts({"0", "0", "0", "0", "0", "0", "1", "1"}), 3, true, u""_s},
        {counts({"0", "5"}), 0, true, u""_s},  // no check on box 0
        {counts({"1.9", "1"}), 1, true, u""_s},
    };
    for (const Case& c : cases) {
        Counts x = c.in;
        EXPECT_EQ(CheckFuyou(x, c.index, c.spouseNone), c.message) << c.index;
        EXPECT_EQ(x, c.in);
    }
    Counts letters = counts({"a", "1", "", "２"});
    EXPECT_EQ(CheckFuyou(letters, 0, true), u""_s);
    EXPECT_EQ(letters, counts({"0", "1", "0", "２"}));
}

}  // namespace
