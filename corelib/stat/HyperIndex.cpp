/*
 * A mixed-radix counter over the joint states of several covariates. m_digits holds one digit per
 * level and m_sizes holds its radix, with digit 0 moving fastest. operator++ steps the digits like
 * an odometer and raises m_overflow after the last state. operator= decodes a state number into
 * digits in the same order, so counting up from 0 reaches the same digits as assigning the step
 * number, for 0 to StateCount() - 1.
 */
#include "corelib/stat/HyperIndex.h"

#include <algorithm>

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

void HyperIndex::SetIndexArray(const char* digits) { std::copy(digits, digits + m_digits.size(), m_digits.begin()); }

void HyperIndex::SetZero() { std::fill(m_digits.begin(), m_digits.end(), 0); }

long HyperIndex::StateCount() const {
  long n = 1;
  for (const char s : m_sizes) n *= s;
  return n;
}

HyperIndex& HyperIndex::operator++() {
  // An overflowed index no longer moves; only operator= clears the flag.
  if (m_overflow) return *this;
  for (size_t i = 0; i < m_digits.size(); ++i) {
    ++m_digits[i];
    if (m_digits[i] < m_sizes[i]) {
      m_overflow = false;
      return *this;
    }
    // Carry: with sizes {2,3}, digits {1,0} become {0,1}; from {1,2} every digit wraps to 0 and
    // m_overflow stays set.
    m_digits[i] = 0;
    m_overflow = true;
  }
  return *this;
}

HyperIndex& HyperIndex::operator=(long a) {
  SetZero();
  std::int32_t rest = static_cast<std::int32_t>(a);
  for (size_t i = 0; rest != 0 && i < m_digits.size(); ++i) {
    if (m_sizes[i] == 0) break;
    m_digits[i] = static_cast<char>(rest % m_sizes[i]);
    rest /= m_sizes[i];
  }
  // With sizes {2,3}, a = 5 gives digits {1,2}; a = 6 leaves a remainder of 1, so the digits are
  // {0,0} and overflow is set.
  m_overflow = rest != 0;
  return *this;
}

bool HyperIndex::IsInitial() const {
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
