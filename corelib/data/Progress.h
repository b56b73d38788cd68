#pragma once
// Announces one long operation to the main window with the progress
// message "TALVOProgressMessage": the constructor begins it with a label,
// SetPercent reports percentages, the destructor ends it (also when the
// operation ends by an exception).  The messages are sent at once, so the
// display is up to date before the operation goes on.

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
  unsigned m_message;
  int m_lastPercent = 0;
};
