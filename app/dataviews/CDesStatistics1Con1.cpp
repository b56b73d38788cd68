/*
 * Runs a modeless dialog that deletes itself and studies one chosen variable at a time. Each
 * variable has a VariableStatistics, holding its records, percentiles, trimming and histogram
 * settings, and a Shown entry, both at the same index as its name in m_names and the combo.
 * OnVariableChanged stores the shown settings before switching; the new variable's records are
 * then loaded once, and RestoreSettings fills the controls from its stored state, or from defaults
 * on first display. Edits are written through m_filter, whose Setting flag lets change handlers
 * ignore text put there by the code, so the Apply buttons enable only after typing that differs
 * from the stored values. Apply checks the typed numbers, recomputes trimming or the histogram and
 * writes the derived values back.
 */
#include "app/dataviews/CDesStatistics1Con1.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>

#include "app/dataviews/DesStatisticsList.h"
#include "app/dataviews/DesStatisticsReport.h"
#include "app/resources/ProgramImages.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Shown by MakeDefaultHistogram when the default histogram cannot be built.
constexpr const char* kNoLength = "Cann't define the length of interval";
constexpr const char* kNoStart = "Can't define the start value";

using C = CDesStatistics1Con1;
// The four trimming edits: each one's changes are watched, and their undo buffers are emptied
// after a trimming is applied.
constexpr unsigned kTrimmingEdits[] = {C::IDC_LOWER_PERCENT, C::IDC_UPPER_PERCENT, C::IDC_LOWER_VALUE,
                                       C::IDC_UPPER_VALUE};
// The trimming control ids handed to the shared helpers that show the trimming state and compare
// typed text.
constexpr desstat::TrimmingControls kTrimming = {C::IDC_TRIM_DEFAULT,  C::IDC_TRIM_EDIT,     C::IDC_BY_PERCENTAGE,
                                                 C::IDC_BY_VALUE,      C::IDC_LOWER_PERCENT, C::IDC_UPPER_PERCENT,
                                                 C::IDC_LOWER_VALUE,   C::IDC_UPPER_VALUE,   C::IDC_APPLY_TRIMMING};

}  // namespace

CDesStatistics1Con1::CDesStatistics1Con1(dao::Database* db, const std::string& tableName,
                                         const std::string& queryName, const std::vector<std::string>& fields,
                                         const StatSourceFlags& flags, TALVOModel* model,
                                         const std::string& condition, QWidget* parent)
    : ui::Dialog(IDD, parent), m_db(db), m_tableName(tableName), m_queryName(queryName), m_names(fields),
      m_flags(flags), m_model(model), m_condition(condition), m_vars(fields.size()), m_shown(fields.size()),
      m_filter(*this) {
  SetAutoDelete(true);
  SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);
  OnNotify(IDC_VARIABLES, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnVariableChanged(); });
  OnNotify(IDC_RECORDS, ui::LVN_GETDISPINFO, [this](ui::NotifyInfo& info) {
    if (ui::ListCtrl* list = List()) info.image = desstat::RecordImage(*list, Current().records, info.index);
  });
  OnNotify(IDC_RECORDS, ui::NM_CLICK, [this](ui::NotifyInfo& info) { OnListClick(info.point, info.index); });
  OnNotify(IDC_RECORDS, ui::LVN_COLUMNCLICK, [this](ui::NotifyInfo& info) { OnSortColumn(info.subItem); });
  OnCommand(IDC_INCLUDE_ALL, [this] { OnIncludeAll(); });
  OnCommand(IDC_PERCENTILES_DEFAULT, [this] { OnPercentilesDefault(); });
  OnCommand(IDC_TRIM_DEFAULT, [this] { OnTrimmingDefault(); });
  OnCommand(IDC_TRIM_EDIT, [this] { OnTrimmingEdit(); });
  OnCommand(IDC_BY_PERCENTAGE, [this] { OnTrimmingKind(false); });
  OnCommand(IDC_BY_VALUE, [this] { OnTrimmingKind(true); });
  OnCommand(IDC_APPLY_TRIMMING, [this] { OnApplyTrimming(); });
  OnCommand(IDC_HIST_DEFAULT, [this] { OnHistogramMode(VariableStatistics::kDefaultHistogram); });
  OnCommand(IDC_HIST_EQUAL, [this] { OnHistogramMode(VariableStatistics::kEqualIntervals); });
  OnCommand(IDC_HIST_NONEQUAL, [this] { OnHistogramMode(VariableStatistics::kNonEqualIntervals); });
  OnCommand(IDC_APPLY_HISTOGRAM, [this] { OnApplyHistogram(); });
  OnCommand(IDC_REPORT, [this] { OnReport(); });
  OnCommand(IDC_REPORT_ALL, [this] { OnReportAll(); });
  // Text set by the code empties the undo buffer, so undo cannot bring back a previous variable's
  // percentiles.
  OnNotify(IDC_PERCENTILES, ui::EN_CHANGE, [this](ui::NotifyInfo&) {
    if (m_filter.OnChange(IDC_PERCENTILES)) EmptyUndo(IDC_PERCENTILES);
  });
  // Each id is captured by value, so every handler knows which edit changed.
  for (const unsigned id : kTrimmingEdits)
    OnNotify(id, ui::EN_CHANGE, [this, id](ui::NotifyInfo&) { OnTrimmingTyped(id); });
  for (const unsigned id : {IDC_START, IDC_LENGTH, IDC_LIMITS})
    OnNotify(id, ui::EN_CHANGE, [this, id](ui::NotifyInfo&) { OnHistogramTyped(id); });
}

