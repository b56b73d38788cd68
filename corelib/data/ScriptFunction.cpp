/*
 * Looks up script function names in a fixed table and turns a call into a history operator node.
 * Find scans the table in order and compares names without regard to case. Aliases such as StDev
 * and Smooth therefore resolve to the same operation code as another entry. MakeHistoryNode picks
 * the operator class by the entry's node kind and passes it the already translated argument nodes,
 * plus a window half-width for blends. IsAggregate and IsMathFunction classify an entry by ranges
 * of its operation code.
 */
#include "ScriptFunction.h"

#include <strings.h>

#include <string>

#include "corelib/data/DBHistoryOperatorBin.h"
#include "corelib/data/DBHistoryOperatorBlend.h"
#include "corelib/data/DBHistoryOperatorScalar.h"
#include "corelib/data/DBHistoryOperatorUn.h"
#include "corelib/data/OperationCode.h"

namespace {

using enum ScriptFunction::Node;

// Order matters for lookup, because Find returns the first entry whose name matches, and several
// names share one operation code.
const ScriptFunction kFunctions[] = {
    {"Log", opLog, 1, kUn},
    {"Exp", opExp, 1, kUn},
    {"Sqrt", opSqrt, 1, kUn},
    {"Sqr", opSqrt, 1, kUn},
    {"Sin", opSin, 1, kUn},
    {"Cos", opCos, 1, kUn},
    {"Tan", opTan, 1, kUn},
    {"Atn", opAtn, 1, kUn},
    {"Abs", opAbs, 1, kUn},
    {"Avg", opAvg, 1, kScalar},
    {"NonNull", opNonNull, 1, kScalar},
    {"StdDev", opStdDev, 1, kScalar},
    {"StDev", opStdDev, 1, kScalar},
    {"Min", opMinimum, 1, kScalar},
    {"Max", opMaximum, 1, kScalar},
    {"Skewness", opSkewness, 1, kScalar},
    {"Kurtosis", opKurtosis, 1, kScalar},
    {"Count", opCount, 1, kScalar},
    {"First", opFirst, 1, kScalar},
    {"Last", opLast, 1, kScalar},
    {"Rate", opRate, 2, kBin},
    {"CumRate", opCumRate, 2, kBin},
    {"RateD", opRateD, 2, kBin},
    {"Diff", opDiff, 1, kUn},
    {"Cum", opCum, 1, kUn},
    {"NonDecr", opNonDecr, 1, kUn},
    {"SmoothAve", opSmoothAve, 3, kBlend},
    {"SmoothLWAve", opSmoothLWAve, 3, kBlend},
    {"SmoothQWAve", opSmoothQWAve, 3, kBlend},
    {"SmoothLin", opSmoothLin, 3, kBlend},
    {"SmoothLWLin", opSmoothLWLin, 3, kBlend},
    {"Smooth", opSmoothLWLin, 3, kBlend},
    {"SmoothQWLin", opSmoothQWLin, 3, kBlend},
};

}  // namespace

const ScriptFunction* ScriptFunction::Find(std::string_view name) {
  // The name is copied into a std::string so that c_str gives strncasecmp a terminated text; a
  // string_view need not end in a terminator.
  const std::string text(name);
  for (const ScriptFunction& f : kFunctions) {
    // Sizes are compared first, so strncasecmp over that length is a full case-insensitive match:
    // "log" finds Log, while "Lo" matches nothing.
    if (f.name.size() == text.size() && !strncasecmp(f.name.data(), text.c_str(), text.size())) return &f;
  }
  return nullptr;
}

// This relies on the codes from opAvg to opCount forming one range. Membership is decided by the
// code alone, not by the node kind.
bool ScriptFunction::IsAggregate() const { return operation >= opAvg && operation <= opCount; }

// Both the code range and the kUn node kind must hold.
bool ScriptFunction::IsMathFunction() const { return operation >= opLog && operation <= opAbs && node == kUn; }

std::unique_ptr<DBHistoryOperator> ScriptFunction::MakeHistoryNode(std::span<DBHistoryOperator* const> args,
                                                                   double halfWidth) const {
  // Unary and scalar nodes take args[0], binary nodes take two arguments, and blend nodes take two
  // arguments plus halfWidth, so args must hold at least that many pointers.
  switch (node) {
    case kUn: return std::make_unique<DBHistoryOperatorUn>(operation, args[0]);
    case kScalar: return std::make_unique<DBHistoryOperatorScalar>(operation, args[0]);
    case kBin: return std::make_unique<DBHistoryOperatorBin>(operation, args[0], args[1]);
    case kBlend: return std::make_unique<DBHistoryOperatorBlend>(operation, args[0], args[1], halfWidth);
  }
  // This line is reached only for a node value outside the four enumerators.
  return nullptr;
}
