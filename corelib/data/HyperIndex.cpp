/*
 * Implements the mixed-radix counter: its digits move by ++ or are set from a number, checked
 * against the sizes, compared, and stored in an archive. The overflow flag records that counting
 * or a conversion went past the last state, and ++ does nothing while the flag is set.
 */
#include "corelib/data/HyperIndex.h"

#include <algorithm>
#include <string>

#include "platform/serial/Archive.h"

HyperIndex::HyperIndex(unsigned char depth) : m_digits(depth, 0), m_sizes(depth, 0) {}

HyperIndex::HyperIndex(const char* sizes, unsigned char depth) { SetDim(sizes, depth); }

HyperIndex::HyperIndex(const std::vector<char>& sizes) {
  SetDim(sizes.data(), static_cast<unsigned char>(sizes.size()));
}

void HyperIndex::SetDim(const char* sizes, unsigned char depth) {
  m_digits.assign(depth, 0);
  if (sizes != nullptr)
    m_sizes.assign(sizes, sizes + depth);
  else
    m_sizes.assign(depth, 0);
}

// Reads exactly Depth() values from `digits`, so the caller's array must hold that many.
void HyperIndex::SetIndexArray(const char* digits) { std::copy(digits, digits + m_digits.size(), m_digits.begin()); }

void HyperIndex::SetZero() { std::fill(m_digits.begin(), m_digits.end(), 0); }

long HyperIndex::StateCount() const {
  long n = 1;
  // Example: sizes {2, 3} give 6 states; any size of 0 gives 0.
  for (const char s : m_sizes) n *= s;
  return n;
}

HyperIndex& HyperIndex::operator++() {
  if (m_overflow) return *this;
  // Example with sizes {2, 3}: {1, 0} carries into digit 1 and becomes {0, 1}; {1, 2} wraps to {0,
  // 0} with the flag set.
  for (size_t i = 0; i < m_digits.size(); ++i) {
    ++m_digits[i];
    if (m_digits[i] < m_sizes[i]) {
      m_overflow = false;
      return *this;
    }
    m_digits[i] = 0;
    m_overflow = true;
  }
  return *this;
}

HyperIndex& HyperIndex::operator=(long a) {
  SetZero();
  std::int32_t rest = static_cast<std::int32_t>(a);
  // Example with sizes {2, 3}: 5 gives digit 0 = 1 and digit 1 = 2. For 6, a rest of 1 is left
  // after both digits, so the flag is set. A size of 0 stops the division with the rest still
  // counted.
  for (size_t i = 0; rest != 0 && i < m_digits.size(); ++i) {
    if (m_sizes[i] == 0) break;
    m_digits[i] = static_cast<char>(rest % m_sizes[i]);
    rest /= m_sizes[i];
  }
  m_overflow = rest != 0;
  return *this;
}

bool HyperIndex::IsInitial() const {
  // A depth-0 index is neither initial nor final.
  return !m_digits.empty() && std::none_of(m_digits.begin(), m_digits.end(), [](char d) { return d > 0; });
}

bool HyperIndex::IsFinal() const {
  if (m_digits.empty()) return false;
  for (size_t i = 0; i < m_digits.size(); ++i)
    if (m_digits[i] < m_sizes[i] - 1) return false;
  return true;
}

bool HyperIndex::operator==(const HyperIndex& other) const {
  return m_overflow == other.m_overflow && m_digits.size() == other.m_digits.size() &&
         std::equal(m_digits.begin(), m_digits.end(), other.m_digits.begin());
}

bool HyperIndex::operator>(const HyperIndex& other) const {
  const size_t n = std::min(m_digits.size(), other.m_digits.size());
  for (size_t i = 0; i < n; ++i)
    if (m_digits[i] != other.m_digits[i]) return m_digits[i] > other.m_digits[i];
  return false;
}

void HyperIndex::Serialize(serial::Archive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(m_digits.size());
    if (m_digits.empty()) return;
    ar << static_cast<std::int32_t>(m_overflow ? 1 : 0);
    for (const char d : m_digits) ar << static_cast<std::int32_t>(d);
    for (const char s : m_sizes) ar << static_cast<std::int32_t>(s);
    return;
  }
  std::int32_t depth = 0;
  ar >> depth;
  // A depth below 1 reads nothing more and leaves an empty index without the flag, the form
  // written for depth 0.
  if (depth < 1) {
    m_digits.clear();
    m_sizes.clear();
    m_overflow = false;
    return;
  }
  if (depth > 255) throw serial::ArchiveException(serial::ArchiveException::Cause::kGeneric, "state index of depth " + std::to_string(depth));
  // The flag, digits and sizes make 1 + 2 × depth int32 values; the archive is asked for all of
  // them before any is read.
  ar.RequireBytes(1 + 2 * static_cast<std::uint64_t>(depth), sizeof(std::int32_t));
  std::int32_t flag = 0;
  ar >> flag;
  m_overflow = flag != 0;
  const std::vector<std::int32_t> digits = ar.ReadArray<std::int32_t>(depth);
  const std::vector<std::int32_t> sizes = ar.ReadArray<std::int32_t>(depth);
  m_digits.resize(depth);
  m_sizes.resize(depth);
  for (int i = 0; i < depth; ++i) {
    // Each stored int32 keeps only its low byte.
    m_digits[i] = static_cast<char>(digits[i] & 0xFF);
    m_sizes[i] = static_cast<char>(sizes[i] & 0xFF);
  }
}

serial::Archive& operator<<(serial::Archive& ar, HyperIndex& index) {
  index.Serialize(ar);
  return ar;
}

serial::Archive& operator>>(serial::Archive& ar, HyperIndex& index) {
  index.Serialize(ar);
  return ar;
}
