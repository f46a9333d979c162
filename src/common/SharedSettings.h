#pragma once
// The shared settings of a run: the folders and codes of the configuration file, the copy of
// the business settings record (事業所データ) that every screen reads, the wage rates and
// unit-price rules of the salary screens, and the payslip item count. Start-up owns them;
// the loaders below are the only writers besides the configuration reader and the data switch.
#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace pelkan {

// A bonus date that is not used: the date value 0 of the date scale.
inline QDate ZeroDate() { return QDate(1899, 12, 30); }
// Readers count a bonus date only when its year is after 1990.
inline bool IsBonusDateUsed(const QDate& d) { return d.isValid() && d.year() > 1990; }

constexpr int PassSlotCount = 100;

// One unit-price rule: 数値1..数値4 and 端数 of its row of 単価算出条件, the numbers as the
// decimals they are, so the unit prices worked from them never pass through binary fractions.
struct TankaJoken {
    std::array<Currency, 4> n{};
    int hasu = 0;  // 0 なし, 1 切り上げ, 2 切り捨て, 3 四捨五入
    bool operator==(const TankaJoken&) const = default;
};

struct SharedSettings {
    // Configuration file.
    QString AppFolder;        // program folder followed by the separator
    QString KyuyoIniFolder;   // payroll folder as the file gives it
    QString KyuyoDbFolder;    // payroll folder in use (moved by the previous-year switch)
    QString SyokuinDbFolder;
    QString KihonDbFolder;
    std::array<qint16, PassSlotCount> PassLevelTable{};
    std::array<qint16, PassSlotCount> PassCodeTable{};
    std::array<bool, PassSlotCount> PassSlotUsable{};  // filled by a readable code line
    // The installation's master code as a salted hash (never the code itself); empty: none.
    QString MasterCodeHash;
    qint16 PassLevel = 0;

    // Databases as opened at start-up, and the processing months.
    QString KyuyoDbPath, SyokuinDbPath, KihonDbPath;
    qint32 GenzaiNengetu = 0;
    qint32 DataNengetu = 0;
    qint16 MeisaiSu = 0;

    // Business settings record.
    QString JigyosyoMei;
    QString JigyosyoTelNo;
    qint16 SiyouBango = 0;
    bool Meisai24Flag = false;
    QDate SyoriDate = ZeroDate();
    qint16 GenzaiNendo = 0;
    qint16 GenzaiGetu = 0;
    bool NenjiKousinFlag = false;
    qint16 KyuyoSikyuNiti = 0;
    std::array<QDate, 6> SyoyoSikyuDate{ZeroDate(), ZeroDate(), ZeroDate(), ZeroDate(), ZeroDate(), ZeroDate()};
    qint16 SiharaiKubun = 0;
    qint16 NenmatuChoseiKubun = 0;
    qint16 NenchoTokugenRitu = 0;
    qint32 NenchoTokugenJogen = 0;
    qint16 SyahoKojinRitu = 0;
    qint16 SyahoJigyonusiRitu = 0;
    qint16 SyoyoNenkinRitu = 0;
    qint32 SyahoJogenGaku = 0;
    qint32 NenkinJogenGaku = 0;
    qint16 KaigoHokenRitu = 0;
    qint16 JidoKyosyutuKin = 0;

    // The two heading lines of the main window's title band.
    QString Title;   // business name, two full-width spaces, the product name
    QString Title1;  // ［令和０２年１２月処理分］

    // Wage rates of the salary screens.
    qint16 KijunNissu = 0;
    qint16 FutuZangyoRitu = 0;
    qint16 SinyaZangyoRitu = 0;
    qint16 ZangyoChokaRitu = 0;
    qint16 KyujituSyukinRitu = 0;
    qint16 KyujituSinyaRitu = 0;
    qint16 KyuyoRodoHokenRitu = 0;
    qint16 YukyuFuyoTuki = 0;

    // Set by the menu and the registration screens just before they show a dialog, which reads
    // them when it loads: the pay document, the transfer kind, the ledger kind, backup or
    // restore, and the list of the registration print dialog (0 staff, 1 pay masters).
    qint16 PrintDocKind = 0;
    qint16 FurikomiKind = 0;
    qint16 TinginMode = 0;
    qint16 BackUpMode = 0;
    qint16 TourokuPrintMode = 0;

    // Unit-price rules: daily-unit rules (ID 1, 2, 5) and overtime-unit rules (ID 3, 4, 6).
    std::array<TankaJoken, 3> NitigakuTankaJoken{};
    std::array<TankaJoken, 3> ZangyoTankaJoken{};
};

SharedSettings& sharedSettings();

// Writes one of the dialog modes above by its name; false for a name that is none of them.
bool SetSharedValue(const QString& name, int value);

// The product name shown in titles and message boxes.
inline QString ProductName() { return QStringLiteral("ハルモ"); }

// Bonus date n of the processing year from its month and day columns as numbers (a Null one
// empty): a day its month has in some year is a date, the month's last day in a year that lacks
// it (2/29 in a common year is the 28th); anything else, 2/30 among them, is the zero date.
QDate BonusDateOf(int year, const QString& month, const QString& day);

// yyyymm of a processing month, the one way GenzaiNengetu and DataNengetu are derived.
qint32 NengetuOf(const QDate& syoriDate);
// Once the current data's settings are loaded (start-up, each close, the way back from an
// earlier year): GenzaiNengetu and DataNengetu become its processing month, so the menu, its
// heading and every screen agree on it.
void MarkCurrentProcessingMonth();

// True when the settings hold a processing month (SyoriDate with GenzaiNendo and GenzaiGetu).
bool HasProcessingMonth(const SharedSettings& s);

// Copies the first row of 事業所データ into the shared settings and the heading lines, step
// by step: a step that fails keeps its settings. Never reports an error. When no processing
// month is held afterwards (a new installation), the row's month is taken, else the current one.
void LoadJigyosyoData();
// Wage rates of the last row of 事業所データ (Null read as 0), then MeisaiSu. Stops at the
// first value that cannot be read, by throwing; callers ignore that and go on.
void LoadWageRates();
// The six unit-price rules of 単価算出条件; a missing row keeps its rule. Throws on the first
// value that cannot be read.
void LoadTankaJoken();
// The payslip item count 20, 24 or 30 from 事業所データ, also stored in MeisaiSu. Throws on
// an engine error.
qint16 GetMeisaiCount();

// The main window frame shows the heading lines; it listens here. Called at the end of every
// LoadJigyosyoData, whatever happened before.
using HeadingListener = std::function<void()>;
void SetHeadingListener(HeadingListener listener);

// "［令和０２年１２月処理分］" for the first day of a processing month.
QString ProcessingMonthHeading(const QDate& syoriDate);
// ASCII digits as full-width digits; every other character unchanged.
QString ToFullWidthDigits(const QString& text);

}  // namespace pelkan
