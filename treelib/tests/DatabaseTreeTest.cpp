/*
 * Tests the database tree items against real database files, each built fresh in the temp folder.
 * The builders create tables, an index, a stored query, a linked table and program rows. The Tree
 * fixture puts a CDaoTreeCtrl into a shown window and installs a scripted prompter, so error boxes
 * can be checked through prompts.shown(). Each test builds a root or branch item, then checks
 * child texts, classes, states, images, handlers and prompts by walking the CTvItem objects. Items
 * are made with new and left to the control to delete with its window.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/CStrObject.h"
#include "common/ObjectInField.h"
#include "platform/db/Dao.h"
#include "platform/sys/Prompter.h"
#include "platform/sys/TempFiles.h"
#include "treelib/CDaoComputationsTree.h"
#include "treelib/CDaoDBaseTree.h"
#include "treelib/CDaoFieldItem.h"
#include "treelib/CDaoFieldsTree.h"
#include "treelib/CDaoIndexTree.h"
#include "treelib/CDaoIndexesTree.h"
#include "treelib/CDaoNVAssocTree.h"
#include "treelib/CDaoQueriesTree.h"
#include "treelib/CDaoQueryTree.h"
#include "treelib/CDaoTableTree.h"
#include "treelib/CDaoTablesTree.h"
#include "treelib/CDaoTransFieldTree.h"
#include "treelib/CDaoTransFieldsTree.h"
#include "treelib/CDaoTreeCtrl.h"

namespace {

using Names = std::vector<std::string>;

// The counter gives each call a new file name, so no test reuses another's database; the first
// call ends in "/tree1.dbq".
std::string NewPath() {
  static int counter = 0;
  return sys::TempFolder() + "/tree" + std::to_string(++counter) + ".dbq";
}

std::unique_ptr<dao::Database> NewDatabase(const std::vector<std::string>& statements) {
  auto db = std::make_unique<dao::Database>();
  db->Create(NewPath());
  for (const std::string& s : statements) db->Execute(s);
  return db;
}

// Writes the raw bytes as the Value without going through StoreObjectInField, so the loader can be
// handed values that were never stored as an object.
void StoreBytes(dao::Database& db, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  auto rs = db.OpenRecordset("TableComputations", dao::dbOpenDynaset);
  rs->AddNew();
  rs->SetFieldValue("Name", dao::Variant(name));
  rs->SetFieldValue("Value", dao::Variant(bytes));
  rs->Update();
}

// A row of TableComputations holding `text` as a stored script.
void StoreProgram(dao::Database& db, const std::string& name, const std::string& text) {
  auto rs = db.OpenRecordset("TableComputations", dao::dbOpenDynaset);
  rs->AddNew();
  rs->SetFieldValue("Name", dao::Variant(name));
  const CStrObject script(text);
  StoreObjectInField(&script, *rs, "Value");
  rs->Update();
}

// The program table with its Name and Value columns, used as one statement in several builders.
const std::vector<std::string> kComputations = {"CREATE TABLE TableComputations (Name TEXT(50), [Value] LONGBINARY)"};

// Units with an index, inspections (in lower case), a program table with
// the input-variable script and one more program, a stored query and a
// table linked from another file.
std::unique_ptr<dao::Database> FleetDatabase() {
  // Only this file's path is kept: the "Linked" table in db refers to Src in it.
  auto source = NewDatabase({"CREATE TABLE Src (Code TEXT(5))"});
  const std::string sourcePath = source->GetName();
  source->Close();
  auto db = NewDatabase({"CREATE TABLE Units (Ident TEXT(10), Age DOUBLE)",
                         "CREATE INDEX PrimIndex ON Units (Ident, Age)",
                         "CREATE TABLE inspections (Ident TEXT(10), Fe DOUBLE)", kComputations[0]});
  StoreProgram(*db, "Setup", "x = 1;");
  // The script assigns Ratio and Double, which become the transfer fields of the inspections
  // items.
  StoreProgram(*db, "InputVarScript", "Ratio = Fe / 2; // iron\r\nDouble = Fe * 2");
  dao::QueryDef query(*db);
  query.Create("UnitsQ", "SELECT Ident FROM Units");
  query.Append();
  dao::TableDef link(*db);
  link.Create("Linked", 0, "Src", ";DATABASE=" + sourcePath);
  link.Append();
  return db;
}

// Fields are destroyed in reverse order: the prompter scope ends first, then owner goes, and its
// destruction deletes the tree and with it every item object.
struct Tree {
  Tree() {
    tree = new CDaoTreeCtrl(&owner);
    owner.resize(400, 600);
    // The tree fills the shown owner, so items get real rows that the mouse test can hit.
    tree->resize(400, 600);
    owner.show();
  }
  // Walks the children the way CTvItem does, stopping at the first child without an object; a null
  // item gives an empty list.
  static Names Children(const CTvItem* item) {
    Names out;
    for (CTvItem* i = item ? item->GetFirstChild() : nullptr; i; i = i->GetNextSibling()) out.push_back(i->GetText());
    return out;
  }
  static CTvItem* Child(const CTvItem* item, const std::string& text) {
    for (CTvItem* i = item->GetFirstChild(); i; i = i->GetNextSibling())
      if (i->GetText() == text) return i;
    return nullptr;
  }
  QWidget owner;
  CDaoTreeCtrl* tree;
  sys::ScriptedPrompter prompts;
  sys::ScopedPrompter scoped{prompts};
};

TEST(CDaoDBaseTree, ShowsTablesQueriesAndProgramsOfTheDatabase) {
  auto db = FleetDatabase();
  Tree t;
  auto* root = new CDaoDBaseTree(db.get(), t.tree);
  EXPECT_EQ(root->GetText(), db->GetName());
  EXPECT_EQ(Tree::Children(root), (Names{"Tables", "Queries", "Programs"}));
  for (CTvItem* branch : {static_cast<CTvItem*>(root), static_cast<CTvItem*>(root->GetTables()), static_cast<CTvItem*>(root->GetQueries()),
                          static_cast<CTvItem*>(root->GetComputations())})
    EXPECT_TRUE(branch->GetState(ui::TVIS_EXPANDED)) << branch->GetText();

  // Tables in the database's order; the program table and the layer's own tables are not listed.
  EXPECT_EQ(Tree::Children(root->GetTables()), (Names{"inspections", "Linked", "Units"}));
  CTvItem* units = Tree::Child(root->GetTables(), "Units");
  ASSERT_TRUE(units->IsKindOf(RUNTIME_CLASS(CDaoTableTree)));
  EXPECT_EQ(Tree::Children(units), (Names{"Fields", "Indexes"}));
  EXPECT_EQ(Tree::Children(Tree::Child(units, "Fields")), (Names{"Ident", "Age"}));
  CTvItem* index = Tree::Child(Tree::Child(units, "Indexes"), "PrimIndex");
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->IsKindOf(RUNTIME_CLASS(CDaoIndexTree)));
  EXPECT_EQ(Tree::Children(index), (Names{"Ident", "Age"}));
  EXPECT_EQ(Tree::Children(Tree::Child(Tree::Child(root->GetTables(), "Linked"), "Fields")), (Names{"Code"}));

  // The inspections table (in any case) gets the script's transfer fields after its own.
  auto* inspections = static_cast<CDaoTableTree*>(Tree::Child(root->GetTables(), "inspections"));
  // The item's own fields Ident and Fe come first, then the script's names in the order they are
  // assigned.
  EXPECT_EQ(Tree::Children(inspections->GetFieldsItem()), (Names{"Ident", "Fe", "Ratio", "Double"}));
  ASSERT_EQ(inspections->GetTransFields().size(), 2u);
  EXPECT_TRUE(inspections->GetTransFields()[0]->IsTabField());

  // A query has its fields directly below it.
  CTvItem* query = Tree::Child(root->GetQueries(), "UnitsQ");
  ASSERT_TRUE(query && query->IsKindOf(RUNTIME_CLASS(CDaoQueryTree)));
  EXPECT_EQ(Tree::Children(query), (Names{"Ident"}));
  EXPECT_EQ(Tree::Children(root->GetComputations()), (Names{"InputVarScript", "Setup"}));
  EXPECT_EQ(root->GetComputations()->GetProgramCount(), 2);
  // A clean build shows no error box.
  EXPECT_TRUE(t.prompts.shown().empty());
}

TEST(CDaoDBaseTree, FieldItemsKnowTheirOwnerKind) {
  auto db = FleetDatabase();
  Tree t;
  auto* root = new CDaoDBaseTree(db.get(), t.tree);
  CTvItem* units = Tree::Child(root->GetTables(), "Units");
  // Each case is a field, its expected owner, and the expected answers of IsTabField, IsQueryField
  // and IsIndexField; exactly one answer is 1.
  const struct {
    CTvItem* field;
    CTvItem* owner;
    int table, query, index;
  } cases[] = {
      {Tree::Child(Tree::Child(units, "Fields"), "Age"), units, 1, 0, 0},
      {Tree::Child(Tree::Child(root->GetQueries(), "UnitsQ"), "Ident"), Tree::Child(root->GetQueries(), "UnitsQ"), 0,
       1, 0},
      {Tree::Child(Tree::Child(Tree::Child(units, "Indexes"), "PrimIndex"), "Age"),
       Tree::Child(Tree::Child(units, "Indexes"), "PrimIndex"), 0, 0, 1},
  };
  for (const auto& c : cases) {
    auto* field = dynamic_cast<CDaoFieldItem*>(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetTQXItem(), c.owner);
    EXPECT_EQ(field->IsTabField(), c.table);
    EXPECT_EQ(field->IsQueryField(), c.query);
    EXPECT_EQ(field->IsIndexField(), c.index);
  }
}

TEST(CDaoDBaseTree, ImagesAndHandlersAreGivenPerItemClass) {
  auto db = FleetDatabase();
  Tree t;
  auto* root = new CDaoDBaseTree(db.get(), t.tree);
  // The order matters: the CTvItem call sets every item to 1,1, and the CDaoTableTree call then
  // overrides table items only. So Units reads 2,3 (23) and UnitsQ keeps 1,1 (11).
  t.tree->SetClassImageIndex(RUNTIME_CLASS(CTvItem), 1, 1);
  t.tree->SetClassImageIndex(RUNTIME_CLASS(CDaoTableTree), 2, 3);
  int image = 0, selected = 0;
  Tree::Child(root->GetTables(), "Units")->GetImage(image, selected);
  EXPECT_EQ(image * 10 + selected, 23);
  Tree::Child(root->GetQueries(), "UnitsQ")->GetImage(image, selected);
  EXPECT_EQ(image * 10 + selected, 11);

  struct Opener {
    Names opened;
    long Open(CTvItem* item, unsigned code) {
      if (code == CTvItem::kLMouseDblClick) opened.push_back(item->GetText());
      return 0;
    }
  } opener;
  t.tree->SetClassEventHandler(RUNTIME_CLASS(CDaoTableTree), &opener, &Opener::Open);
  for (const char* name : {"Units", "Fields"}) {
    CTvItem* item = Tree::Child(name == std::string("Units") ? root->GetTables()
                                                            : Tree::Child(root->GetTables(), "Units"),
                                name);
    // Select comes first because CTreeCtrlX sends a double click to the caret item, not to the
    // item under the mouse.
    item->Select();
    const QPointF at = t.tree->visualItemRect(item->GetHandle()).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, t.tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(t.tree->viewport(), &click);
  }
  // Only "Units" is recorded: the handler was given to CDaoTableTree items, and the Fields folder
  // under Units does not get it.
  EXPECT_EQ(opener.opened, (Names{"Units"}));
}

TEST(CDaoDBaseTree, DeletingAProgramGoesThroughItsHandler) {
  auto db = FleetDatabase();
  Tree t;
  auto* root = new CDaoDBaseTree(db.get(), t.tree);
  struct Deleter {
    dao::Database* db;
    long Delete(CTvItem* item, unsigned code) {
      if (code != CTvItem::kDeleteRequest) return 0;
      db->Execute("DELETE FROM TableComputations WHERE Name = " + dao::QuoteValue(item->GetText()));
      // Answering 1 after removing the row lets CTvItem::Delete have the parent delete the item
      // titled "Setup".
      return 1;
    }
  } deleter{db.get()};
  // The program items are plain items: the handler is set on the branch's class-wide walk.
  root->GetComputations()->SetClassEventHandler(RUNTIME_CLASS(CTvItem), &deleter, &Deleter::Delete);
  Tree::Child(root->GetComputations(), "Setup")->Select();
  // The Delete key goes through OnKeyDown to CTvItem::Delete, which asks the deleter with the
  // delete-request code.
  QTest::keyClick(t.tree, Qt::Key_Delete);
  EXPECT_EQ(Tree::Children(root->GetComputations()), (Names{"InputVarScript"}));
  // Update reads the table again, so the same list afterwards shows that the row itself is gone as
  // well.
  root->GetComputations()->Update();
  EXPECT_EQ(Tree::Children(root->GetComputations()), (Names{"InputVarScript"}));
}

TEST(CDaoDBaseTree, UpdateListsANewTableInTheDatabasesOrder) {
  auto db = FleetDatabase();
  Tree t;
  auto* root = new CDaoDBaseTree(db.get(), t.tree);
  db->Execute("CREATE TABLE Events (Ident TEXT(10))");
  root->GetTables()->Update();
  // "Events" appears first, in the database's order, not in the order the tables were added.
  EXPECT_EQ(Tree::Children(root->GetTables()), (Names{"Events", "inspections", "Linked", "Units"}));
  // Rebuilding the root replaces its branches.
  root->Update();
  ASSERT_NE(root->GetTables(), nullptr);
  EXPECT_EQ(Tree::Children(root), (Names{"Tables", "Queries", "Programs"}));
  // The rebuilt Tables branch hangs under the same root object.
  EXPECT_EQ(root->GetTables()->GetParent(), root);
}

// A database that was never opened gives a root with an empty title, no children and no Tables
// branch.
TEST(CDaoDBaseTree, AClosedDatabaseGivesAnEmptyRoot) {
  dao::Database closed;
  Tree t;
  auto* root = new CDaoDBaseTree(&closed, t.tree);
  EXPECT_EQ(root->GetText(), "");
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  EXPECT_EQ(root->GetTables(), nullptr);
}

TEST(CDaoDBaseTree, AnErrorListingTheQueriesLeavesNothingBehind) {
  auto db = FleetDatabase();
  // Replacing the layer's query table with one that has other columns makes listing the queries
  // fail.
  sqlite3_exec(db->GetHandle(), "DROP TABLE TALVO_Queries; CREATE TABLE TALVO_Queries (Other TEXT)", nullptr, nullptr,
               nullptr);
  Tree t;
  EXPECT_THROW(new CDaoDBaseTree(db.get(), t.tree), dao::Exception);
  // The exception escapes the constructor, and the control holds no item afterwards: the partly
  // built branch was removed.
  EXPECT_EQ(t.tree->GetCount(), 0);
}

TEST(CDaoTablesTree, ListsNoSystemTablesNorThePrograms) {
  auto db = NewDatabase(kComputations);
  dao::QueryDef query(*db);
  query.Create("Q", "SELECT Name FROM TableComputations");
  query.Append();  // makes the layer's own query table
  Tree t;
  auto* tables = new CDaoTablesTree(db.get(), t.tree);
  EXPECT_EQ(tables->GetText(), "Tables");
  // The only tables are the program table and the layer's query table, and neither is listed.
  EXPECT_EQ(tables->GetFirstChild(), nullptr);
  // An empty program table gives a Programs item without children, and no message.
  auto* programs = new CDaoComputationsTree(db.get(), t.tree);
  EXPECT_EQ(programs->GetFirstChild(), nullptr);
  EXPECT_TRUE(t.prompts.shown().empty());
}

TEST(CDaoTablesTree, ASubclassChoosesItsTablesAtUpdate) {
  struct OnlyUnits : CDaoTablesTree {
    using CDaoTablesTree::CDaoTablesTree;
    // Answers 1 only for "Units", so Update drops every other table.
    int ToIncludeTable(const char* name) override { return std::string(name) == "Units"; }
  };
  auto db = FleetDatabase();
  Tree t;
  auto* tables = new OnlyUnits(db.get(), t.tree);
  EXPECT_EQ(Tree::Children(tables).size(), 3u);  // built with the base filter
  tables->Update();
  EXPECT_EQ(Tree::Children(tables), (Names{"Units"}));
}

TEST(CDaoQueryTree, OnlyTheQueryNamedExactlyInspectionsGetsTransferFields) {
  const struct {
    const char* name;
    Names children;
  } cases[] = {{"Inspections", {"Fe", "Ratio", "Double"}}, {"inspections", {"Fe"}}};
  for (const auto& c : cases) {
    // Each case gets a new database, so the two query names never meet in one file.
    auto db = NewDatabase({"CREATE TABLE Raw (Fe DOUBLE)", kComputations[0]});
    StoreProgram(*db, "InputVarScript", "Ratio = Fe / 2; Double = Fe * 2;");
    dao::QueryDef query(*db);
    query.Create(c.name, "SELECT Fe FROM Raw");
    query.Append();
    Tree t;
    auto* item = new CDaoQueryTree(db.get(), c.name, t.tree);
    EXPECT_EQ(Tree::Children(item), c.children) << c.name;
    // The first transfer field reports a query as its owner.
    if (c.children.size() > 1) EXPECT_TRUE(item->GetTransFields()[0]->IsQueryField());
  }
}

TEST(CDaoTableTree, InspectionsWithoutAUsableScriptShowOnlyTheirOwnFields) {
  const std::vector<std::uint8_t> noObject = {0};
  const struct {
    const char* what;
    std::function<void(dao::Database&)> store;
  } cases[] = {
      {"no script row", [](dao::Database& db) { StoreProgram(db, "Other", "a = 1;"); }},
      {"no assignment", [](dao::Database& db) { StoreProgram(db, "InputVarScript", "// nothing yet"); }},
      {"no object", [&](dao::Database& db) { StoreBytes(db, "InputVarScript", noObject); }},
  };
  for (const auto& c : cases) {
    auto db = NewDatabase({"CREATE TABLE Inspections (Ident TEXT(10))", kComputations[0]});
    c.store(*db);
    Tree t;
    auto* table = new CDaoTableTree(db.get(), "Inspections", t.tree);
    EXPECT_EQ(Tree::Children(table->GetFieldsItem()), (Names{"Ident"})) << c.what;
    EXPECT_TRUE(t.prompts.shown().empty()) << c.what;
  }
}

TEST(CDaoTableTree, AStoredLengthBeyondTheValueIsReportedAndNotRead) {
  auto db = NewDatabase({"CREATE TABLE Inspections (Ident TEXT(10))", kComputations[0]});
  // Claims 200 bytes where 7 are stored.
  StoreBytes(*db, "InputVarScript", {1, 200, 0, 0, 0, 0xFF, 0xFF});
  Tree t;
  auto* table = new CDaoTableTree(db.get(), "Inspections", t.tree);
  EXPECT_EQ(Tree::Children(table->GetFieldsItem()), (Names{"Ident"}));
  // The failed read shows exactly one error box.
  EXPECT_EQ(t.prompts.shown().size(), 1u);
  // What failed is the transfer fields: the indexes are not built.
  EXPECT_EQ(table->GetIndexesItem(), nullptr);
}

TEST(CDaoTableTree, AMissingTableIsReportedWithTheDatabasesText) {
  auto db = NewDatabase({});
  Tree t;
  auto* table = new CDaoTableTree(db.get(), "Nowhere", t.tree);
  EXPECT_EQ(table->GetText(), "Nowhere");
  EXPECT_EQ(table->GetFirstChild(), nullptr);
  // The box shows the database layer's own text for an item that is not found.
  EXPECT_EQ(t.prompts.last(), dao::ErrorText(dao::kErrItemNotFound));
}

TEST(CDaoIndexTree, WithoutATableTwoLevelsUpItShowsNoFields) {
  auto db = FleetDatabase();
  Tree t;
  // Built as a root item, the index has no table two levels up, so it shows no fields and reports
  // nothing.
  auto* index = new CDaoIndexTree(db.get(), "PrimIndex", t.tree);
  EXPECT_EQ(index->GetText(), "PrimIndex");
  EXPECT_EQ(index->GetFirstChild(), nullptr);
  EXPECT_TRUE(t.prompts.shown().empty());
}

TEST(CDaoNVAssocTree, ListsTheNamesOfAnyTableByName) {
  // The table name contains a space and an apostrophe, so it must be bracketed in the query.
  auto db = NewDatabase({"CREATE TABLE [Unit's Names] (Name TEXT(20))", "INSERT INTO [Unit's Names] VALUES ('pump')",
                         "INSERT INTO [Unit's Names] VALUES ('fan')"});
  Tree t;
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {{nullptr, "Unit's Names"}, {"Units", "Units"}};
  for (const auto& c : cases) {
    auto* list = new CDaoNVAssocTree(db.get(), t.tree, "Unit's Names", c.caption);
    EXPECT_EQ(list->GetText(), c.text);
    // The names come out as "fan", "pump", not in the order the rows were inserted.
    EXPECT_EQ(Tree::Children(list), (Names{"fan", "pump"}));
    // Unlike the root's branches, a name list starts collapsed.
    EXPECT_FALSE(list->GetState(ui::TVIS_EXPANDED));
  }
  // A name that cannot be bracketed is refused, not composed.
  auto* bad = new CDaoNVAssocTree(db.get(), t.tree, "x] FROM y; --", nullptr);
  EXPECT_EQ(bad->GetFirstChild(), nullptr);
  EXPECT_EQ(t.prompts.shown().size(), 1u);
  // The refusal is shown with the exclamation icon.
  EXPECT_TRUE(t.prompts.shown()[0].flags & sys::MB_ICONEXCLAMATION);
}

TEST(TreeItemClasses, AreRegisteredForCreationByName) {
  for (const char* name : {"CTvItem", "CDaoDBaseTree", "CDaoTablesTree", "CDaoQueriesTree", "CDaoComputationsTree",
                           "CDaoTableTree", "CDaoQueryTree", "CDaoIndexTree", "CDaoNVAssocTree", "CDaoFieldsTree",
                           "CDaoIndexesTree", "CDaoTransFieldsTree", "CDaoFieldItem", "CDaoTransFieldTree",
                           "CStrObject"}) {
    // Each class must resolve by name, have schema 0 and be creatable with its default
    // constructor.
    const serial::RuntimeClass* cls = serial::RuntimeClass::FromName(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(cls->Schema(), 0) << name;
    EXPECT_NE(cls->CreateObject(), nullptr) << name;
  }
}

TEST(CDaoTransFieldsTree, FolderItemsCarryTheirTitles) {
  Tree t;
  auto* root = new CTvItem(t.tree, CTvItem::kLast);
  EXPECT_EQ((new CDaoFieldsTree(root, CTvItem::kLast))->GetText(), "Fields");
  EXPECT_EQ((new CDaoIndexesTree(root, CTvItem::kLast))->GetText(), "Indexes");
  // kFirst places this folder ahead of the two that were already added.
  EXPECT_EQ((new CDaoTransFieldsTree(root, CTvItem::kFirst))->GetText(), "Transfer Fields");
  EXPECT_EQ(Tree::Children(root), (Names{"Transfer Fields", "Fields", "Indexes"}));
}

}  // namespace
