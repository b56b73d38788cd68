#pragma once
// The build's mode, fixed when the program is built: the modelling mode
// (false, the program TALVOm) or the decision mode (true, TALVOd).  Every
// branch on the mode reads this constant.

#ifdef TALVO_DECISION_MODE
inline constexpr bool DECISION_MODE = true;
#else
inline constexpr bool DECISION_MODE = false;
#endif
