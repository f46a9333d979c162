#pragma once
// Jet's value semantics, shared by the direct evaluator and the functions registered in SQLite,
// so that a formula gives the same value on both roads.
#include "platform/db/JetError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace jet::detail {

// Run-time errors of the expression service (VBA numbering).
enum RuntimeError : int {
    ErrInvalidCall = 5,
    ErrDivisionByZero = 11,
    ErrOutOfStringSpace = 14,
    ErrInvalidUseOfNull = 94,
    ErrUndefinedFunction = 3085,
};

// The Long range: operands of \ and Mod, and the arguments the functions take as whole numbers.
inline constexpr qint64 kLongMin = -2147483648LL, kLongMax = 2147483647LL;

// Longest text an expression may build; beyond it is "out of string space", not memory exhaustion.
inline constexpr qsizetype kMaxTextLength = 1 << 20;

QString errorText(int number);
[[noreturn]] void raise(int number);

enum class Kind { Null, Int, Double, Text, Date, Blob };
Kind kindOf(const QVariant& v);

// Direct reads of the two number forms the layer itself makes (qint64 and double).
inline bool isInt64(const QVariant& v) { return v.typeId() == QMetaType::LongLong; }
inline bool isReal(const QVariant& v) { return v.typeId() == QMetaType::Double; }
inline qint64 int64Of(const QVariant& v) { return *static_cast<const qint64*>(v.constData()); }
inline double realOf(const QVariant& v) { return *static_cast<const double*>(v.constData()); }

// A number as arithmetic sees it: a whole number while it stays one, else a double.
struct Num {
    bool isInt = true;
    qint64 i = 0;
    double d = 0;
    double real() const { return isInt ? double(i) : d; }
    static Num ofInt(qint64 v) { return {true, v, 0}; }
    static Num ofReal(double v) { return {false, 0, v}; }
};

// Jet's numeric text: blanks around, sign, thousands separators, decimals, exponent, &H/&O,
// full-width digits; nullopt when the text is no number.
std::optional<Num> parseNumberText(QStringView s);
// Numeric value of a non-Null value; text that is no number is error 13, a date its serial.
Num toNum(const QVariant& v);
double toReal(const QVariant& v);
QVariant fromNum(const Num& n);
// A whole number by banker's rounding, checked against [lo, hi] (error 6 outside).
qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi);

double roundHalfEven(double x, int decimals = 0);

// Text of a non-Null value as the text functions read it.
QString toText(const QVariant& v);
// Text of a non-Null value as CStr and & give it: a date kept as its storage text (a Date
// field, a date through the engine) reads as the date ("2024/01/05").
QString joinText(const QVariant& v);
QString numberText(double x);

// Dates: serial numbers (days since 1899-12-30, time as the fraction) and date-times.
double toSerial(const QDateTime& dt);
QDateTime fromSerial(double serial);  // error 6 outside years 100..9999
// Text read as a date ("2020/01/05", "2020-01-05 10:00:00", "令和2年1月5日", "R2.1.5",
// "1/5/2020", "10:30"); usOrder reads a two-part-year "m/d/yy" as Jet's #literals# do.
std::optional<QDateTime> parseDateText(QStringView s, bool usOrder = false);
bool isStorageDateText(QStringView s);  // exactly "YYYY-MM-DD HH:MM:SS"
// A storage text of a real date and time: it is stored as it stands, no conversion needed.
bool isValidStorageDateText(QStringView s);
QString storageText(const QDateTime& dt);
QString dateDisplayText(const QDateTime& dt);  // CStr of a date: "2020/01/05", "2020/01/05 9:05:00"
// A value seen as a date: dates, storage texts and (textToo) any date text; numbers are serials.
std::optional<QDateTime> asDate(const QVariant& v, bool textToo);
QDateTime toDate(const QVariant& v);  // non-Null; error 13 when it is no date

// Truth of a condition: Null stays unknown.
std::optional<bool> truth(const QVariant& v);
inline QVariant boolValue(bool b) { return QVariant(qint64(b ? -1 : 0)); }

// Operators.
QVariant add(const QVariant& a, const QVariant& b);
QVariant sub(const QVariant& a, const QVariant& b);
QVariant mul(const QVariant& a, const QVariant& b);
QVariant div(const QVariant& a, const QVariant& b);
QVariant intDiv(const QVariant& a, const QVariant& b);
QVariant mod(const QVariant& a, const QVariant& b);
QVariant power(const QVariant& a, const QVariant& b);
QVariant negate(const QVariant& a);
QVariant concat(const QVariant& a, const QVariant& b);
QVariant logicalNot(const QVariant& a);
QVariant logicalAnd(const QVariant& a, const QVariant& b);
QVariant logicalOr(const QVariant& a, const QVariant& b);
QVariant logicalXor(const QVariant& a, const QVariant& b);
QVariant logicalEqv(const QVariant& a, const QVariant& b);
QVariant logicalImp(const QVariant& a, const QVariant& b);

// Comparison as Jet compares (text without regard to case); nullopt when either is Null.
std::optional<int> compare(const QVariant& a, const QVariant& b);
// Jet's text order: case folded for ASCII and full-width Latin letters.
int compareText(QStringView a, QStringView b);
int compareTextUtf8(const char* a, int na, const char* b, int nb);
char32_t foldChar(char32_t c);

// Like with * ? # [list] [!list], without regard to case; Null when either is Null.
QVariant like(const QVariant& text, const QVariant& pattern);
bool likeMatch(QStringView text, QStringView pattern);

}  // namespace jet::detail
