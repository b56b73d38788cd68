// The programs' last guard: an exception that a command lets through is
// shown with its own text, and the program goes on with its data as they
// were.  This executable's main makes the programs' Qt application object.
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CTLDataDoc.h"
#include "app/shell/ShellIds.h"
#include "corelib/data/TableBuildTransaction.h"
#include "platform/db/Exception.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/AppFixture.h"
#include "platform/ui/testing/WindowTesting.h"

namespace {

// A command of this test only.
constexpr unsigned kFailingCommand = 59990;

// The program with one more command, which does what a faulty command
// would: it deletes the events in one table build, then runs a statement
// the database refuses and lets the database's exception through.
class AppWithAFailingCommand : public CTALVODataApp {
 public:
  AppWithAFailingCommand() {
    OnCommand(kFailingCommand, [] {
      dao::Database& db = *g_pCurrentDoc->GetDataBase().GetDaoDatabase();
      TableBuildTransaction build(db);
      db.Execute("DELETE FROM Events");
      db.Execute("DELETE FROM Nowhere");
      build.Commit();
    });
  }
};

long Count(const char* table) {
  return g_pCurrentDoc->GetDataBase()
      .GetDaoDatabase()
      ->OpenRecordset(std::string("SELECT COUNT(*) FROM ") + table, dao::dbOpenSnapshot)
      ->GetFieldValue(0)
      .AsLong();
}

TEST(LastGuard, ACommandThatThrowsLeavesTheProgramRunningWithItsData) {
  const std::string path = shelltest::NewDatabase();
  shelltest::ExecSqlite(path,
                        "INSERT INTO Events (Ident, Date, WorkingAge, Event) VALUES "
                        "('U1', '2020-01-01', 0, 'B'), ('U1', '2020-03-01', 60, 'EF');");
  sys::ScriptedPrompter prompter;
  const sys::ScopedPrompter scope(prompter);
  const uitest::AppFixture fixture([&] {
    auto app = std::make_unique<AppWithAFailingCommand>();
    app->SetArguments({"TALVOm", path});
    return std::unique_ptr<ui::Application>(std::move(app));
  });
  ASSERT_TRUE(fixture.Started());
  CMainFrame* frame = fixture.AppAs<AppWithAFailingCommand>().GetFrame();
  ASSERT_NE(g_pCurrentDoc, nullptr);
  // The database's own text for the statement it refuses.
  std::string refused;
  try {
    g_pCurrentDoc->GetDataBase().GetDaoDatabase()->Execute("DELETE FROM Nowhere");
  } catch (const dao::Exception& e) {
    refused = e.what();
  }
  ASSERT_FALSE(refused.empty());

  // Picked twice from the event loop, as the menu runs it: each time the
  // text is shown, the events stay, and the loop goes on.
  for (std::size_t pick = 1; pick <= 2; ++pick) {
    QTimer::singleShot(0, frame, [frame] { frame->SendCommand(kFailingCommand); });
    uitest::Pump();
    uitest::Pump();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>(pick, refused));
    EXPECT_EQ(Count("Events"), 2);
  }
  // The program goes on with its database open: its commands work.
  EXPECT_TRUE(frame->isVisible());
  ASSERT_NE(g_pCurrentDoc, nullptr);
  QTimer::singleShot(0, frame, [frame] { frame->SendCommand(talvo::ID_CREATE_TABLES_COMPLETE); });
  uitest::Pump();
  EXPECT_EQ(Count("C_Events"), 2);
  EXPECT_EQ(prompter.texts().size(), 2u);
}

}  // namespace
