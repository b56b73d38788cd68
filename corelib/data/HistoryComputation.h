#pragma once
// A history computation as a script builds it: every node it made (owned
// here, in creation order) and the root of each statement (one output
// column each, in statement order).  Statements may share nodes.

#include <memory>
#include <span>
#include <string>
#include <vector>

class DBHistoryOperator;

class HistoryComputation {
 public:
  HistoryComputation();
  ~HistoryComputation();
  HistoryComputation(HistoryComputation&&) noexcept;
  HistoryComputation& operator=(HistoryComputation&&) noexcept;

  // Takes `node` over and returns it.
  DBHistoryOperator* Add(std::unique_ptr<DBHistoryOperator> node);
  // Makes `root` the statement that writes output column `name`.  A root
  // that already writes a column (X = Fe; Y = Fe, or Y = X) gets a node of
  // its own that copies its values, so that both columns are written.
  // Returns the statement's root.
  DBHistoryOperator* AddStatement(DBHistoryOperator* root, const std::string& name);

  std::span<const std::unique_ptr<DBHistoryOperator>> Nodes() const { return m_nodes; }
  int NodeCount() const { return static_cast<int>(m_nodes.size()); }
  // The statement roots, in order.
  std::span<DBHistoryOperator* const> Statements() const { return m_statements; }
  int StatementCount() const { return static_cast<int>(m_statements.size()); }

 private:
  std::vector<std::unique_ptr<DBHistoryOperator>> m_nodes;
  std::vector<DBHistoryOperator*> m_statements;
};
