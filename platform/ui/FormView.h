#pragma once
// A view laid out like a dialog: the controls of a dialog template (or
// controls built in code on GetForm()) on a form that scrolls with the
// view.  The scroll size is the form's size in pixels (MM_TEXT).  OnDraw
// paints beneath the controls, so a view can draw a diagram around them:
// GetControlRect gives a control's rectangle in client coordinates, where
// the form stands at minus the scroll position (add the scroll position to
// get the point in the drawing's coordinates).
//
// Clicks of the form's buttons are commands of the view (they travel the
// view's command route); other notifications reach the view's notify map.
// The first update moves the members into the controls (UpdateData(false)).

#include <QRect>

#include "platform/ui/ControlIds.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class DataExchange;

class FormView : public ScrollView {
 public:
  // Template `templateId` (0: controls are built in code on GetForm()).
  explicit FormView(unsigned templateId = 0, QWidget* parent = nullptr);

  // Builds the template's controls; false when the template is missing or a
  // control cannot be made (the frame then fails).
  bool OnCreate() override;
  void OnInitialUpdate() override;

  QWidget* GetForm() const { return m_form; }
  // Sets the form's size in pixels (and the scroll sizes).
  void SetFormSize(QSize size);
  QWidget* GetDlgItem(unsigned id) const { return ui::GetDlgItem(m_form, id); }
  template <class T>
  T* GetDlgItemAs(unsigned id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  // The control's rectangle in client coordinates (empty when missing).
  QRect GetControlRect(unsigned id) const;
  bool UpdateData(bool saveAndValidate = true);

 protected:
  virtual void DoDataExchange(DataExchange*) {}
  void OnScrolled() override;

 private:
  unsigned m_templateId;
  QWidget* m_form;
};

}  // namespace ui
