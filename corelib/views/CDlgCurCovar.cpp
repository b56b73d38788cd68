/*
 * Collects a unit's ident, its working age and either current covariate values or an inspection
 * interval, in one of two modes fixed by the constructor. A model with covariates sets
 * m_minInspectionInterval to infinity, and Rows, OnInitDialog, OnFailureRisk and OnOK test that
 * value rather than the model. Without covariates Rows is 0 and the interval edit takes the first
 * row's place. OnInitDialog adds edits for covariates past the template rows, fills each row and
 * records the ranges that OnOK checks against before copying entries into the public fields.
 */
#include "corelib/views/CDlgCurCovar.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include <QLineEdit>

#include "corelib/stat/Gamma.h"
#include "corelib/stat/StatModel.h"
#include "corelib/views/CNumEdit.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WaitCursor.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;
using D = CDlgCurCovar;

// Template row i lies at y = 80 + 14 i, so the last of the 15 rows (i = 14) sits at y = 276.
constexpr int kRowTop = 80, kRowPitch = 14;
constexpr unsigned kReadOnly = cs::kReadOnly | cs::kBorder;

ui::DialogTemplate CurrentValuesTemplate() {
  ui::DialogTemplate t{"Current Covariate Values", 280, 305, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Unit Ident", 7, 7, 55, 8},
      {ControlKind::Edit, D::IDC_UNIT_IDENT, "", 70, 5, 90, 12, cs::kBorder},
      {ControlKind::DefButton, ui::IDOK, "OK", 223, 5, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 223, 22, 50, 14},
      {ControlKind::Static, ui::IDC_STATIC, "History", 7, 24, 60, 8},
      {ControlKind::Static, ui::IDC_STATIC, "Working Age", 7, 38, 60, 8},
      {ControlKind::Edit, D::IDC_WORKING_AGE, "", 70, 36, 60, 12, cs::kBorder},
      {ControlKind::Edit, D::IDC_AGE_RANGE, "", 135, 36, 138, 12, kReadOnly},
      {ControlKind::CheckBox, D::IDC_TIME_TO_REPLACE, "&Calculate Time to Replace", 7, 54, 120, 10},
      {ControlKind::CheckBox, D::IDC_FAILURE_RISK, "Report &Failure Risk", 135, 54, 120, 10},
      {ControlKind::Static, D::IDC_COVARIATE_LABEL, "Covariate", 7, 70, 125, 8},
      {ControlKind::Static, D::IDC_VALUE_LABEL, "Value", 70, 70, 60, 8},
      {ControlKind::Static, D::IDC_RANGE_LABEL, "Range", 135, 70, 60, 8},
  };
  for (int i = 0; i < D::kTemplateRows; ++i) {
    const int y = kRowTop + kRowPitch * i;
    t.controls.push_back({ControlKind::Edit, D::NameId(i), "", 7, y, 60, 12, kReadOnly});
    t.controls.push_back({ControlKind::Edit, D::ValueId(i), "", 70, y, 60, 12, cs::kBorder});
    t.controls.push_back({ControlKind::Edit, D::RangeId(i), "", 135, y, 138, 12, kReadOnly});
  }
  // Hidden, at the place of the first row's name edit; OnInitDialog shows it only without
  // covariates, when every row is hidden.
  t.controls.push_back({ControlKind::Edit, D::IDC_INSPECTION_INTERVAL, "", 7, kRowTop, 60, 12,
                        cs::kBorder | cs::kHidden});
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB current covariate values";
    m.dialogs[CDlgCurCovar::IDD] = CurrentValuesTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// ceil(x) rounded up to its two leading digits (1235 -> 1300).
double RoundUpToTwoDigits(double x) {
  // Digits are counted in the %lg text: 1235 gives length 4 and a unit of 100, so 12.35 rounds up
  // to 13 and the result is 1300; 57.3 gives 58, which has only two digits and is kept.
  double maximum = std::ceil(x);
  const int length = static_cast<int>(sys::strprintf("%lg", maximum).size());
  if (length > 2) {
    const double unit = std::pow(10.0, length - 2);
    maximum = std::ceil(maximum / unit) * unit;
  }
  return maximum;
}

// A TALVOModel parent's covariates flag decides; any other model is judged by its covariate count,
// and a null model has none.
bool ModelHasCovariates(const StatModel* model) {
  if (!model) return false;
  if (const auto* document = dynamic_cast<const TALVOModel*>(model->GetParentTALVO()))
    return document->GetCovariatesFlag();
  return model->NCov() > 0;
}

double Number(const std::string& text) { return std::atof(text.c_str()); }

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Rows below 15 keep the template's ids, with name and value interleaved and ranges in their own
// block; later rows take three consecutive ids from 2000. Row 14 gets 1119, 1120 and 1136; row 16
// gets 2003, 2004 and 2005.
unsigned CDlgCurCovar::NameId(int row) {
  return row < kTemplateRows ? IDC_FIRST_NAME + 2 * row : IDC_EXTRA_ROWS + 3 * (row - kTemplateRows);
}
unsigned CDlgCurCovar::ValueId(int row) {
  return row < kTemplateRows ? IDC_FIRST_VALUE + 2 * row : IDC_EXTRA_ROWS + 3 * (row - kTemplateRows) + 1;
}
unsigned CDlgCurCovar::RangeId(int row) {
  return row < kTemplateRows ? IDC_FIRST_RANGE + row : IDC_EXTRA_ROWS + 3 * (row - kTemplateRows) + 2;
}

CDlgCurCovar::CDlgCurCovar(const StatModel* model, std::string timeUnit, QWidget* parent)
    : ui::Dialog(IDD, parent), m_model(model), m_timeUnit(std::move(timeUnit)) {
  if (ModelHasCovariates(model)) {
    m_minInspectionInterval = std::numeric_limits<double>::infinity();
    m_timeToReplace = 1;
  } else {
    // Without a model, eta is 0 and beta is 1, so the smallest interval is 0. For eta 100 and beta
    // 1 the shape is 2 and Gamma(2) is 1, giving a smallest interval of 0.5 and a default interval
    // of 1.
    const double eta = model ? model->Eta() : 0, beta = model ? model->Beta() : 1;
    const float shape = static_cast<float>(1 + 1 / beta);
    m_minInspectionInterval = eta * std::exp(LogGamma(shape)) / 200;
    m_timeToReplace = 0;
    m_inspectionInterval = 2 * m_minInspectionInterval;
  }
  OnCommand(IDC_FAILURE_RISK, [this] { OnFailureRisk(); });
}

CDlgCurCovar::~CDlgCurCovar() = default;

// Covariate rows exist only in the covariate mode, marked by the infinite smallest interval.
int CDlgCurCovar::Rows() const { return std::isfinite(m_minInspectionInterval) ? 0 : (m_model ? m_model->NCov() : 0); }

// A row past the template's, one row pitch below the row before.
void CDlgCurCovar::AddRow(int row) {
  // Each new edit copies the geometry of the same edit one row up, shifted by the spacing between
  // the first two name edits, so rows must be added in increasing order; row 15 copies template
  // row 14. A missing control stops the row.
  for (const auto& [id, above, readOnly] :
       {std::tuple{NameId(row), NameId(row - 1), true}, std::tuple{ValueId(row), ValueId(row - 1), false},
        std::tuple{RangeId(row), RangeId(row - 1), true}}) {
    const QWidget* previous = GetDlgItem(above);
    const QWidget* first = GetDlgItem(NameId(0));
    const QWidget* second = GetDlgItem(NameId(1));
    if (!previous || !first || !second) return;
    auto* edit = new QLineEdit(this);  // the dialog deletes it
    edit->setReadOnly(readOnly);
    edit->setGeometry(previous->geometry().translated(0, second->y() - first->y()));
    ui::SetControlId(edit, id);
    edit->show();
  }
}

bool CDlgCurCovar::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  const int n = m_model ? m_model->NCov() : 0;
  const bool covariates = std::isfinite(m_minInspectionInterval) == false;
  // Runs only in covariate mode, and only for covariates past the 15 template rows.
  for (int row = kTemplateRows; covariates && row < n; ++row) AddRow(row);
  // Number edits for the working age and the interval; the covariate value edits get theirs below,
  // set signed.
  for (const unsigned id : {static_cast<unsigned>(IDC_WORKING_AGE), static_cast<unsigned>(IDC_INSPECTION_INTERVAL)}) {
    m_numberEdits.push_back(std::make_unique<CNumEdit>());
    m_numberEdits.back()->SubclassDlgItem(id, this);
  }

  // The largest working age is five mean history lengths rounded up, so a mean of 247 gives 1235
  // and then 1300. Without a model it is 0, and only an age of 0 passes OnOK.
  m_maxWorkingAge = RoundUpToTwoDigits(5 * (m_model ? m_model->meanHistoryLength : 0));
  ui::SetDlgItemText(this, IDC_AGE_RANGE, sys::strprintf("( 0, %lg ) (%s)", m_maxWorkingAge, m_timeUnit.c_str()));
  ui::SetDlgItemText(this, IDC_WORKING_AGE, "0");
  ui::CheckDlgButton(this, IDC_TIME_TO_REPLACE, m_timeToReplace);
  ui::CheckDlgButton(this, IDC_FAILURE_RISK, m_failureRisk);

  m_lower.clear();
  m_upper.clear();
  for (int i = 0; i < Rows(); ++i) {
    const Covar& c = m_model->covariates[static_cast<std::size_t>(i)];
    const std::vector<double>& limits = c.Bands();
    // The range starts at the first band limit, or 0 without any. With two or more limits it ends
    // one band width past the last, so limits 10, 20 and 35 give ceil(70 - 20) = 50.
    const double lower = limits.empty() ? 0 : limits.front();
    // With one limit the covariate's largest value closes the range.
    const double upper = limits.size() >= 2 ? std::ceil(2 * limits.back() - limits[limits.size() - 2])
                                            : std::ceil(std::max(lower, c.largestValue));
    m_lower.push_back(lower);
    m_upper.push_back(upper);
    ui::SetDlgItemText(this, NameId(i), c.Name());
    ui::SetDlgItemText(this, ValueId(i), sys::strprintf("%lg", lower));
    ui::SetDlgItemText(this, RangeId(i), sys::strprintf("( %lg, %lg )", lower, upper));
    m_numberEdits.push_back(std::make_unique<CNumEdit>());
    m_numberEdits.back()->SubclassDlgItem(ValueId(i), this);
    m_numberEdits.back()->SetSigned(true);
  }

  // With covariates the dialog ends 10 below the last row's name edit (row 0 when there are none);
  // without, it ends at the first row, where the interval edit sits. A bottom of 0 leaves the size
  // as it was.
  int bottom = 0;
  if (covariates) {
    if (const QWidget* last = GetDlgItem(NameId(std::max(0, Rows() - 1)))) bottom = last->geometry().bottom() + 10;
  } else {
    setWindowTitle("Current Working Age");
    ui::SetDlgItemText(this, IDC_COVARIATE_LABEL,
                       sys::strprintf("Inspection Interval (>=%0.2f)", m_minInspectionInterval));
    ui::ShowDlgItem(this, IDC_VALUE_LABEL, false);
    ui::ShowDlgItem(this, IDC_RANGE_LABEL, false);
    ui::ShowDlgItem(this, IDC_INSPECTION_INTERVAL, true);
    ui::EnableDlgItem(this, IDC_INSPECTION_INTERVAL, m_failureRisk != 0);
    ui::EnableDlgItem(this, IDC_TIME_TO_REPLACE, false);
    if (const QWidget* first = GetDlgItem(NameId(0))) bottom = first->geometry().bottom();
  }
  // Hides the template rows left unused; without covariates that is all 15.
  for (int row = Rows(); row < kTemplateRows; ++row)
    for (const unsigned id : {NameId(row), ValueId(row), RangeId(row)}) ui::ShowDlgItem(this, id, false);
  if (bottom > 0) SetClientSize(width(), bottom);
  return true;
}

