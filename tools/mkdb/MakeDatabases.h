#pragma once
// Makes the three delivered databases from the schema files of data/schema.
#include <QString>
#include <QStringList>

namespace pelkan {

// The schema folder of the source tree.
QString defaultSchemaFolder();

// The statements of a schema file: each ends with ';' (outside quotes and brackets); "--" starts
// a comment that runs to the end of its line.
QStringList schemaStatements(const QString& text);

// Makes one database at path from a schema file; an existing file is an error.
void makeDatabase(const QString& path, const QString& schemaFile);

// Makes pelkan.mdb, syokuin.mdb and kihon.mdb in folder, each from its schema file, and sets the
// processing month (yyyymm) of the settings row. Either all three are made or none: a failure
// leaves no file behind. Errors throw jet::JetError.
void makeDeliveredDatabases(const QString& folder, int yyyymm, const QString& schemaFolder = defaultSchemaFolder());

}  // namespace pelkan
