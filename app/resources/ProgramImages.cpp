/*
 * Builds one resource module of toolbars, picture strips and icons, all drawn from SVG files under
 * the ":/talvo/" prefix, and registers it when the program loads. Svg turns a name into such a
 * path, Svgs expands a strip's names against a folder, and MakeModule fills the module's toolbar,
 * image and icon maps keyed by resource id. The module is built once during static initialization.
 */
#include "app/resources/ProgramImages.h"

#include <string>
#include <vector>

#include "app/shell/ShellIds.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Resources.h"

namespace talvo {

namespace {

// Example: "toolbar/new" gives ":/talvo/toolbar/new.svg".
std::string Svg(const std::string& name) { return ":/talvo/" + name + ".svg"; }

// The pictures of a strip; an empty name leaves its place blank.
std::vector<std::string> Svgs(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& n : names)
    paths.push_back(n.empty() ? std::string() : Svg(n.find('/') == std::string::npos ? folder + "/" + n : n));
  return paths;
}

// The database tree's images by index; index 11 belongs to no item class.
const std::vector<std::string> kDatabaseTree{"database", "tables", "table",    "fields",    "field",
                                             "queries",  "query",  "indexes",  "index",     "programs",
                                             "program",  "",       "transfield"};
// The decision trees' images by index.
const std::vector<std::string> kDecisionTree{"model",
                                             "unit",
                                             "model-selected",
                                             "unit-selected",
                                             "tree/database",
                                             "",
                                             "report-list",
                                             "unit-in-list",
                                             "report-list-selected",
                                             "unit-in-list-selected",
                                             "report-lists",
                                             "integrated",
                                             "integrated-selected"};

ui::ResourceModule MakeModule() {
  using namespace ui;
  ResourceModule m;
  m.name = "TALVO images";
  // The zeros get no picture: the 13 pictures of the strip below pair, in order, with the 13
  // nonzero ids here, so adding a button means adding its name at the same place.
  m.toolbars[IDR_MAINFRAME] = {16, 15, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_MOVE_WINDOW_LEFT, ID_MOVE_WINDOW_RIGHT, 0,
                                        ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_VIEW_GRAPH_REPORT,
                                        ID_VIEW_MODEL_REPORT, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0, ID_APP_ABOUT,
                                        ID_CONTEXT_HELP}};
  m.images[IDR_MAINFRAME] =
      SvgStrip(Svgs("toolbar", {"new", "open", "move-left", "move-right", "cut", "copy", "paste", "graph-report",
                                "model-report", "print", "preview", "about", "help"}),
               16, 15);
  // Seventeen nonzero ids here match the seventeen names below, in the same order; the 16 and 15
  // are repeated in the SvgStrip call.
  m.toolbars[IDR_DECISIONTYPE] = {16, 15, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                                           ID_ADD_TO_REPORT_LIST, ID_DELETE_FROM_LIST, 0, ID_VIEW_GRAPH_REPORT,
                                           ID_VIEW_MODEL_REPORT, 0, ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS,
                                           ui::ID_VIEW_LIST, ui::ID_VIEW_DETAILS, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0,
                                           ID_APP_ABOUT, ID_CONTEXT_HELP}};
  m.images[IDR_DECISIONTYPE] =
      SvgStrip(Svgs("toolbar", {"new", "open", "cut", "copy", "paste", "add-to-list", "delete-from-list",
                                "graph-report", "model-report", "large-icons", "small-icons", "list", "details",
                                "print", "preview", "about", "help"}),
               16, 15);
  m.images[IDB_DATABASE_TREE] = SvgStrip(Svgs("tree", kDatabaseTree), 16, 16);
  // The same list feeds the small and the large strip, so an item's index picks the matching
  // picture at 16 and at 32 pixels.
  m.images[IDB_DECISION_TREE] = SvgStrip(Svgs("decision", kDecisionTree), 16, 16);
  m.images[IDB_DECISION_TREE_LARGE] = SvgStrip(Svgs("decision", kDecisionTree), 32, 32);
  m.images[IDB_SPLASH] = SvgImage(Svg("splash"), 350, 249);
  // All three document and frame ids share one application icon.
  for (unsigned id : {IDR_MAINFRAME, IDR_TALVOTYPE, IDR_DECISIONTYPE}) m.icons[id] = SvgImage(Svg("app-icon"), 32, 32);
  const struct { unsigned id; const char* name; } icons[] = {
      {IDI_EMPTY_BOX, "empty-box"},     {IDI_MARKED_HISTORY, "marked-history"}, {IDI_ARROW_LEFT, "arrow-left"},
      {IDI_ARROW_UP, "arrow-up"},       {IDI_NOT_AVAILABLE, "not-available"},   {IDI_TICKED_BOX, "ticked-box"},
      {IDI_INTO_GROUP, "into-group"}};
  // Small icons come straight from the icons folder, bypassing Svgs' folder handling.
  for (const auto& icon : icons) m.icons[icon.id] = SvgImage(Svg(std::string("icons/") + icon.name), 16, 16);
  return m;
}

// Declared before g_registration in this unit, so it is fully built before it is registered.
const ui::ResourceModule g_module = MakeModule();
// Loading the program registers its pictures.
const ui::ResourceRegistration g_registration(g_module);

}  // namespace

}  // namespace talvo
