#pragma once
// "Display Transition Probabilities" (dialog 143): the settings of the
// transition-probability matrix report.  The dialog edits a working copy
// of the caller's settings and writes it back only on OK, once the
// observation interval is a positive number (trailing blanks allowed);
// Cancel leaves the caller's settings as they were.  Band and covariate
// choices are made from lists and need no check.

#include "corelib/stat/DispMatrixDescriptor.h"
#include "corelib/views/BandRangeChoice.h"
#include "platform/ui/Dialog.h"

class CDlgDispMatrix : public ui::Dialog {
 public:
  enum : unsigned { IDD = 143, IDC_INTERVAL = 1055, IDC_UNIT = 1149 };

  // `descriptor` (not owned) must be bound to a transition model whose
  // covariates are set and outlive the dialog.
  CDlgDispMatrix(DispMatrixDescriptor* descriptor, QWidget* parent = nullptr);

  // Runs the dialog over `descriptor` without a parent; true on OK.
  static bool Edit(DispMatrixDescriptor& descriptor);

  const DispMatrixDescriptor& WorkingCopy() const { return m_copy; }
  int OtherIndex() const { return m_other; }

  void UpdateListOther();
  void SetOtherDetails();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int Count() const;
  band_choice::BandRange RangeOf(int covariate) const;
  void StoreRange(int covariate, const band_choice::BandRange& range);
  void OnBandChosen(unsigned id);
  void OnSelchangeListDisplay();
  void OnSelchangeListOther();
  void OnIgnore();

  DispMatrixDescriptor* m_descriptor;
  DispMatrixDescriptor m_copy;
  int m_other = -1;
};
