#pragma once
// The display text of a field value as the record sets hand it over: one
// free function without state, used by the descriptive statistics for the
// texts of the records they list.
//
// Texts by variant type: Empty and Null "", Integer "%d", Long "%ld",
// Single "%g", Double "%lg", Currency its plain decimal text, Date
// "%m/%d/%Y", String itself, Boolean "TRUE" / "FALSE", Byte "%d" (its
// number: the statistics read every value back as a number).  Any other
// type word gives VariantTypeText.

#include <string>

#include "platform/db/Variant.h"

std::string VariantToText(const dao::Variant& value);

// The text of a value whose type word carries no readable value: "Array
// of " when the array flag (0x2000) is set, then "Pointer to " when the
// by-reference flag (0x4000) is set, then the base type's constant name
// ("VT_I4", "VT_DISPATCH", ... for base types 0 to 13, 16 to 31 and 64 to
// 72; nothing for other base types).  Without either flag: the constant
// name of the types 9, 10, 12, 13, 16, 18 to 31 and 64 to 72, "Fish" for
// any type word that has no name.
std::string VariantTypeText(unsigned vartype);
