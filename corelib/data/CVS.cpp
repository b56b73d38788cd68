/*
 * Formats a defined value with %lg, otherwise "Not Defined".
 */
#include "CVS.h"

#include "platform/sys/Format.h"

std::string CVS::ValueText() const { return IsDefined() ? sys::strprintf("%lg", Value()) : "Not Defined"; }
