/*
 * Implements the wizard sheet and its pages: a page builds its controls from its dialog template
 * on first activation, and the sheet moves between pages through Activate and Move, which set
 * m_active and ask the page's OnSetActive. The four buttons are bound by command id to
 * PressButton, which runs Back, Next, Finish or Cancel; those call the page's wizard hooks and
 * then Move or end the dialog. Pages are held through QPointer, so a page deleted elsewhere reads
 * as null.
 */
#include "platform/ui/PropertySheet.h"

#include <algorithm>

#include <QPushButton>

#include "platform/ui/CommandIds.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Resources.h"

namespace ui {

namespace {
// The button row, in dialog units of the sheet's font.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;
}  // namespace

PropertyPage::PropertyPage(unsigned templateId) : m_templateId(templateId) { hide(); }

bool PropertyPage::Create() {
  // A second call returns at once, so OnInitDialog runs only once per page.
  if (m_created) return true;
  const DialogTemplate* t = Resources::FindDialog(m_templateId);
  if (!t) return false;
  setFont(TemplateFont(*t));
  const DialogUnits units(font());
  if (!BuildControls(this, *t, units)) return false;
  resize(TemplateSize(*t, units));
  m_created = true;
  OnInitDialog();
  return true;
}

bool PropertyPage::UpdateData(bool saveAndValidate) {
  return ExchangeData(this, saveAndValidate, [this](DataExchange* dx) { DoDataExchange(dx); });
}

bool PropertyPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool PropertyPage::OnSetActive() {
  if (m_sheet) m_sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return true;
}

bool PropertyPage::OnKillActive() { return UpdateData(true); }

bool PropertyPage::event(QEvent* event) {
  if (DeliverWindowMessage(this, event)) return true;
  return QWidget::event(event);
}

PropertySheet::PropertySheet(const std::string& caption, QWidget* parent)
    : QDialog(parent), m_pageArea(new QWidget(this)) {
  setWindowTitle(QString::fromStdString(caption));
  auto button = [this](unsigned id, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    SetControlId(b, id);
    b->setAutoDefault(false);
    return b;
  };
  m_back = button(ID_WIZBACK, "< &Back");
  m_next = button(ID_WIZNEXT, "&Next >");
  m_finish = button(ID_WIZFINISH, "Finish");
  m_cancel = button(IDCANCEL, "Cancel");
  OnCommand(ID_WIZBACK, [this] { PressButton(PSBTN_BACK); });
  OnCommand(ID_WIZNEXT, [this] { PressButton(PSBTN_NEXT); });
  OnCommand(ID_WIZFINISH, [this] { PressButton(PSBTN_FINISH); });
  OnCommand(IDCANCEL, [this] { PressButton(PSBTN_CANCEL); });
  // Starts with Back and Next enabled and Finish hidden.
  SetWizardButtons(m_buttons);
}

PropertySheet::~PropertySheet() {
  // The pages belong to the caller.
  for (PropertyPage* p : m_pages)
    if (p) {
      // Reparenting to null keeps the dialog's destruction of its children from deleting the
      // caller's pages, and clearing m_sheet leaves no pointer to the dead sheet.
      p->setParent(nullptr);
      p->m_sheet = nullptr;
    }
}

void PropertySheet::AddPage(PropertyPage* page) {
  page->m_sheet = this;
  page->setParent(m_pageArea);
  page->hide();
  m_pages.push_back(page);
}

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)].data() : nullptr;
}

QPushButton* PropertySheet::GetSheetButton(unsigned id) const {
  switch (id) {
    case ID_WIZBACK: return m_back;
    case ID_WIZNEXT: return m_next;
    case ID_WIZFINISH: return m_finish;
    case IDCANCEL: return m_cancel;
    default: return nullptr;
  }
}

