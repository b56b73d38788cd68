/*
 * Owns the nodes of a script's history computation and records the statement roots; AddStatement
 * gives each statement a root of its own when the root it is given already writes a column.
 */
#include "HistoryComputation.h"

#include <utility>

#include "corelib/data/DBHistoryOperator.h"
#include "corelib/data/DBHistoryOperatorBin.h"
#include "corelib/data/DBHistoryOperatorScalar.h"
#include "corelib/data/OperationCode.h"

HistoryComputation::HistoryComputation() = default;
HistoryComputation::~HistoryComputation() = default;
HistoryComputation::HistoryComputation(HistoryComputation&&) noexcept = default;
HistoryComputation& HistoryComputation::operator=(HistoryComputation&&) noexcept = default;

// The returned pointer stays valid while the computation lives, because growing m_nodes moves only
// the owning pointers, never the nodes.
DBHistoryOperator* HistoryComputation::Add(std::unique_ptr<DBHistoryOperator> node) {
  m_nodes.push_back(std::move(node));
  return m_nodes.back().get();
}

DBHistoryOperator* HistoryComputation::AddStatement(DBHistoryOperator* root, const std::string& name) {
  // A root that writes no column yet takes `name` directly; otherwise a new root is made, so the
  // earlier statement keeps its own output.
  if (!root->OutputName().empty()) {
    if (root->Operation() == 0 && !root->InputName().empty()) {
      // A second plain copy of the same input column.
      auto copy = std::make_unique<DBHistoryOperator>();
      copy->SetInputName(root->InputName());
      root = Add(std::move(copy));
    } else {
      // value + 0: the same values, missing rows and all.
      DBHistoryOperator* zero = Add(std::make_unique<DBHistoryOperatorScalar>(0.0));
      root = Add(std::make_unique<DBHistoryOperatorBin>(opAdd, root, zero));
    }
  }
  root->SetOutputName(name);
  m_statements.push_back(root);
  return root;
}
