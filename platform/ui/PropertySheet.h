#pragma once
// A property sheet in wizard mode: a modal window that shows one page at a
// time, with the buttons Back, Next, Finish and Cancel below the pages.
//
// Pages.  A page is built from its dialog template (looked up across
// libraries) when it is first shown; OnInitDialog then runs once (the base
// moves the members into the controls).  Every time a page becomes the
// active one, OnSetActive runs (the base enables Back and Next); a page
// that answers false is skipped in the direction of travel.  The sheet
// does not own its pages.
//
// Moving.  Next asks the page (OnWizardNext: 0 the following page, -1
// stay, else the template number of the page to go to), then lets it
// validate (OnKillActive; the base runs UpdateData(true), whose refusal
// keeps the page).  Back asks OnWizardBack the same way but does not
// validate: going back loses nothing the user may still correct.  Finish
// validates, then asks OnWizardFinish and ends the sheet with ID_WIZFINISH.
// Cancel, Escape and the close box ask OnQueryCancel, run OnCancel and end
// the sheet with IDCANCEL.  A page's own buttons press the sheet's buttons
// through PressButton.
//
// Window.  The sheet takes the font of its first page.  The pages sit at
// the top left, as large as the largest page; the button row lies below
// them (buttons of 50 by 14 dialog units of the sheet's font, 4 units
// apart).  The window has no layout: a page may
// move or shrink it (to cut off the sheet's own buttons when its dialog
// carries its own).

#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlIds.h"

class QPushButton;

namespace ui {

class DataExchange;
class PropertySheet;

// Wizard buttons (SetWizardButtons).
inline constexpr unsigned PSWIZB_BACK = 0x1;
inline constexpr unsigned PSWIZB_NEXT = 0x2;
inline constexpr unsigned PSWIZB_FINISH = 0x4;
inline constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;
// Buttons to press (PressButton).
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_CANCEL = 5;
// The ids of the sheet's buttons; ID_WIZFINISH is also the result of a finished wizard.
inline constexpr unsigned ID_WIZBACK = 0x3023;
inline constexpr unsigned ID_WIZNEXT = 0x3024;
inline constexpr unsigned ID_WIZFINISH = 0x3025;

class PropertyPage : public QWidget, public CmdTarget {
 public:
  explicit PropertyPage(unsigned templateId);

  unsigned GetTemplateId() const { return m_templateId; }
  // The sheet that shows the page (null before it is added).
  PropertySheet* GetSheet() const { return m_sheet; }
  bool IsCreated() const { return m_created; }
  QWidget* GetDlgItem(unsigned id) const { return ui::GetDlgItem(this, id); }
  template <class T>
  T* GetDlgItemAs(unsigned id) const {
    return dynamic_cast<T*>(GetDlgItem(id));
  }
  bool UpdateData(bool saveAndValidate = true);

  virtual bool OnSetActive();
  virtual bool OnKillActive();
  virtual int OnWizardNext() { return 0; }
  virtual int OnWizardBack() { return 0; }
  virtual bool OnWizardFinish() { return true; }
  virtual bool OnQueryCancel() { return true; }
  virtual void OnCancel() {}

 protected:
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange*) {}
  bool event(QEvent* event) override;

 private:
  friend class PropertySheet;
  // Builds the controls and runs OnInitDialog the first time; false when
  // the template is missing or a control cannot be made.
  bool Create();

  unsigned m_templateId;
  PropertySheet* m_sheet = nullptr;
  bool m_created = false;
};

class PropertySheet : public QDialog, public CmdTarget {
 public:
  explicit PropertySheet(const std::string& caption, QWidget* parent = nullptr);
  ~PropertySheet() override;

  void AddPage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  PropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return m_active; }
  PropertyPage* GetActivePage() const { return GetPage(m_active); }
  // Shows page `index` (the old page is not asked); false when it cannot be shown.
  bool SetActivePage(int index);

  // Runs the wizard from the first page: ID_WIZFINISH or IDCANCEL; -1 when
  // there is no page or a page's template is missing.  The parent may go
  // during the loop, as for Dialog::DoModal (see Dialog.h): the sheet then
  // ends with IDCANCEL.
  int DoModal();
  void SetWizardButtons(unsigned flags);
  unsigned GetWizardButtons() const { return m_buttons; }
  // Acts as a click of the sheet's button `button` (PSBTN_*), also while
  // the sheet's own button is disabled or cut off (a page's own buttons
  // stand in for them); false for an unknown button.
  bool PressButton(int button);
  void EndDialog(int result) { done(result); }
  // The sheet's button with id ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH or IDCANCEL.
  QPushButton* GetSheetButton(unsigned id) const;

 protected:
  void reject() override;

 private:
  // Goes from the active page by `step` (+1 or -1) or to the page of
  // template `target`, skipping pages that refuse activation.
  bool Move(int step, int target);
  bool Activate(int index);
  void Back();
  void Next();
  void Finish();
  void Cancel();

  std::vector<QPointer<PropertyPage>> m_pages;
  int m_active = -1;
  unsigned m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
  QWidget* m_pageArea;
  QPushButton* m_back;
  QPushButton* m_next;
  QPushButton* m_finish;
  QPushButton* m_cancel;
};

}  // namespace ui
