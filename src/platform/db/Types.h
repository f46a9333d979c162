#pragma once
// Jet field types (DAO type codes) and table definitions.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>

namespace jet {

// A Jet value is a QVariant; Null is an invalid (default-constructed) QVariant.
inline bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,   // 16-bit
    Long = 4,      // 32-bit
    Currency = 5,  // fixed 4 decimals
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;             // characters for Text (0: the engine's default, 255)
    bool required = false;
    bool autoIncrement = false;
    bool allowZeroLength = true;
    QVariant defaultValue;    // Null: none
};

// A field of the type (and Text size), with the defaults above otherwise.
inline FieldDef fieldOf(const QString& name, FieldType type, int size = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

struct IndexDef {
    QString name;             // Jet name, unique within its table
    QStringList fields;       // a leading '-' marks a descending field
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    bool updatable = true;

    const FieldDef* field(const QString& fieldName) const;  // exact name, nullptr when absent
};

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

}  // namespace jet
