#pragma once
// The texts of an iteration display (the iteration window and its form
// view): the objective, and one line per parameter with its name, value
// and derivative, each current and previous.

#include <string>

class StatModel;
namespace ui {
class DataExchange;
}

struct IterationTexts {
  std::string currentDerivatives;   // 1024
  std::string previousDerivatives;  // 1023
  std::string previousFunction;     // 1015
  std::string variableNames;        // 1020
  std::string currentValues;        // 1022
  std::string previousValues;       // 1021
  std::string currentFunction;      // 1016

  // Moves the current texts to the previous ones and takes the model's
  // values: the objective as `function`, eta, beta and each gamma with the
  // number format `format`, the derivatives in the working scale, the
  // external shape and the external gammas.
  void Take(const StatModel& model, const std::string& function, const char* format);
  // Exchanges the seven texts with their controls.
  void Exchange(ui::DataExchange* dx);
};
