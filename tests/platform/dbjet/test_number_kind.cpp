// The one reading of what kind of number a value holds, which the binding of parameters, Jet's
// arithmetic, the comparison of stored rows and the report formulas share.
#include "platform/db/JetValue.h"
#include "platform/db/NumberKind.h"
#include "platform/db/StoredValue.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

using jet::NumberKind;
using jet::detail::Kind;

TEST(NumberKind, EachTypeIsTheKindOfNumberItHolds) {
    const quint64 beyond = quint64(std::numeric_limits<qint64>::max()) + 1;
    const struct {
        const char* what;
        QVariant value;
        NumberKind kind;
        Kind jet;  // what Jet's arithmetic takes it for
    } cases[] = {
        {"Null", QVariant(), NumberKind::None, Kind::Null},
        {"int", QVariant(int(-7)), NumberKind::Whole, Kind::Int},
        {"uint", QVariant(uint(7)), NumberKind::Whole, Kind::Int},
        {"qint64", QVariant(qint64(-9000000000)), NumberKind::Whole, Kind::Int},
        {"quint64 a qint64 holds", QVariant(quint64(9000000000)), NumberKind::Whole, Kind::Int},
        {"quint64 beyond a qint64", QVariant(beyond), NumberKind::Real, Kind::Double},
        {"short", QVariant::fromValue(short(-3)), NumberKind::Whole, Kind::Int},
        {"ushort", QVariant::fromValue(ushort(3)), NumberKind::Whole, Kind::Int},
        {"signed char", QVariant::fromValue<signed char>(-2), NumberKind::Whole, Kind::Int},
        {"unsigned char", QVariant::fromValue<uchar>(2), NumberKind::Whole, Kind::Int},
        {"long", QVariant::fromValue(long(5)), NumberKind::Whole, Kind::Int},
        {"ulong", QVariant::fromValue(ulong(5)), NumberKind::Whole, Kind::Int},
        {"double", QVariant(2.5), NumberKind::Real, Kind::Double},
        {"float", QVariant(2.5f), NumberKind::Real, Kind::Double},
        {"Boolean", QVariant(true), NumberKind::Logical, Kind::Int},
        {"a text of digits", QVariant(QStringLiteral("12")), NumberKind::None, Kind::Text},
        {"a date", QVariant(QDate(2026, 4, 1)), NumberKind::None, Kind::Date},
        {"a date and time", QVariant(QDateTime(QDate(2026, 4, 1), QTime(9, 0))), NumberKind::None, Kind::Date},
        {"bytes", QVariant(QByteArray("12")), NumberKind::None, Kind::Blob},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jet::numberKindOf(c.value), c.kind);
        EXPECT_EQ(jet::detail::kindOf(c.value), c.jet);
    }
}

TEST(NumberKind, WholesAndRealsReadTheirValues) {
    EXPECT_EQ(jet::wholeOf(QVariant(qint64(-9000000000))), -9000000000);
    EXPECT_EQ(jet::wholeOf(QVariant(int(-7))), -7);
    EXPECT_EQ(jet::wholeOf(QVariant(quint64(9000000000))), 9000000000);
    EXPECT_EQ(jet::wholeOf(QVariant::fromValue(short(-3))), -3);
    EXPECT_EQ(jet::realValueOf(QVariant(2.5)), 2.5);
    EXPECT_EQ(jet::realValueOf(QVariant(0.1f)), double(0.1f));
    EXPECT_EQ(jet::realValueOf(QVariant(quint64(std::numeric_limits<quint64>::max()))), 18446744073709551615.0);
}

// A save compares the row it loaded with the row stored now: numbers by value whatever their
// type, a Boolean as the whole number it reads as, texts exactly.
TEST(NumberKind, StoredValuesCompareByTheirKind) {
    const struct {
        QVariant a, b;
        bool same;
    } cases[] = {
        {QVariant(int(5)), QVariant(qint64(5)), true},
        {QVariant(int(5)), QVariant(5.0), true},
        {QVariant(qint64(5)), QVariant(5.5), false},
        {QVariant(true), QVariant(int(1)), true},
        {QVariant(false), QVariant(0.0), true},
        {QVariant::fromValue(short(7)), QVariant(qint64(7)), true},
        {QVariant(), QVariant(int(0)), false},
        {QVariant(), QVariant(), true},
        {QVariant(QStringLiteral("a")), QVariant(QStringLiteral("A")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " / " + c.b.toString().toStdString());
        EXPECT_EQ(jet::sameStoredValue(c.a, c.b), c.same);
        EXPECT_EQ(jet::sameStoredValue(c.b, c.a), c.same);
    }
}
