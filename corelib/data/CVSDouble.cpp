/*
 * Shows the constant with %lg, the same text ValueText gives.
 */
#include "CVSDouble.h"

#include "platform/sys/Format.h"

std::string CVSDouble::Text() const { return sys::strprintf("%lg", m_value); }
