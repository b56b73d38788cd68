/*
 * Runs the modeless dialog of statistics on pairs of variables. A combo picks a pair, whose
 * records are read once from the stored query into a PairStatistics and listed with an
 * include/exclude icon on each row. Two identical trimming groups, laid out in kGroups, trim the
 * first and the second variable of the current pair, by percentage or by value. m_shown remembers,
 * per pair, whether it has been displayed and where its click anchor is. The first display applies
 * the default trimming; later displays restore the stored settings into the controls. Any change
 * of marks applies both groups' trimming again. Report and Report All correlate each pair named
 * and open one window with a cross graph and a report page per pair.
 */
#include "app/dataviews/CDesStatistics2Con2.h"

#include <algorithm>

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>

#include "app/dataviews/DesStatisticsList.h"
#include "app/dataviews/DesStatisticsReport.h"
#include "app/resources/ProgramImages.h"
#include "corelib/views/CVis2ViewMultiReport.h"
#include "corelib/views/FrameMessages.h"
#include "corelib/views/TALVOModel.h"
#include "platform/sys/Format.h"
#include "platform/sys/ProgressProtocol.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/WaitCursor.h"

// Group 0 holds the controls of the first variable, with ofY false; group 1 those of the second,
// with ofY true. The index g given to each group handler picks both the entry here and, through
// TrimmingOf, the trimming it changes.
const CDesStatistics2Con2::Group CDesStatistics2Con2::kGroups[2] = {
    {{IDC_TRIM_DEFAULT_1, IDC_TRIM_EDIT_1, IDC_BY_PERCENTAGE_1, IDC_BY_VALUE_1, IDC_LOWER_PERCENT_1,
      IDC_UPPER_PERCENT_1, IDC_LOWER_VALUE_1, IDC_UPPER_VALUE_1, IDC_APPLY_1},
     IDC_GROUP_1,
     false},
    {{IDC_TRIM_DEFAULT_2, IDC_TRIM_EDIT_2, IDC_BY_PERCENTAGE_2, IDC_BY_VALUE_2, IDC_LOWER_PERCENT_2,
      IDC_UPPER_PERCENT_2, IDC_LOWER_VALUE_2, IDC_UPPER_VALUE_2, IDC_APPLY_2},
     IDC_GROUP_2,
     true},
};

CDesStatistics2Con2::CDesStatistics2Con2(dao::Database* db, const std::string& tableName,
                                         const std::string& queryName, const std::vector<std::string>& firsts,
                                         const std::vector<std::string>& seconds, const StatSourceFlags& flags,
                                         TALVOModel* model, const std::string& condition, QWidget* parent)
    : ui::Dialog(IDD, parent), m_db(db), m_tableName(tableName), m_queryName(queryName), m_firsts(firsts),
      m_seconds(seconds), m_flags(flags), m_model(model), m_condition(condition),
      m_pairs(std::min(firsts.size(), seconds.size())), m_shown(m_pairs.size()), m_filter(*this) {
  m_firsts.resize(m_pairs.size());
  m_seconds.resize(m_pairs.size());
  SetAutoDelete(true);
  SetCloseNotify(WM_MODELESS_DIALOG_CLOSED);
  OnNotify(IDC_PAIRS, ui::CBN_SELCHANGE, [this](ui::NotifyInfo&) { OnPairChanged(); });
  OnNotify(IDC_RECORDS, ui::LVN_GETDISPINFO, [this](ui::NotifyInfo& info) {
    // The list asks for each row's icon as it draws. A change of marks therefore shows after
    // update() without refilling the rows.
    if (ui::ListCtrl* list = List()) info.image = desstat::RecordImage(*list, Current().records, info.index);
  });
  OnNotify(IDC_RECORDS, ui::NM_CLICK, [this](ui::NotifyInfo& info) { OnListClick(info.point, info.index); });
  OnNotify(IDC_RECORDS, ui::LVN_COLUMNCLICK, [this](ui::NotifyInfo& info) { OnSortColumn(info.subItem); });
  OnCommand(IDC_INCLUDE_ALL, [this] { OnIncludeAll(); });
  OnCommand(IDC_REPORT, [this] { OnReport(); });
  OnCommand(IDC_REPORT_ALL, [this] { OnReportAll(); });
  // Both groups are wired in one loop. g and id are captured by value, so each handler knows its
  // own group and edit.
  for (int g = 0; g < 2; ++g) {
    const Group& k = kGroups[g];
    OnCommand(k.trimDefault, [this, g] { OnTrimmingDefault(g); });
    OnCommand(k.trimEdit, [this, g] { OnTrimmingEdit(g); });
    OnCommand(k.byPercentage, [this, g] { OnTrimmingKind(g, false); });
    OnCommand(k.byValue, [this, g] { OnTrimmingKind(g, true); });
    OnCommand(k.apply, [this, g] { OnApplyTrimming(g); });
    for (const unsigned id : {k.lowerPercent, k.upperPercent, k.lowerValue, k.upperValue})
      OnNotify(id, ui::EN_CHANGE, [this, g, id](ui::NotifyInfo&) { OnTrimmingTyped(g, id); });
  }
}

