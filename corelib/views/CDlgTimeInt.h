#pragma once
// "Time Intervals" (dialog 126): the lower bounds of the time intervals of
// a transition model, one per line, beside the mean history length.  OK
// replaces the model's bounds once they pass the checks (at most 4 bounds,
// none negative, strictly increasing); until then the model keeps its own.
// An empty list leaves the single bound 0.  For an incomplete-data model
// (model type 3) the dialog only shows the bounds.

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class ModelDocument;
class TransitionModel;

class CDlgTimeInt : public ui::Dialog {
 public:
  enum : unsigned { IDD = 126, IDC_BOUNDS = 1055, IDC_MEAN_HISTORY = 1096 };
  static constexpr int kMaxIntervals = 4;

  CDlgTimeInt(TransitionModel& model, double meanHistoryLength, const ModelDocument* document,
              QWidget* parent = nullptr);

  // The bounds, each "%.6lg", joined by "\r\n".
  static std::string BoundsText(const std::vector<double>& bounds);
  // The refusal of the bounds decoded from the bounds box ("" when they
  // pass), checked in the order the dialog and the wizard check them.
  static std::string CheckBounds(const std::vector<double>& bounds);
  // Decodes and checks the bounds text: true with `bounds` set (one bound 0
  // for an empty text), false after the refusal was shown.
  static bool ReadBounds(const std::string& text, std::vector<double>& bounds);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool ReadOnly() const;

  TransitionModel& m_model;
  double m_meanHistoryLength;
  const ModelDocument* m_document;
};
