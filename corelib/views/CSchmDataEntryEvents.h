#pragma once
// "Events Data" (dialog 182): the events of one unit at a time in table
// Events, browsed, added, changed and deleted on a form drawn like the
// scheme views (the shared rules are DataEntryView's), and new units with
// their first event "B".  Opened by the model document in its own frame.

#include "corelib/views/DataEntryView.h"

class CSchmDataEntryEvents : public DataEntryView {
 public:
  std::string SchemeTitle() const override { return "Events Data"; }
  enum : unsigned {
    IDD = 182,
    IDC_EVENT = 1029,
    IDC_EVENT_LABEL = 1061,
    IDC_NEW_UNIT = 1034,
    IDC_NEW_UNIT_LABEL = 1035,
    IDC_ENTER_UNIT = 1036,
    IDC_INSPECTIONS = 1076,
    IDC_NEW_UNIT_BOX = 1031,
  };

  CSchmDataEntryEvents();

  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;

  // Adds the unit named in the new-unit edit (blanks around it trimmed)
  // with its first event, unless it has events already; then shows it.
  void OnEnterNewUnit();
  // Opens the inspections data-entry view of the model.
  void OnEnterInspections();

 protected:
  void ExchangeValues(ui::DataExchange* dx) override;
  std::string DeleteQuestion() const override;
};
