#pragma once
// Notifications of controls to their owner.  A control reports what the
// user did (a click, a change of text or selection, a label edit, a header
// click, ...) as a NotifyInfo with its control id and a code; the first
// window object above the control that is a CmdTarget (a dialog, a view, a
// frame) receives it through CmdTarget::OnNotifyMsg.  A control class may
// see its own notifications first (OnNotifyReflect) and keep them from the
// owner.  A click of a push button (BN_CLICKED) travels as the command of
// the button's id, so it reaches the owner's command map (and, for a view,
// the rest of the command route).

#include <cstdint>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>
#include <QWidget>


namespace ui {

// Codes, with the values of the common controls.
// Buttons
inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_DOUBLECLICKED = 5;
// Edits
inline constexpr int EN_SETFOCUS = 0x100;
inline constexpr int EN_KILLFOCUS = 0x200;
inline constexpr int EN_CHANGE = 0x300;
// Combo boxes (user actions only, as in the common controls)
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
// List boxes (user actions only)
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
// Common to list and tree controls
inline constexpr int NM_CUSTOMDRAW = -12;  // an item is about to be drawn: the owner may set its colours
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RETURN = -4;
inline constexpr int NM_RCLICK = -5;
inline constexpr int NM_RDBLCLK = -6;
inline constexpr int NM_SETFOCUS = -7;
inline constexpr int NM_KILLFOCUS = -8;
// List controls
inline constexpr int LVN_ITEMCHANGING = -100;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int LVN_DELETEITEM = -103;
inline constexpr int LVN_BEGINLABELEDIT = -105;
inline constexpr int LVN_ENDLABELEDIT = -106;
inline constexpr int LVN_COLUMNCLICK = -108;
inline constexpr int LVN_GETDISPINFO = -150;  // asks for an item's image (I_IMAGECALLBACK)
inline constexpr int LVN_KEYDOWN = -155;
inline constexpr int LVN_ENDSCROLL = -181;
// Headers
inline constexpr int HDN_ENDTRACK = -301;
// Tree controls
inline constexpr int TVN_SELCHANGING = -401;
inline constexpr int TVN_SELCHANGED = -402;
inline constexpr int TVN_DELETEITEM = -403;
inline constexpr int TVN_ITEMEXPANDING = -405;
inline constexpr int TVN_ITEMEXPANDED = -406;
inline constexpr int TVN_BEGINLABELEDIT = -410;
inline constexpr int TVN_ENDLABELEDIT = -411;
inline constexpr int TVN_KEYDOWN = -412;
// Up-down controls: the position is about to change (result non-zero
// refuses it), then the scroll notices the owner gets from the control.
inline constexpr int UDN_DELTAPOS = -722;
inline constexpr int SCN_THUMBPOSITION = 0x10004;
inline constexpr int SCN_ENDSCROLL = 0x10008;

// A colour that keeps the control's own (NM_CUSTOMDRAW).
inline constexpr std::uint32_t CLR_DEFAULT = 0xFF000000;

struct NotifyInfo {
  unsigned id = 0;               // the control's id
  int code = 0;
  QWidget* control = nullptr;
  std::intptr_t item = 0;        // tree controls: the item handle
  std::intptr_t oldItem = 0;     // tree selection changes: the item before
  int index = -1;                // list controls, list and combo boxes: the item index
  int subItem = -1;              // list controls: the column
  std::string text;              // label edits: the new text
  bool hasText = false;          // end of a label edit: false when it was cancelled
  int key = 0;                   // key-down notifications: the Qt key code
  QPoint point;                  // mouse notifications: the point in the control
  unsigned oldState = 0, newState = 0;  // LVN_ITEMCHANGED: item states
  int pos = 0, delta = 0;        // up-down controls
  int image = -1;                // LVN_GETDISPINFO: the answer, an index of the image list
  std::uint32_t textColor = CLR_DEFAULT, backColor = CLR_DEFAULT;  // NM_CUSTOMDRAW: the answer (0x00BBGGRR)
  std::intptr_t result = 0;      // the answer to the control
};

// A control class that sees its own notifications first (reflection):
// returning true keeps the notification from the owner.  A reflector named
// for controls with SetReflector is removed from them when it is
// destroyed, so a notification never reaches a reflector that is gone (nor
// another object made at its address).
class NotifyReflector {
 public:
  NotifyReflector() = default;
  virtual ~NotifyReflector();
  NotifyReflector(const NotifyReflector&) = delete;
  NotifyReflector& operator=(const NotifyReflector&) = delete;
  virtual bool OnNotifyReflect(NotifyInfo& info) = 0;

 private:
  friend void SetReflector(QWidget* control, NotifyReflector* reflector);
  std::vector<QPointer<QWidget>> m_controls;  // the controls it is named for
};
// Names the reflector of a control (a window object attached to a plain Qt
// widget), for as long as both exist; null removes it.  Widgets that derive
// from NotifyReflector are their own reflector.
void SetReflector(QWidget* control, NotifyReflector* reflector);

// Sends `info` (its id and control are filled in) to the control's own
// reflection handler and then, unless that kept it, to the owner.
// Returns the answer (info.result).
std::intptr_t NotifyOwner(QWidget* control, NotifyInfo& info);
std::intptr_t NotifyOwner(QWidget* control, int code);

}  // namespace ui
