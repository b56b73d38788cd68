// The working files made from the model input tables of the open database.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "common/DBField.h"
#include "common/ExceptionReport.h"
#include "corelib/data/BinaryTable.h"
#include "corelib/data/Covar.h"
#include "corelib/data/DaoInTable.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"

// Uses the given input table or, when none is given, opens a DaoInTable over the inspections and
// events tables. If that open fails, or no working file name is free, the object stays as
// default-constructed; only the failed open shows a message.
BinaryTable::BinaryTable(TLDataBase0* db, const std::string& inspections, const std::string& events,
                         std::unique_ptr<AInTable> input)
    : BinaryTable() {
  if (!input) {
    auto table = std::make_unique<DaoInTable>(db, inspections, events);
    if (!table->Open(nullptr, 0)) {
      sys::MessageBox("Input data for modeling\r\nnot ready.", sys::MB_OK);
      return;
    }
    input = std::move(table);
  }
  const std::string name = NewWorkingFileName();
  if (name.empty()) return;
  // The empty file made for the name is this table's from now on.
  m_fileName = m_ownedFile = name;
  // Identity map: working column i reads input column i with no derivation mark, then a trailing
  // -1. For example, four fields give 0,1,2,3,-1, and since Create then gets count 4, it writes
  // the file without covariates.
  std::vector<int> map(input->NFields());
  std::iota(map.begin(), map.end(), 0);
  map.push_back(-1);
  if (!Create(name, input.get(), map.data(), input->NFields()))
    sys::MessageBox("Input data for modeling\r\nnot ready.(2)", sys::MB_OK);
}

// Opens the input with the covariates bound and passes the open table to the other CreateMD.
// Returns 0 when the open fails.
int BinaryTable::CreateMD(TLDataBase0* db, const std::string& inspections, const std::string& events, double dt,
                          unsigned M, Covar* covariates, int count, const HyperIndex* maintenance) {
  DaoInTable input(db, inspections, events);
  if (!input.Open(covariates, count)) {
    sys::MessageBox("Input data for modeling\r\n not ready.(5)", sys::MB_OK);
    return 0;
  }
  return CreateMD(input, dt, M, covariates, count, maintenance);
}

// Inserts a letter before the last dot of the path, trying A to Z in order. For example, "run.bin"
// gives "runA.bin", or "runB.bin" when that exists. With no dot the letter goes at the end, and
// when all 26 names exist the result is empty.
std::string BinaryTable::FillDataFileName(const std::string& tableFile) {
  const size_t dot = tableFile.rfind('.');
  const size_t at = dot == std::string::npos ? tableFile.size() : dot;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string name = tableFile;
    name.insert(at, 1, letter);
    if (!std::filesystem::exists(name)) return name;
  }
  return {};
}

// Names the fill-data file after the current working file and writes it. If either step fails it
// shows message (4) and returns an empty name.
std::string BinaryTable::FillDataMDFile(TLDataBase0* db, const std::string& inspections, const std::string& events,
                                        Covar* covariates, int count, const double* meanInterval,
                                        const double* sdInterval) {
  const std::string name = FillDataFileName(m_fileName);
  if (name.empty() ||
      !CreateFillDataMD(name, db, inspections, events, covariates, count, meanInterval, sdInterval)) {
    sys::MessageBox("Input data for modeling\r\n not ready.(4)", sys::MB_OK);
    return {};
  }
  return name;
}

// Opens the input with the covariates, then takes start values from the first row of
// CovariatesOnEvent whose Event is 'B'. Each covariate that the facade lists reads its column
// there; every other covariate starts at 0. A database exception is reported and gives 0, and null
// mean or deviation pointers pass 0.
int BinaryTable::CreateFillDataMD(const std::string& fileName, TLDataBase0* db, const std::string& inspections,
                                  const std::string& events, Covar* covariates, int count, const double* meanInterval,
                                  const double* sdInterval) {
  DaoInTable input(db, inspections, events);
  if (!input.Open(covariates, count)) {
    sys::MessageBox("Input data for modeling\r\n not ready.(3)", sys::MB_OK);
    return 0;
  }
  // The covariates that CovariatesOnEvent gives start values for (the
  // facade names what is missing).
  const auto named = db->GetCovariatesFromCovariatesOnEventTable(inspections);
  // A failed lookup returns 0 before any recordset is opened.
  if (!named) return 0;
  std::vector<double> starts(count, 0.0);
  try {
    auto rs = db->GetDaoDatabase()->OpenRecordset("SELECT * FROM CovariatesOnEvent WHERE Event='B'");
    // Only the first matching row is read.
    rs->MoveFirst();
    for (int i = 0; i < count; ++i) {
      const auto same = [&](const std::string& name) { return dao::SameName(name, covariates[i].Name()); };
      // SameName decides the match, so a covariate missing from the facade's list keeps its start
      // of 0.
      if (std::none_of(named->begin(), named->end(), same)) continue;
      starts[i] = DBField(rs.get(), covariates[i].Name());
    }
  } catch (const std::exception& e) {
    ReportError(e);
    return 0;
  }
  return CreateFillDataMD(fileName, input, covariates, count, meanInterval ? *meanInterval : 0.0,
                          sdInterval ? *sdInterval : 0.0, starts);
}
