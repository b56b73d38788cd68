#pragma once
// "Descriptive Statistics: One Variable Conditions" (dialog 186): the
// modeless dialog of the statistics of one variable, opened after the
// selection dialog (CDesStatistics1) stored its query.  It shows one
// chosen field (a variable) at a time: its records in a list where a
// click on a row's icon excludes or includes the record (Shift excludes a
// range), its trimming by percentage or by value, the percentiles of its
// report and its histogram classes (default, equal or non-equal).  Report
// opens a report window with the variable's histogram page and report
// page; Report All one window with the pages of every variable.
//
// The numbers are VariableStatistics' (corelib/stat), one per variable,
// read from the stored query on the variable's first display (or by
// Report All) and kept until the dialog closes.  Every setting the user
// applies is checked first; a refused one shows its message, focuses the
// edit at fault and changes nothing.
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
#include "corelib/stat/VariableStatistics.h"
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

class CDesStatistics1Con1 : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 186,
    IDC_PERCENTILES = 1054,
    IDC_LIMITS = 1055,
    IDC_BY_PERCENTAGE = 1090,
    IDC_BY_VALUE = 1091,
    IDC_RECORDS = 1092,
    IDC_TRIM_DEFAULT = 1093,
    IDC_TRIM_EDIT = 1094,
    IDC_LOWER_PERCENT = 1095,
    IDC_UPPER_PERCENT = 1096,
    IDC_LOWER_VALUE = 1097,
    IDC_UPPER_VALUE = 1098,
    IDC_APPLY_TRIMMING = 1099,
    IDC_INCLUDE_ALL = 1100,
    IDC_PERCENTILES_DEFAULT = 1101,
    IDC_TABLE_NAME = 1102,
    IDC_START = 1103,
    IDC_LENGTH = 1104,
    IDC_HIST_DEFAULT = 1106,
    IDC_HIST_EQUAL = 1107,
    IDC_HIST_NONEQUAL = 1108,
    IDC_RANGE = 1109,
    IDC_REPORT = 1110,
    IDC_APPLY_HISTOGRAM = 1111,
    IDC_VARIABLES = 1112,
    IDC_EXCLUDED = 1113,
    IDC_CLASSES = 1114,
    IDC_MISSING = 1115,
    IDC_NORMAL_CURVE = 1116,
    IDC_REPORT_ALL = 1117,
    IDC_TOTAL = 1118,
    IDC_NOT_NUMBERS = 1126,
  };

  // The variables are `fields` in order; the statistics read them from
  // query `queryName`, which selects the leading fields of `flags`.
  CDesStatistics1Con1(dao::Database* db, const std::string& tableName, const std::string& queryName,
                      const std::vector<std::string>& fields, const StatSourceFlags& flags, TALVOModel* model,
                      const std::string& condition, QWidget* parent = nullptr);
  ~CDesStatistics1Con1() override;

  // Opens the dialog as the model's modeless tool dialog and shows it;
  // null after "Error creating Dialog" when its window cannot be made.
  static CDesStatistics1Con1* Open(dao::Database* db, const std::string& tableName, const std::string& queryName,
                                   const std::vector<std::string>& fields, const StatSourceFlags& flags,
                                   TALVOModel* model, const std::string& condition);

  int VariableCount() const { return static_cast<int>(m_vars.size()); }
  int CurrentVariable() const { return m_current; }
  const std::string& VariableName(int i) const { return m_names[static_cast<std::size_t>(i)]; }
  const VariableStatistics& Variable(int i) const { return m_vars[static_cast<std::size_t>(i)]; }

  // Shows variable i as the Variables box does when it is chosen.
  void ChooseVariable(int i);
  // A click on list row `row`, on its icon or on its text.
  void ClickRecord(int row, bool onIcon, bool shift);
  void OnIncludeAll();
  // The Apply buttons; false, after the message, when the setting is refused.
  bool OnApplyTrimming();
  bool OnApplyHistogram();
  // Report and Report All; the view opened, or null.
  CVis2ViewMultiReport* OnReport();
  CVis2ViewMultiReport* OnReportAll();

  // The report's drawings of variable `variable` for a drawing of `size`
  // (1/1000 inch): the histogram graph page and the report page (whose
  // histogram has `size`).  The caller owns them.
  std::unique_ptr<Vis2Tools> MakeHistogramGraph(const draw::Size& size, int variable);
  std::unique_ptr<Vis2Tools> MakeReportPage(const draw::Size& size, int variable);
  // Registers the report tools, in their fixed order, on a drawing of `size`.
  static void RegisterReportTools(Vis2Tools* tools, const draw::Size& size);

 protected:
  bool OnInitDialog() override;

 private:
  struct Shown {
    bool shown = false;
    int anchor = -1;
  };

  ui::ListCtrl* List() const;
  VariableStatistics& Current() { return m_vars[static_cast<std::size_t>(m_current)]; }
  std::string Text(unsigned id) const;
  void SetText(unsigned id, const std::string& text);
  void SetReadOnly(unsigned id, bool readOnly);
  bool Checked(unsigned id) const;
  void EmptyUndo(unsigned id);

  // Reads the records of variable i once.
  void LoadVariable(int i);
  void ShowVariable();
  void FillList();
  void RefreshFields();
  void OnVariableChanged();
  void StoreShownSettings();
  void RestoreSettings();
  void OnSortColumn(int column);
  void OnListClick(const QPoint& point, int row);
  void AfterMarksChanged();

  void OnPercentilesDefault();
  void OnTrimmingDefault();
  void OnTrimmingEdit();
  void OnTrimmingKind(bool byValue);
  void OnTrimmingTyped(unsigned id);
  void ShowTrimmingState();
  void OnHistogramMode(int mode);
  void OnHistogramTyped(unsigned id);
  void ShowHistogram();
  // The default histogram of variable i, with its message when it cannot
  // be made; shown in the fields when asked.
  bool MakeDefaultHistogram(int i, bool show);
  void Refuse(int message, unsigned focus, unsigned disable);

  // The graph of the histogram of variable `variable` built into `parent`,
  // whose root `root` holds the report tools.
  Vis2Graph* BuildHistogram(Vis2Tools* root, Vis2Set* parent, const draw::Size& size, int variable);
  CVis2ViewMultiReport* ShowReport(const std::vector<int>& variables);

  dao::Database* m_db;
  std::string m_tableName;
  std::string m_queryName;
  std::vector<std::string> m_names;
  StatSourceFlags m_flags;
  TALVOModel* m_model;
  std::string m_condition;
  std::vector<VariableStatistics> m_vars;
  std::vector<Shown> m_shown;
  int m_current = 0;
  ui::ImageList m_images;
  desstat::NumericEditFilter m_filter;
};
