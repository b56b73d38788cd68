#pragma once
// "Display Ratio Type" (dialog 232): before a sensitivity graph of a
// decision model with the cost-and-availability objective, the ratio to
// vary: the fixed-cost, downtime or downtime-cost ratio.  A ratio that
// makes no sense for the entered costs is disabled, and the pointer over
// it shows why; the first available one is preselected, and without any
// only Cancel remains.  The opener reads m_type after OK.

#include <array>
#include <string>

#include "corelib/decision/OptModel.h"
#include "platform/ui/Dialog.h"

class CDlgHazardRatio : public ui::Dialog {
 public:
  enum : unsigned { IDD = 232, IDC_FIXED_COST = 1154, IDC_DOWNTIME = 1176, IDC_DOWNTIME_COST = 1177 };

  // Over the decision model (not owned).
  explicit CDlgHazardRatio(const OptModel* model, QWidget* parent = nullptr);

  // Why a ratio (1, 2, 3) is not available; empty when it is.
  const std::string& Reason(int type) const { return m_reasons[static_cast<std::size_t>(type - 1)]; }
  // The pointer moved to `global` (screen coordinates): the tip of a
  // disabled ratio under it shows, the others hide.
  void OnPointerMoved(QPoint global);

  HAZARD_RATIO_TYPE m_type = HRT_NONE;

 protected:
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const OptModel* m_model;
  std::array<std::string, 3> m_reasons;
};
