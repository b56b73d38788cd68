/*
 * Delivers control notifications: first to the control's reflector, then to the owning CmdTarget
 * above it. A reflector is the control itself when it derives from NotifyReflector; otherwise its
 * address is stored in a property of the control. Each reflector records its controls, so its
 * destructor can clear that property.
 */
#include "platform/ui/Notify.h"

#include <QVariant>
#include <QWidget>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlIds.h"

namespace ui {

namespace {
const char* const kReflector = "ui_reflector";

// A control that derives from NotifyReflector is used before any stored property.
NotifyReflector* ReflectorOf(QWidget* control) {
  if (auto* self = dynamic_cast<NotifyReflector*>(control)) return self;
  const QVariant v = control->property(kReflector);
  return v.isValid() ? reinterpret_cast<NotifyReflector*>(v.value<quintptr>()) : nullptr;
}
}  // namespace

// Clears only properties that still name this reflector; a control since given another reflector
// keeps it.
NotifyReflector::~NotifyReflector() {
  for (const QPointer<QWidget>& control : m_controls)
    if (control && control->property(kReflector).value<quintptr>() == reinterpret_cast<quintptr>(this))
      control->setProperty(kReflector, QVariant());
}

void SetReflector(QWidget* control, NotifyReflector* reflector) {
  if (!control) return;
  control->setProperty(kReflector, reflector ? QVariant::fromValue(reinterpret_cast<quintptr>(reflector))
                                             : QVariant());
  if (!reflector) return;
  // Entries for deleted controls are pruned each time a control is added.
  std::erase_if(reflector->m_controls, [](const QPointer<QWidget>& c) { return c.isNull(); });
  reflector->m_controls.emplace_back(control);
}

std::intptr_t NotifyOwner(QWidget* control, NotifyInfo& info) {
  info.control = control;
  info.id = GetDlgCtrlID(control);
  if (NotifyReflector* r = ReflectorOf(control))
    if (r->OnNotifyReflect(info)) return info.result;
  CmdTarget* owner = OwnerTargetOf(control->parentWidget());
  if (!owner) return info.result;
  // For a click, the owner's notification handler runs first; if it declines, the click goes on as
  // the command of the control's id. The answer is always 0.
  if (info.code == BN_CLICKED) {
    if (!owner->OnNotifyMsg(info)) owner->OnCmdMsg(info.id, nullptr);
    return 0;
  }
  owner->OnNotifyMsg(info);
  return info.result;
}

std::intptr_t NotifyOwner(QWidget* control, int code) {
  NotifyInfo info;
  info.code = code;
  return NotifyOwner(control, info);
}

}  // namespace ui
