/*
 * Runs the lag dialog. On init it fills the submodel combo with the existing submodels plus a
 * fresh name from NextSubmodelName, and adds one list row per request. The mode buttons reset
 * every row to the existing count for that mode. One edit-and-spin pair floats over the selected
 * row's Lag cell: CloseEditor writes its text back and PlaceEditor moves it on each click, scroll
 * end or column resize. OK checks the name, takes a pending edit, and replaces the caller's vector
 * with the checked requests that AddsLags accepts.
 */
#include "app/shell/CDlgLags.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>

#include "corelib/data/ModelTableSupport.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/views/CorelibResources.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SpinButtonCtrl.h"

CDlgLags::CDlgLags(TLDataBase0* database, std::vector<LagRequest>& requests, QWidget* parent)
    : ui::Dialog(IDD, parent), m_database(database), m_requests(&requests) {
  // The three radio buttons share SetMode, which stores the mode in the public m_mode that the
  // caller reads after OK.
  OnCommand(IDC_IGNORE_DEFAULTS, [this] { SetMode(kLagIgnoreDefaults); });
  OnCommand(IDC_USE_DEFAULTS, [this] { SetMode(kLagUseDefaults); });
  OnCommand(IDC_USE_BOTH, [this] { SetMode(kLagUseBoth); });
  // Each of these events can move the Lag cell or change the selected row, so each closes the
  // editor and places it again.
  for (int code : {ui::NM_CLICK, ui::LVN_ENDSCROLL, ui::HDN_ENDTRACK})
    OnNotify(IDC_LIST, code, [this](ui::NotifyInfo&) { OnListEvent(); });
}

ui::ListCtrl* CDlgLags::List() const { return GetDlgItemAs<ui::ListCtrl>(IDC_LIST); }
ui::SpinButtonCtrl* CDlgLags::Spin() const { return GetDlgItemAs<ui::SpinButtonCtrl>(IDC_LAG_SPIN); }

bool CDlgLags::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  // Without a model m_submodels stays empty, and the combo then offers only the new name.
  if (const ModelDocument* model = m_database->Model()) m_database->GetSubmodelList(model->GetModelName(), m_submodels, 0);
  m_submodel = NextSubmodelName(m_submodels, "Lags_");
  if (auto* box = GetDlgItemAs<QComboBox>(IDC_SUBMODEL)) {
    for (const std::string& s : m_submodels) box->addItem(QString::fromStdString(s));
    box->addItem(QString::fromStdString(m_submodel));
    // The new name is appended last and selected, so the default is a fresh submodel; a reused one
    // is checked in OnOK.
    box->setCurrentIndex(box->count() - 1);
  }
  ui::ListCtrl* list = List();
  list->SetView(ui::LVS_REPORT);
  list->SetExtendedStyle(ui::LVS_EX_CHECKBOXES | ui::LVS_EX_GRIDLINES | ui::LVS_EX_FULLROWSELECT);
  const int width = list->contentsRect().width();
  // Example: a 400-pixel list gives 112 pixels for Lag and 288 for names; integer division can
  // lose a pixel.
  list->InsertColumn(kLagColumn, "Lag", ui::LVCFMT_LEFT, width * 28 / 100);
  list->InsertColumn(kNameColumn, "Covariate Name", ui::LVCFMT_LEFT, width * 72 / 100);
  // Lag stays item column 0, which InsertItem fills, but is displayed after the name.
  list->SetColumnOrder({kNameColumn, kLagColumn});
  for (int i = 0; i < static_cast<int>(m_requests->size()); ++i) {
    // Row i is request i: rows are never sorted, and SetMode, PlaceEditor and OnOK all index
    // m_requests by row.
    list->InsertItem(i, std::to_string((*m_requests)[i].existingLag));
    list->SetItemText(i, kNameColumn, (*m_requests)[i].name);
  }
  if (auto* radio = GetDlgItemAs<QAbstractButton>(IDC_IGNORE_DEFAULTS)) radio->setChecked(true);
  if (ui::SpinButtonCtrl* spin = Spin()) {
    spin->SetBuddy(GetDlgItem(IDC_LAG_EDIT));
    spin->SetBuddyInt(true);
    spin->SetArrowKeys(true);
  }
  return true;
}