CDesStatistics1Con1::~CDesStatistics1Con1() = default;

CDesStatistics1Con1* CDesStatistics1Con1::Open(dao::Database* db, const std::string& tableName,
                                               const std::string& queryName, const std::vector<std::string>& fields,
                                               const StatSourceFlags& flags, TALVOModel* model,
                                               const std::string& condition) {
  // The new dialog goes to OpenToolDialog, which returns the dialog pointer; it is set to delete
  // itself, so callers must not delete it.
  auto* dialog = new CDesStatistics1Con1(db, tableName, queryName, fields, flags, model, condition);
  return static_cast<CDesStatistics1Con1*>(desstat::OpenToolDialog(dialog, model));
}

// --- Controls ---

ui::ListCtrl* CDesStatistics1Con1::List() const { return GetDlgItemAs<ui::ListCtrl>(IDC_RECORDS); }

std::string CDesStatistics1Con1::Text(unsigned id) const { return ui::GetDlgItemText(this, id); }

// Goes through m_filter so the change handlers can tell this text from typing.
void CDesStatistics1Con1::SetText(unsigned id, const std::string& text) { m_filter.Set(id, text); }

void CDesStatistics1Con1::SetReadOnly(unsigned id, bool readOnly) {
  ui::Edit edit;
  if (edit.Attach(GetDlgItem(id))) edit.SetReadOnly(readOnly);
}

// Only a plain check (state 1) counts as checked.
bool CDesStatistics1Con1::Checked(unsigned id) const { return ui::IsDlgButtonChecked(this, id) == 1; }

void CDesStatistics1Con1::EmptyUndo(unsigned id) {
  ui::Edit edit;
  if (edit.Attach(GetDlgItem(id))) edit.EmptyUndoBuffer();
}

// --- Initialisation and variables ---

