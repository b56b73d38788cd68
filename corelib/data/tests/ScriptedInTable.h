#pragma once
// Test support for the working-file writers: an input table that delivers
// records from a list, with the layout of a model input table ("Record
// Type", "Working Age", "Oil Change", "Unit ID", then number covariates),
// and the bytes of a working file built by hand.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "corelib/data/AInTable.h"

inline constexpr double kInf = std::numeric_limits<double>::infinity();

struct InRecord {
  std::string type = {};
  double age = 0;
  std::vector<double> values = {};
  std::string oil = "N";
  std::string unit = "U1";
  // When >= 0 the table's error count becomes this as the record is delivered.
  int errors = -1;
  // Instead of this record the table reports a read error and closes.
  bool readError = false;
  // Instead of this record the table reports an ended stream (1) and stays open.
  bool warningEnd = false;
};

class ScriptedInTable : public AInTable {
 public:
  ScriptedInTable(std::vector<std::string> covariates, std::vector<InRecord> records, int unitWidth = 3)
      : m_covariates(std::move(covariates)), m_records(std::move(records)), m_unitWidth(unitWidth) {}

  int Open(const Covar*, int) override {
    ++opens;
    m_fields.assign(4 + m_covariates.size(), ATabField_tag{});
    m_type.assign(3, '\0');
    m_oil.assign(2, '\0');
    m_unit.assign(m_unitWidth + 1, '\0');
    m_fields[0] = Text("Record Type", m_type);
    m_fields[1].name = "Working Age";
    m_fields[1].size = 8;
    m_fields[2] = Text("Oil Change", m_oil);
    m_fields[3] = Text("Unit ID", m_unit);
    for (size_t i = 0; i < m_covariates.size(); ++i) {
      m_fields[4 + i].name = m_covariates[i];
      m_fields[4 + i].size = 8;
    }
    m_fieldCount = static_cast<int>(m_fields.size());
    m_open = 1;
    m_next = 0;
    m_errorCount = 0;
    return 1;
  }
  void Close() override { m_open = 0; }
  int ReadRecord(Progress&) override {
    if (!m_open) return 1;
    if (m_next >= m_records.size()) return -1;
    if (m_records[m_next].readError) {
      Close();
      return 1;
    }
    if (m_records[m_next].warningEnd) return 1;
    Load(m_records[m_next++]);
    return 0;
  }
  int MoveBack(long n) override {
    ++moveBacks;
    const long at = static_cast<long>(m_next) + n - 1;
    if (!m_open || at < 0 || at >= static_cast<long>(m_records.size())) return 0;
    m_next = static_cast<size_t>(at);
    Load(m_records[m_next++]);
    return 1;
  }

  int opens = 0;
  int moveBacks = 0;

 private:
  static ATabField_tag Text(const char* name, std::vector<char>& buffer) {
    ATabField_tag f;
    f.name = name;
    f.type = kFieldText;
    f.size = static_cast<int>(buffer.size());
    f.value.text = buffer.data();
    return f;
  }
  static void Put(std::vector<char>& buffer, const std::string& text) {
    std::fill(buffer.begin(), buffer.end(), '\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size() - 1));
  }
  void Load(const InRecord& r) {
    Put(m_type, r.type);
    Put(m_oil, r.oil);
    Put(m_unit, r.unit);
    m_fields[1].value.number = r.age;
    for (size_t i = 0; i < m_covariates.size(); ++i)
      m_fields[4 + i].value.number = i < r.values.size() ? r.values[i] : kInf;
    if (r.errors >= 0) m_errorCount = r.errors;
  }

  std::vector<std::string> m_covariates;
  std::vector<InRecord> m_records;
  int m_unitWidth;
  size_t m_next = 0;
  std::vector<char> m_type, m_oil, m_unit;
};

// File bytes built by hand, independently of the writer.
struct Bytes {
  std::string data;
  Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
  Bytes& i32(std::int32_t v) { return raw(&v, 4); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& text(const std::string& s) {
    data += s;
    return *this;
  }
  // `s` and NULs to `size` bytes.
  Bytes& padded(const std::string& s, size_t size) { return text(s + std::string(size - s.size(), '\0')); }
  Bytes& column(const std::string& name, int type, int size) {
    return i32(static_cast<int>(name.size())).text(name).i32(type).i32(size);
  }
  Bytes& raw(const void* p, size_t n) {
    data.append(static_cast<const char*>(p), n);
    return *this;
  }
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