void CDlgLags::SetMode(int mode) {
  // The pending number is written first, then overwritten below, so an open edit never survives a
  // mode change.
  CloseEditor();
  m_mode = mode;
  ui::ListCtrl* list = List();
  for (int i = 0; i < list->GetItemCount(); ++i) {
    list->SetCheck(i, false);
    list->SetItemText(i, kLagColumn, std::to_string(ExistingLags((*m_requests)[i], mode)));
  }
}

void CDlgLags::CloseEditor() {
  QWidget* edit = GetDlgItem(IDC_LAG_EDIT);
  // The text is copied as typed, with no range check; with no edited row, or a hidden editor,
  // nothing is written.
  if (m_editedRow >= 0 && edit->isVisible()) List()->SetItemText(m_editedRow, kLagColumn, ui::GetWindowText(edit));
  edit->hide();
  GetDlgItem(IDC_LAG_SPIN)->hide();
}

void CDlgLags::OnListEvent() {
  CloseEditor();
  PlaceEditor();
}

void CDlgLags::PlaceEditor() {
  ui::ListCtrl* list = List();
  const int row = list->GetNextItem(-1, ui::LVNI_SELECTED);
  // With no selection, or the selected row scrolled out of view, the editor stays hidden and
  // m_editedRow keeps its last row.
  if (row < 0 || row < list->GetTopIndex() || row >= list->GetTopIndex() + list->GetCountPerPage()) return;
  const QRect cell = list->GetSubItemRect(row, kLagColumn, ui::LVIR_LABEL);
  const int height = cell.height();
  // Room for two "Z" glyphs plus 6 pixels, enough for two digits.
  const int editWidth = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("ZZ")) + 6;
  const QRect editBox(cell.left() + 12, cell.top(), editWidth, height);
  // Only inside the list's visible width (and within the Lag column).
  if (editBox.right() + height > list->contentsRect().right() || editBox.right() + height > cell.right()) return;
  QWidget* edit = GetDlgItem(IDC_LAG_EDIT);
  ui::SpinButtonCtrl* spin = Spin();
  // The cell is in list coordinates; the edit and spin are the dialog's children, so the point is
  // mapped to the dialog.
  const QPoint at = list->mapTo(this, editBox.topLeft());
  edit->setGeometry(QRect(at, editBox.size()));
  // A square of row height just right of the edit: an edit at x 120, 20 wide and 18 high, gets its
  // spin at x 140, 18 by 18.
  spin->setGeometry(QRect(at + QPoint(editWidth, 0), QSize(height, height)));
  const int lag = std::atoi(list->GetItemText(row, kLagColumn).c_str());
  // The spin cannot go below the count that exists for the current mode.
  spin->SetRange(ExistingLags((*m_requests)[row], m_mode), kMaxLags);
  spin->SetPos(lag);
  ui::SetWindowText(edit, std::to_string(lag));
  // CloseEditor and OnOK write the edit's text back to this row.
  m_editedRow = row;
  // Shown once the click that placed it has been handled.
  QTimer::singleShot(0, this, [this] {
    QWidget* editor = GetDlgItem(IDC_LAG_EDIT);
    editor->show();
    editor->raise();
    GetDlgItem(IDC_LAG_SPIN)->show();
    GetDlgItem(IDC_LAG_SPIN)->raise();
    editor->setFocus();
  });
}

void CDlgLags::OnOK() {
  const std::string submodel = TrimmedName(ui::GetDlgItemText(this, IDC_SUBMODEL));
  // On refusal the focus goes back to the combo and the dialog stays open.
  if (!AcceptSubmodelName(submodel, m_submodels)) {
    GotoDlgCtrl(IDC_SUBMODEL);
    return;
  }
  m_submodel = submodel;
  ui::ListCtrl* list = List();
  // Unlike CloseEditor, the pending text is taken only for a checked row, since unchecked rows
  // request 0 below.
  if (m_editedRow >= 0 && list->GetCheck(m_editedRow) && GetDlgItem(IDC_LAG_EDIT)->isVisible())
    list->SetItemText(m_editedRow, kLagColumn, ui::GetDlgItemText(this, IDC_LAG_EDIT));
  std::vector<LagRequest> kept;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    LagRequest request = (*m_requests)[i];
    // atoi turns text that is not a number into 0.
    request.requested = list->GetCheck(i) ? std::atoi(list->GetItemText(i, kLagColumn).c_str()) : 0;
    // Kept requests keep row order.
    if (AddsLags(request, m_mode)) kept.push_back(request);
  }
  *m_requests = std::move(kept);
  // The caller's vector is replaced before the dialog closes.
  ui::Dialog::OnOK();
}
