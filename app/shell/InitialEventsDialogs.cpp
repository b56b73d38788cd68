/*
 * Builds the dialog templates of the initial-data command in code, registers them as one resource
 * module, and implements the dialogs' checking while the user types. InitialValueDialog attaches a
 * CNumEdit to each numeric field, reads field texts as numbers (NaN for anything else) and lets OK
 * close a dialog only while its button is enabled and CheckValues passes. Each value dialog wires
 * EN_CHANGE handlers in its constructor that open the dependent fields and OK as the values before
 * them become admitted. DoDataExchange then copies the texts into the public members that
 * AskPriorStatement reads.
 */
#include "app/shell/InitialEventsDialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QLineEdit>

#include "app/shell/WeibullInitialFunctions.h"
#include "corelib/views/CNumEdit.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

constexpr unsigned kStatic = ui::IDC_STATIC;
// The shape range of dialogs 261 and 197, the same bounds their notes print.
constexpr double kMinShape = 0.2;
constexpr double kMaxShape = 10;

// Inclusive at both ends; the NaN of an unreadable field fails both comparisons.
bool ShapeAdmitted(double shape) { return shape >= kMinShape && shape <= kMaxShape; }

// Fixed labels keep kStatic; a label the code rewrites later gets its own id.
ui::ControlTemplate Label(const char* text, int x, int y, int cx, int cy = 8, unsigned id = kStatic) {
  return {ControlKind::Static, id, text, x, y, cx, cy};
}
// Every numeric field is 12 high; a disabled one is opened later by the change handlers.
ui::ControlTemplate Number(unsigned id, int x, int y, int cx, bool enabled = true) {
  return {ControlKind::Edit, id, "", x, y, cx, 12, cs::kBorder | (enabled ? 0u : cs::kDisabled)};
}
ui::ControlTemplate Radio(unsigned id, const char* text, int x, int y, int cx, bool first = false) {
  return {ControlKind::Radio, id, text, x, y, cx, 10, first ? cs::kGroup : 0u};
}
// OK (disabled at first unless `okEnabled`) and Cancel at `y`, from `x`.
void AddButtons(ui::DialogTemplate& t, int x, int y, bool okEnabled = false) {
  t.controls.push_back({ControlKind::DefButton, ui::IDOK, "OK", x, y, 50, 14, okEnabled ? 0u : cs::kDisabled});
  t.controls.push_back({ControlKind::Button, ui::IDCANCEL, "Cancel", x + 60, y, 50, 14});
}

ui::DialogTemplate SpecificationTemplate() {
  ui::DialogTemplate t{"Initial Data Creation", 212, 124, 0, "MS Sans Serif", 8, {}};
  t.controls.push_back({ControlKind::GroupBox, kStatic, "Select Generating Method", 7, 7, 140, 110});
  // These ids must match the ones InitialEventsSpecification binds to its ways. The order here is
  // the order on screen, so the ids do not run in sequence; "&&" shows an ampersand, and a single
  // "&" marks the access key.
  const struct {
    unsigned id;
    const char* text;
  } ways[] = {{1134, "Survival &Times"},         {1135, "Mean && &Risk Behavior"}, {1139, "Median && Ris&k Behavior"},
              {1136, "Mean && &Shape"},          {1140, "Median && Sha&pe"},       {1137, "Mean && Std&Dev"},
              {1141, "Median && StdD&ev"},       {1138, "Sc&ale && Shape"}};
  // The buttons stack 12 apart from y 20; the eighth sits at 104 and ends at 114, inside the group
  // box that ends at 117.
  int y = 20;
  for (const auto& w : ways) {
    // Only Survival Times carries kGroup, so the eight buttons form a single group.
    t.controls.push_back(Radio(w.id, w.text, 15, y, 125, w.id == 1134));
    y += 12;
  }
  // This OK starts enabled: one way is always checked.
  t.controls.push_back({ControlKind::DefButton, ui::IDOK, "OK", 155, 7, 50, 14});
  t.controls.push_back({ControlKind::Button, ui::IDCANCEL, "Cancel", 155, 24, 50, 14});
  return t;
}

