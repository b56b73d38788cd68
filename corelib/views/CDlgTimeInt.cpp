/*
 * Registers the "Time Intervals" template and runs the dialog. On init it shows the mean history
 * length and the model's bounds as text. OK decodes the text through TALVOModel::DecodingBands,
 * checks it with CheckBounds and, if it passes, hands the bounds to the model. The static helpers
 * let other code format, check and read bounds the same way the dialog does.
 */
#include "corelib/views/CDlgTimeInt.h"

#include "corelib/data/ModelDocument.h"
#include "corelib/data/ModelType.h"
#include "corelib/stat/TransitionModel.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
namespace cs = ui::cs;

ui::DialogTemplate TimeIntervalsTemplate() {
  ui::DialogTemplate t{"Time Intervals", 186, 118, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Static, ui::IDC_STATIC, "Time Intervals", 7, 7, 90, 8},
      {ControlKind::Edit, CDlgTimeInt::IDC_BOUNDS, "", 7, 17, 90, 74,
       cs::kMultiLine | cs::kVScroll | cs::kBorder | cs::kWantReturn},
      {ControlKind::Static, ui::IDC_STATIC, "Average History Duration", 105, 7, 75, 18},
      {ControlKind::Edit, CDlgTimeInt::IDC_MEAN_HISTORY, "", 105, 27, 74, 12, cs::kReadOnly | cs::kBorder},
      {ControlKind::DefButton, ui::IDOK, "OK", 74, 98, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 98, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB time intervals";
    m.dialogs[CDlgTimeInt::IDD] = TimeIntervalsTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

}  // namespace

CDlgTimeInt::CDlgTimeInt(TransitionModel& model, double meanHistoryLength, const ModelDocument* document,
                         QWidget* parent)
    : ui::Dialog(IDD, parent), m_model(model), m_meanHistoryLength(meanHistoryLength), m_document(document) {}

std::string CDlgTimeInt::BoundsText(const std::vector<double>& bounds) {
  std::string text;
  // Each bound is formatted with "%.6lg" and the bounds are joined by "\r\n". For example, {0,
  // 2.5, 10} becomes "0\r\n2.5\r\n10", and an empty vector gives "".
  for (std::size_t i = 0; i < bounds.size(); ++i) text += (i ? "\r\n" : "") + sys::strprintf("%.6lg", bounds[i]);
  return text;
}

std::string CDlgTimeInt::CheckBounds(const std::vector<double>& bounds) {
  // The checks run in a fixed order: the count first, then negatives, then strict increase. The
  // first failure is the one returned.
  if (bounds.size() > kMaxIntervals) return "Maximum number of time intervals is 4";
  for (const double b : bounds)
    if (b < 0) return "The time interval can not be negative";
  for (std::size_t i = 1; i < bounds.size(); ++i)
    if (!(bounds[i] > bounds[i - 1])) return "Interval limits are not increassing";
  return {};
}

bool CDlgTimeInt::ReadBounds(const std::string& text, std::vector<double>& bounds) {
  // After a warning about malformed rows the rows that were read are
  // checked as they stand (Row(s) ignored).
  TALVOModel::DecodingBands(text, bounds, "Time Intervals");
  const std::string refusal = CheckBounds(bounds);
  if (!refusal.empty()) {
    sys::MessageBox(refusal, sys::MB_OK | sys::MB_ICONWARNING);
    return false;
  }
  // The single bound 0 is put in only after the checks, so an empty text always passes.
  if (bounds.empty()) bounds = {0.0};
  return true;
}

// Read-only only when there is a document and its model type is the incomplete-data type.
bool CDlgTimeInt::ReadOnly() const { return m_document && m_document->GetModelType() == kPHMIncomplete; }

bool CDlgTimeInt::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::SetDlgItemText(this, IDC_MEAN_HISTORY, sys::strprintf("%.6lg", m_meanHistoryLength));
  ui::SetDlgItemText(this, IDC_BOUNDS, BoundsText(m_model.GetTimeIntervals()));
  ui::Edit bounds;
  // The caret is put at the start of the bounds box with nothing selected, but only if the box
  // could be subclassed.
  if (bounds.SubclassDlgItem(IDC_BOUNDS, this)) bounds.SetSel(0, 0);
  if (ReadOnly()) ui::EnableDlgItem(this, IDC_BOUNDS, false);
  return true;
}

void CDlgTimeInt::OnOK() {
  if (ReadOnly()) {
    // In read-only mode OK closes as Cancel, so the opener treats the model as unchanged.
    EndDialog(ui::IDCANCEL);
    return;
  }
  std::vector<double> bounds;
  // On a refusal the dialog stays open so the text can be corrected. The model is not touched.
  if (!ReadBounds(ui::GetDlgItemText(this, IDC_BOUNDS), bounds)) return;
  const int n = static_cast<int>(bounds.size());
  // The count goes by pointer, next to the data.
  m_model.SetTimeIntervals(bounds.data(), &n);
  EndDialog(ui::IDOK);
}
