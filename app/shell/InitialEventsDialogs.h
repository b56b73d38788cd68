#pragma once
// The dialogs of the initial-data command: the way of stating the prior
// life distribution (dialog 196), then the values of that way: two points
// of the survival curve (198), mean or median with a risk behaviour (260),
// with a shape (261) or with a standard deviation (262), or scale and
// shape (197).  Dialogs 260, 261 and 262 serve the mean and the median.
//
// Every numeric field starts at 0 and takes only the characters of a
// number.  While the user types, OK (and the fields that depend on the
// one typed) is enabled exactly when the values are admitted; a text that
// is no number counts as not admitted.  OK takes the values with the
// standard messages for texts that are no numbers and checks the ranges
// once more.

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"

class CNumEdit;

// The numeric fields of a dialog and what they read.
class InitialValueDialog : public ui::Dialog {
 public:
  ~InitialValueDialog() override;

 protected:
  InitialValueDialog(unsigned templateId, std::vector<unsigned> numberIds, QWidget* parent);
  bool OnInitDialog() override;
  // OK goes only while its button is enabled (Return included).
  void OnOK() override;
  // The checks of OK once the values are taken; false keeps the dialog open.
  virtual bool CheckValues() { return true; }

  // The number in field `id`; NaN when its text is no number.
  double Number(unsigned id) const;
  void Enable(unsigned id, bool on);
  // Shows `message` and gives field `id` the focus with its text selected.
  void Refuse(const std::string& message, unsigned id);
  // A positive number in field `value` opens field `shape`; OK is enabled
  // while the shape lies in 0.2 to 10.
  void FollowValueAndShape(unsigned value, unsigned shape);

 private:
  std::vector<unsigned> m_numberIds;
  std::vector<std::unique_ptr<CNumEdit>> m_edits;
};

// Dialog 196 "Initial Data Creation": the way, 1-8 (InitialDataWay).
class InitialEventsSpecification : public ui::Dialog {
 public:
  enum : unsigned { IDD = 196 };
  explicit InitialEventsSpecification(QWidget* parent = nullptr);
  int m_choice = 1;

 protected:
  bool OnInitDialog() override;
};

// Dialog 198 "Specify Survival Times": two points (P1 %, T1), (P2 %, T2)
// of the survival curve.
class SpecifySurvivalTimes : public InitialValueDialog {
 public:
  enum : unsigned {
    IDD = 198,
    IDC_P1 = 1136,
    IDC_P2 = 1137,
    IDC_T1 = 1138,
    IDC_T2 = 1139,
    IDC_T2_HINT = 1140,
    IDC_P2_HINT = 1141,
  };
  explicit SpecifySurvivalTimes(QWidget* parent = nullptr);
  double m_p1 = 0, m_t1 = 0, m_p2 = 0, m_t2 = 0;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
  bool CheckValues() override;

 private:
  bool P1Admitted() const;
  bool P2Admitted() const;
  bool T2Admitted() const;
  // The hint of T2 and the rest from the current T1 and P2.
  void FollowSecondPoint();
  void ResetSecondTime();
  void OnP1Changed();
  void OnT1Changed();
};

// Dialog 260 "Specify Mean and Risk Behavior" (or Median): the value and
// the shape of the risk behaviour chosen (0.5, 1, 1.5, 2.5 or 4).
class SpecifyMeanRiskBehavior : public InitialValueDialog {
 public:
  enum : unsigned { IDD = 260, IDC_VALUE = 1142, IDC_DECREASING = 1145, IDC_SWIFTLY = 1149, IDC_VALUE_LABEL = 1150,
                    IDC_VALUE_RANGE = 1151 };
  explicit SpecifyMeanRiskBehavior(bool mean, QWidget* parent = nullptr);
  double m_value = 0;
  int m_risk = 0;
  double m_shape = 0.5;
  bool m_mean;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
};

// Dialog 261 "Specify Mean and Shape" (or Median).
class SpecifyMeanShape : public InitialValueDialog {
 public:
  enum : unsigned { IDD = 261, IDC_SHAPE = 1135, IDC_VALUE = 1142, IDC_VALUE_LABEL = 1150, IDC_VALUE_RANGE = 1151 };
  explicit SpecifyMeanShape(bool mean, QWidget* parent = nullptr);
  double m_value = 0, m_shape = 0;
  bool m_mean;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  bool CheckValues() override;
};

// Dialog 262 "Specify Mean and StdDev" (or Median).
class SpecifyMeanStdDev : public InitialValueDialog {
 public:
  enum : unsigned { IDD = 262, IDC_VALUE = 1142, IDC_STDDEV = 1143, IDC_RANGE_HINT = 1144, IDC_VALUE_LABEL = 1150,
                    IDC_VALUE_RANGE = 1151 };
  explicit SpecifyMeanStdDev(bool mean, QWidget* parent = nullptr);
  double m_value = 0, m_stdDev = 0;
  bool m_mean;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange* dx) override;
  bool CheckValues() override;

 private:
  bool Admitted() const;
  void OnValueChanged();
};

// Dialog 197 "Specify Scale and Shape".
class SpecifyScaleShape : public InitialValueDialog {
 public:
  enum : unsigned { IDD = 197, IDC_SHAPE = 1135, IDC_SCALE = 1136 };
  explicit SpecifyScaleShape(QWidget* parent = nullptr);
  double m_scale = 0, m_shape = 0;

 protected:
  void DoDataExchange(ui::DataExchange* dx) override;
  bool CheckValues() override;
};