ui::DialogTemplate SurvivalTimesTemplate() {
  using D = SpecifySurvivalTimes;
  ui::DialogTemplate t{"Specify Survival Times", 210, 112, 0, "MS Sans Serif", 8, {}};
  // Only P1 starts enabled; T1, P2 and T2 are opened by the handlers as the values before them are
  // admitted. The two empty labels are the hints filled in at run time.
  t.controls = {
      Label("Survival Percentage\n15%<=1st point =<95%", 45, 5, 80, 18),
      Label("Survival Time\n1st point >0.0", 135, 5, 70, 18),
      Label("1st Point", 7, 32, 35),
      Number(D::IDC_P1, 45, 30, 50),
      Label("%", 97, 32, 8),
      Number(D::IDC_T1, 135, 30, 60, false),
      Label("2nd Point", 7, 52, 35),
      Number(D::IDC_P2, 45, 50, 50, false),
      Label("%", 97, 52, 8),
      Number(D::IDC_T2, 135, 50, 60, false),
      Label("", 45, 66, 85, 8, D::IDC_P2_HINT),
      Label("", 135, 66, 72, 18, D::IDC_T2_HINT),
  };
  AddButtons(t, 45, 91);
  return t;
}

ui::DialogTemplate MeanRiskBehaviorTemplate() {
  using D = SpecifyMeanRiskBehavior;
  ui::DialogTemplate t{"Specify Mean and Risk Behavior", 180, 132, 0, "MS Sans Serif", 8, {}};
  // The value's label and range note have their own ids so that ShowMedian can rewrite them. The
  // five radios run from IDC_DECREASING (1145) to IDC_SWIFTLY (1149) in the order of the shapes in
  // the constructor.
  t.controls = {
      Label("Mean = ", 7, 9, 32, 8, D::IDC_VALUE_LABEL),
      Number(D::IDC_VALUE, 42, 7, 60),
      Label("Mean > 0.0", 107, 9, 66, 8, D::IDC_VALUE_RANGE),
      {ControlKind::GroupBox, kStatic, "Risk of Failure", 7, 26, 166, 78},
      Radio(1145, "&Decreasing ( Shape = 0.5 )", 15, 39, 150, true),
      Radio(1146, "&Constant ( Shape = 1.0 )", 15, 51, 150),
      Radio(1147, "&Increasing Slightly ( Shape = 1.5 )", 15, 63, 150),
      Radio(1148, "Increasing &Moderately ( Shape = 2.5 )", 15, 75, 150),
      Radio(1149, "Increasing &Swiflly ( Shape = 4.0 )", 15, 87, 150),
  };
  AddButtons(t, 35, 111);
  return t;
}

// Two numbers, one under the other, each with its label before and its
// note (a label of `noteId`, or the fixed `note`) after; the second is
// disabled until the first is given.
struct NumberRow {
  const char* label;
  unsigned labelId;
  unsigned id;
  const char* note;
  unsigned noteId;
};
ui::DialogTemplate TwoNumbersTemplate(const char* caption, int cx, const NumberRow& first, const NumberRow& second) {
  ui::DialogTemplate t{caption, cx, 70, 0, "MS Sans Serif", 8, {}};
  // Notes begin at x 107 and stop 5 short of the right edge: cx 190 gives width 78, ending at 185.
  const int noteWidth = cx - 112;
  t.controls = {
      Label(first.label, 7, 9, 32, 8, first.labelId),   Number(first.id, 42, 7, 60),
      Label(first.note, 107, 9, noteWidth, 8, first.noteId), Label(second.label, 7, 27, 32, 8, second.labelId),
      Number(second.id, 42, 25, 60, false),             Label(second.note, 107, 27, noteWidth, 8, second.noteId),
  };
  AddButtons(t, 35, 49);
  return t;
}

ui::DialogTemplate MeanShapeTemplate() {
  using D = SpecifyMeanShape;
  // Only the value's label and note have ids; the shape's stay fixed.
  return TwoNumbersTemplate("Specify Mean and Shape", 190,
                            {"Mean = ", D::IDC_VALUE_LABEL, D::IDC_VALUE, "Mean > 0.0", D::IDC_VALUE_RANGE},
                            {"Shape = ", kStatic, D::IDC_SHAPE, "0.2 <= Shape <= 10.0", kStatic});
}

ui::DialogTemplate MeanStdDevTemplate() {
  using D = SpecifyMeanStdDev;
  // The StdDev note starts empty and gets its range from OnValueChanged.
  return TwoNumbersTemplate("Specify Mean and StdDev", 230,
                            {"Mean = ", D::IDC_VALUE_LABEL, D::IDC_VALUE, "Mean > 0.0", D::IDC_VALUE_RANGE},
                            {"StdDev = ", kStatic, D::IDC_STDDEV, "", D::IDC_RANGE_HINT});
}

