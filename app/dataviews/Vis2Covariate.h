#pragma once
// The graph of one covariate of one unit (or of one history of a unit)
// against working age or calendar time: the readings as a series of
// points, one horizontal line per finite warning limit, and a position
// marker at the selected point.  On a calendar-time axis the graph labels
// its x ticks with dates itself.  The title (the covariate's name and its
// unit of measure) stands rotated along the left edge.
//
// The multi-graph view makes one per covariate, places it, creates its
// elements and feeds it with SetData; clicking a point makes the graph the
// hit object and remembers the point's x (GetSelectedX).
//
// LoadPointsFromTable fills a series from two fields of a table or query.

#include <cstdint>
#include <string>
#include <vector>

#include "plotlib/Vis2Graph.h"

class Vis2PointArray;
class Vis2VertLine;

namespace dao {
class Database;
}

class Vis2Covariate : public Vis2Graph {
  DECLARE_SERIAL(Vis2Covariate)

 public:
  static constexpr std::int32_t kNoHistory = static_cast<std::int32_t>(0x80000000u);

  // `limits` (may be null) stays with the caller and must outlive the graph.
  Vis2Covariate(const std::vector<double>* limits, bool workingAgeAxis, unsigned char captionMode,
                std::int32_t history);
  ~Vis2Covariate() override;

  // After the graph part: name, unit, last sampling date, measure unit,
  // age unit, axis, caption mode, history; the series, limit lines and
  // marker are found again among the children.
  void Serialize(serial::Archive& ar) override;

  // Creates the series, the limit lines and the marker (once).
  void CreateElements();
  // The readings (x and y of one length); `constant` when all y are equal;
  // `xRange` null or the start and end that the x axis must cover;
  // `historyStarts` the indexes of the readings that begin a new history of
  // the unit (each history's line and area are drawn on their own).
  void SetData(const std::vector<double>& x, const std::vector<double>& y, bool constant, const double* xRange,
               const std::vector<std::size_t>& historyStarts = {});
  // Puts the marker's line at x (drawn on the window when there is one).
  void SetMarker(double x);

  std::string GetCovariateName() const { return m_name; }
  void SetCovariateName(const std::string& name) { m_name = name; }
  const std::string& GetUnit() const { return m_unit; }
  void SetUnit(const std::string& unit) { m_unit = unit; }
  void SetMeasureUnit(const std::string& unit) { m_measureUnit = unit; }
  void SetAgeUnit(const std::string& unit) { m_ageUnit = unit; }
  void SetLastSamplingDate(const std::string& date) { m_lastSamplingDate = date; }
  double GetSelectedX() const { return m_selectedX; }
  void SetSelectedX(double x) { m_selectedX = x; }
  bool WorkingAgeAxis() const { return m_ageAxis != 0; }

  Vis2PointArray* Points() const { return m_points; }
  // One entry per limit; null for a limit of +infinity.
  const std::vector<Vis2PointArray*>& LimitLines() const { return m_limitLines; }
  Vis2VertLine* Marker() const { return m_marker; }
  // "Name (unit)", or the name alone without a unit of measure.
  std::string Title() const;

  void OnDraw() override;
  // A graph on the printed page: the graph, the marker, the page texts of
  // the inspection graphs (heading, caption, time, page number, axis name,
  // the unit's last working age and sampling date) and, on the first graph
  // of a page, the unit's name above it.  A graph outside the page prints
  // nothing.
  void OnPrint(draw::DC* dc, ui::PrintInfo* info) override;
  MouseAction OnMouse(const MouseStatus& status) override;

  // How many graphs of `graphHeight` fit on a page of `dc`: whole inches
  // of the printed height (ui::PrintedHeightMils) less one, at least 1.
  static int GraphsPerPage(const draw::DC& dc, int graphHeight);
  // A print job begins: its first graph carries the unit's name, whatever
  // the job before printed last.
  static void BeginPrintJob();

 protected:
  Vis2Covariate();

 private:
  void DrawDateLabels();
  void DrawTitle();

  Vis2PointArray* m_points = nullptr;
  std::vector<Vis2PointArray*> m_limitLines;
  Vis2VertLine* m_marker = nullptr;
  std::string m_name, m_unit, m_lastSamplingDate;
  int m_autoY = 1, m_autoX = 1;
  double m_selectedX = -1;
  unsigned char m_captionMode = 1;
  int m_titleFont = -1;
  const std::vector<double>* m_limits = nullptr;
  std::string m_measureUnit, m_ageUnit;
  std::int32_t m_history = kNoHistory;
  unsigned char m_ageAxis = 1;
};

// Fills `series` with the pairs of fields `xField` and `yField` of the rows
// of `table` that satisfy `condition` (the user's own WHERE text, empty for
// all rows) and gives the extent of each field.  0 when done (also, doing
// nothing, for an empty table or field name); 1 when no row satisfies the
// condition (the series stays as it was); 2 after a database error, which
// is shown.
int LoadPointsFromTable(Vis2PointArray* series, dao::Database* db, const std::string& table,
                        const std::string& xField, const std::string& yField, double& xMin, double& xMax,
                        double& yMin, double& yMax, const std::string& condition);
