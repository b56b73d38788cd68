/*
 * Turns a record-set field value into display text, and turns a variant type word into readable
 * constant names when the value carries no printable content. VariantToText formats each scalar
 * type directly and passes any other type word to VariantTypeText. That function splits off the
 * array and by-reference flags and looks the base type up through TypeName.
 */
#include "corelib/data/VariantToText.h"

#include <array>
#include <string_view>

#include "platform/sys/Format.h"

namespace {

constexpr unsigned kArrayFlag = 0x2000;
constexpr unsigned kByRefFlag = 0x4000;

// The constant names of the variant types, by type number; "" where the
// number names no type.
std::string_view TypeName(unsigned type) {
  // Positions 14 and 15 are empty, so those numbers count as unnamed.
  static constexpr std::array<std::string_view, 32> kLow = {
      "VT_EMPTY", "VT_NULL",  "VT_I2",      "VT_I4",       "VT_R4",      "VT_R8",   "VT_CY",      "VT_DATE",
      "VT_BSTR",  "VT_DISPATCH", "VT_ERROR", "VT_BOOL",    "VT_VARIANT", "VT_UNKNOWN", "",        "",
      "VT_I1",    "VT_UI1",   "VT_UI2",     "VT_UI4",      "VT_I8",      "VT_UI8",  "VT_INT",     "VT_UINT",
      "VT_VOID",  "VT_HRESULT", "VT_PTR",   "VT_SAFEARRAY", "VT_CARRAY", "VT_USERDEFINED", "VT_LPSTR", "VT_LPWSTR"};
  static constexpr std::array<std::string_view, 9> kHigh = {
      "VT_FILETIME", "VT_BLOB", "VT_STREAM", "VT_STORAGE", "VT_STREAMED_OBJECT",
      "VT_STORED_OBJECT", "VT_BLOB_OBJECT", "VT_CF", "VT_CLSID"};
  if (type < kLow.size()) return kLow[type];
  // Types 64 to 72 map to kHigh[0] to kHigh[8]. Types 32 to 63 and anything above 72 have no name.
  if (type >= 64 && type < 64 + kHigh.size()) return kHigh[type - 64];
  return {};
}

}  // namespace

std::string VariantTypeText(unsigned vartype) {
  // With a flag set, the base is the low 12 bits: 0x2003 gives "Array of VT_I4" and 0x6008 "Array
  // of Pointer to VT_BSTR". An unnamed base leaves only the prefix.
  if (vartype & (kArrayFlag | kByRefFlag)) {
    std::string text;
    if (vartype & kArrayFlag) text += "Array of ";
    if (vartype & kByRefFlag) text += "Pointer to ";
    return text + std::string(TypeName(vartype & 0xFFF));
  }
  const std::string_view name = TypeName(vartype);
  // Without flags, an unnamed type word gives "Fish" rather than an empty text.
  return name.empty() ? "Fish" : std::string(name);
}

std::string VariantToText(const dao::Variant& value) {
  using V = dao::Variant;
  switch (value.GetType()) {
    case V::vtEmpty:
    case V::vtNull: return {};
    case V::vtInteger: return sys::strprintf("%d", static_cast<int>(value.GetNumber()));
    case V::vtLong: return sys::strprintf("%ld", static_cast<long>(value.GetNumber()));
    // The value is narrowed to float before printing, so %g shows it at single precision.
    case V::vtSingle: return sys::strprintf("%g", static_cast<double>(static_cast<float>(value.GetNumber())));
    case V::vtDouble: return sys::strprintf("%lg", value.GetNumber());
    case V::vtCurrency: return value.AsString();
    case V::vtDate: return value.AsDate().Format("%m/%d/%Y");
    case V::vtString: return value.GetString();
    // Any non-zero number counts as TRUE.
    case V::vtBoolean: return value.GetNumber() != 0 ? "TRUE" : "FALSE";
    case V::vtByte: return sys::strprintf("%d", static_cast<int>(value.GetNumber()));
    default: return VariantTypeText(static_cast<unsigned>(value.GetType()));
  }
}
