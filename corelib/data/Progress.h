#pragma once
// Announces one long operation to the main window with the progress
// message "TALVOProgressMessage": the constructor begins it with a label,
// SetPercent reports percentages, the destructor ends it (also when the
// operation ends by an exception).  The messages are sent at once, so the
// display is up to date before the operation goes on.
//
// A run over many units shows one progress over the units instead
// (UnitsProgress): while it lives, the operations within the run announce
// nothing, since each begin of theirs would take the display over and each
// end hide it.

#include <string>

class Progress {
 public:
  explicit Progress(const std::string& label);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Sends n unless it was the last value sent; a value above 100 is
  // divided by 10 until it is at most 100 (1000 and 1001 send 100).
  void SetPercent(int n);

 private:
  friend class UnitsProgress;
  // The runs over units now in progress.
  static int s_runs;

  unsigned m_message;
  int m_lastPercent = 0;
  bool m_silent;
};

// The progress of a run over `count` units: Unit(k) shows "<label>: unit k
// of count" with the share of the units done before it; the destructor
// ends the display.
class UnitsProgress {
 public:
  UnitsProgress(std::string label, int count);
  ~UnitsProgress();
  UnitsProgress(const UnitsProgress&) = delete;
  UnitsProgress& operator=(const UnitsProgress&) = delete;

  // Unit k (from 1) begins.
  void Unit(int k);

 private:
  std::string m_label;
  int m_count;
  bool m_shown = false;
};
