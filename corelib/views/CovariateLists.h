#pragma once
// The lists "Unselected" (1010) and "Selected" (1011) in which a model's
// covariates are chosen from the columns of its working table, with the
// buttons "-->" (1012) and "<--" (1013), and the read-only edit 1048 with
// the current submodel name.  The covariate columns are the columns from
// column 4 on; columns 0 and 1 hold the event and the time.

#include <cstdint>
#include <string>
#include <vector>

class BinaryTable;
class QWidget;

class CovariateLists {
 public:
  enum : unsigned {
    IDC_UNSELECTED = 1010,
    IDC_SELECTED = 1011,
    IDC_TO_SELECTED = 1012,
    IDC_TO_UNSELECTED = 1013,
    IDC_CURRENT_SUBMODEL = 1048,
  };
  static constexpr int kFirstCovariateColumn = 4;

  // Fills the lists: "Unselected" the covariate columns that are not
  // chosen, "Selected" the chosen ones (but the time and event columns) in
  // order; the current submodel name is shown, disabled.
  static void Fill(QWidget* form, const BinaryTable& table, const std::vector<std::int32_t>& chosen,
                   int timeColumn, int eventColumn, const std::string& currentSubmodel);
  // Moves the selected entry of one list to the end of the other, which
  // selects it; the source selects the entry now at the same position
  // (the one before when the last was moved).  Nothing without a selection.
  static void Move(QWidget* form, bool toSelected);
  // The covariate columns of the "Selected" entries, in order.
  static std::vector<std::int32_t> Chosen(const QWidget* form, const BinaryTable& table);
};
