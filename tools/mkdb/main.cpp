// mkdb FOLDER YYYYMM [SCHEMA_FOLDER]: makes the delivered databases in FOLDER.
#include "mkdb/MakeDatabases.h"

#include "platform/db/JetError.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

// Checks the argument count and that the month is a number, then leaves the rest to
// makeDeliveredDatabases. Exit code 2 means wrong usage and 1 a JetError, so a month such as
// 201613 passes here and ends with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int yyyymm = args.size() >= 3 ? args[2].toInt(&ok) : 0;
    if (args.size() < 3 || args.size() > 4 || !ok) {
        std::fprintf(stderr, "usage: mkdb FOLDER YYYYMM [SCHEMA_FOLDER]\n");
        return 2;
    }
    try {
        pelkan::makeDeliveredDatabases(args[1], yyyymm, args.size() == 4 ? args[3] : pelkan::defaultSchemaFolder());
    } catch (const jet::JetError& e) {
        std::fprintf(stderr, "mkdb: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
