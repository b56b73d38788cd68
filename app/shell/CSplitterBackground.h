#pragma once
// A plain pane that holds one child window (a nested splitter) and keeps it
// covering itself, 2 pixels past its own edges on every side, so that the
// child's borders do not show twice.

#include <QPointer>
#include <QWidget>

class CSplitterBackground : public QWidget {
 public:
  explicit CSplitterBackground(QWidget* parent = nullptr);

  // The child kept sized (not owned here: it is a child window).
  void SetChild(QWidget* child);
  QWidget* GetChild() const { return m_child.data(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Cover();
  QPointer<QWidget> m_child;
};
