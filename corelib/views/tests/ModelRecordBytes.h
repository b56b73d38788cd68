// The bytes of model records, written here from the record's layout field
// by field: the class record of TALVOModelFromDao, then the marker, five
// texts, the type and covariates bytes, the statistical model behind its
// version byte and the decision model behind its version byte.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace model_record {

using i32 = std::int32_t;
using u8 = std::uint8_t;
using u16 = std::uint16_t;

struct Bytes {
  std::vector<u8> data;
  template <typename T>
  Bytes& put(T v) {
    const auto* p = reinterpret_cast<const u8*>(&v);
    data.insert(data.end(), p, p + sizeof v);
    return *this;
  }
  template <typename T>
  Bytes& each(std::initializer_list<T> values) {
    for (T v : values) put(v);
    return *this;
  }
  // A narrow text: its length in one byte below 255, else 0xFF and 16 bits.
  Bytes& text(const std::string& s) {
    if (s.size() < 255) {
      put<u8>(static_cast<u8>(s.size()));
    } else {
      put<u8>(0xFF).put<u16>(static_cast<u16>(s.size()));
    }
    data.insert(data.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& add(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
};

// The class record that begins every stored model.
inline Bytes ClassRecord() {
  Bytes b;
  b.put<u16>(0xFFFF).put<u16>(0).put<u16>(17);
  const std::string name = "TALVOModelFromDao";
  b.data.insert(b.data.end(), name.begin(), name.end());
  return b;
}

// Marker, the five texts, model type and covariates flag.
inline Bytes Head(char marker, u8 type, u8 covariates) {
  Bytes b = ClassRecord();
  b.put(marker).text("Fleet").text("Pumps").text("").text("days").text("EUR");
  return b.put(type).put(covariates);
}

// A one-level block matrix: rows x columns doubles, row by row.
inline Bytes Matrix(i32 cols, i32 rows, const std::vector<double>& values) {
  Bytes b;
  b.put<i32>(1).put(cols).put(rows);
  for (double v : values) b.put(v);
  return b;
}

// The statistical model of version `version`: one covariate, Iron, with
// the bands from 0 and from 10, and a transition model estimated over one
// time interval.  With `tableMark` the stream names a working table.
inline Bytes StatPortion(u8 version, bool tableMark = false) {
  Bytes b;
  b.each<double>({0.5, 100.0, 2.5, 0.25, 0.125, 12.0, 1.5, 0.75, 0.0625, 80.0});
  b.each<i32>({1, 1, 1, 1, 1, /*n*/ 1, /*failures*/ 4, /*suspensions*/ 3});
  if (version == 2) b.each<i32>({2, 1});
  b.each<i32>({/*time*/ 1, /*event*/ 0, /*iterations*/ 9, /*residuals*/ 2});
  b.each<double>({0.3, 0.7});
  b.each<double>({0.4, 0.5, 1 - std::exp(-0.4), 1 - std::exp(-0.5)}).each<i32>({100, 0});
  b.each<double>({1.4, 1.5, 1 - std::exp(-1.4), 1 - std::exp(-1.5)}).each<i32>({1, 1});
  for (int m = 0; m < 3; ++m) {  // hessians and covariance of (alpha, beta, gamma)
    b.put<u16>(3).put<u16>(2);
    for (int i = 0; i < 9; ++i) b.put(m + 0.5 * i);
  }
  b.each<i32>({/*column*/ 5, /*limits*/ 2, /*group*/ 0});
  b.each<double>({0.05, 0.2, 6.0, 4.0, 0.001, 0.002, 30.0}).text("Iron");
  b.each<double>({0.0, 10.0}).each<double>({5.0, 15.0});
  if (tableMark)
    b.put<u8>(1).text("/tmp/TALVO7.tmp");
  else
    b.put<u8>(0);
  b.put<i32>(0);  // shape estimated
  // Transition model: flags, steps filter, one interval of 3 steps, 7 records.
  b.each<i32>({1, 1, 1, 1, 1}).each<double>({0.0, 0.0}).each<i32>({1, 7});
  b.put(0.0).put<i32>(3).put(6.0);
  b.put<u8>(1).add(Matrix(2, 2, {2, 1, 0, 3}));              // transition counts
  b.put<u8>(1).add(Matrix(1, 2, {3, 3}));                    // visits
  b.put<u8>(1).add(Matrix(2, 2, {2, 1, 0, 3}));              // rate counts
  b.put<u8>(1).add(Matrix(1, 2, {10, 12}));                  // exposure
  b.put<u8>(1).add(Matrix(2, 2, {0.6, 0.4, 0, 1}));          // empirical probabilities
  b.put<u8>(1).add(Matrix(2, 2, {-0.1, 0.1, 0, 0}));         // rates
  b.put<u8>(1).add(Matrix(2, 2, {-0.1, 0.1, 0, 0}));         // grouped rates
  for (int i = 0; i < 4; ++i) b.put<u8>(0);                  // optional sequences
  return b;
}

// The base part of a decision model after its policy byte.
inline Bytes DecisionBase(u8 objective, u8 version) {
  Bytes b;
  b.put(objective).each<double>({1.0, 9.0, 88.6, 0.0113, 0.2, 0.35}).text("EUR");
  b.each<u8>({1, 0, 1, 1});
  if (version >= 2) b.put(0.0121);
  return b;
}

// An OptModelPH tail over the two Iron states with a grid of two thresholds.
inline Bytes PHTail(u8 version) {
  Bytes b;
  b.put(5.0).put<u16>(2).each<double>({0.1, 0.2}).each<double>({40.0, 30.0}).each<double>({0.3, 0.4});
  b.add(Matrix(1, 2, {50, 20})).add(Matrix(1, 2, {10, 4})).add(Matrix(1, 2, {0, 0}));
  b.put(1e-5);
  if (version > 1) {
    b.each<double>({1000.0, 2.0}).put<i32>(1).each<double>({0.01, 0.9, 5.0}).put<i32>(200);
    b.each<i32>({1, 0, 0, 2}).each<i32>({1, 0, 1, 2});  // initial state 0, after maintenance 1
  }
  return b;
}

// The OptModelSW tail: the tolerance and, for the block policy, its tables.
inline Bytes SWTail(bool block) {
  Bytes b;
  b.put(1e-5);
  if (block) b.put<u16>(2).each<double>({0.5, 1.7}).each<double>({0.1, 0.2}).each<double>({0.3, 0.4});
  return b;
}

}  // namespace model_record
