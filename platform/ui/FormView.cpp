/*
 * Hosts dialog-style controls on a form widget that lives inside the scroll view's viewport, so
 * the controls scroll with the view. OnCreate builds the form from the dialog template and sizes
 * it through SetFormSize, which also sets the scroll range. OnScrolled then shifts the form
 * opposite to the scroll position. UpdateData runs the subclass's DoDataExchange against the
 * form's controls.
 */
#include "platform/ui/FormView.h"

#include "platform/draw/Gdi.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Resources.h"

namespace ui {

FormView::FormView(unsigned templateId, QWidget* parent)
    : ScrollView(parent), m_templateId(templateId), m_form(new QWidget(Viewport())) {}

bool FormView::OnCreate() {
  // A zero template leaves the form empty and size unset, so code that builds controls on
  // GetForm() must call SetFormSize itself.
  if (m_templateId == 0) return true;
  const DialogTemplate* t = Resources::FindDialog(m_templateId);
  if (!t) return false;
  // The font goes on first because the dialog units below, and so every control and the form size,
  // derive from it.
  m_form->setFont(TemplateFont(*t));
  const DialogUnits units(m_form->font());
  if (!BuildControls(m_form, *t, units)) return false;
  SetFormSize(TemplateSize(*t, units));
  return true;
}

void FormView::SetFormSize(QSize size) {
  m_form->resize(size);
  SetScrollSizes(draw::MM_TEXT, draw::Size(size.width(), size.height()));
  // Setting the scroll sizes may change the scroll position, so the form is placed again to match
  // it.
  OnScrolled();
}

void FormView::OnInitialUpdate() {
  // The members reach the controls before the base update, which may trigger the first paint.
  UpdateData(false);
  ScrollView::OnInitialUpdate();
}

void FormView::OnScrolled() { m_form->move(-GetDeviceScrollPosition()); }

QRect FormView::GetControlRect(unsigned id) const {
  QWidget* w = GetDlgItem(id);
  if (!w) return {};
  // The form's corner is at minus the scroll position, so the mapped rectangle already includes
  // the scroll offset.
  return QRect(w->mapTo(Viewport(), QPoint(0, 0)), w->size());
}

bool FormView::UpdateData(bool saveAndValidate) {
  return ExchangeData(m_form, saveAndValidate, [this](DataExchange* dx) { DoDataExchange(dx); });
}

}  // namespace ui
