#pragma once
// What an estimation shows the user and asks of him while it runs: the
// outer passes and iterations, the question at the iteration limit and the
// minimiser's messages.  The statistics know no window; the model document
// installs an observer that shows the estimation windows (corelib/views).
// Without an observer an estimation runs silently and takes the default
// answers (DefaultMoreIterations).

#include <string>

class StatModel;

class EstimationObserver {
 public:
  virtual ~EstimationObserver() = default;

  // An estimation begins: `outerPass` 0 for an ordinary estimation, else
  // the outer pass of an estimation that runs the minimiser once per pass.
  virtual void OuterPassShown(int outerPass) = 0;
  // Iteration `iteration` of the minimiser: `model` holds its estimates,
  // derivatives and objective.  With `refresh` the display shows it at once.
  virtual void IterationShown(const StatModel& model, int iteration, bool refresh) = 0;
  // The minimiser has run `done` iterations, its limit: how many more to
  // run, from 0 to `maximum`, or kStop to stop with the current estimates.
  // With `showTotal` the question states the total done + maximum.
  virtual int AskMoreIterations(int done, int maximum, bool showTotal) = 0;
  // A message of the numerics (MB_* flags of sys::MessageBox).
  virtual void Message(const std::string& text, unsigned flags) = 0;
  // The estimation that began with OuterPassShown(`outerPass`) has ended.
  virtual void EstimationEnded(int outerPass) = 0;
  // An estimation in outer passes has run its last pass.
  virtual void OuterPassesEnded() {}

  static constexpr int kStop = -1;
  // The answer at the iteration limit without an observer: the whole offer.
  static int DefaultMoreIterations(int maximum) { return maximum; }
};
