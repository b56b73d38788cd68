// The programs start, run their event loop and end cleanly, with exit code
// 0, when asked to terminate.
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QProcess>

namespace {

// True once process `pid` catches `signal`, i.e. has installed its handler,
// which the programs do just before entering their event loop.
bool CatchesSignal(qint64 pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1;
  }
  return false;
}

// Polls until the program runs its event loop, or it ends, or 60 s pass.
bool WaitUntilRunning(QProcess& p) {
  for (int i = 0; i < 6000; ++i) {
    if (p.state() != QProcess::Running) return false;
    if (CatchesSignal(p.processId(), SIGTERM)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(StartExit, ProgramsStartAndEndCleanlyOnTermination) {
  for (const char* name : {"TALVOm", "TALVOd"}) {
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + "/" + name);
    p.start();
    ASSERT_TRUE(p.waitForStarted(60000)) << name;
    ASSERT_TRUE(WaitUntilRunning(p)) << name << ": " << p.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(60000)) << name;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
    EXPECT_EQ(p.exitCode(), 0) << name << ": " << p.readAllStandardError().toStdString();
  }
}
