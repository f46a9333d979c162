// Feeds arbitrary bytes to the text-file reader of the database layer: it may refuse an encoding,
// never crash, hang or lose track of its lines.
#include "platform/db/CsvReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<jet::csv::Table> table = jet::csv::read(bytes);
    if (!table) return 0;
    int line = 1;
    for (const jet::csv::Record& rec : table->rows) {
        // Records come in file order, each on a later line than the one before.
        if (rec.line <= line || rec.fields.size() != rec.quoted.size() || rec.fields.isEmpty()) std::abort();
        line = rec.line;
    }
    return 0;
}