void PropertySheet::SetWizardButtons(unsigned flags) {
  m_buttons = flags;
  m_back->setEnabled(flags & PSWIZB_BACK);
  m_next->setEnabled(flags & PSWIZB_NEXT);
  m_finish->setVisible(flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
  m_finish->setEnabled(flags & PSWIZB_FINISH);
}

int PropertySheet::DoModal() {
  if (m_pages.empty()) return -1;
  QSize area;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    PropertyPage* p = m_pages[i];
    const DialogTemplate* t = p ? Resources::FindDialog(p->GetTemplateId()) : nullptr;
    if (!t) return -1;
    // The sheet takes the font of its first page.
    if (i == 0) setFont(TemplateFont(*t));
    // The page area takes the largest width and the largest height over all pages, each measured
    // in its own template font.
    area = area.expandedTo(TemplateSize(*t, DialogUnits(TemplateFont(*t))));
  }
  const DialogUnits units(font());
  const int buttonWidth = units.X(kButtonWidth), buttonHeight = units.Y(kButtonHeight);
  const int gapX = units.X(kGap), gapY = units.Y(kGap);
  // Room for the four buttons: with 75-pixel buttons and 6-pixel gaps, at least 4 × 81 + 6 = 330
  // wide.
  area.setWidth(std::max(area.width(), 4 * (buttonWidth + gapX) + gapX));
  m_pageArea->setGeometry(QRect(QPoint(0, 0), area));
  int x = area.width();
  // Buttons are placed right to left from the right edge, so Cancel is rightmost and Back
  // leftmost.
  for (QPushButton* b : {m_cancel, m_finish, m_next, m_back}) {
    x -= buttonWidth + gapX;
    b->setGeometry(x, area.height() + gapY, buttonWidth, buttonHeight);
  }
  resize(area.width(), area.height() + buttonHeight + 2 * gapY);
  for (PropertyPage* p : m_pages)
    if (p) p->hide();
  m_active = -1;
  // With no active page, Move(1, 0) tries page 0 and then the following ones until one accepts
  // activation.
  if (!Move(1, 0)) return -1;
  return RunModal(*this, static_cast<int>(IDCANCEL));
}

bool PropertySheet::SetActivePage(int index) {
  PropertyPage* old = GetActivePage();
  if (!GetPage(index) || !Activate(index)) return false;
  // The old page is hidden only after the new one accepted, so a refusal leaves the sheet as it
  // was.
  if (old && old != GetActivePage()) old->hide();
  return true;
}

bool PropertySheet::Activate(int index) {
  PropertyPage* page = GetPage(index);
  if (!page || !page->Create()) return false;
  const int old = m_active;
  // m_active changes before OnSetActive so the page sees itself as the active page; on refusal it
  // is restored and the page hidden unless it was already the active one.
  m_active = index;
  page->move(0, 0);
  page->show();
  page->raise();
  if (page->OnSetActive()) return true;
  if (index != old) page->hide();
  m_active = old;
  return false;
}

bool PropertySheet::Move(int step, int target) {
  const int old = m_active;
  int index = old + step;
  // A positive target picks the page of that template; if it refuses, the walk goes on from there
  // in the step direction.
  if (target > 0) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(),
                           [target](PropertyPage* p) { return p && p->GetTemplateId() == static_cast<unsigned>(target); });
    if (it == m_pages.end()) return false;
    index = static_cast<int>(it - m_pages.begin());
  }
  for (; index >= 0 && index < GetPageCount(); index += step)
    if (index != old && Activate(index)) {
      if (PropertyPage* before = GetPage(old)) before->hide();
      return true;
    }
  return false;
}

void PropertySheet::Back() {
  PropertyPage* page = GetActivePage();
  if (!page) return;
  const int r = page->OnWizardBack();
  if (r != -1) Move(-1, r);
}

void PropertySheet::Next() {
  PropertyPage* page = GetActivePage();
  if (!page) return;
  const int r = page->OnWizardNext();
  // OnWizardNext is asked before validation; -1 or a failed OnKillActive keeps the current page.
  if (r == -1 || !page->OnKillActive()) return;
  Move(1, r);
}

void PropertySheet::Finish() {
  PropertyPage* page = GetActivePage();
  // With no active page the sheet ends at once.
  if (page && (!page->OnKillActive() || !page->OnWizardFinish())) return;
  done(static_cast<int>(ID_WIZFINISH));
}

void PropertySheet::Cancel() {
  PropertyPage* page = GetActivePage();
  if (page && !page->OnQueryCancel()) return;
  if (page) page->OnCancel();
  done(static_cast<int>(IDCANCEL));
}

bool PropertySheet::PressButton(int button) {
  switch (button) {
    case PSBTN_BACK: Back(); return true;
    case PSBTN_NEXT: Next(); return true;
    case PSBTN_FINISH: Finish(); return true;
    case PSBTN_CANCEL: Cancel(); return true;
    default: return false;
  }
}

// Routed through Cancel instead of the plain QDialog reject, so a page's OnQueryCancel can keep
// the sheet open.
void PropertySheet::reject() { Cancel(); }

}  // namespace ui