ui::DialogTemplate ScaleShapeTemplate() {
  using D = SpecifyScaleShape;
  // Scale has no median form, so every label here stays fixed.
  return TwoNumbersTemplate("Specify Scale and Shape", 190, {"Scale = ", kStatic, D::IDC_SCALE, "0.0< Scale", kStatic},
                            {"Shape = ", kStatic, D::IDC_SHAPE, "0.2<= Shape <=10.0", kStatic});
}

// Built on the first call and kept for the program's life; each template is keyed by the IDD of
// the dialog that uses it.
const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "TALVO initial data";
    m.dialogs[InitialEventsSpecification::IDD] = SpecificationTemplate();
    m.dialogs[SpecifySurvivalTimes::IDD] = SurvivalTimesTemplate();
    m.dialogs[SpecifyMeanRiskBehavior::IDD] = MeanRiskBehaviorTemplate();
    m.dialogs[SpecifyMeanShape::IDD] = MeanShapeTemplate();
    m.dialogs[SpecifyMeanStdDev::IDD] = MeanStdDevTemplate();
    m.dialogs[SpecifyScaleShape::IDD] = ScaleShapeTemplate();
    return m;
  }();
  return module;
}

// A namespace-scope object, so the registration is made before any function of this file runs.
const ui::ResourceRegistration g_registration(Module());

// Dialogs 260-262 with the median: their caption and value labels.
void ShowMedian(ui::Dialog* dialog, const char* caption, unsigned label, unsigned range) {
  // Callers run this after the base OnInitDialog and only when m_mean is false; the template
  // always holds the mean texts.
  dialog->setWindowTitle(caption);
  ui::SetDlgItemText(dialog, label, "Median = ");
  ui::SetDlgItemText(dialog, range, "Median > 0.0");
}

}  // namespace

// ---- The numeric fields

InitialValueDialog::InitialValueDialog(unsigned templateId, std::vector<unsigned> numberIds, QWidget* parent)
    : ui::Dialog(templateId, parent), m_numberIds(std::move(numberIds)) {}

InitialValueDialog::~InitialValueDialog() = default;

// The dialog owns one CNumEdit per id in m_edits, in the order of m_numberIds, so each lives as
// long as the dialog.
bool InitialValueDialog::OnInitDialog() {
  for (const unsigned id : m_numberIds) {
    auto edit = std::make_unique<CNumEdit>();
    edit->SubclassDlgItem(id, this);
    m_edits.push_back(std::move(edit));
  }
  return ui::Dialog::OnInitDialog();
}

void InitialValueDialog::OnOK() {
  const QWidget* ok = GetDlgItem(ui::IDOK);
  // Return can request OK while the button is disabled, so the button's state is tested here; a
  // dialog without an OK button is not blocked.
  if (ok != nullptr && !ok->isEnabled()) return;
  // UpdateData(true) fills the members and can reject texts that are no numbers; CheckValues then
  // tests the taken values. Either failure keeps the dialog open.
  if (!UpdateData(true) || !CheckValues()) return;
  EndDialog(ui::IDOK);
}

double InitialValueDialog::Number(unsigned id) const {
  const std::string text = ui::GetDlgItemText(this, id);
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod sets errno only on a range error, so errno is cleared first.
  errno = 0;
  const double value = std::strtod(begin, &end);
  while (end != nullptr && *end == ' ') ++end;
  // Trailing spaces are allowed, but an empty text, any other trailing character, overflow or
  // underflow (ERANGE), or an infinity or NaN spelled out gives NaN. So "2.5 " gives 2.5, while
  // "2.5x", "" and "1e999" give NaN.
  if (end == begin || end == nullptr || *end != '\0' || errno == ERANGE || !std::isfinite(value))
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

void InitialValueDialog::Enable(unsigned id, bool on) { ui::EnableDlgItem(this, id, on); }

void InitialValueDialog::Refuse(const std::string& message, unsigned id) {
  sys::MessageBox(message, sys::MB_OK);
  // The focus moves only when the control is a QLineEdit.
  if (auto* edit = GetDlgItemAs<QLineEdit>(id)) {
    edit->setFocus();
    edit->selectAll();
  }
}

// ---- 196

InitialEventsSpecification::InitialEventsSpecification(QWidget* parent) : ui::Dialog(IDD, parent) {
  // The ids do not follow the order of the way constants, so this table pairs each button with its
  // way explicitly.
  const struct {
    unsigned id;
    int choice;
  } buttons[] = {{1134, kSurvivalTimes}, {1135, kMeanRiskBehavior}, {1136, kMeanShape},     {1137, kMeanStdDev},
                 {1138, kScaleShape},    {1139, kMedianRiskBehavior}, {1140, kMedianShape}, {1141, kMedianStdDev}};
  for (const auto& b : buttons) {
    const int choice = b.choice;
    // The way is copied into each lambda, so each button sets its own value.
    OnCommand(b.id, [this, choice] { m_choice = choice; });
  }
}

bool InitialEventsSpecification::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // m_choice changes only on a click, so the button checked here must agree with m_choice's
  // starting value.
  ui::CheckDlgButton(this, 1134, 1);
  return true;
}

