#pragma once
// One joint state of several covariates: one digit per covariate (its band),
// digit i running from 0 to size i - 1.  Counting through the digits in
// mixed radix, digit 0 fastest, visits every joint state once; it indexes
// the rows and columns of the block matrices and the transition model's
// counts and rates.  At most 255 digits and 127 states per digit.

#include <cstdint>
#include <vector>

namespace serial {
class Archive;
}

class HyperIndex {
 public:
  HyperIndex() = default;
  // `depth` digits and sizes, all 0.
  explicit HyperIndex(unsigned char depth);
  HyperIndex(const char* sizes, unsigned char depth);
  explicit HyperIndex(const std::vector<char>& sizes);
  HyperIndex(const HyperIndex&) = default;
  // Takes the other's sizes, digits and flag.
  HyperIndex& operator=(const HyperIndex&) = default;

  // New depth and sizes (all 0 when none are given), every digit 0; the
  // overflow flag is left as it was.
  void SetDim(const char* sizes, unsigned char depth);

  unsigned char Depth() const { return static_cast<unsigned char>(m_digits.size()); }
  // True while counting has not passed the last state.
  bool InLimits() const { return !m_overflow; }
  char GetState(unsigned char i) const { return m_digits[i]; }
  void SetState(unsigned char i, char v) { m_digits[i] = v; }
  char GetMaxState(unsigned char i) const { return m_sizes[i]; }
  char& operator[](int i) { return m_digits[i]; }
  char operator[](int i) const { return m_digits[i]; }
  char* GetIndexArray() { return m_digits.data(); }
  const char* GetIndexArray() const { return m_digits.data(); }
  operator char*() { return m_digits.data(); }
  const char* GetMaxIndexArray() const { return m_sizes.data(); }
  // Copies Depth() digits; the flag is unchanged.
  void SetIndexArray(const char* digits);
  void SetIndexArray(const std::vector<char>& digits) { SetIndexArray(digits.data()); }
  // Every digit 0; the flag is unchanged.
  void SetZero();
  // The number of joint states, the product of the sizes (1 for depth 0).
  long StateCount() const;

  // The next state, digit 0 fastest; after the last state every digit is 0
  // and the overflow flag set.  Nothing happens while the flag is set.
  HyperIndex& operator++();
  // Digits from a number in mixed radix; the flag is set when it does not fit.
  HyperIndex& operator=(long a);

  bool IsInitial() const;
  bool IsFinal() const;
  // Equal first Depth() digits and equal flags.
  bool operator==(const HyperIndex& other) const;
  // Compared from digit 0 upwards; the first differing digit decides.
  bool operator>(const HyperIndex& other) const;

  // Archive form: int32 depth; when above 0, int32 flag, depth int32 digits
  // and depth int32 sizes.
  void Serialize(serial::Archive& ar);

 private:
  bool m_overflow = false;
  std::vector<char> m_digits;
  std::vector<char> m_sizes;
};

// Both archive operators call HyperIndex::Serialize, which reads or writes
// by the archive's direction.
serial::Archive& operator<<(serial::Archive& ar, HyperIndex& index);
serial::Archive& operator>>(serial::Archive& ar, HyperIndex& index);
