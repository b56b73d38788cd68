#pragma once
// The question "More Iterations?" that the minimiser asks at its iteration
// limit: how many further iterations to run (0 to the offered maximum), or
// Cancel to keep the current estimates.
//
// The question goes to the user through the installed prompter, as a
// number question whose field starts with the maximum.  A text that is not
// a whole number, or a number outside 0 to the maximum, is refused with the
// framework's standard validation message and the question is asked again
// with what was typed.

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
  // The further iterations granted; valid when not stopped.
  int Number() const { return m_number; }
  int Maximum() const { return m_maximum; }

 private:
  // The refusal of `typed` (the validation message), or "" for a number
  // from 0 to the maximum, which goes to m_number.
  std::string Check(const std::string& typed);

  std::string m_text;
  int m_number;
  int m_maximum;
  int m_stop = 0;
};