// ---- 198

SpecifySurvivalTimes::SpecifySurvivalTimes(QWidget* parent)
    : InitialValueDialog(IDD, {IDC_P1, IDC_T1, IDC_P2, IDC_T2}, parent) {
  OnNotify(IDC_P1, ui::EN_CHANGE, [this](ui::NotifyInfo&) { OnP1Changed(); });
  OnNotify(IDC_T1, ui::EN_CHANGE, [this](ui::NotifyInfo&) { OnT1Changed(); });
  // With P2 admitted, T2's hint and state follow the first point. Otherwise T2 and OK close, but
  // T2 keeps its text.
  OnNotify(IDC_P2, ui::EN_CHANGE, [this](ui::NotifyInfo&) {
    if (P2Admitted()) {
      FollowSecondPoint();
    } else {
      ui::SetDlgItemText(this, IDC_T2_HINT, "");
      Enable(IDC_T2, false);
      Enable(ui::IDOK, false);
    }
  });
  // OK follows the full check of the chain, not only the T2 text.
  OnNotify(IDC_T2, ui::EN_CHANGE, [this](ui::NotifyInfo&) { Enable(ui::IDOK, T2Admitted()); });
}

void SpecifySurvivalTimes::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_P1, m_p1);
  ui::DDX_Text(dx, IDC_T1, m_t1);
  ui::DDX_Text(dx, IDC_P2, m_p2);
  ui::DDX_Text(dx, IDC_T2, m_t2);
}

bool SpecifySurvivalTimes::P1Admitted() const {
  const double p1 = Number(IDC_P1);
  // 15 to 95 inclusive; NaN fails.
  return p1 >= 15 && p1 <= 95;
}

bool SpecifySurvivalTimes::P2Admitted() const {
  const double p2 = Number(IDC_P2);
  // P2 must lie at least 10 below P1: with P1 60, P2 may be 5 to 50.
  return p2 >= 5 && p2 <= Number(IDC_P1) - 10;
}

bool SpecifySurvivalTimes::T2Admitted() const {
  // T2 counts only when P1, P2 and a positive T1 all hold, because its bounds are computed from
  // all three.
  if (!P1Admitted() || !P2Admitted() || !(Number(IDC_T1) > 0)) return false;
  const auto [low, high] = AdmittedSecondTimes(Number(IDC_P1), Number(IDC_T1), Number(IDC_P2));
  const double t2 = Number(IDC_T2);
  return t2 >= low && t2 <= high;
}

void SpecifySurvivalTimes::FollowSecondPoint() {
  const auto [low, high] = AdmittedSecondTimes(Number(IDC_P1), Number(IDC_T1), Number(IDC_P2));
  // The hint takes two lines, which the label's height of 18 holds.
  ui::SetDlgItemText(this, IDC_T2_HINT, sys::strprintf("%lg<=2nd point\n<=%lg", low, high));
  Enable(IDC_T2, true);
  Enable(ui::IDOK, T2Admitted());
}

void SpecifySurvivalTimes::ResetSecondTime() {
  // The text is set back to 0, so a T2 typed for an earlier first point is not kept.
  ui::SetDlgItemText(this, IDC_T2, "0");
  ui::SetDlgItemText(this, IDC_T2_HINT, "");
  Enable(IDC_T2, false);
  Enable(ui::IDOK, false);
}

