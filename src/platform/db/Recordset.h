#pragma once
// DAO-style recordsets: table, dynaset and snapshot.
#include "platform/db/JetError.h"
#include "platform/db/Types.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

namespace jet {

class RecordsetImpl;
class Recordset;

// A field of the current row: reads and assigns like DAO's rs!Name.
class FieldRef {
public:
    FieldRef(Recordset* rs, int index) : rs_(rs), index_(index) {}
    QVariant value() const;
    operator QVariant() const { return value(); }
    FieldRef& operator=(const QVariant& v);
    bool isNull() const;
    QString toString() const;      // Null gives ""
    qint64 toLongLong() const;     // Null gives 0
    int toInt() const;
    double toDouble() const;
    QString name() const;
    FieldType type() const;
    int size() const;

private:
    Recordset* rs_;
    int index_;
};

enum class EditMode { None = 0, Edit = 1, AddNew = 2 };

class Recordset {
public:
    Recordset();
    explicit Recordset(std::shared_ptr<RecordsetImpl> d);
    bool isOpen() const;
    void close();
    RecordsetType type() const;
    bool updatable() const;

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    int recordCount() const;      // rows seen so far, as DAO (complete after moveLast)
    int absolutePosition() const;  // -1 when no current row

    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; names compare as Jet (no case)
    FieldRef operator[](const QString& name);   // 3265 when absent
    FieldRef operator[](int index);
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);
    FieldType fieldType(int index) const;
    int fieldSize(int index) const;  // characters of a Text field, 0 for other types

    void addNew();
    void edit();
    void update();        // writes the edit or new row; an updatable join writes each base table
    void cancelUpdate();
    void deleteRecord();  // deletes the current row; the position stays on the deleted row
    EditMode editMode() const;

    // Finds by a Jet condition over the set's fields, from the top, onward, from the end, backward.
    bool findFirst(const QString& criteria, const QVariantList& params = {});
    bool findNext(const QString& criteria, const QVariantList& params = {});
    bool findLast(const QString& criteria, const QVariantList& params = {});
    bool findPrevious(const QString& criteria, const QVariantList& params = {});
    bool noMatch() const;

    QByteArray bookmark() const;
    void setBookmark(const QByteArray& bm);
    QByteArray lastModified() const;  // bookmark of the row last added or changed

    void requery();

private:
    std::shared_ptr<RecordsetImpl> d_;
};

}  // namespace jet