bool CDesStatistics1Con1::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::SetDlgItemText(this, IDC_TABLE_NAME, m_tableName);
  if (auto* combo = GetDlgItemAs<QComboBox>(IDC_VARIABLES)) {
    // Signals are blocked while the combo is filled, so filling does not switch variables before
    // any variable is shown.
    const QSignalBlocker quiet(combo);
    for (const std::string& name : m_names) combo->addItem(QString::fromStdString(name));
    if (!m_names.empty()) combo->setCurrentIndex(0);
  }
  // Every edit is registered with the filter before any text is set through it.
  m_filter.Guard(IDC_PERCENTILES, false);
  m_filter.Guard(IDC_LOWER_PERCENT, false);
  m_filter.Guard(IDC_UPPER_PERCENT, false);
  m_filter.Guard(IDC_LOWER_VALUE, true);
  m_filter.Guard(IDC_UPPER_VALUE, true);
  m_filter.Guard(IDC_START, true);
  m_filter.Guard(IDC_LENGTH, false);
  m_filter.Guard(IDC_LIMITS, true);
  // The two 16x16 images the record list shows beside each row, chosen per row by RecordImage.
  m_images.Create(16, 16);
  m_images.AddResource(talvo::IDI_EMPTY_BOX);
  m_images.AddResource(talvo::IDI_MARKED_HISTORY);
  if (ui::ListCtrl* list = List()) {
    list->SetImageList(&m_images, ui::LVSIL_SMALL);
    list->SetExtendedStyle(ui::LVS_EX_GRIDLINES);
    if (QHeaderView* header = list->GetHeaderCtrl()) header->setSectionsMovable(true);
  }
  // With no variables, nothing is shown; handlers that use the current variable check m_names
  // first.
  if (m_names.empty()) return true;
  m_current = 0;
  ShowVariable();
  RestoreSettings();
  return true;
}

void CDesStatistics1Con1::LoadVariable(int i) {
  VariableStatistics& v = m_vars[static_cast<std::size_t>(i)];
  // Records are read once per variable and kept, so switching back does not query the database
  // again; without a database nothing is read.
  if (v.records.IsLoaded()) return;
  const std::vector<std::string> columns = VariableColumns(m_flags, m_names[static_cast<std::size_t>(i)]);
  const std::string sql = VariableStatement(m_flags, m_queryName, m_names[static_cast<std::size_t>(i)]);
  if (m_db) v.records.Load(*m_db, sql, static_cast<int>(columns.size()) - 1);
}

void CDesStatistics1Con1::ShowVariable() {
  const ui::WaitCursor wait;
  sys::SendProgressBegin("Loading Data");
  // The progress bar runs around the load and fill, both of which may take a while on large
  // tables.
  LoadVariable(m_current);
  FillList();
  sys::SendProgressEnd();
}

void CDesStatistics1Con1::FillList() {
  if (ui::ListCtrl* list = List())
    desstat::FillRecordList(*list, Current().records, 70,
                            desstat::FieldColumns(VariableColumns(m_flags, m_names[static_cast<std::size_t>(m_current)])));
}

void CDesStatistics1Con1::RefreshFields() {
  const VariableStatistics& v = Current();
  ui::SetDlgItemText(this, IDC_TOTAL, sys::strprintf("%d", v.records.Total()));
  ui::SetDlgItemText(this, IDC_EXCLUDED, sys::strprintf("%d", v.records.Excluded()));
  ui::SetDlgItemText(this, IDC_MISSING, sys::strprintf("%d", v.records.Missing()));
  ui::SetDlgItemText(this, IDC_NOT_NUMBERS, desstat::NotNumbersText(v.records.NotNumbers()));
  ui::SetDlgItemText(this, IDC_CLASSES, sys::strprintf("%u", v.classCount));
  ui::SetDlgItemText(this, IDC_RANGE, v.RangeLabel());
  if (ui::ListCtrl* list = List()) list->update();
}

// Sets the combo silently, then OnVariableChanged reads the new index from it, so the old
// variable's settings are stored first.
void CDesStatistics1Con1::ChooseVariable(int i) {
  if (auto* combo = GetDlgItemAs<QComboBox>(IDC_VARIABLES)) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(i);
  }
  OnVariableChanged();
}

