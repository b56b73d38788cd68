#pragma once
// Texts that the whole modelling library shares: the names of the standard
// scripts (stored programs and fields of the model rows), the separator of
// component-model names and the shared empty text.

#include <string>

inline constexpr const char* kSetupScriptName = "SetupScript";
inline constexpr const char* kInputVarScriptName = "InputVarScript";
inline constexpr const char* kOutputVarScriptName = "OutputVarScript";
inline constexpr const char* kModelDBAttachScriptName = "ModelDBAttachScript";
// Separates a base model name from a number in the generated names of
// integrated models; a name that the user gives a new model may not hold it.
inline constexpr const char* kComponentModelSeparator = "_CMOD_";

// The shared empty text of the command language.
extern const std::string g_EmptyString;
