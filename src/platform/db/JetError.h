#pragma once
// Errors of the database layer carry the Jet error number the program reacts to.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace jet {

// Error numbers the program tests for.
enum JetErrorNumber : int {
    ErrTypeMismatch = 13,
    ErrOverflow = 6,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrFileNotFound = 3024,  // "Could not find file"
    ErrCannotOpenDatabase = 3049,
    ErrObjectExists = 3010,  // table already exists
    ErrFieldExists = 3191,
    ErrTableMissing = 3078,
    ErrItemNotFound = 3265,  // item not found in this collection (column, field, table def)
    ErrSyntax = 3075,        // syntax error in query expression
    ErrSqlSyntax = 3000,     // syntax error in statement
    ErrTooFewParameters = 3061,
    ErrDataTypeConversion = 3421,
    ErrNotUpdatable = 3027,
    ErrNoEditInProgress = 3020,
    ErrFieldTooSmall = 3163,
    ErrNullNotAllowed = 3162,
    ErrUpdateFailed = 3197,
    ErrTextFileConversion = 3349,  // numeric field overflow / conversion error in text import
    ErrUnknownName = 2482,         // formula names something it cannot see
    ErrDatabaseClosed = 3420,
    ErrGeneric = 3146,
    ErrDiskFull = 3026,
    ErrObjectNotFound = 3011,       // the text driver's file is missing
    ErrNoTransaction = 3034,        // commit or rollback without BeginTrans
    ErrInvalidPath = 3044,
    ErrCannotExecuteSelect = 3065,
    ErrUnknownField = 3070,         // a find criteria names something that is no field
    ErrInvalidName = 3125,
    ErrInvalidBookmark = 3159,
    ErrFieldNotUpdatable = 3164,
    ErrRecordDeleted = 3167,
    ErrDatabaseExists = 3204,
    ErrLocked = 3218,
    ErrInvalidOperation = 3219,
    ErrNoFields = 3264,
    ErrFieldInIndex = 3280,
    ErrPrimaryKeyExists = 3283,
    ErrFieldRequired = 3314,
    ErrValueCountMismatch = 3346,
    ErrIndexExists = 3375,
};

// An error raised inside an SQL function travels through SQLite as the message
// "jet:<number>:<text>" (sqlite3_result_error); the layer turns it back into this JetError.
inline QByteArray sqliteErrorMessage(int number, const QString& text) {
    return "jet:" + QByteArray::number(number) + ':' + text.toUtf8();
}

class JetError : public std::runtime_error {
public:
    JetError(int number, const QString& text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
    int number() const noexcept { return number_; }
    const QString& text() const noexcept { return text_; }

private:
    int number_;
    QString text_;
};

}  // namespace jet
