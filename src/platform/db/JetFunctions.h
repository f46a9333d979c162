#pragma once
// The Jet functions that statements and formulas may call, one table for both roads: the direct
// evaluator calls them by index, SQLite by the name "jet_<name>".
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

namespace jet::fn {

using Impl = QVariant (*)(const QVariant* args, int count);

struct Function {
    const char* name;  // upper case, as looked up
    int minArgs;
    int maxArgs;       // -1: any number
    Impl impl;
    bool deterministic;  // false for Date, Now, Time
    bool lazy;           // IIf, Switch: arguments chosen, not all evaluated
};

int indexOf(QStringView upperName);  // -1 when unknown
const Function& at(int index);
int count();

// Aggregates are SQL only (Count, Sum, Avg, Min, Max, First, Last, StDev, Var ...).
bool isAggregate(QStringView upperName);

// Format(value, format) as the functions give it, for reports and screens as well.
QVariant format(const QVariant& value, const QString& fmt);

// A format text worked out once (and kept), for a caller that formats many values with it.
struct FormatPlan;
std::shared_ptr<const FormatPlan> prepareFormat(const QString& fmt);
QVariant format(const QVariant& value, const FormatPlan& fmt);
// A number formatted straight into the UTF-8 text a statement stores, as format() gives it;
// false, with nothing written, when the format is not one for numbers.
bool formatNumberUtf8(double value, const FormatPlan& fmt, std::string& out);

}  // namespace jet::fn
