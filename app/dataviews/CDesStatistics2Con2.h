#pragma once
// "Descriptive Statistics: Two Variables Conditions" (dialog 191): the
// modeless dialog of the statistics of two variables, opened after the
// selection dialog (CDesStatistics2) stored its query.  It shows one pair
// of variables, a first X and a second Y, at a time: the pair's records in
// a list where a click on a row's icon excludes or includes the record
// (Shift excludes a range), and one trimming group per variable, each
// trimmed at both ends by percentage or by value on its own.  Report opens
// a report window with the pair's cross graph and its correlation report
// page; Report All one window with the pages of every pair, or none at all
// when a pair keeps fewer than two records.
//
// The numbers are PairStatistics' (corelib/stat), one per pair, read from
// the stored query on the pair's first display (or by Report All) and
// kept until the dialog closes.  Every trimming the user applies is
// checked first; a refused one shows its message, focuses the edit at
// fault and changes nothing.
//
// The dialog is the model's modeless tool dialog while it is open
// (TALVOModel::GetModelessDialog); when its window goes it tells the main
// frame (WM_MODELESS_DIALOG_CLOSED) and deletes itself.  Report windows
// opened before stay open: they own their pages.

#include <memory>
#include <string>
#include <vector>

#include "app/dataviews/DesStatisticsInput.h"
#include "corelib/data/StatisticsSource.h"
#include "corelib/stat/PairStatistics.h"
#include "platform/draw/Geometry.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"

class CVis2ViewMultiReport;
class TALVOModel;
class Vis2Graph;
class Vis2Set;
class Vis2Tools;
namespace dao {
class Database;
}
namespace ui {
class ListCtrl;
}

