#pragma once
// The private messages that the modelling library's windows send to the
// program's main frame.

#include "platform/sys/MessageBus.h"

// A modeless tool dialog has gone (wParam 0; lParam the dialog's address,
// an identity that is never read): the current model forgets the dialog
// when it is the one it keeps.
inline constexpr unsigned WM_MODELESS_DIALOG_CLOSED = sys::WM_USER + 0x101;
// The Weibull PHM scheme view asks for derived covariates (lParam 0):
// wParam 1 a composite covariate, 2 lagged covariates.  The answer is 1
// when a modelling document is open, else 0.
inline constexpr unsigned WM_ADD_DERIVED_COVARIATES = sys::WM_USER + 0x102;
inline constexpr int kAddCompositeCovariate = 1;
inline constexpr int kAddLaggedCovariates = 2;