void CDesStatistics1Con1::StoreShownSettings() {
  VariableStatistics& v = Current();
  // The percentiles are kept in the form ReadNumberLines returns, not exactly as typed.
  v.percentilesText = desstat::ReadNumberLines(Text(IDC_PERCENTILES));
  v.normalCurve = Checked(IDC_NORMAL_CURVE);
}

void CDesStatistics1Con1::OnVariableChanged() {
  auto* combo = GetDlgItemAs<QComboBox>(IDC_VARIABLES);
  if (!combo || m_names.empty()) return;
  // Stored before m_current changes; otherwise the edits would be saved into the new variable.
  // Reselecting the same entry just stores them.
  StoreShownSettings();
  const int chosen = combo->currentIndex();
  if (chosen < 0 || chosen == m_current) return;
  m_current = chosen;
  ShowVariable();
  RestoreSettings();
}

void CDesStatistics1Con1::RestoreSettings() {
  Shown& shown = m_shown[static_cast<std::size_t>(m_current)];
  VariableStatistics& v = Current();
  // On first display, trimming and the default histogram are computed for the variable, not just
  // shown.
  if (!shown.shown) {
    // First display: the defaults of every group.
    shown.shown = true;
    v.percentilesText = VariableStatistics::kDefaultPercentiles;
    v.normalCurve = true;
    SetText(IDC_PERCENTILES, v.percentilesText);
    ui::CheckDlgButton(this, IDC_NORMAL_CURVE, 1);
    OnTrimmingDefault();
    ui::CheckRadioButton(this, IDC_HIST_DEFAULT, IDC_HIST_NONEQUAL, IDC_HIST_DEFAULT);
    OnHistogramMode(VariableStatistics::kDefaultHistogram);
    RefreshFields();
    return;
  }
  ui::CheckDlgButton(this, IDC_NORMAL_CURVE, v.normalCurve ? 1 : 0);
  SetText(IDC_PERCENTILES, v.percentilesText);
  SetText(IDC_LOWER_PERCENT, v.lowerPercent);
  SetText(IDC_UPPER_PERCENT, v.upperPercent);
  SetText(IDC_LOWER_VALUE, v.lowerValue);
  SetText(IDC_UPPER_VALUE, v.upperValue);
  // On later displays the stored texts go back into the edits, and both Apply buttons are
  // disabled, since the edits now match what is stored.
  ui::CheckRadioButton(this, IDC_TRIM_DEFAULT, IDC_TRIM_EDIT, v.defaultTrimming ? IDC_TRIM_DEFAULT : IDC_TRIM_EDIT);
  ui::CheckRadioButton(this, IDC_BY_PERCENTAGE, IDC_BY_VALUE, v.byPercentage ? IDC_BY_PERCENTAGE : IDC_BY_VALUE);
  ShowTrimmingState();
  ui::EnableDlgItem(this, IDC_APPLY_TRIMMING, false);
  const unsigned mode = v.histogramMode == VariableStatistics::kEqualIntervals      ? IDC_HIST_EQUAL
                        : v.histogramMode == VariableStatistics::kNonEqualIntervals ? IDC_HIST_NONEQUAL
                                                                                    : IDC_HIST_DEFAULT;
  ui::CheckRadioButton(this, IDC_HIST_DEFAULT, IDC_HIST_NONEQUAL, mode);
  ShowHistogram();
  // Start is editable in both interval modes, length only for equal intervals, limits only for
  // non-equal ones; OnHistogramMode keeps the same rule.
  SetReadOnly(IDC_START, v.histogramMode == VariableStatistics::kDefaultHistogram);
  SetReadOnly(IDC_LENGTH, v.histogramMode != VariableStatistics::kEqualIntervals);
  SetReadOnly(IDC_LIMITS, v.histogramMode != VariableStatistics::kNonEqualIntervals);
  ui::EnableDlgItem(this, IDC_APPLY_HISTOGRAM, false);
  RefreshFields();
}

