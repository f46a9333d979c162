#pragma once
// What kind of number a value holds, told by its type alone: the one answer the binding of a
// parameter, Jet's arithmetic, the comparison of stored rows and the report formulas all read.
#include <QVariant>
#include <limits>

namespace jet {

enum class NumberKind {
    None,     // no number: Null, a text (even one of digits), a date, bytes ...
    Whole,    // an integer type whose value a qint64 holds
    Real,     // a double or a float; an unsigned beyond a qint64 too
    Logical,  // a Boolean: a number to Jet (True is -1), not to every reader
};

inline NumberKind numberKindOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return NumberKind::Whole;
    case QMetaType::ULongLong:
        return *static_cast<const qulonglong*>(v.constData()) > quint64(std::numeric_limits<qint64>::max()) ? NumberKind::Real
                                                                                                            : NumberKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float: return NumberKind::Real;
    case QMetaType::Bool: return NumberKind::Logical;
    default: return NumberKind::None;
    }
}

// The value of a Whole, read where the variant holds the two forms the layer makes itself.
inline qint64 wholeOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    default: return v.toLongLong();
    }
}

// The value of a Real (or of any number) as a double.
inline double realValueOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Double) return *static_cast<const double*>(v.constData());
    return v.toDouble();
}

}  // namespace jet
