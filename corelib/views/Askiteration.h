#pragma once
// The question "More Iterations?" that the minimiser asks at its iteration
// limit: how many further iterations to run (0 to the offered maximum), or
// Cancel to keep the current estimates.
//
// The question goes to the user through the installed prompter, with OK
// and Cancel; OK grants the whole offered maximum.

#include <string>

class Askiteration {
 public:
  // `done` iterations were run, at most `maximum` more are offered; with
  // `showTotal` the text states the total done + maximum.
  Askiteration(int done, int maximum, bool showTotal);

  const std::string& Text() const { return m_text; }
  // Asks; IDOK or IDCANCEL.  Afterwards Stopped() and Number() tell the answer.
  int DoModal();
  bool Stopped() const { return m_stop != 0; }
  int Number() const { return m_number; }
  int Maximum() const { return m_maximum; }

 private:
  std::string m_text;
  int m_number;
  int m_maximum;
  int m_stop = 0;
};