// --- Record list ---

void CDesStatistics1Con1::OnSortColumn(int column) {
  desstat::SortRows(List(), Current().records, column, m_shown[static_cast<std::size_t>(m_current)].anchor);
}

void CDesStatistics1Con1::OnListClick(const QPoint& point, int row) {
  ui::ListCtrl* list = List();
  // Clicks outside any row (row -1) are ignored.
  if (!list || row < 0) return;
  ClickRecord(row, desstat::IsIconHit(*list, point), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void CDesStatistics1Con1::ClickRecord(int row, bool onIcon, bool shift) {
  int& anchor = m_shown[static_cast<std::size_t>(m_current)].anchor;
  // ClickRow reports whether any mark changed; only then are counts, trimming and histogram
  // redone.
  if (desstat::ClickRow(List(), Current().records, row, onIcon, shift, anchor)) AfterMarksChanged();
}

void CDesStatistics1Con1::OnIncludeAll() {
  Current().records.IncludeAll();
  AfterMarksChanged();
}

// Counts are refreshed first, so they show the new marks even if the trimming below is refused,
// since a refused trimming returns before its own refresh. The default histogram is rebuilt only
// in default mode; the other modes keep their typed classes.
void CDesStatistics1Con1::AfterMarksChanged() {
  RefreshFields();
  OnApplyTrimming();
  if (Current().histogramMode == VariableStatistics::kDefaultHistogram) MakeDefaultHistogram(m_current, true);
  RefreshFields();
}

// --- Percentiles and trimming ---

void CDesStatistics1Con1::OnPercentilesDefault() {
  // Both the edit and the stored text are reset, so the default holds even if the edit is not read
  // again.
  SetText(IDC_PERCENTILES, VariableStatistics::kDefaultPercentiles);
  Current().percentilesText = VariableStatistics::kDefaultPercentiles;
}

void CDesStatistics1Con1::ShowTrimmingState() { desstat::ShowTrimmingState(*this, kTrimming); }

void CDesStatistics1Con1::OnTrimmingDefault() {
  VariableStatistics& v = Current();
  ui::CheckRadioButton(this, IDC_TRIM_DEFAULT, IDC_TRIM_EDIT, IDC_TRIM_DEFAULT);
  ui::CheckRadioButton(this, IDC_BY_PERCENTAGE, IDC_BY_VALUE, IDC_BY_PERCENTAGE);
  v.byPercentage = true;
  v.defaultTrimming = true;
  SetText(IDC_LOWER_PERCENT, VariableStatistics::kDefaultLower);
  SetText(IDC_UPPER_PERCENT, VariableStatistics::kDefaultUpper);
  // When the default trimming can be computed, the matching values fill the value edits. Otherwise
  // the default percentages are still stored and message 22 is shown.
  if (v.TrimByPercentage(VariableStatistics::kDefaultLower, VariableStatistics::kDefaultUpper)) {
    SetText(IDC_LOWER_VALUE, v.lowerValue);
    SetText(IDC_UPPER_VALUE, v.upperValue);
  } else {
    v.lowerPercent = VariableStatistics::kDefaultLower;
    v.upperPercent = VariableStatistics::kDefaultUpper;
    desstat::ShowMessage(22);
  }
  ShowTrimmingState();
  ui::EnableDlgItem(this, IDC_APPLY_TRIMMING, false);
  RefreshFields();
}

// Only switches controls; nothing is stored until Apply.
void CDesStatistics1Con1::OnTrimmingEdit() {
  ui::CheckRadioButton(this, IDC_TRIM_DEFAULT, IDC_TRIM_EDIT, IDC_TRIM_EDIT);
  ui::CheckRadioButton(this, IDC_BY_PERCENTAGE, IDC_BY_VALUE, IDC_BY_PERCENTAGE);
  ShowTrimmingState();
  GotoDlgCtrl(IDC_LOWER_PERCENT);
}

void CDesStatistics1Con1::OnTrimmingKind(bool byValue) {
  ui::CheckRadioButton(this, IDC_BY_PERCENTAGE, IDC_BY_VALUE, byValue ? IDC_BY_VALUE : IDC_BY_PERCENTAGE);
  ShowTrimmingState();
  GotoDlgCtrl(byValue ? IDC_LOWER_VALUE : IDC_LOWER_PERCENT);
}

void CDesStatistics1Con1::OnTrimmingTyped(unsigned id) {
  // Ignores text set by the code, and changes the filter refuses; Apply is enabled only when the
  // typed text differs from the stored percentages.
  if (m_filter.Setting() || !m_filter.OnChange(id)) return;
  const VariableStatistics& v = Current();
  if (desstat::TrimmingTypedDiffers(kTrimming, id, Text(id), v.lowerPercent, v.upperPercent))
    ui::EnableDlgItem(this, IDC_APPLY_TRIMMING, true);
}

void CDesStatistics1Con1::Refuse(int message, unsigned focus, unsigned disable) {
  // A disable id of 0 disables nothing.
  if (disable) ui::EnableDlgItem(this, disable, false);
  desstat::ShowMessage(message);
  GotoDlgCtrl(focus);
}

bool CDesStatistics1Con1::OnApplyTrimming() {
  // Disabled first, so a refused trimming also leaves Apply disabled until the next typing.
  ui::EnableDlgItem(this, IDC_APPLY_TRIMMING, false);
  if (m_names.empty()) return false;
  VariableStatistics& v = Current();
  // The pair the user trims by is read; the other pair is then filled from the result, so both
  // pairs describe the same trimming.
  const std::string lower = Checked(IDC_BY_VALUE) ? Text(IDC_LOWER_VALUE) : Text(IDC_LOWER_PERCENT);
  const std::string upper = Checked(IDC_BY_VALUE) ? Text(IDC_UPPER_VALUE) : Text(IDC_UPPER_PERCENT);
  const bool byValue = Checked(IDC_BY_VALUE);
  // Indexed by the problem's focus, in this order: lower percent, upper percent, lower value,
  // upper value.
  const unsigned focusOf[] = {IDC_LOWER_PERCENT, IDC_UPPER_PERCENT, IDC_LOWER_VALUE, IDC_UPPER_VALUE};
  if (!byValue) {
    if (const TrimmingProblem p = CheckTrimmingPercentages(lower, upper)) {
      Refuse(p.message, focusOf[p.focus], 0);
      return false;
    }
    if (!v.TrimByPercentage(lower, upper)) {
      Refuse(22, IDC_LOWER_PERCENT, 0);
      return false;
    }
    SetText(IDC_LOWER_VALUE, v.lowerValue);
    SetText(IDC_UPPER_VALUE, v.upperValue);
  } else {
    double min = 0, max = 0;
    // Value bounds are checked against the variable's smallest and largest values.
    v.FindMinMax(min, max);
    if (const TrimmingProblem p = CheckTrimmingValues(lower, upper, min, max)) {
      Refuse(p.message, focusOf[p.focus], 0);
      return false;
    }
    v.TrimByValue(lower, upper);
    SetText(IDC_LOWER_PERCENT, v.lowerPercent);
    SetText(IDC_UPPER_PERCENT, v.upperPercent);
  }
  // Undo is emptied so typing cannot return to text that disagrees with the applied trimming.
  for (const unsigned id : kTrimmingEdits) EmptyUndo(id);
  // The default-trimming choice and the kind are stored only after a successful apply.
  v.defaultTrimming = Checked(IDC_TRIM_DEFAULT);
  v.byPercentage = !byValue;
  RefreshFields();
  return true;
}

// --- Histogram ---

void CDesStatistics1Con1::ShowHistogram() {
  const VariableStatistics& v = Current();
  SetText(IDC_START, v.startText);
  SetText(IDC_LENGTH, v.lengthText);
  SetText(IDC_LIMITS, v.limitsText);
  ui::SetDlgItemText(this, IDC_CLASSES, sys::strprintf("%u", v.classCount));
}

// Failures show their message and keep the old histogram. The histogram is shown only for the
// variable on screen, so OnReportAll can build others silently.
bool CDesStatistics1Con1::MakeDefaultHistogram(int i, bool show) {
  switch (m_vars[static_cast<std::size_t>(i)].DefaultHistogram()) {
    case VariableStatistics::kNoLength:
      sys::MessageBox(kNoLength, sys::MB_OK);
      return false;
    case VariableStatistics::kNoStart:
      sys::MessageBox(kNoStart, sys::MB_OK);
      return false;
    case VariableStatistics::kHistogramMade:
      break;
  }
  if (show && i == m_current) ShowHistogram();
  return true;
}

void CDesStatistics1Con1::OnHistogramMode(int mode) {
  VariableStatistics& v = Current();
  v.histogramMode = mode;
  SetReadOnly(IDC_START, mode == VariableStatistics::kDefaultHistogram);
  SetReadOnly(IDC_LENGTH, mode != VariableStatistics::kEqualIntervals);
  SetReadOnly(IDC_LIMITS, mode != VariableStatistics::kNonEqualIntervals);
  ui::EnableDlgItem(this, IDC_APPLY_HISTOGRAM, false);
  // Default mode builds at once; the interval modes wait for Apply, with the focus on the start
  // edit.
  if (mode == VariableStatistics::kDefaultHistogram) {
    MakeDefaultHistogram(m_current, true);
    RefreshFields();
  } else {
    GotoDlgCtrl(IDC_START);
  }
}

void CDesStatistics1Con1::OnHistogramTyped(unsigned id) {
  if (m_filter.Setting() || !m_filter.OnChange(id)) return;
  const VariableStatistics& v = Current();
  // Each edit is compared with its own stored text, so retyping the stored value does not enable
  // Apply.
  const std::string& stored = id == IDC_START ? v.startText : id == IDC_LENGTH ? v.lengthText : v.limitsText;
  if (Text(id) != stored) ui::EnableDlgItem(this, IDC_APPLY_HISTOGRAM, true);
}

bool CDesStatistics1Con1::OnApplyHistogram() {
  if (m_names.empty()) return false;
  VariableStatistics& v = Current();
  double min = 0, max = 0;
  v.FindMinMax(min, max);
  const std::string startText = Text(IDC_START);
  // The start is read for both interval modes; only the equal mode also reads the length.
  const double start = ReadNumber(startText);
  if (v.histogramMode == VariableStatistics::kEqualIntervals) {
    const double length = ReadNumber(Text(IDC_LENGTH));
    if (const HistogramProblem p = CheckEqualClasses(start, length, min)) {
      // Problem 18 refers to the start, so the focus goes there and Apply is disabled; any other
      // problem focuses the length.
      if (p.message == 18) Refuse(18, IDC_START, IDC_APPLY_HISTOGRAM);
      else Refuse(p.message, IDC_LENGTH, 0);
      return false;
    }
    v.EqualHistogram(start, length);
    ShowHistogram();
    EmptyUndo(IDC_START);
    EmptyUndo(IDC_LENGTH);
  } else if (v.histogramMode == VariableStatistics::kNonEqualIntervals) {
    std::vector<int> lines;
    // lines receives, for each accepted limit, the line it came from in the edit; the accepted
    // text holds one limit per line, each ended by CR LF.
    const std::string accepted = desstat::ReadNumberLines(Text(IDC_LIMITS), &lines);
    std::vector<double> limits;
    for (std::size_t from = 0; from < accepted.size();) {
      const std::size_t end = accepted.find("\r\n", from);
      limits.push_back(ReadNumber(accepted.substr(from, end - from)));
      from = end + 2;
    }
    if (const HistogramProblem p = CheckNonEqualClasses(start, limits, min, max)) {
      const bool disables = p.message == 18 || p.message == 19 || p.message == 20 || p.message == 23;
      if (p.message == 18) {
        Refuse(18, IDC_START, IDC_APPLY_HISTOGRAM);
        return false;
      }
      if (disables) ui::EnableDlgItem(this, IDC_APPLY_HISTOGRAM, false);
      desstat::ShowMessage(p.message);
      ui::Edit edit;
      if (p.line >= 0 && edit.Attach(GetDlgItem(IDC_LIMITS))) {
        const int line = p.line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(p.line)]
                                                                 : (lines.empty() ? 0 : lines.back() + 1);
        const int at = edit.LineIndex(line);
        if (at >= 0) edit.SetSel(at, at + edit.LineLength(line));
      }
      GotoDlgCtrl(IDC_LIMITS);
      return false;
    }
    // The accepted text goes back into the limits edit, so it shows exactly the limits used, and
    // the length edit shows what the histogram derived.
    v.NonEqualHistogram(startText, accepted, static_cast<unsigned>(limits.size()));
    SetText(IDC_LIMITS, accepted);
    SetText(IDC_LENGTH, v.lengthText);
    EmptyUndo(IDC_LIMITS);
  } else {
    MakeDefaultHistogram(m_current, true);
  }
  // The class count is refreshed for every mode, including the default one.
  ui::SetDlgItemText(this, IDC_CLASSES, sys::strprintf("%u", v.classCount));
  ui::EnableDlgItem(this, IDC_APPLY_HISTOGRAM, false);
  RefreshFields();
  return true;
}

// --- Reports ---

CVis2ViewMultiReport* CDesStatistics1Con1::OnReport() {
  if (m_names.empty()) return nullptr;
  const ui::WaitCursor wait;
  // Stores the edits first and writes the kept percentiles back, so the edit shows the text the
  // report uses.
  StoreShownSettings();
  SetText(IDC_PERCENTILES, Current().percentilesText);
  return ShowReport({m_current});
}

CVis2ViewMultiReport* CDesStatistics1Con1::OnReportAll() {
  if (m_names.empty()) return nullptr;
  const ui::WaitCursor wait;
  StoreShownSettings();
  std::vector<int> all;
  for (int i = 0; i < VariableCount(); ++i) {
    all.push_back(i);
    Shown& shown = m_shown[static_cast<std::size_t>(i)];
    // Variables already shown keep their settings; others are loaded and given every default,
    // without touching the record list or the edits. A failed default histogram still shows its
    // message.
    if (shown.shown) continue;
    // Not shown yet: its records with every default, the list and the
    // edits left alone.
    shown.shown = true;
    VariableStatistics& v = m_vars[static_cast<std::size_t>(i)];
    LoadVariable(i);
    v.percentilesText = VariableStatistics::kDefaultPercentiles;
    v.normalCurve = true;
    v.TrimByPercentage(VariableStatistics::kDefaultLower, VariableStatistics::kDefaultUpper);
    MakeDefaultHistogram(i, false);
  }
  return ShowReport(all);
}

CVis2ViewMultiReport* CDesStatistics1Con1::ShowReport(const std::vector<int>& variables) {
  CVis2ViewMultiReport::Pages graphs, reports;
  std::vector<std::string> titles;
  // Graphs, report pages and titles are built in the same order, so entry k of each belongs to the
  // same variable.
  for (const int i : variables) {
    graphs.push_back(MakeHistogramGraph(draw::Size(5000, 4000), i));
    reports.push_back(MakeReportPage(draw::Size(3750, 3000), i));
    titles.push_back(m_names[static_cast<std::size_t>(i)]);
  }
  return desstat::OpenReportWindow(m_model, std::move(graphs), std::move(reports), titles, m_tableName);
}