class CDesStatistics2Con2 : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 191,
    IDC_BY_PERCENTAGE_1 = 1090,
    IDC_BY_VALUE_1 = 1091,
    IDC_RECORDS = 1092,
    IDC_TRIM_DEFAULT_1 = 1093,
    IDC_TRIM_EDIT_1 = 1094,
    IDC_LOWER_PERCENT_1 = 1095,
    IDC_UPPER_PERCENT_1 = 1096,
    IDC_LOWER_VALUE_1 = 1097,
    IDC_UPPER_VALUE_1 = 1098,
    IDC_APPLY_1 = 1099,
    IDC_INCLUDE_ALL = 1100,
    IDC_TRIM_DEFAULT_2 = 1101,
    IDC_TABLE_NAME = 1102,
    IDC_TRIM_EDIT_2 = 1103,
    IDC_LOWER_PERCENT_2 = 1104,
    IDC_UPPER_PERCENT_2 = 1105,
    IDC_LOWER_VALUE_2 = 1106,
    IDC_UPPER_VALUE_2 = 1107,
    IDC_APPLY_2 = 1108,
    IDC_BY_PERCENTAGE_2 = 1109,
    IDC_REPORT = 1110,
    IDC_BY_VALUE_2 = 1111,
    IDC_PAIRS = 1112,
    IDC_EXCLUDED = 1113,
    IDC_MISSING = 1115,
    IDC_REPORT_ALL = 1117,
    IDC_TOTAL = 1118,
    IDC_GROUP_1 = 1123,
    IDC_GROUP_2 = 1124,
    IDC_SHOW_EXCLUDED = 1125,
    IDC_NOT_NUMBERS = 1126,
  };

  // The pairs are (firsts[i], seconds[i]); the statistics read them from
  // query `queryName`, which selects the leading fields of `flags`.
  CDesStatistics2Con2(dao::Database* db, const std::string& tableName, const std::string& queryName,
                      const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                      const StatSourceFlags& flags, TALVOModel* model, const std::string& condition,
                      QWidget* parent = nullptr);
  ~CDesStatistics2Con2() override;

  // Opens the dialog as the model's modeless tool dialog and shows it;
  // null after "Error creating Dialog" when its window cannot be made.
  static CDesStatistics2Con2* Open(dao::Database* db, const std::string& tableName, const std::string& queryName,
                                   const std::vector<std::string>& firsts, const std::vector<std::string>& seconds,
                                   const StatSourceFlags& flags, TALVOModel* model, const std::string& condition);

  int PairCount() const { return static_cast<int>(m_pairs.size()); }
  int CurrentPair() const { return m_current; }
  const std::string& First(int i) const { return m_firsts[static_cast<std::size_t>(i)]; }
  const std::string& Second(int i) const { return m_seconds[static_cast<std::size_t>(i)]; }
  const PairStatistics& Pair(int i) const { return m_pairs[static_cast<std::size_t>(i)]; }

  // Shows pair i as the Variables box does when it is chosen.
  void ChoosePair(int i);
  // A click on list row `row`, on its icon or on its text.
  void ClickRecord(int row, bool onIcon, bool shift);
  void OnIncludeAll();
  // The Apply button of trimming group 0 (the first variable) or 1 (the
  // second); false, after the message, when the trimming is refused.
  bool OnApplyTrimming(int group);
  // Report and Report All; the view opened, or null.
  CVis2ViewMultiReport* OnReport();
  CVis2ViewMultiReport* OnReportAll();

  // The report's drawings of pair `pair` from its last correlation, for a
  // drawing of `size` (1/1000 inch): the cross graph page and the report
  // page.  The caller owns them.
  std::unique_ptr<Vis2Tools> MakeCrossGraph(const draw::Size& size, int pair);
  std::unique_ptr<Vis2Tools> MakeReportPage(const draw::Size& size, int pair);
  // Registers the report tools, in their fixed order, on a drawing of `size`.
  static void RegisterReportTools(Vis2Tools* tools, const draw::Size& size);

 protected:
  bool OnInitDialog() override;

 private:
  // The controls of one trimming group.
  struct Group : desstat::TrimmingControls {
    unsigned box;
    bool ofY;
  };
  static const Group kGroups[2];

  struct Shown {
    bool shown = false;
    int anchor = -1;
  };

  ui::ListCtrl* List() const;
  PairStatistics& Current() { return m_pairs[static_cast<std::size_t>(m_current)]; }
  PairStatistics::Trimming& TrimmingOf(int group) { return group == 0 ? Current().first : Current().second; }
  std::string Text(unsigned id) const;
  void SetText(unsigned id, const std::string& text);
  bool Checked(unsigned id) const;

  // The fields of pair i's statement, and reading its records once.
  std::vector<std::string> Columns(int i) const;
  void LoadPair(int i);
  // Trims both variables of pair i by the default percentages.
  void TrimByDefault(int i);
  void ShowPair();
  void RefreshFields();
  void OnPairChanged();
  void RestoreSettings();
  void TitleGroups();
  void OnSortColumn(int column);
  void OnListClick(const QPoint& point, int row);
  void AfterMarksChanged();

  void OnTrimmingDefault(int group);
  void OnTrimmingEdit(int group);
  void OnTrimmingKind(int group, bool byValue);
  void OnTrimmingTyped(int group, unsigned id);
  void ShowTrimmingState(int group);
  // The Default and Edit buttons of both groups, enabled while records are included.
  void EnableTrimmingChoice(bool enable);
  void Refuse(int message, unsigned focus);

  // Builds the cross graph of pair `pair` into `parent`, whose root `root`
  // holds the report tools.
  Vis2Graph* BuildCrossGraph(Vis2Tools* root, Vis2Set* parent, const draw::Size& size, int pair);
  // The correlation of pair i, or its message when too few records are kept.
  bool Correlate(int i);
  CVis2ViewMultiReport* ShowReport(const std::vector<int>& pairs);

  dao::Database* m_db;
  std::string m_tableName;
  std::string m_queryName;
  std::vector<std::string> m_firsts, m_seconds;
  StatSourceFlags m_flags;
  TALVOModel* m_model;
  std::string m_condition;
  std::vector<PairStatistics> m_pairs;
  std::vector<Shown> m_shown;
  int m_current = 0;
  ui::ImageList m_images;
  desstat::NumericEditFilter m_filter;
};
