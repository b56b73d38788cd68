#pragma once
// Resource numbers of the estimation windows and their controls.

enum : unsigned {
  IDD_ITERATION_FORM = 104,  // the iteration form view
  IDD_PREPARING = 120,       // "TALVO is preparing working data, please wait ..."
  IDD_ITERATIONS = 199,      // the modeless iteration window

  IDC_ITER_LOCAL = 1014,               // iteration within an outer pass
  IDC_ITER_PREVIOUS_FUNCTION = 1015,
  IDC_ITER_CURRENT_FUNCTION = 1016,
  IDC_ITER_GLOBAL = 1017,              // the outer pass, or the iteration
  IDC_ITER_NAMES = 1020,
  IDC_ITER_PREVIOUS_VALUES = 1021,
  IDC_ITER_CURRENT_VALUES = 1022,
  IDC_ITER_PREVIOUS_DERIVATIVES = 1023,
  IDC_ITER_CURRENT_DERIVATIVES = 1024,
  IDC_ITER_GLOBAL_LABEL = 1092,
  IDC_ITER_LOCAL_LABEL = 1093,
};
