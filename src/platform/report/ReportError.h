#pragma once
// Errors of the report runtime. They derive from the database layer's error so that a print
// that traps "any run-time error" traps these the same way; the text always names the report
// file or the formula at fault.
#include "platform/db/JetError.h"

namespace report {

enum ReportErrorNumber : int {
    ErrReportFileNotFound = 20507,  // the report file does not exist
    ErrReportFileInvalid = 20525,   // the report file cannot be read as a report
    ErrFormula = 20515,             // a formula that cannot be read or evaluated
    ErrDataSource = 20599,          // the data files or the query of the report failed
    ErrOutput = 20545,              // the pages could not be written or printed
};

class ReportError : public jet::JetError {
public:
    using jet::JetError::JetError;
};

// A run stopped by the user (the progress window's 中止): nothing to report as an error.
struct RunStopped {};

}  // namespace report
