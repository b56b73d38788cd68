#pragma once
// "Inspection Data" (dialog 181): the covariate readings of one unit at a
// time in table Inspections, browsed, added, changed and deleted on a form
// drawn like the scheme views (the shared rules are DataEntryView's).  Any
// number of covariates is edited in five label and edit rows that page
// through them (CovarValueList).  The units are those of table Events: a
// unit whose last inspection is deleted stays in the list.  The covariates
// are read once, when the view opens.

#include <memory>
#include <string>
#include <vector>

#include "corelib/views/CovarListEdit.h"
#include "corelib/views/CovarValueList.h"
#include "corelib/views/DataEntryView.h"

class CSchmDataEntryInsp : public DataEntryView {
 public:
  std::string SchemeTitle() const override { return "Inspection Data"; }
  enum : unsigned {
    IDD = 181,
    IDC_EVENTS = 1062,
    IDC_READINGS_LABEL = 1069,
    IDC_VALUE_FIRST = 1021,  // the five value edits 1021 to 1025
  };
  // The labels of the five rows.
  static constexpr unsigned kLabelIds[CovarValueList::kRows] = {1026, 1027, 1029, 1030, 1031};
  // The working age of an inspection lies in [0, kMaxWorkingAge].
  static constexpr double kMaxWorkingAge = 1000000;

  CSchmDataEntryInsp();
  ~CSchmDataEntryInsp() override;

  void OnInitialUpdate() override;
  void OnDraw(draw::DC* dc) override;
  // Opens the events data-entry view of the model.
  void OnButtEvents();

  const CovarValueList* GetValueList() const { return m_valueList.get(); }

 protected:
  void ExchangeValues(ui::DataExchange* dx) override;
  bool ReadValues() override;
  void ShowValues() override;
  std::vector<std::string> Covariates() override { return m_names; }
  std::string DeleteQuestion() const override;

 private:
  std::vector<std::string> m_names;
  // The values the list reads and shows: one per covariate, never moved.
  std::vector<double> m_values;
  CovarListEdit m_edits[CovarValueList::kRows];
  std::unique_ptr<CovarValueList> m_valueList;
};
