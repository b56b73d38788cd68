/*
 * Helpers shared by the event views. One builds a view's toolbar from a fixed button list and
 * appends scaled combo boxes. One reads the measure unit of "WorkingAge" from VarDescription,
 * whether VarDescription is a table or a query, and reports the outcome as a code. The others read
 * the first or last value of a query, collect unit idents into a list and an optional combo box,
 * show statement errors, and select a combo entry by its exact text.
 */
#include "app/dataviews/EventViewsSupport.h"

#include <QComboBox>

#include "common/DBField.h"
#include "corelib/data/TLDataBase0.h"
#include "platform/db/Database.h"
#include "platform/db/Exception.h"
#include "platform/db/QueryDef.h"
#include "platform/db/Recordset.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Prompter.h"
#include "plotlib/CToolBarPsComboBox.h"
#include "plotlib/CVisView.h"
#include "plotlib/PlotResources.h"

namespace eventviews {

using namespace plotlib;

// The count of 13 must match the literal passed to CreateToolBar below.
const unsigned kToolbarButtons[13] = {ID_TEST_SELECTOBJECT,     0, ID_ZOOM_RECTANGLE,  ID_ZOOM_ENLARGE, ID_ZOOM_REDUCE,
                                      0,  ID_ZOOM_FITWINVERTICALY, ID_ZOOM_FITWINHORIZONTALY, ID_ZOOM_FITWINDOW, 0,
                                      ID_TEST_FONTTABLE,        ID_TEST_COLORTABLE, ID_TEST_PENTABLE};

bool CreateToolbarWithBoxes(CVisView& view, QComboBox* boxes[], const unsigned ids[], const int widths[], int n) {
  // If the toolbar cannot be created, no box is made and `boxes` is left untouched.
  if (!view.CreateToolBar(IDR_VISVIEW, kToolbarButtons, 13)) return false;
  const double scale = view.logicalDpiX() / 96.0;
  for (int i = 0; i < n; ++i) {
    auto* box = new QComboBox;
    box->setObjectName(QString("id%1").arg(ids[i]));
    // Widths are given at 96 dpi and scaled to the screen: a width of 100 at 144 dpi becomes 150.
    box->setFixedWidth(static_cast<int>(widths[i] * scale));
    box->setMaxVisibleItems(12);
    view.ToolBar()->addSeparator();
    // The toolbar takes the box as its child, so the pointers stored in `boxes` do not own it.
    view.ToolBar()->addWidget(box);
    boxes[i] = box;
  }
  return true;
}

namespace {

void ReadUnit(dao::Database& db, std::string& unit) {
  auto rs = db.OpenRecordset("SELECT * FROM VarDescription");
  // Without a WorkingAge row, `unit` keeps whatever it held; here that is the value the caller
  // cleared.
  if (rs->FindFirst("VariableName='WorkingAge'")) unit = static_cast<std::string>(DBField(rs.get(), "MeasureUnit"));
}

}  // namespace

// Returns 0 when the lookup succeeds, even if no unit was found. It returns -5 when the table
// lacks a text field MeasureUnit, -6 when the query lacks MeasureUnit, and -4 for any other
// database exception.
int ReadWorkingAgeUnit(dao::Database& db, std::string& unit) {
  unit.clear();
  bool isTable = true;
  try {
    dao::TableDef table(db);
    try {
      // A failure here only means that VarDescription is not a table. The code then tries it as a
      // query.
      table.Open("VarDescription");
    } catch (const dao::Exception&) {
      isTable = false;
    }
    if (isTable) {
      if (!TLDataBase0::CheckFieldExist(table, "MeasureUnit", dao::dbText, true)) return -5;
      ReadUnit(db, unit);
      return 0;
    }
    dao::QueryDef query(db);
    // A failure to open it as a query too falls through to the outer catch and returns -4.
    query.Open("VarDescription");
    if (!TLDataBase0::CheckFieldExist(query, "MeasureUnit")) return -6;
    ReadUnit(db, unit);
    return 0;
  } catch (const dao::Exception&) {
    return -4;
  }
}

void ShowStatementError(const char* error, const std::string& statement) {
  sys::MessageBox(std::string(error) + "\n\nCommand:\n" + statement, sys::MB_OK | sys::MB_ICONSTOP);
}

// Returns false on an empty result and leaves `value` unchanged. Database exceptions are not
// caught here.
bool FirstValue(dao::Database& db, const std::string& sql, const char* field, double& value) {
  auto rs = db.OpenRecordset(sql);
  if (rs->IsEOF()) return false;
  value = DBField(rs.get(), field);
  return true;
}

bool LastValue(dao::Database& db, const std::string& sql, const char* field, double& value) {
  auto rs = db.OpenRecordset(sql);
  if (rs->IsEOF()) return false;
  // The cursor has to reach the last row before the field is read. On a one-row result that is the
  // first row.
  rs->MoveLast();
  value = DBField(rs.get(), field);
  return true;
}

// Rows are appended, so entries already in `units` stay. The same field object is converted on
// each row as the cursor moves. After a failure, the rows read so far remain in `units` and in the
// box.
bool ReadUnits(dao::Database& db, const std::string& sql, std::vector<std::string>& units, QComboBox* box) {
  try {
    auto rs = db.OpenRecordset(sql);
    const DBField ident(rs.get(), "Ident");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      units.push_back(ident);
      if (box != nullptr) box->addItem(QString::fromStdString(units.back()));
    }
  } catch (const dao::Exception& e) {
    ShowStatementError(e.what(), sql);
    return false;
  }
  return true;
}

void SelectText(QComboBox* box, const std::string& text) {
  // The match is exact and case-sensitive. With no match, findText gives -1, which leaves the box
  // with no current item.
  if (box != nullptr) box->setCurrentIndex(box->findText(QString::fromStdString(text), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

}  // namespace eventviews
