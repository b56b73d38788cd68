#pragma once
// A node of the syntax tree that the extended-variable language builds.
// A node owns its children: destroying it destroys them.  The kind tells
// what the node stands for (the language that builds it gives operator
// kinds); the source position is where the node was made, so that an error
// found later can point at it.

#include <memory>
#include <vector>

class ASNode {
 public:
  // Kinds of the node classes; operator nodes carry their language's codes.
  enum : int { kStatementList = 0, kIdent = 1, kFloat = 3, kLit = 4, kDate = 5, kList = 24 };

  explicit ASNode(int kind = kStatementList, int sourcePosition = 0)
      : m_kind(kind), m_sourcePosition(sourcePosition) {}
  virtual ~ASNode() = default;
  ASNode(const ASNode&) = delete;
  ASNode& operator=(const ASNode&) = delete;

  // Appends `child`, which the node then owns.
  void AddChild(std::unique_ptr<ASNode> child);

  int Kind() const { return m_kind; }
  int SourcePosition() const { return m_sourcePosition; }
  void SetSourcePosition(int position) { m_sourcePosition = position; }
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  // Child `i`; requires 0 <= i < ChildCount().
  ASNode& Child(int i) const { return *m_children[i]; }

 private:
  std::vector<std::unique_ptr<ASNode>> m_children;
  int m_kind;
  int m_sourcePosition;
};
