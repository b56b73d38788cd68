/*
 * Drives a pair of combo boxes on a form, the submodel name (`m_nameId`) and its comment
 * (`m_commentId`). `Wire` connects their notifications, `Fill` loads the stored submodels of the
 * document's model, `Show` puts in a single fixed pair, `Picked` keeps both boxes on the same row,
 * and `Confirm` reads and checks the entries. The `m_touched` flag is set by any selection or edit
 * and lets `Confirm` ask before reusing a stored name. `Wire` and then `Fill` or `Show` are
 * expected before `Confirm`.
 */
#include "corelib/views/SubmodelChoice.h"

#include <vector>

#include <QComboBox>

#include "corelib/data/ModelDocument.h"
#include "corelib/data/TLDataBase0.h"
#include "corelib/views/CorelibResources.h"
#include "platform/sys/Prompter.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Notify.h"
#include "platform/ui/Resources.h"

namespace {

// Returns null when the form has no such control, and every helper below accepts null.
QComboBox* Box(QWidget* form, unsigned id) { return ui::GetDlgItemAs<QComboBox>(form, id); }

void Focus(QWidget* form, unsigned id) {
  if (QWidget* w = ui::GetDlgItem(form, id)) w->setFocus();
}

void Add(QComboBox* box, const std::string& text) {
  if (box) box->addItem(QString::fromStdString(text));
}

void Select(QComboBox* box, int row) {
  // A row past the end is ignored rather than selected.
  if (box && row < box->count()) box->setCurrentIndex(row);
}

}  // namespace

void SubmodelChoice::Wire(QWidget* form, const Registrar& on) {
  for (const unsigned id : {m_nameId, m_commentId}) {
    // A selection in either box moves the other box to the same row, so a stored name and its
    // comment stay paired.
    on(id, ui::CBN_SELCHANGE, [this, form, id] { Picked(form, id); });
    // Typing only marks the choice as touched; the other box is not synchronised.
    on(id, ui::CBN_EDITCHANGE, [this] { m_touched = true; });
  }
}

void SubmodelChoice::Fill(QWidget* form, const ModelDocument* document, const std::string& current,
                          const std::string& comment) {
  QComboBox* names = Box(form, m_nameId);
  QComboBox* comments = Box(form, m_commentId);
  for (QComboBox* box : {names, comments})
    if (box) box->clear();
  std::vector<std::string> stored, storedComments;
  TLDataBase0* database = document ? document->GetDataBase() : nullptr;
  // Without a document or database, `stored` stays empty and the next branch is taken.
  if (database) database->GetSubmodelsComments(document->GetModelName(), stored, storedComments);
  // With nothing stored, the current name and comment become the only entries, each selected.
  if (stored.empty()) {
    Add(names, current);
    Add(comments, comment);
    Select(names, 0);
    Select(comments, 0);
    return;
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    Add(names, stored[i]);
    // If there are fewer comments than names, the missing ones are filled with empty strings, so
    // row i of both boxes always belongs together.
    Add(comments, i < storedComments.size() ? storedComments[i] : std::string());
  }
  ui::ComboBox lookup;
  // Searching from -1 covers the whole list; a failed attach also gives -1.
  const int row = lookup.Attach(names) ? lookup.FindStringExact(-1, current) : -1;
  if (row >= 0) {
    Select(names, row);
    Select(comments, row);
    return;
  }
  // A current name that is not stored is shown as edit text with no row selected. For example,
  // with stored A and B and current C, the list holds A and B and the box reads C.
  for (QComboBox* box : {names, comments})
    if (box) box->setCurrentIndex(-1);
  ui::SetDlgItemText(form, m_nameId, current);
  ui::SetDlgItemText(form, m_commentId, comment);
}

void SubmodelChoice::Show(QWidget* form, const std::string& name, const std::string& comment) {
  // Each box is reduced to exactly the one given text.
  for (const auto& [id, text] : {std::pair{m_nameId, name}, std::pair{m_commentId, comment}}) {
    QComboBox* box = Box(form, id);
    if (!box) continue;
    box->clear();
    Add(box, text);
    Select(box, 0);
  }
}

void SubmodelChoice::Picked(QWidget* form, unsigned id) {
  m_touched = true;
  QComboBox* from = Box(form, id);
  QComboBox* other = Box(form, id == m_nameId ? m_commentId : m_nameId);
  // The row is copied only if the other box has that many rows.
  if (from && other && from->currentIndex() < other->count()) other->setCurrentIndex(from->currentIndex());
}

bool SubmodelChoice::Confirm(QWidget* form, std::string& name, std::string& comment) const {
  name = ui::GetDlgItemText(form, m_nameId);
  ui::ComboBox names;
  // The user is asked about replacing only when the choice was touched and the name matches a
  // stored entry; any answer other than Yes refocuses the name and fails. An untouched name that
  // matches is accepted without asking.
  if (m_touched && names.Attach(Box(form, m_nameId)) && names.FindStringExact(-1, name) >= 0 &&
      sys::MessageBox(ui::loadString(kIdsSubmodelExists), sys::MB_YESNO | sys::MB_ICONQUESTION) != sys::IDYES) {
    Focus(form, m_nameId);
    return false;
  }
  comment = ui::GetDlgItemText(form, m_commentId);
  // The length is counted in QString characters, not in bytes of the std::string.
  if (QString::fromStdString(comment).size() > kMaxComment) {
    sys::MessageBox("The comment exceeds the limitation of 50 characters,\nplease reduce it.", sys::MB_OK);
    Focus(form, m_commentId);
    return false;
  }
  return true;
}
