// Feeds arbitrary bytes to the report-file reader: it may refuse a file with its report error,
// never crash, hang or throw anything else.
#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const report::ReportDefinition d = report::ReportDefinition::fromJson(bytes, QStringLiteral("fuzz.rpt"));
        (void)d;
    } catch (const report::ReportError&) {
    }
    return 0;
}
