#pragma once
// What each main-menu button does, decided from the shared settings alone, so the menu
// window stays a thin view and the year rules can be checked without widgets.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace pelkan::app {

// The settings the menu reads (a plain copy, filled from the shared settings by the caller).
struct MenuSettings {
    QDate SyoriDate;          // processing month as a date; its year picks the screen versions
    int GenzaiNendo = 0;      // processing year
    int GenzaiGetu = 0;       // processing month 1-12
    int SiyouBango = 0;       // layout number
    int MeisaiSu = 0;         // payslip item count
    bool NenjiKousinFlag = false;
    std::array<QDate, 6> SyoyoSikyuDate{};  // unset dates hold 1899-12-30 (or are null)
    int GenzaiNengetu = 0;    // yyyymm of the current data
    int DataNengetu = 0;      // yyyymm of the data now open
};

enum class MenuGroup { Tou, Kyu, Syo, Nen, Hos, End };

enum class ActionKind {
    OpenForm,       // show formName (through the form registry)
    Message,        // ShowMsg(message), nothing else
    MonthlyClose,   // ask question, then GetujiKousin
    YearlyClose,    // ask question, then NenjiKousin
    BumonSyukei,    // department summary with bumonArg
    NenchoFlow,     // year-end start dialog, then the batch calculation
    DataSwitch,     // previous-year data switch
    Quit,           // ask question, then end the program
    None,           // no action (the hidden password button)
};

// A shared setting written before a dialog is shown.
struct SetFirst {
    QString name;   // "PrintDocKind", "FurikomiKind", "TinginMode", "BackUpMode"; empty for none
    int value = 0;
};

struct MenuAction {
    ActionKind kind = ActionKind::None;
    QString formName;
    bool closesMenu = false;
    SetFirst setFirst;
    QString message;   // for Message
    QString question;  // asked first (closes, quit)
    int bumonArg = 0;
};

// True when one of the six bonus dates falls in the processing month (and is a real date,
// i.e. after 1990; the zero date has month 12).
bool IsSyoyoMonth(const MenuSettings& s);

// The refusal of a bonus button outside a bonus month: the month it looked for and the bonus
// dates the settings hold.
QString NotBonusMonthMessage(const MenuSettings& s);

// The action of button `index` of `group` under the settings.
MenuAction resolveButton(MenuGroup group, int index, const MenuSettings& s);

// Activation rule of the yearly close button CmdNen(6).
bool nenjiKousinEnabled(const MenuSettings& s);

// "ハルモ  Version 2.10.9": the release the program was built from, as the build names it
// ("2.10.9", "2.10.9-4-g1a2b3c4" four commits after it, "1.0.0-g1a2b3c4" before any release).
QString versionLabel(const QString& release);

// The tax-table installers run whenever a processing year is set (the menu load, the data switch,
// the yearly close), in order: the set that taxes that year's months, bonuses and year-end, and
// the next year's set where it is installed in advance.
QStringList taxInstallersOnLoad(int year);

// The installers of the new year after a yearly close, each with whether its failure ends the
// program.
struct YearTaxInstaller {
    QString name;
    bool fatal = false;
};
QList<YearTaxInstaller> taxInstallersAfterYearlyClose(int newYear);

// State of the previous-year data button at menu load.
enum class DataButtonAtLoad { Search, Hide, ShowReturn };
DataButtonAtLoad dataButtonAtLoad(const MenuSettings& s);

// Messages shared by the view and the tests.
inline const QString kMsgNotBonusMonth = QStringLiteral("賞与の計算月でないため処理できません．");
inline const QString kMsg24Items =
    QStringLiteral("給与明細２４項目にするためには『支給／控除明細』の画面を開いてください。");
inline const QString kAskMonthlyClose = QStringLiteral("月次更新を行います．よろしいですか？");
inline const QString kAskYearlyClose = QStringLiteral("年次更新を開始します．よろしいですか？");
inline const QString kAskQuit = QStringLiteral("お疲れさまでした\rハルモを終了しますか？");

}  // namespace pelkan::app
