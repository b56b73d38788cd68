#pragma once
// The message dialogs of the parameter estimation: one text, composed by
// the opener, in a grey frame, with an OK button.  "Parameter Estimation"
// for a fitted scale (CDialogAlpha, dialog 138) or shape (CDialogBeta,
// dialog 155) out of range, "Gamma Negative" for covariate coefficients
// out of range (CDialogGamma, dialog 156).  The texts themselves are made
// by the functions below, so their rules can be checked without a window.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

// One text in a static control of the template.
class CParameterMessage : public ui::Dialog {
 public:
  CParameterMessage(unsigned templateId, unsigned textId, QWidget* parent);
  std::string m_text;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;

 private:
  unsigned m_textId;
};

class CDialogAlpha : public CParameterMessage {
 public:
  enum : unsigned { IDD = 138, IDC_TEXT = 1052 };
  explicit CDialogAlpha(QWidget* parent = nullptr) : CParameterMessage(IDD, IDC_TEXT, parent) {}
};

class CDialogBeta : public CParameterMessage {
 public:
  enum : unsigned { IDD = 155, IDC_TEXT = 1052 };
  explicit CDialogBeta(QWidget* parent = nullptr) : CParameterMessage(IDD, IDC_TEXT, parent) {}
};

class CDialogGamma : public CParameterMessage {
 public:
  enum : unsigned { IDD = 156, IDC_TEXT = 1015 };
  explicit CDialogGamma(QWidget* parent = nullptr) : CParameterMessage(IDD, IDC_TEXT, parent) {}
};

// The texts.  The shape message says which range is accepted.
std::string ShapeOutOfRangeText(double beta);
std::string ScaleOutOfRangeText(double eta);
// One line per covariate whose coefficient is infinite (name, value).
std::string GammaOutOfRangeText(const std::vector<std::pair<std::string, double>>& infinite);
