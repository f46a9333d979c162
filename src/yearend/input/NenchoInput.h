#pragma once
// The year-end input screen without its widgets: the employee list and its searches, the
// employee shown with his 年調 row held from the load to the save, the year's pay grid and the
// results panel, the edits of the boxes, the change snapshot that locks the pickers, the save
// with its change test, and the function keys with their questions. The view mirrors its
// controls into `in` and shows what the model holds; each year version is a profile.
#include "common/ClosedPeriod.h"
#include "common/EmployeeList.h"
#include "common/LoadedRow.h"
#include "yearend/input/NenchoProfile.h"
#include "yearend/rules/NenchoData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace jet {
class Database;
}

namespace pelkan::yearend {

// The input controls, as the change snapshot compares them.
struct NenchoInputs {
    std::array<QString, kKingakuCount> kingaku;  // TxtKingaku(0..20)
    std::array<QString, 2> kyojuDate;            // TxtKyojuDate(0..1)
    std::array<QString, 2> tekiyo;               // TxtTekiyo(0..1)
    std::array<int, 2> jukyo{-1, -1};            // the chosen kind option 0..3 of each residence; -1 none
    std::array<bool, 2> tokutei{};               // CheckTokuteiJukyo_1, _2
    bool hikazeiTukin = false;                   // CheckHikazeiTukin
    bool syotokuShinsei = false;                 // CheckSyotokuShinsei
    bool operator==(const NenchoInputs&) const = default;
};


// What the screen asks of the user.
struct NenchoHooks {
    std::function<void(const QString&)> showMsg;                       // ShowMsg
    std::function<bool(const QString& caption, const QString&)> ask;  // Yes/No, question icon, No the default
};

// The whole yen an amount box shows (thousands separators allowed, a fraction rounded half away
// from zero); none for text that is no number.
std::optional<qint64> AmountOf(const QString& text);
// The box as it reads once left: "#,##0", or "0" for text that is no number.
QString AmountText(const QString& text);
// The day a date box names, in Gregorian or era form; none when it names no day.
std::optional<QDate> DateOfText(const QString& text);
// R2/01/01 as the date boxes show a day; R2. 1. 1 as the era-text columns store it.
QString EraSlashText(const QDate& d);
QString EraDotText(const QDate& d);
// The income rank of 年調区分 as the panel shows it.
QString NenchoRankText(qint64 kubun);

enum class NenchoAction { None, Print, Close };

class NenchoInput {
public:
    NenchoInput(jet::Database& kyuyo, jet::Database& syokuin, const NenchoInputProfile& profile, NenchoHooks hooks = {});

    const NenchoInputProfile& profile() const { return profile_; }

    // The opening: the screen cleared, every employee listed, nobody shown.
    void Open();

    // The list: mode 0 every employee, 1 those whose ﾌﾘｶﾞﾅ begins with txtFurigana, 2 the one
    // whose number is in txtId.
    void FillNameList(NameListMode mode);
    const QList<NameEntry>& names() const { return names_.entries(); }
    QString toroku() const { return toroku_; }
    int listIndex() const { return names_.index(); }
    // A click on an entry: its number into the ID box; nobody is shown yet.
    void selectEntry(int i);
    void FuriganaEnter();  // lists by kana and selects the first entry
    void IdEnter();        // lists by number, or everyone for text that is no number

    QString txtId, txtFurigana;
    NenchoInputs in;
    std::array<bool, 2> tokuteiEnabled{};

    // The employee shown; dispId is empty when nobody is.
    QString dispId, name, syozoku, haizoku;
    // The year's pay grid: row 0 salary, 1 bonus; columns 総支給額, 社会保険料, 所得税額. Empty cells are none.
    std::array<std::array<std::optional<qint64>, 3>, 2> grid{};
    std::array<std::optional<qint64>, 3> gokei{};
    // The results panel.
    QString nenkanSougaku, sougakuMsg, nenkanSyotoku, nenchoRank, haiguKoujo;

    // Shows the employee of txtId.
    void Load();
    // The load of the years before 2013: the shown employee saved first, then txtId loaded.
    // False when txtId is empty or the save failed; nothing is loaded then.
    bool ShowStaff();
    // The total row and the results panel.
    void Totals();
    // Writes the row of the employee shown from the values shown, in one transaction. True when
    // it was written or nobody is shown; false, after telling the user why, when it was not.
    bool Save();
    // The processing year the screen was opened in: from then on each save is refused, the
    // employee given up unsaved, once the yearly close has ended that year.
    void holdPeriod(const ProcessingPeriod& p) { period_ = p; }
    // Empties the inputs, the header, the grid and the panel and takes a new snapshot; the row
    // held for the employee is given up.
    void Clear();

    bool shown() const;
    bool changed() const { return in != base_; }
    // The ID box, the kana box and the list are disabled while this holds.
    bool pickersLocked() const { return !profile_.tenKeys && shown() && changed(); }
    // Boxes entered while nobody is shown send the user to the list first: a mere click in the
    // list fills the ID box but shows nobody, and input then would have no row to go to.
    bool needsStaff() const { return !shown(); }

    // Why amount box i cannot keep its text: a negative amount (no declaration is) or one its
    // column cannot hold, naming the box; empty when it can (a text that is no number shows 0).
    QString KingakuRefusal(int i) const;
    // Why date box k cannot keep its text: a text that is no day, naming the box; empty when it
    // can (an empty box stores no day).
    QString KyojuDateRefusal(int k) const;
    // Leaving a box and editing a remark. Leaving an amount or a date box is false, after telling
    // why, when its text is refused: the text stays as typed and nothing takes it.
    bool KingakuLeft(int i);
    bool KyojuDateLeft(int i);
    bool TekiyoChanged(int i);  // true when the text was cut to the remark width
    void JukyoClicked(int block, int option);

    // The function keys 0..11. Print and Close are left to the view.
    NenchoAction KeyFunc(int index);
    // The question of closing the window; false when a save the user asked for failed.
    bool CloseQuestion();

private:
    bool saveQuestion(const QString& second);  // false when the save asked for failed
    void move(int key);
    void showEntry(int i);
    void clearInputs(const QString& kingakuText);
    void clearHeader();
    void clearPanel();
    void snapshot() { base_ = in; }
    void tell(const QString& text) const;
    bool ask(const QString& text) const;

    jet::Database& kyuyo_;
    jet::Database& syokuin_;
    const NenchoInputProfile& profile_;
    NenchoHooks hooks_;
    EmployeeList names_;
    QString toroku_;
    NenchoInputs base_;
    // The screen's own copy of the row from the load to the save, so that nothing another
    // window reads in between can take it away.
    std::optional<NenchoRow> row_;
    LoadedRow loaded_;  // the same row, every column, as last read or written by this screen
    std::optional<ProcessingPeriod> period_;
    bool archiveAgreed_ = false;  // last year's data: the clerk has said the declarations may go in
    QString seinengappi_;
    qint64 soushiharai_ = 0, kyuyoKojogo_ = 0, kubun_ = 0, haigu_ = 0, hikazeiSagaku_ = 0;
};

inline const QString kMsgSelectStaff = QStringLiteral("職員を選択して下さい。");
inline const QString kMsgChanged = QStringLiteral("データは変更されています。");
inline const QString kMsgSougakuChanged = QStringLiteral("総支給額が変更されました");

}  // namespace pelkan::yearend
