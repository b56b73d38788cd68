#pragma once
// Coordinate systems stacked on top of each other over one shared
// horizontal axis: each sub-graph takes a share of the plot height by its
// weight (whole numbers: a weight of 1.7 counts as 1), the first one at
// the bottom; each shows its own vertical axis in the left margin, and
// every sub-graph's x axis follows the shared one.  The first three
// children are the frame rectangle, the sub-graph set and the axis set;
// elements added later come after them.  A stack without a horizontal
// axis neither lays out nor draws; a stack whose whole weights add up to
// 0 or less draws its frame only.

#include "plotlib/Vis2CoordSys.h"
#include "plotlib/Vis2HAxis.h"
#include "plotlib/Vis2Rect.h"
#include "plotlib/Vis2Set.h"

class Vis2StackGraph : public Vis2Set {
 public:
  static constexpr int kMaxSubGraphs = 100;

  // The three children, margins not set (-1), no axis, no sub-graphs.
  Vis2StackGraph();
  Vis2StackGraph(const draw::Rect&, int, int) : Vis2StackGraph() {}

  // A negative top, right or bottom takes left.
  void SetMarg(int left, int top, int right, int bottom);
  void GetMarg(int& left, int& top, int& right, int& bottom) const;
  // The shared axis; the stack's axis set takes it.
  void AddHAxis(Vis2HAxis* axis);
  Vis2HAxis* GetHAxis() const { return m_hAxis; }
  // Takes cs with its weight; beyond 100 sub-graphs nothing is stored and
  // cs stays the caller's.
  void AddSubGraph(Vis2CoordSys* cs, float weight);
  int Count() const { return m_count; }
  float Weight(int i) const { return i >= 0 && i < kMaxSubGraphs ? m_weights[i] : 0.0f; }
  Vis2CoordSys* SubGraph(int i) const;
  Vis2Rect* Frame() const { return m_frame; }
  // Places the shared axis and the sub-graphs (margins 800 when never set).
  void Setup();

  void OpenOn(draw::DC* dc, int scale) override;
  // The frame rectangle's size.
  void SetSize(const draw::Size& size) override;
  // Moves the stack; its frame stays at the stack's origin.
  void MoveTo(const draw::Point& point) override;
  using Vis2Set::MoveTo;
  // A changed size (code 1) ends here; other notices go to the parent.
  int OnNotify(Vis2* sender, int code) override;
  void OnDraw() override;
  void OnPrint(draw::DC*, ui::PrintInfo*) override { OnDraw(); }

 private:
  // The whole weights summed; 0 when they add up to 0 or less.
  long long TotalWeight() const;

  Vis2Set* m_subGraphs;
  Vis2Set* m_axes;
  Vis2Rect* m_frame;
  float m_weights[kMaxSubGraphs] = {};
  int m_count = 0;
  int m_left = -1, m_top = -1, m_right = -1, m_bottom = -1;
  Vis2HAxis* m_hAxis = nullptr;
};