CDesStatistics2Con2::~CDesStatistics2Con2() = default;

CDesStatistics2Con2* CDesStatistics2Con2::Open(dao::Database* db, const std::string& tableName,
                                               const std::string& queryName, const std::vector<std::string>& firsts,
                                               const std::vector<std::string>& seconds, const StatSourceFlags& flags,
                                               TALVOModel* model, const std::string& condition) {
  auto* dialog = new CDesStatistics2Con2(db, tableName, queryName, firsts, seconds, flags, model, condition);
  return static_cast<CDesStatistics2Con2*>(desstat::OpenToolDialog(dialog, model));
}

// --- Controls ---

ui::ListCtrl* CDesStatistics2Con2::List() const { return GetDlgItemAs<ui::ListCtrl>(IDC_RECORDS); }

std::string CDesStatistics2Con2::Text(unsigned id) const { return ui::GetDlgItemText(this, id); }

// Every text the dialog puts into an edit goes through the filter. OnTrimmingTyped consults the
// filter's Setting() so that such text does not count as typing.
void CDesStatistics2Con2::SetText(unsigned id, const std::string& text) { m_filter.Set(id, text); }

// Only state 1 counts as checked.
bool CDesStatistics2Con2::Checked(unsigned id) const { return ui::IsDlgButtonChecked(this, id) == 1; }

namespace {
// Checks one of two radio buttons and clears the other.
void CheckOne(QWidget* dialog, unsigned first, unsigned second, bool firstOn) {
  // The other button is cleared before the chosen one is checked.
  ui::CheckDlgButton(dialog, firstOn ? second : first, 0);
  ui::CheckDlgButton(dialog, firstOn ? first : second, 1);
}
}  // namespace

// --- Initialisation and pairs ---

bool CDesStatistics2Con2::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  ui::SetDlgItemText(this, IDC_TABLE_NAME, m_tableName);
  if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PAIRS)) {
    // Signals are blocked while the combo is filled, so OnPairChanged does not run before the list
    // and images exist. Pair 0 is shown explicitly further down.
    const QSignalBlocker quiet(combo);
    for (int i = 0; i < PairCount(); ++i)
      combo->addItem(QString::fromStdString(sys::strprintf("%s ,   %s", First(i).c_str(), Second(i).c_str())));
    if (PairCount() > 0) combo->setCurrentIndex(0);
  }
  for (const Group& k : kGroups) {
    m_filter.Guard(k.lowerPercent, false);
    m_filter.Guard(k.upperPercent, false);
    m_filter.Guard(k.lowerValue, true);
    m_filter.Guard(k.upperValue, true);
  }
  m_images.Create(16, 16);
  // Added in this order, so index 0 is the empty box and index 1 the marked record.
  m_images.AddResource(talvo::IDI_EMPTY_BOX);
  m_images.AddResource(talvo::IDI_MARKED_HISTORY);
  if (ui::ListCtrl* list = List()) {
    list->SetImageList(&m_images, ui::LVSIL_SMALL);
    list->SetExtendedStyle(ui::LVS_EX_GRIDLINES);
    if (QHeaderView* header = list->GetHeaderCtrl()) header->setSectionsMovable(true);
  }
  ui::CheckDlgButton(this, IDC_SHOW_EXCLUDED, 0);
  // With no pair, nothing is loaded and no trimming is set up.
  if (m_pairs.empty()) return true;
  m_current = 0;
  ShowPair();
  RestoreSettings();
  return true;
}

