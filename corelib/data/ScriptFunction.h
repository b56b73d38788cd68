#pragma once
// The function table of the script languages: names (compared without
// regard to case; the first entry that matches is taken), operation codes,
// numbers of arguments and the history operator each makes.

#include <memory>
#include <span>
#include <string_view>

class DBHistoryOperator;

struct ScriptFunction {
  // The history operator class a call makes.
  enum Node { kUn, kScalar, kBin, kBlend };

  std::string_view name;  // as the table spells it
  int operation;
  int arguments;
  Node node;

  // The entry of `name`, or null.
  static const ScriptFunction* Find(std::string_view name);
  // Whether the function is a statistic of a group of rows (Avg to Count).
  bool IsAggregate() const;
  // Whether it is one of the functions Log to Abs.
  bool IsMathFunction() const;
  // The history operator of a call with these (translated) arguments; the
  // window half-width is for the smoothing functions.  Requires as many
  // arguments as the table gives.
  std::unique_ptr<DBHistoryOperator> MakeHistoryNode(std::span<DBHistoryOperator* const> args,
                                                     double halfWidth = 0) const;
};
