#pragma once
// "Exclude History" (dialog 164): one row per history with its label and
// a minimum working age.  Clicking a row's icon marks the history to be
// left out (Shift extends a marking from the last marked row); clicking
// elsewhere on the row edits its age, and "Apply to All Histories" gives
// every row the age typed.  The opener's arrays change only on OK: the
// keep flags (1 keep, 0 left out) and, for every kept history, its age.

#include <optional>
#include <string>
#include <vector>

#include "corelib/views/CEditHook.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"

namespace ui {
class ListCtrl;
struct NotifyInfo;
}  // namespace ui

class CSelectHistories : public ui::Dialog {
 public:
  enum : unsigned { IDD = 164, IDC_HISTORIES = 1131, IDC_APPLY_TO_ALL = 1098 };
  // The icons of a kept and of a left-out history.
  enum : unsigned { IDI_NOT_MARKED = 187, IDI_MARKED = 188 };
  // The columns: the age cell is the label that can be edited; the
  // history cell carries the icon and is shown first.
  enum { kAgeColumn = 0, kHistoryColumn = 1 };

  // The arrays are indexed alike, one entry per history; they must outlive
  // the dialog.  `parent` is not used: the dialog has none.
  CSelectHistories(const std::vector<std::string>& labels, std::vector<double>& minimumAges,
                   std::vector<unsigned char>& keep, QWidget* parent = nullptr);

  // Whether row `row` is marked (to be left out) now.
  bool IsMarked(int row) const { return m_keep[row] == 0; }
  // The user's click at `point` (list coordinates) on row `row`, column
  // `column`, with or without Shift.
  void Click(int row, int column, const QPoint& point, bool shift);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  ui::ListCtrl* List() const;
  void OnClick(ui::NotifyInfo& info);
  void OnEndLabelEdit(ui::NotifyInfo& info);

  const std::vector<std::string>& m_labels;
  std::vector<double>& m_minimumAges;
  std::vector<unsigned char>& m_keepOut;
  std::vector<unsigned char> m_keep;  // the marks while the dialog runs
  std::optional<int> m_anchor;
  ui::ImageList m_images;
  CEditHook m_hook;
};
