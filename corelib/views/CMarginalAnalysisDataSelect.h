#pragma once
// "Marginal Analysis Data Select" (dialog 171): the choices of every
// member of the open model's marginal family, which the family object
// (MarginalFamily.h) keeps and checks.  Units are checked by their icon
// (Shift checks a range from the last one checked); master events get an
// output event and precedence, master variables an output name.  More
// Models goes to the next member or adds one from a base member, Back to
// the one before.  OK writes the mapping tables and builds the first
// member's working tables in one transaction; a failure keeps the dialog
// open with every table as it was.  After IDOK the opener reads the
// family (names and the flags stored and changed) and gives the members
// after the first their Models rows (MarginalFamily::CopyModelRow).

#include <QPoint>

#include "corelib/views/CNumEdit.h"
#include "corelib/views/MarginalFamily.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"

class TALVOModel;
namespace ui {
class ListCtrl;
struct NotifyInfo;
}  // namespace ui

class CMarginalAnalysisDataSelect : public ui::Dialog {
 public:
  enum : unsigned {
    IDD = 171,
    IDC_PROJECT_TITLE = 1046,
    IDC_BASE_NAME = 1047,
    IDC_NUMBER = 1139,
    IDC_DESCRIPTION = 1049,
    IDC_IDENTS = 1118,
    IDC_EVENTS = 1123,
    IDC_EVENT = 1019,
    IDC_PRECEDENCE = 1128,
    IDC_APPLY_EVENT = 1130,
    IDC_RESET_EVENTS = 1143,
    IDC_SELECTED_EVENTS = 1126,
    IDC_VARIABLES = 1124,
    IDC_VARIABLE = 1020,
    IDC_APPLY_VARIABLE = 1131,
    IDC_RESET_VARIABLES = 1144,
    IDC_MORE_MODELS = 1132,
    IDC_BACK = 1140,
    IDC_DELETE_THIS = 1145,
  };
  enum : unsigned { IDI_UNCHECKED = 187, IDI_CHECKED = 212 };

  // `model` (not owned) is the open model; `parent` is not used.
  explicit CMarginalAnalysisDataSelect(TALVOModel* model, QWidget* parent = nullptr);

  MarginalFamily& Family() { return m_family; }
  TALVOModel* Model() const { return m_model; }
  // The user's click on the icon of unit `row`.
  void ClickIdent(int row, bool shift);
  // The OK step: 1 close with OK, -1 close as cancelled, 0 stay.
  int BuildModelTables();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // The dialog is dragged by any point of its client area that no
  // control covers, as by its caption.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  ui::ListCtrl* ListOf(unsigned id) const;
  bool MayModify();
  void FillIdentList();
  void FillEventList();
  void FillVariableList();
  void ShowMember();
  void ShowInputsOf(const std::string& output);
  void OnApplyEvent();
  void OnApplyVariable();
  void OnVariableSelection();
  void OnMoreModels();
  void OnBack();
  void OnDeleteThis();

  TALVOModel* m_model;
  MarginalFamily m_family;
  bool m_loaded = false;
  ui::ImageList m_images;
  CNumEdit m_precedence;
  QPoint m_dragOffset;
  bool m_dragging = false;
};
