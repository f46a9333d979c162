#pragma once
// One employee's staff record (基本情報, 本人区分, 家族区分, 計算区分) as the registration
// screen shows it, and the operations that move it between the four tables and the screen.
// The operations work on the shared database handles of dbs(); where the year versions store
// differently, the version's profile says how.
#include "common/EmployeeList.h"
#include "common/LoadedRow.h"
#include "common/RecordBinding.h"
#include "staff/StaffProfile.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace pelkan::staff {

// A group of option buttons: the chosen code, or none chosen (the column keeps its value).
using Choice = std::optional<int>;

struct SyokuinRecord {
    qint32 id = 0;
    // 基本情報
    QString myouji, namae, furigana;
    std::optional<bool> onna;  // 性別: true 女, false 男
    QString birthday;          // 生年月日 as shown (long era form) or as typed
    QString yuubinno, jusyo1, jusyo2, telno;
    QString syozoku, haizoku;
    QString syugyoYear, taisyokuYear;  // 入職年月日, 退職年月日 as shown or typed
    QString kamoku;                    // 支払科目
    QString ginkou, kouzano;           // 振込銀行名, 振込口座番号
    Choice yokin;                      // 預金種別 0 普通, 1 当座
    Choice kinmuSyubetu;               // 0 常勤, 1 非常勤, 2 嘱託
    Choice kinmuKeitai;                // 0 主勤, 1 従勤
    // 本人区分
    bool miseinen = false, rourei = false, kinrou = false, saigai = false, gaikoku = false;
    bool tokuKafu = false, kafufu = false;
    Choice syougai;  // 0 非該当, 1 特障, 2 障害
    // 家族区分
    Choice haiguu;  // 0 無, 1 有控無, 2 控除有, 3 老控除
    std::array<QString, 8> fuyou;  // 老人扶養 .. 一般障害者, 年少扶養親族 as typed
    // 計算区分
    Choice zaisyoku;     // 0 在職, 1 休職, 2 退職, 3 保留
    Choice zangyo;       // 1 有, 0 無
    Choice kyuyoKeisan;  // 0 月給, 1 日給, 2 時給, 3 年俸
    Choice zeikin;       // 1 甲欄, 2 乙欄, 0 他 (none chosen saves 0)
    Choice koyou;        // 1 有, 2 高齢, 3 労災, 0 無 (none chosen saves 0)
    bool iryou = false, nenkin = false, kaigo = false;
    Choice kyuyoSikyu;  // 0 現金, 1..4 振込 with the split, kNoSplit 振込 without one
    Choice syoyoSikyu;  // as kyuyoSikyu, 5 無 (none chosen saves 5)

    bool operator==(const SyokuinRecord&) const = default;
};

// 振込 chosen while its split combo has no entry: refused by the save, never stored as cash.
inline constexpr int kNoSplit = -1;

// The columns of the four tables, in the order the save writes them.
extern const std::array<const char*, 8> kFuyouColumns;

// The defaults of a new employee; every field is set, 介護保険 無 (it depends on age, so it is chosen by hand).
SyokuinRecord InitSyokuin(qint32 id = 0);

// The employee's rows of the four tables as a save compares them, in the order of the binding's
// tables (none for a row that is missing). Throws on an engine error.
using SyokuinRows = QList<LoadedRow>;
SyokuinRows ReadSyokuinRows(qint32 id, const StaffProfile& profile = staffProfile(StaffVersion::R2));
// The record the rows hold; none when a row is missing. Null texts show empty, Null counts 0.
std::optional<SyokuinRecord> SyokuinOf(const SyokuinRows& rows, qint32 id,
                                       const StaffProfile& profile = staffProfile(StaffVersion::R2));
// The employee's record from the four tables; none when a row is missing or the number is unknown.
std::optional<SyokuinRecord> LoadSyokuin(qint32 id, const StaffProfile& profile = staffProfile(StaffVersion::R2));

// The record's fields: control, member, table and column with the conversions both ways, in the
// order a save writes each table's columns, and the entry rules of the screen's boxes (the
// number and reading search boxes among them, which hold no field): input method, length,
// selection on entry, where Enter goes. The version's profile says how it stores its dates and
// readings, which columns it stores otherwise and how its count boxes take the input method.
// 性別 and the two payment methods have no control of their own here: the screen shows and
// gathers their options itself.
using binding::ImeMode;
binding::Binding<SyokuinRecord> syokuinBinding(const StaffProfile& profile);

// Display forms of the dates: "令和2年12月1日" and "R02/12/01"; empty when the number is no date.
QString LongEraText(qint32 yyyymmdd);
QString ShortEraText(qint32 yyyymmdd);
// A stored or typed date read by the era-date class (Gregorian or era forms); none when unreadable.
// With twoDigitYears a year of one or two digits is 2000..2029 or 1930..1999.
std::optional<qint32> ReadDate(const QString& text, bool twoDigitYears = false);