void CDlgCurCovar::OnFailureRisk() {
  m_failureRisk = ui::IsDlgButtonChecked(this, IDC_FAILURE_RISK) == 1 ? 1 : 0;
  if (std::isfinite(m_minInspectionInterval)) ui::EnableDlgItem(this, IDC_INSPECTION_INTERVAL, m_failureRisk != 0);
}

void CDlgCurCovar::Refuse(unsigned id, bool beep) {
  if (auto* edit = GetDlgItemAs<QLineEdit>(id)) {
    edit->setFocus();
    edit->selectAll();
  }
  if (beep) ui::MessageBeep(sys::MB_ICONWARNING);
}

void CDlgCurCovar::OnOK() {
  const std::string age = ui::GetDlgItemText(this, IDC_WORKING_AGE);
  m_workingAge = Number(age);
  // Checks run on the age first, then each covariate row, then the interval; the first refusal
  // keeps the dialog open and leaves the later fields unread.
  if (Blank(age) || m_workingAge < 0 || m_workingAge > m_maxWorkingAge) {
    Refuse(IDC_WORKING_AGE, true);
    return;
  }
  m_values.assign(static_cast<std::size_t>(Rows()), 0.0);
  for (int i = 0; i < Rows(); ++i) {
    const std::string text = ui::GetDlgItemText(this, ValueId(i));
    const double value = Number(text);
    const char* refusal = Blank(text) ? "Covariate not defined"
                          : value < m_lower[static_cast<std::size_t>(i)] || value > m_upper[static_cast<std::size_t>(i)]
                              ? "Invalid value"
                              : nullptr;
    if (refusal) {
      sys::MessageBox(refusal, sys::MB_OK);
      Refuse(ValueId(i), false);
      return;
    }
    m_values[static_cast<std::size_t>(i)] = value;
  }
  m_failureRisk = ui::IsDlgButtonChecked(this, IDC_FAILURE_RISK) == 1 ? 1 : 0;
  // The interval is read only when failure risk is checked without covariates; otherwise it keeps
  // its constructor value, twice the smallest or 0.
  if (m_failureRisk && std::isfinite(m_minInspectionInterval)) {
    m_inspectionInterval = Number(ui::GetDlgItemText(this, IDC_INSPECTION_INTERVAL));
    if (m_inspectionInterval < m_minInspectionInterval) {
      Refuse(IDC_INSPECTION_INTERVAL, true);
      return;
    }
  }
  m_unitIdent = ui::GetDlgItemText(this, IDC_UNIT_IDENT);
  m_timeToReplace = ui::IsDlgButtonChecked(this, IDC_TIME_TO_REPLACE) == 1 ? 1 : 0;
  EndDialog(ui::IDOK);
}
