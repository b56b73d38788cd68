#pragma once
// The numbers of the modelling library's resources.  The library registers
// its resource module when it is loaded, so the program and the other
// libraries find these by number (ui::loadString).

// "Please create a field in Decisions table, IntegratedModelName ..."
inline constexpr unsigned kIdsCreateIntegratedModelField = 173;
// "This Submodel Name already exists. ..."
inline constexpr unsigned kIdsSubmodelExists = 174;
// "Both Downtime Durations equal 0. ..."
inline constexpr unsigned kIdsDowntimesZero = 175;

// The menus (with their accelerators) of the model's frames: the program's
// modelling menu, and the menu of the decision mode.
inline constexpr unsigned kModellingMenu = 129;
inline constexpr unsigned kDecisionMenu = 130;
