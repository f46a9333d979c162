#pragma once
// Reader of the comma-separated text files that statements import (Jet's text driver with a
// header line): Shift-JIS or UTF-8 (with or without BOM), fields in double quotes may hold
// commas, quotes ("") and line breaks. Pure functions of the bytes: no files, no database.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace jet::csv {

struct Record {
    int line = 0;        // line of the file on which the record starts (1 = first line)
    QStringList fields;  // as written, quotes removed; an empty field is an empty text
    QList<bool> quoted;  // per field: written in quotes (an empty quoted field is "", not Null)
};

struct Table {
    QStringList header;   // names of the columns (blanks around trimmed; empty names made F1, F2 ...)
    QList<Record> rows;   // the lines after the header; wholly empty lines are skipped
};

// The text of a file: UTF-8 when it has the BOM or is valid UTF-8, else Shift-JIS (code page 932).
// nullopt when it is neither.
std::optional<QString> decode(const QByteArray& bytes);

// The records of a text (no header handling).
QList<Record> split(const QString& text);

// A whole file; nullopt when its encoding cannot be read. An empty file has no header.
std::optional<Table> read(const QByteArray& bytes);

}  // namespace jet::csv
