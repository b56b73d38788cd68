/*
 * Asks which hazard ratio to show, offering three radio buttons. OnInitDialog disables each ratio
 * whose cost or downtime inputs from the model are zero, records the reason, and checks the first
 * enabled ratio; clicks then set m_type. Pointer moves over the dialog and over each radio, seen
 * through mouseMoveEvent and an event filter, reach OnPointerMoved, which shows the reason of a
 * disabled ratio in a tip window while the pointer is on it. The tip windows are kept in g_tips
 * and shared across dialog instances.
 */
#include "corelib/views/CDlgHazardRatio.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>

#include "corelib/views/CPopupText.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
using D = CDlgHazardRatio;

// Indexed by ratio type minus one, as in choose below, and by position in the loops over the three
// ratios.
constexpr unsigned kRadios[3] = {D::IDC_FIXED_COST, D::IDC_DOWNTIME, D::IDC_DOWNTIME_COST};

ui::DialogTemplate RatioTemplate() {
  ui::DialogTemplate t{"Display Ratio Type", 186, 82, 0, "MS Sans Serif", 8, {}};
  t.controls = {
      {ControlKind::Radio, D::IDC_FIXED_COST, "&Fixed Cost Ratio", 14, 12, 100, 12, ui::cs::kGroup},
      {ControlKind::Radio, D::IDC_DOWNTIME, "&Downtime Ratio", 14, 32, 100, 12},
      {ControlKind::Radio, D::IDC_DOWNTIME_COST, "Downtime &Cost Ratio", 14, 52, 100, 12},
      {ControlKind::DefButton, ui::IDOK, "OK", 129, 10, 50, 14},
      {ControlKind::Button, ui::IDCANCEL, "Cancel", 129, 30, 50, 14},
  };
  return t;
}

const ui::ResourceModule& Module() {
  static const ui::ResourceModule module = [] {
    ui::ResourceModule m;
    m.name = "CORELIB ratio type";
    m.dialogs[D::IDD] = RatioTemplate();
    return m;
  }();
  return module;
}

const ui::ResourceRegistration g_registration(Module());

// One tip window per ratio, made on first use and shared by every
// instance of the dialog for as long as the program runs (the main window
// owns them).
QPointer<CPopupText> g_tips[3];

}  // namespace

CDlgHazardRatio::CDlgHazardRatio(const OptModel* model, QWidget* parent) : ui::Dialog(IDD, parent), m_model(model) {
  // Each click records its ratio; OnOK is not overridden, so the opener reads m_type after the
  // dialog ends.
  OnCommand(IDC_FIXED_COST, [this] { m_type = HRT_FIXED_COST; });
  OnCommand(IDC_DOWNTIME, [this] { m_type = HRT_DOWNTIME; });
  OnCommand(IDC_DOWNTIME_COST, [this] { m_type = HRT_DOWNTIME_COST; });
}

bool CDlgHazardRatio::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  m_type = HRT_NONE;
  m_reasons = {};
  const double cp = m_model ? m_model->GetCp() : 0, tp = m_model ? m_model->GetTp() : 0;
  const double ap = m_model ? m_model->GetAp() : 0, tf = m_model ? m_model->GetTf() : 0;
  const double af = m_model ? m_model->GetAf() : 0;
  // Only the first call takes effect, so the earliest enabled ratio in the order fixed cost,
  // downtime, downtime cost is checked.
  const auto choose = [this](HAZARD_RATIO_TYPE type) {
    if (m_type != HRT_NONE) return;
    m_type = type;
    ui::CheckRadioButton(this, IDC_FIXED_COST, IDC_DOWNTIME_COST, kRadios[type - 1]);
  };

  if (cp != 0)
    choose(HRT_FIXED_COST);
  else
    m_reasons[0] = " Fixed Cost is zero in Replacement Group";
  // A negative downtime duration is not refused. Example: cp 0, tp 2, af 0, ap 3, tf 1 disables
  // fixed cost and downtime, so downtime cost is checked.
  if (tp == 0)
    m_reasons[1] = " Downtime Duration is zero in Replacement Group";
  else if (tp > 0 && af == 0)
    m_reasons[1] = " Downtime Cost is zero in Failure Group";
  else
    choose(HRT_DOWNTIME);
  if (ap == 0)
    m_reasons[2] = " Downtime Cost is zero in Replacement Group";
  else if (ap > 0 && tf == 0)
    m_reasons[2] = " Downtime Duration is zero in Failure Group";
  else
    choose(HRT_DOWNTIME_COST);

  for (int i = 0; i < 3; ++i) {
    QWidget* radio = GetDlgItem(kRadios[i]);
    if (!radio) continue;
    if (!m_reasons[i].empty()) radio->setEnabled(false);
    // A disabled button passes the pointer on to the dialog.
    radio->setMouseTracking(true);
    radio->installEventFilter(this);
  }
  setMouseTracking(true);
  // With all three ratios disabled, OK stays disabled and only Cancel ends the dialog.
  ui::EnableDlgItem(this, ui::IDOK, m_type != HRT_NONE);
  return true;
}

void CDlgHazardRatio::OnPointerMoved(QPoint global) {
  for (int i = 0; i < 3; ++i) {
    // Enabled ratios have no reason, and no tip is shown for them.
    if (m_reasons[i].empty()) continue;
    QWidget* radio = GetDlgItem(kRadios[i]);
    if (!radio) continue;
    const QPoint corner = radio->mapToGlobal(QPoint(0, 0));
    const bool inside = QRect(corner, radio->size()).contains(global);
    QPointer<CPopupText>& tip = g_tips[i];
    // The first hover makes the tip, parented to the main window; later hovers reuse it, moving it
    // to the radio's corner and resetting its text.
    if (inside && !tip) {
      tip = new CPopupText;
      tip->Create(corner, ui::AfxGetMainWnd(), kRadios[i]);
      tip->SetWindowText(m_reasons[i]);
      tip->ShowDelayed(0);
    } else if (inside) {
      tip->SetWindowText(m_reasons[i]);
      tip->move(corner);
      tip->ShowDelayed(0);
    } else if (tip) {
      // Leaving the radio cancels the tip but keeps the window for the next hover.
      tip->Cancel();
    }
  }
}

bool CDlgHazardRatio::eventFilter(QObject* watched, QEvent* event) {
  // Sees moves over the radios, since the dialog's own mouseMoveEvent does not get them.
  if (event->type() == QEvent::MouseMove)
    OnPointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  return ui::Dialog::eventFilter(watched, event);
}

void CDlgHazardRatio::mouseMoveEvent(QMouseEvent* event) {
  // Covers moves over the dialog area outside the radios, so a tip can be cancelled when the
  // pointer leaves a radio.
  OnPointerMoved(event->globalPosition().toPoint());
  ui::Dialog::mouseMoveEvent(event);
}
