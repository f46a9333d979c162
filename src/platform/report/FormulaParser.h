#pragma once
// Reads a report formula's text into its tree.
#include "platform/report/FormulaNode.h"

namespace report {

class FormulaParser {
public:
    // Reads text into out: its tree, and the fields, named formulas and page values it reads.
    // What cannot be read throws formula::Fault.
    static void parse(const QString& text, Formula& out);
    // The tree of a parsed formula, for what reads it as a whole (the conditions a selection implies).
    static const FormulaNode* rootOf(const Formula& f) { return f.root_.get(); }
};

}  // namespace report