// Birth date: entering shows a readable date in the short era form (R03/04/01); leaving shows
// it in the long form (令和3年4月1日). Other texts stay as they are.
QString DateOnEnter(const QString& text, bool twoDigitYears = false);
struct DateLeave {
    QString text;     // what the box shows after leaving
    QString message;  // non-empty: the text is refused, the focus goes back to the box
};
// Leaving a date box: a readable date is shown in the long era form, an empty box is accepted,
// anything else is refused with the message (caption: 生年月日, 就職年月日, 退職年月日).
DateLeave DateOnLeave(const QString& text, const QString& caption, bool twoDigitYears = false);

// The account number box: empty, or an account number the transfer file takes (up to seven
// half-width digits); else the message that refuses it.
QString CheckKouzano(const QString& text);

// A dependant count box's number of persons; none when its text is no whole number from 0 to
// what the column holds.
std::optional<qint64> CountOfPersons(const QString& text);
// Leaving a dependant count box: a text that is no count of persons (a fraction, below zero,
// too large, no number at all) is refused with a message naming the box by its caption; an
// empty box passes, and becomes 0 as the check below has it.
QString CheckFuyouCount(const QString& text, const QString& caption);

// Leaving dependant count box index (0..7): every box that holds no number is set to "0";
// the warning for that box, empty when none. spouseNone: the spouse option 無 is chosen.
QString CheckFuyou(std::array<QString, 8>& counts, int index, bool spouseNone,
                   FuyouCheck rule = FuyouCheck::WithSpouse);

// The employee number typed into the number box: full-width digits are read as digits; none
// when the text is no whole number that fits 職員ID.
std::optional<qint32> ParseSyokuinId(const QString& text);

// 男 with 寡婦 該当 is refused: false with the message text in why.
bool CheckKafu(const SyokuinRecord& rec, QString* why = nullptr);
// Another employee (number other than id) with the same 名字 and 名前.
bool ExistsSameName(const QString& myouji, const QString& namae, qint32 id);

// OtherClerk: another clerk saved the employee after the record was loaded; nothing written.
enum class SaveOutcome { Saved, Unchanged, Refused, Failed, OtherClerk };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    QString message;  // why it was refused or failed
    // With loaded rows given: the record as stored after the save, or as the other clerk left
    // it (none: an employee no longer whole), and its rows for the next save to compare with.
    std::optional<SyokuinRecord> stored;
    SyokuinRows storedRows;
    bool ok() const { return outcome == SaveOutcome::Saved || outcome == SaveOutcome::Unchanged; }
};

// Marks the employee's 年調 row "未調整", then writes the record into the four tables in one
// transaction (new rows when sinki); a failed mark writes nothing. A stored employee whose record is unchanged is not written,
// but its 年調 row is marked all the same. Empty 名字 or number, 男 with 寡婦 (where the version has it), an
// unreadable date or count, 振込 without its split, a new employee without a 障害者 choice:
// refused, nothing written. Any engine error rolls the four tables back. With `loaded` (the
// stored employee's rows as the screen loaded them), a stored employee is written only while
// the four tables still hold those rows on the columns the save writes.
SaveResult SaveSyokuin(const SyokuinRecord& rec, bool sinki, const StaffProfile& profile = staffProfile(StaffVersion::R2),
                       const SyokuinRows* loaded = nullptr);

// True when 給与（月次） holds a row of the employee with 支給合計 or 控除合計 above 0.
bool ExistKyuyoData(qint32 id);

// Deletes the employee's rows of the four tables and his 年調 rows in one transaction (the
// payroll database attached for it). False with the reason when anything could not be deleted
// (nothing then is).
bool DeleteSyokuin(qint32 id, QString* why = nullptr);

// Adds 家族区分.年少扶養親族 when it is missing.
void AddNensyoFuyoColumn();

// A list entry: its text and the id it stands for.
struct ListEntry {
    QString text;
    qint32 id = 0;
    bool operator==(const ListEntry&) const = default;
};

// 銀行マスター ordered by 本店コード, 支店コード, 銀行名 (names that are Null left out).
std::vector<ListEntry> LoadGinkoList();
// 配属マスター or 所属マスター ordered by their ID (Null names left out).
std::vector<ListEntry> LoadHaizokuList();
std::vector<ListEntry> LoadSyozokuList();
// The split entries of the payment combos; the stored code of entry i is i + 1.
const std::array<QString, 4>& SikyuSplitEntries();

// The name list: 名字, a full-width space, 名前 per employee, in number order. With kana set,
// only readings that start with it (the filters then do not apply); otherwise a non-empty
// department or assignment narrows to that name. All texts are matched literally.
struct NameListQuery {
    std::optional<QString> kana;
    QString syozoku, haizoku;
};
QList<NameEntry> FillNameList(const NameListQuery& q);

// Half-width katakana of a reading typed in hiragana or full-width forms.
QString ToNarrowKana(const QString& text);
// The half-width form of a text (full-width letters, digits and kana).
QString ToNarrow(const QString& text);
// The reading as 基本情報 stores it (half-width where the version stores it so).
QString StoredFurigana(const QString& typed, const StaffProfile& profile);
// The bytes of a stored reading the box takes: what the transfer file's recipient field holds.
inline constexpr int kFuriganaBytes = 30;

}  // namespace pelkan::staff
