#pragma once
// The employee registration screen's year versions: what differs between the forms of each
// period (keys, captions, window size, whether changes are watched, how dates and readings are
// stored, the dependant-count warning), and which version serves a processing month.
#include <QString>
#include <array>
#include <vector>

namespace pelkan::staff {

// In the order of the family's rows of the year-version table, oldest first.
enum class StaffVersion { Tou0, H23, R2 };

enum class KeyAction { None, First, Previous, Next, Last, Delete, Cancel, Register, Print, Close };

// How 入職年月日 and 退職年月日 are stored: "2011/4/1", or the era form "H23/04/01".
enum class HireDateForm { Slash, Era };

// The warning on leaving a dependant box: with the spouse and the young dependants counted
// (特別障害者 + 一般障害者 against all the others), or the box against 老人扶養 + その他扶養者.
enum class FuyouCheck { WithSpouse, OlderOnly };

// A column the version stores otherwise than the current tables: under another name, or, with
// renamedTo empty, not at all (its field is then neither read nor written).
struct ColumnChange {
    QString table, column, renamedTo;
};

struct StaffProfile {
    StaffVersion version = StaffVersion::R2;
    int widthTwips = 0, heightTwips = 0;  // the fixed client area; 0: as the layout needs
    std::array<QString, 12> keyCaptions;
    std::array<KeyAction, 12> keys{};
    int keyCount = 12;                // buttons and function keys F1..F(keyCount)
    bool keyStrip = true;             // the captions F1.. above the buttons
    bool watchesChanges = true;       // the change lock, the save, cancel and close questions
    bool bankPicker = true;           // 参照... beside the bank
    bool edgeMessages = false;        // 前/次 at either end of the list say so and do nothing
    bool firstStaysSelected = false;  // 前 on the first entry keeps it selected (else no selection)
    bool savesBeforeKeys = false;     // moving, printing and closing store the shown employee first
    bool kafuWomenOnly = false;       // 寡婦 is refused for a man
    bool narrowFurigana = true;       // the reading is stored in half-width katakana
    bool twoDigitYears = false;       // 11/4/1 reads as 2011 (years 30..99 as 19xx)
    HireDateForm hireDates = HireDateForm::Slash;
    FuyouCheck fuyouCheck = FuyouCheck::WithSpouse;
    bool fuyouImeOff = false;         // the count boxes take the input method, starting off
    QString kafuCaption, tokuKafuCaption;  // the frames of 寡夫婦 and 特寡婦
    std::array<QString, 8> fuyouCaptions;
    std::vector<ColumnChange> columnChanges;  // every version so far stores the current columns

    KeyAction action(int index) const {
        return index >= 0 && index < keyCount ? keys[size_t(index)] : KeyAction::None;
    }
};

// The version's form name, read from the year-version table, whose rows of the family number the
// versions oldest first.
QString staffFormName(StaffVersion version);
StaffProfile staffProfile(StaffVersion version);
// The version the registration button opens for the processing month yyyymm.
StaffVersion staffVersionFor(int nengetu);

}  // namespace pelkan::staff
