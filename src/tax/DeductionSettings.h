#pragma once
// The two single-row deduction settings the tax-table editor alone writes: 給与扶養・他控除 and
// 年調基礎・扶養等控除額 (ID 1). A row is loaded into box texts and held open for editing in
// the shared work recordset until it is saved. A save checks every text first and refuses
// what its column cannot hold, so a failed save writes nothing and the caller keeps the texts;
// a row another clerk saved since it was loaded is asked about before anything is written.
#include "common/LoadedRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

namespace jet {
class Database;
class Recordset;
}

namespace pelkan::tax {

// What a box holds: whole yen (LONG), a factor with a fraction (DOUBLE), or whole units of
// 10,000 yen that the year-end calculation reads as a 16-bit number.
enum class BoxKind { Yen, Factor, Man };

struct SettingsBox {
    QString column;
    QString label;  // the label beside the box, for messages
    BoxKind kind;
};

// The statutory values of 給与扶養・他控除 ID 1: the monthly deduction per person (primary column
// and the older secondary-column step) and the two factors of the secondary-column step method.
inline constexpr qint64 kStatutoryKouranFuyo = 31667;
inline constexpr qint64 kStatutoryOtsuranFuyo = 31667;
inline constexpr double kStatutoryOtsuSyu = 2.5;
inline constexpr double kStatutoryOtsuJu = 1.5;

// The statutory values of 年調基礎・扶養等控除額 ID 1 (控除0..控除8, 10,000 yen), as the year-end
// deductions apply them: 38 per person; 75 for a dependant with a special disability living with
// the employee, 40 for one living apart and for the employee himself; 27 for a disability, a
// widow(er) and a working student; 35 for the special widow; 0 for the employee's old-age
// deduction (abolished); 20 more for a parent living with him, 25 for a specified dependant,
// 10 for an elderly one living apart (before 2018 also for an elderly spouse).
inline constexpr std::array<qint64, 9> kStatutoryNenchoKojo = {38, 75, 40, 27, 35, 0, 20, 25, 10};

// TxtKoKojo, TxtOtuKojo, TxtOtuSyu, TxtOtuJu.
// The caption of the 甲欄 deduction box in a processing year: from the first year with monthly
// basic-deduction rows the basic deduction is those rows', not part of the box.
QString kouKojoCaption(int year);
const QList<SettingsBox>& kyuyoFuyoBoxes();
// TxtGaku(0) .. TxtGaku(8): 控除0 .. 控除8.
const QList<SettingsBox>& nenchoKisoBoxes();

inline constexpr qint64 kYenMax = 2147483647;
inline constexpr qint64 kManMax = 32767;

// A text as the user is typing it: acceptable, incomplete (empty), or refused.
enum class TypedState { Acceptable, Intermediate, Invalid };
TypedState checkTyped(BoxKind kind, const QString& text);
// The number a box's text stands for (grouping commas allowed); Null with a message in
// *error when the text is empty, no number, or does not fit.
QVariant boxValue(const SettingsBox& box, const QString& text, QString* error);
// Leaving a box: the message that refuses a number its column cannot keep as typed (a fraction
// in a box of whole yen or 万円, a factor with more than one decimal); empty for any other text,
// which the save judges.
QString leaveRefusal(const SettingsBox& box, const QString& text);
// The text of a box after it is left: amounts "#,###,##0", factors in the version's format;
// a text that is no number stays as it is, 万円 boxes are never reformatted.
QString leaveFormat(BoxKind kind, const QString& text, const QString& factorFormat);

struct SaveResult {
    bool ok = true;
    QString message;  // why it failed, for the user
    // Another clerk saved the row since it was loaded and this clerk chose to see hers: nothing
    // was stored, and the row is to be loaded again.
    bool theirsShown = false;
};

// The editor stores its rows through this, so its page sequence can be driven without a database.
class SettingsRows {
public:
    virtual ~SettingsRows() = default;
    // Loads may throw the engine's JetError.
    virtual QStringList LoadKyuyoFuyo() = 0;
    virtual SaveResult SaveKyuyoFuyo(const QStringList& texts) = 0;
    virtual QStringList LoadNenchoKiso() = 0;
    virtual SaveResult SaveNenchoKiso(const QStringList& texts) = 0;
    // Gives up the open row without storing it.
    virtual void discard() = 0;
};

class DeductionSettings : public SettingsRows {
public:
    // askYesNo: where another clerk saved the row since it was loaded, the save asks through it
    // (Yes: see hers); without it she is shown hers.
    DeductionSettings(jet::Database& db, jet::Recordset& rsWork, std::function<bool(const QString&)> askYesNo = {})
        : db_(db), rs_(rsWork), askYesNo_(std::move(askYesNo)) {}

    QStringList LoadKyuyoFuyo() override;
    SaveResult SaveKyuyoFuyo(const QStringList& texts) override;
    QStringList LoadNenchoKiso() override;
    SaveResult SaveNenchoKiso(const QStringList& texts) override;
    void discard() override;

private:
    struct RowSpec;
    QStringList load(const RowSpec& row);
    SaveResult save(const RowSpec& row, const QStringList& texts);
    void open(const RowSpec& row);

    jet::Database& db_;
    jet::Recordset& rs_;
    std::function<bool(const QString&)> askYesNo_;
    LoadedRow loaded_;  // the row as loaded, for the other clerk's check
};

}  // namespace pelkan::tax