void SpecifySurvivalTimes::OnP1Changed() {
  const bool t1Positive = Number(IDC_T1) > 0;
  // T1 stays open only while it already holds a positive number, so a time once typed can still be
  // edited.
  if (!P1Admitted()) {
    ui::SetDlgItemText(this, IDC_P2_HINT, "");
    Enable(IDC_P2, false);
    Enable(IDC_T2, false);
    Enable(ui::IDOK, false);
    Enable(IDC_T1, t1Positive);
    return;
  }
  // With P1 70 the hint reads "5<=2nd point<=60".
  ui::SetDlgItemText(this, IDC_P2_HINT, sys::strprintf("5<=2nd point<=%lg", Number(IDC_P1) - 10));
  Enable(IDC_T1, true);
  if (P2Admitted()) {
    Enable(IDC_P2, true);
    // Without a positive T1 the bounds of T2 cannot be computed, so T2 stays as it was.
    if (t1Positive) FollowSecondPoint();
    return;
  }
  // The second percentage no longer fits under the first: it is open for
  // a new value once the first time is there.  (The focus stays where the
  // user types.)
  Enable(IDC_P2, t1Positive);
  ResetSecondTime();
}

void SpecifySurvivalTimes::OnT1Changed() {
  // A T1 that is not positive clears and closes T2 and OK; P2 stays open only while it is
  // admitted.
  if (!(Number(IDC_T1) > 0)) {
    Enable(IDC_P2, P2Admitted());
    ResetSecondTime();
    return;
  }
  // P2 opens whenever T1 is positive.
  Enable(IDC_P2, true);
  if (P2Admitted()) {
    FollowSecondPoint();
  } else {
    ui::SetDlgItemText(this, IDC_T2_HINT, "");
    Enable(IDC_T2, false);
    Enable(ui::IDOK, false);
  }
}

bool SpecifySurvivalTimes::CheckValues() {
  // Only P2 and T2 are tested again here, with the same bounds as while typing: P1 80 and P2 75
  // give "between 5.0 and 70".
  if (!(m_p2 >= 5 && m_p2 <= m_p1 - 10)) {
    Refuse(sys::strprintf("Please enter a number between 5.0 and %lg", m_p1 - 10), IDC_P2);
    return false;
  }
  const auto [low, high] = AdmittedSecondTimes(m_p1, m_t1, m_p2);
  if (!(m_t2 >= low && m_t2 <= high)) {
    Refuse(sys::strprintf("Please enter a number greater than or equal to %lg AND less than or equal to %lg", low, high),
           IDC_T2);
    return false;
  }
  return true;
}

// ---- 260

SpecifyMeanRiskBehavior::SpecifyMeanRiskBehavior(bool mean, QWidget* parent)
    : InitialValueDialog(IDD, {IDC_VALUE}, parent), m_mean(mean) {
  // Any positive value enables OK; there is no upper bound.
  OnNotify(IDC_VALUE, ui::EN_CHANGE, [this](ui::NotifyInfo&) { Enable(ui::IDOK, Number(IDC_VALUE) > 0); });
  // Index i pairs the shape with radio IDC_DECREASING + i and becomes m_risk: the third button
  // (1147) gives shape 1.5 and risk 2.
  const double shapes[] = {0.5, 1.0, 1.5, 2.5, 4.0};
  for (unsigned i = 0; i < 5; ++i) {
    const double shape = shapes[i];
    const int risk = static_cast<int>(i);
    OnCommand(IDC_DECREASING + i, [this, shape, risk] {
      m_shape = shape;
      m_risk = risk;
    });
  }
}

bool SpecifyMeanRiskBehavior::OnInitDialog() {
  InitialValueDialog::OnInitDialog();
  if (!m_mean) ShowMedian(this, "Specify Median and Risk Behavior", IDC_VALUE_LABEL, IDC_VALUE_RANGE);
  // The checked radio follows m_risk, so the screen matches m_shape before any click; the defaults
  // give Decreasing and 0.5.
  ui::CheckRadioButton(this, IDC_DECREASING, IDC_SWIFTLY, IDC_DECREASING + m_risk);
  return true;
}

// Only the value is exchanged; the shape comes from the radio handlers.
void SpecifyMeanRiskBehavior::DoDataExchange(ui::DataExchange* dx) { ui::DDX_Text(dx, IDC_VALUE, m_value); }

// ---- 261 and 197: a positive value opens the shape

void InitialValueDialog::FollowValueAndShape(unsigned value, unsigned shape) {
  // A value change opens or closes the shape field, and OK needs both a positive value and an
  // admitted shape: value 100 with shape 1.5 enables it, while shape 12 does not.
  OnNotify(value, ui::EN_CHANGE, [this, value, shape](ui::NotifyInfo&) {
    const bool open = Number(value) > 0;
    Enable(shape, open);
    Enable(ui::IDOK, open && ShapeAdmitted(Number(shape)));
  });
  // The shape can be typed only while its field is open, which the value handler allows only for a
  // positive value.
  OnNotify(shape, ui::EN_CHANGE, [this, shape](ui::NotifyInfo&) { Enable(ui::IDOK, ShapeAdmitted(Number(shape))); });
}