std::vector<std::string> CDesStatistics2Con2::Columns(int i) const {
  std::vector<std::string> columns;
  // Only the column names are wanted here; the statement built alongside them is dropped.
  PairStatement(m_flags, m_queryName, First(i), Second(i), &columns);
  return columns;
}

void CDesStatistics2Con2::LoadPair(int i) {
  PairStatistics& p = m_pairs[static_cast<std::size_t>(i)];
  // Records are read once per pair; later displays and Report All reuse them with their marks.
  if (p.records.IsLoaded()) return;
  std::vector<std::string> columns;
  const std::string sql = PairStatement(m_flags, m_queryName, First(i), Second(i), &columns);
  const auto at = [&](const std::string& name) {
    // The position of a name among the columns, or columns.size() when the name is absent.
    return static_cast<int>(std::find(columns.begin(), columns.end(), name) - columns.begin());
  };
  // Without a database nothing is read, but MakePoints still runs on whatever the records hold.
  if (m_db) p.records.Load(*m_db, sql, at(First(i)), at(Second(i)));
  p.MakePoints();
}

void CDesStatistics2Con2::TrimByDefault(int i) {
  PairStatistics& p = m_pairs[static_cast<std::size_t>(i)];
  // Sets the stored trimming of both variables without touching any control, so Report All can
  // trim pairs that were never displayed.
  for (PairStatistics::Trimming* t : {&p.first, &p.second}) {
    t->byPercentage = true;
    t->defaultTrimming = true;
    t->lowerPercent = PairStatistics::kDefaultLower;
    t->upperPercent = PairStatistics::kDefaultUpper;
  }
  // false trims the first variable and true the second, matching ofY in kGroups.
  p.TrimByPercentage(false, PairStatistics::kDefaultLower, PairStatistics::kDefaultUpper);
  p.TrimByPercentage(true, PairStatistics::kDefaultLower, PairStatistics::kDefaultUpper);
}

void CDesStatistics2Con2::ShowPair() {
  const ui::WaitCursor wait;
  sys::SendProgressBegin("Loading Data");
  LoadPair(m_current);
  // The rows are filled only here, when a pair is displayed; a change of marks just redraws them.
  if (ui::ListCtrl* list = List())
    desstat::FillRecordList(*list, Current().records, 60, desstat::FieldColumns(Columns(m_current)));
  sys::SendProgressEnd();
}

void CDesStatistics2Con2::RefreshFields() {
  const PairStatistics& p = Current();
  ui::SetDlgItemText(this, IDC_TOTAL, sys::strprintf("%d", p.records.Total()));
  ui::SetDlgItemText(this, IDC_EXCLUDED, sys::strprintf("%d", p.records.Excluded()));
  ui::SetDlgItemText(this, IDC_MISSING, sys::strprintf("%d", p.records.Missing()));
  ui::SetDlgItemText(this, IDC_NOT_NUMBERS, desstat::NotNumbersText(p.records.NotNumbers()));
  if (ui::ListCtrl* list = List()) list->update();
}

void CDesStatistics2Con2::TitleGroups() {
  ui::SetDlgItemText(this, IDC_GROUP_1, sys::strprintf("Trimming %s:", First(m_current).c_str()));
  ui::SetDlgItemText(this, IDC_GROUP_2, sys::strprintf("Trimming %s:", Second(m_current).c_str()));
}

void CDesStatistics2Con2::ChoosePair(int i) {
  if (auto* combo = GetDlgItemAs<QComboBox>(IDC_PAIRS)) {
    // With signals blocked, OnPairChanged runs once, from the call below, and not also from the
    // combo.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(i);
  }
  OnPairChanged();
}

