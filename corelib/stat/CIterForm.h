#pragma once
// A form view (dialog 104) that shows the iterations of an estimation like
// the iteration window, with shorter numbers.  The library offers it for
// views of its users; the estimation itself uses the window.

#include <string>

#include "platform/ui/FormView.h"

class StatModel;

class CIterForm : public ui::FormView {
 public:
  CIterForm();

  // Takes one iteration: the model's values are first brought to x
  // (StatModel::TransformResults, shape-estimated layout from index 1),
  // then the texts are moved to "previous", rebuilt and shown.
  void Update(StatModel& model, float F, int n, const float* x, const float* g, int iteration);

  std::string currentDerivatives;   // 1024
  std::string previousDerivatives;  // 1023
  std::string previousFunction;     // 1015
  std::string variableNames;        // 1020
  std::string currentValues;        // 1022
  std::string previousValues;       // 1021
  std::string currentFunction;      // 1016
  int iteration = 0;                // 1014

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
};