SpecifyMeanShape::SpecifyMeanShape(bool mean, QWidget* parent)
    : InitialValueDialog(IDD, {IDC_VALUE, IDC_SHAPE}, parent), m_mean(mean) {
  FollowValueAndShape(IDC_VALUE, IDC_SHAPE);
}

bool SpecifyMeanShape::OnInitDialog() {
  InitialValueDialog::OnInitDialog();
  if (!m_mean) ShowMedian(this, "Specify Median and Shape", IDC_VALUE_LABEL, IDC_VALUE_RANGE);
  return true;
}

void SpecifyMeanShape::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_VALUE, m_value);
  ui::DDX_Text(dx, IDC_SHAPE, m_shape);
}

// A false result keeps the dialog open without a message.
bool SpecifyMeanShape::CheckValues() { return m_value > 0 && ShapeAdmitted(m_shape); }

SpecifyScaleShape::SpecifyScaleShape(QWidget* parent) : InitialValueDialog(IDD, {IDC_SCALE, IDC_SHAPE}, parent) {
  FollowValueAndShape(IDC_SCALE, IDC_SHAPE);
}

void SpecifyScaleShape::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_SCALE, m_scale);
  ui::DDX_Text(dx, IDC_SHAPE, m_shape);
}

bool SpecifyScaleShape::CheckValues() { return m_scale > 0 && ShapeAdmitted(m_shape); }

// ---- 262

SpecifyMeanStdDev::SpecifyMeanStdDev(bool mean, QWidget* parent)
    : InitialValueDialog(IDD, {IDC_VALUE, IDC_STDDEV}, parent), m_mean(mean) {
  OnNotify(IDC_VALUE, ui::EN_CHANGE, [this](ui::NotifyInfo&) { OnValueChanged(); });
  OnNotify(IDC_STDDEV, ui::EN_CHANGE, [this](ui::NotifyInfo&) { Enable(ui::IDOK, Admitted()); });
}

bool SpecifyMeanStdDev::OnInitDialog() {
  InitialValueDialog::OnInitDialog();
  if (!m_mean) ShowMedian(this, "Specify Median and StdDev", IDC_VALUE_LABEL, IDC_VALUE_RANGE);
  return true;
}

void SpecifyMeanStdDev::DoDataExchange(ui::DataExchange* dx) {
  ui::DDX_Text(dx, IDC_VALUE, m_value);
  ui::DDX_Text(dx, IDC_STDDEV, m_stdDev);
}

// The bounds come from AdmittedStdDevs for the current value and the form that m_mean selects.
bool SpecifyMeanStdDev::Admitted() const {
  const double value = Number(IDC_VALUE);
  if (!(value > 0)) return false;
  const auto [low, high] = AdmittedStdDevs(value, m_mean);
  const double stdDev = Number(IDC_STDDEV);
  return stdDev >= low && stdDev <= high;
}

void SpecifyMeanStdDev::OnValueChanged() {
  const double value = Number(IDC_VALUE);
  // A value that is not positive, or not a number, clears the hint and closes StdDev and OK;
  // StdDev keeps its text.
  if (!(value > 0)) {
    ui::SetDlgItemText(this, IDC_RANGE_HINT, "");
    Enable(IDC_STDDEV, false);
    Enable(ui::IDOK, false);
    return;
  }
  const auto [low, high] = AdmittedStdDevs(value, m_mean);
  ui::SetDlgItemText(this, IDC_RANGE_HINT, sys::strprintf("%lg<= StdDev <=%lg", low, high));
  Enable(IDC_STDDEV, true);
  Enable(ui::IDOK, Admitted());
}

bool SpecifyMeanStdDev::CheckValues() {
  // The bounds are computed before the value is tested. The message prints the lower bound with
  // two significant digits (0.1234 shows as 0.12) and the upper with %lg.
  const auto [low, high] = AdmittedStdDevs(m_value, m_mean);
  if (m_value > 0 && m_stdDev >= low && m_stdDev <= high) return true;
  Refuse(sys::strprintf("Please enter a number between greate than or equal %0.2lg AND less than or equal %lg", low,
                        high),
         IDC_STDDEV);
  return false;
}