void CDesStatistics2Con2::OnPairChanged() {
  auto* combo = GetDlgItemAs<QComboBox>(IDC_PAIRS);
  if (!combo || m_pairs.empty()) return;
  const int chosen = combo->currentIndex();
  // Choosing the pair already displayed does nothing and reloads nothing.
  if (chosen < 0 || chosen == m_current) return;
  // The Show Excluded box belongs to the pair being left, so its state is saved there before
  // m_current moves.
  Current().showExcluded = Checked(IDC_SHOW_EXCLUDED);
  m_current = chosen;
  ShowPair();
  RestoreSettings();
}

void CDesStatistics2Con2::RestoreSettings() {
  Shown& shown = m_shown[static_cast<std::size_t>(m_current)];
  PairStatistics& p = Current();
  TitleGroups();
  if (!shown.shown) {
    // First display: the default trimming of both variables.
    shown.shown = true;
    p.showExcluded = false;
    ui::CheckDlgButton(this, IDC_SHOW_EXCLUDED, 0);
    // Each default call trims one variable and sets its controls. The EnableTrimmingChoice made by
    // the second call is the one that stays.
    OnTrimmingDefault(0);
    OnTrimmingDefault(1);
    RefreshFields();
    return;
  }
  ui::CheckDlgButton(this, IDC_SHOW_EXCLUDED, p.showExcluded ? 1 : 0);
  // Later displays put the stored trimming back into the edits and radio buttons without trimming
  // again. Apply stays off until something is typed.
  for (int g = 0; g < 2; ++g) {
    const Group& k = kGroups[g];
    const PairStatistics::Trimming& t = TrimmingOf(g);
    SetText(k.lowerPercent, t.lowerPercent);
    SetText(k.upperPercent, t.upperPercent);
    SetText(k.lowerValue, t.lowerValue);
    SetText(k.upperValue, t.upperValue);
    CheckOne(this, k.trimDefault, k.trimEdit, t.defaultTrimming);
    CheckOne(this, k.byPercentage, k.byValue, t.byPercentage);
    ShowTrimmingState(g);
    ui::EnableDlgItem(this, k.apply, false);
  }
  // The default and edit choices stay usable only while some record is included.
  EnableTrimmingChoice(p.IncludedCount() > 0);
  RefreshFields();
}

// --- Record list ---

void CDesStatistics2Con2::OnSortColumn(int column) {
  desstat::SortRows(List(), Current().records, column, m_shown[static_cast<std::size_t>(m_current)].anchor);
}

void CDesStatistics2Con2::OnListClick(const QPoint& point, int row) {
  ui::ListCtrl* list = List();
  // A click outside any row arrives with a negative row and is ignored.
  if (!list || row < 0) return;
  ClickRecord(row, desstat::IsIconHit(*list, point), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void CDesStatistics2Con2::ClickRecord(int row, bool onIcon, bool shift) {
  int& anchor = m_shown[static_cast<std::size_t>(m_current)].anchor;
  // The counts and the trimming are redone only when ClickRow reports that the marks changed.
  if (desstat::ClickRow(List(), Current().records, row, onIcon, shift, anchor)) AfterMarksChanged();
}

void CDesStatistics2Con2::OnIncludeAll() {
  Current().records.IncludeAll();
  if (ui::ListCtrl* list = List()) list->update();
  AfterMarksChanged();
}

// Marks change which records take part, so both groups' trimming is applied again from their
// current edits and radio buttons. The first refresh shows the new counts even if an apply is then
// refused with its message.
void CDesStatistics2Con2::AfterMarksChanged() {
  RefreshFields();
  OnApplyTrimming(0);
  OnApplyTrimming(1);
  RefreshFields();
}

// --- Trimming groups ---

void CDesStatistics2Con2::EnableTrimmingChoice(bool enable) {
  for (const Group& k : kGroups) {
    ui::EnableDlgItem(this, k.trimDefault, enable);
    ui::EnableDlgItem(this, k.trimEdit, enable);
  }
}

void CDesStatistics2Con2::ShowTrimmingState(int group) { desstat::ShowTrimmingState(*this, kGroups[group]); }

void CDesStatistics2Con2::OnTrimmingDefault(int group) {
  const Group& k = kGroups[group];
  PairStatistics& p = Current();
  PairStatistics::Trimming& t = TrimmingOf(group);
  // Default trimming is always by percentage, with kDefaultLower and kDefaultUpper as its limits.
  CheckOne(this, k.trimDefault, k.trimEdit, true);
  CheckOne(this, k.byPercentage, k.byValue, true);
  t.byPercentage = true;
  t.defaultTrimming = true;
  t.lowerPercent = PairStatistics::kDefaultLower;
  t.upperPercent = PairStatistics::kDefaultUpper;
  SetText(k.lowerPercent, t.lowerPercent);
  SetText(k.upperPercent, t.upperPercent);
  // t.lowerValue and t.upperValue are shown only when the trim succeeded. Otherwise the value
  // edits keep their text and the trimming choice is disabled.
  const bool trimmed = p.TrimByPercentage(k.ofY, t.lowerPercent, t.upperPercent);
  EnableTrimmingChoice(trimmed);
  if (trimmed) {
    SetText(k.lowerValue, t.lowerValue);
    SetText(k.upperValue, t.upperValue);
  }
  ShowTrimmingState(group);
  // A default trim leaves nothing to apply.
  ui::EnableDlgItem(this, k.apply, false);
  RefreshFields();
}

void CDesStatistics2Con2::OnTrimmingEdit(int group) {
  const Group& k = kGroups[group];
  // Only the controls and the default flag change; the current trimming stays as it is until
  // Apply.
  CheckOne(this, k.trimDefault, k.trimEdit, false);
  CheckOne(this, k.byPercentage, k.byValue, true);
  TrimmingOf(group).defaultTrimming = false;
  ShowTrimmingState(group);
  GotoDlgCtrl(k.lowerPercent);
}

void CDesStatistics2Con2::OnTrimmingKind(int group, bool byValue) {
  const Group& k = kGroups[group];
  // Switching the kind applies nothing. Apply reads the checked kind when it is pressed.
  CheckOne(this, k.byPercentage, k.byValue, !byValue);
  ShowTrimmingState(group);
  GotoDlgCtrl(byValue ? k.lowerValue : k.lowerPercent);
}

void CDesStatistics2Con2::OnTrimmingTyped(int group, unsigned id) {
  // Text put in through SetText, and changes the filter rejects, leave Apply as it is.
  if (m_filter.Setting() || !m_filter.OnChange(id)) return;
  const Group& k = kGroups[group];
  const PairStatistics::Trimming& t = TrimmingOf(group);
  // Apply is enabled only when TrimmingTypedDiffers reports a difference from the stored
  // percentages. Typing the old value back does not disable it again.
  if (desstat::TrimmingTypedDiffers(k, id, Text(id), t.lowerPercent, t.upperPercent))
    ui::EnableDlgItem(this, k.apply, true);
}

void CDesStatistics2Con2::Refuse(int message, unsigned focus) {
  desstat::ShowMessage(message);
  GotoDlgCtrl(focus);
}

bool CDesStatistics2Con2::OnApplyTrimming(int group) {
  const Group& k = kGroups[group];
  // Apply is switched off first, so a refused setting has to be typed again before it can be
  // retried.
  ui::EnableDlgItem(this, k.apply, false);
  if (m_pairs.empty()) return false;
  PairStatistics& p = Current();
  PairStatistics::Trimming& t = TrimmingOf(group);
  const bool byValue = Checked(k.byValue);
  // Indexed by the problem's focus: 0 and 1 are the percentage edits, 2 and 3 the value edits.
  const unsigned focusOf[] = {k.lowerPercent, k.upperPercent, k.lowerValue, k.upperValue};
  if (!byValue) {
    const std::string lower = Text(k.lowerPercent), upper = Text(k.upperPercent);
    // A refused pair of percentages changes neither the trimming nor the edits.
    if (const TrimmingProblem problem = CheckTrimmingPercentages(lower, upper)) {
      Refuse(problem.message, focusOf[problem.focus]);
      return false;
    }
    const bool trimmed = p.TrimByPercentage(k.ofY, lower, upper);
    EnableTrimmingChoice(trimmed);
    if (trimmed) {
      SetText(k.lowerValue, t.lowerValue);
      SetText(k.upperValue, t.upperValue);
    }
  } else {
    const std::string lower = Text(k.lowerValue), upper = Text(k.upperValue);
    double min = 0, max = 0;
    // The variable's extent, against which the typed limits are checked.
    p.MinMax(k.ofY, min, max);
    // The second variable checks the order of its limits first.
    if (const TrimmingProblem problem = CheckTrimmingValues(lower, upper, min, max, k.ofY)) {
      Refuse(problem.message, focusOf[problem.focus]);
      return false;
    }
    if (k.ofY) {
      // For the second variable a trial trim comes first. If its lower and upper percentages
      // together reach 100 (for example 40 and 60), message 8 is shown with the lower value
      // focused and nothing is trimmed.
      const ValueTrim trial = p.TryTrimByValue(true, lower, upper);
      if (trial.lowerPercent + trial.upperPercent >= 100) {
        Refuse(8, k.lowerValue);
        return false;
      }
    }
    // The value trim fills t's percentages, which are then shown in the percentage edits.
    p.TrimByValue(k.ofY, lower, upper);
    SetText(k.lowerPercent, t.lowerPercent);
    SetText(k.upperPercent, t.upperPercent);
  }
  // Stored only after a trim has succeeded, so a refused Apply keeps the previous kind and default
  // flag.
  t.defaultTrimming = Checked(k.trimDefault);
  t.byPercentage = !byValue;
  RefreshFields();
  return true;
}

// --- Reports ---

bool CDesStatistics2Con2::Correlate(int i) {
  // At least two points must remain after both trimmings; the message names both variables of the
  // pair.
  if (m_pairs[static_cast<std::size_t>(i)].ComputeCorrelation()) return true;
  sys::MessageBox(sys::strprintf("Number of points selected by trimming %s and %s is less than 2,\r\n you should "
                                 "respecify a wider trimming range",
                                 First(i).c_str(), Second(i).c_str()),
                  sys::MB_OK);
  return false;
}

CVis2ViewMultiReport* CDesStatistics2Con2::OnReport() {
  if (m_pairs.empty()) return nullptr;
  const ui::WaitCursor wait;
  // Saved into the current pair first, as OnPairChanged does when leaving it.
  Current().showExcluded = Checked(IDC_SHOW_EXCLUDED);
  if (!Correlate(m_current)) return nullptr;
  return ShowReport({m_current});
}

CVis2ViewMultiReport* CDesStatistics2Con2::OnReportAll() {
  if (m_pairs.empty()) return nullptr;
  const ui::WaitCursor wait;
  Current().showExcluded = Checked(IDC_SHOW_EXCLUDED);
  std::vector<int> all;
  for (int i = 0; i < PairCount(); ++i) {
    all.push_back(i);
    Shown& shown = m_shown[static_cast<std::size_t>(i)];
    // Pairs already displayed keep the trimming the user set.
    if (shown.shown) continue;
    // Not shown yet: its records with the default trimming, the list and
    // the edits left alone.
    shown.shown = true;
    // Marking the pair as shown means a later display restores this default trimming into the
    // controls instead of trimming again.
    LoadPair(i);
    TrimByDefault(i);
  }
  // Every pair must keep two records before any page is made.
  for (const int i : all)
    if (!Correlate(i)) return nullptr;
  return ShowReport(all);
}

CVis2ViewMultiReport* CDesStatistics2Con2::ShowReport(const std::vector<int>& pairs) {
  CVis2ViewMultiReport::Pages graphs, reports;
  std::vector<std::string> titles;
  for (const int i : pairs) {
    // Graph and report page of the same pair share an index across the two page lists and the
    // titles, in the order of `pairs`.
    graphs.push_back(MakeCrossGraph(draw::Size(5000, 4000), i));
    reports.push_back(MakeReportPage(draw::Size(5000, 4000), i));
    titles.push_back(First(i) + " , " + Second(i));
  }
  return desstat::OpenReportWindow(m_model, std::move(graphs), std::move(reports), titles, m_tableName);
}
