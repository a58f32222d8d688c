// A child process that keeps saving a journal is killed in the middle of a
// save: what is left on the disk is the old content or the new, whole,
// never a mix, and the appended journal holds only whole entries.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LogFixture.h"
#include "app/AtomicFile.h"
#include "logs/JournalFile.h"

namespace tresmont {
namespace {

using testing::ReadFile;

// Runs body in a child that writes one byte to the pipe before each save;
// the parent kills it at the n-th save and reaps it.
template <class Body>
void KillDuringSave(int saves, Body body) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    for (int i = 0;; ++i) {
      if (::write(fds[1], "s", 1) != 1) ::_exit(1);
      body(i);
    }
  }
  ::close(fds[1]);
  char c;
  for (int i = 0; i < saves; ++i) ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(CrashDuringSave, WholeFileSavesLeaveOldOrNewContent) {
  testing::TempFolder dir;
  const auto target = dir.file("JOB_2024_05_17_08_09_10_X.xml");
  // Large enough that the kill lands inside a save most of the time.
  const std::string a(3 << 20, 'a'), b(2 << 20, 'b');
  ASSERT_FALSE(WriteFileAtomically(target, a));
  for (int round = 1; round <= 4; ++round) {
    KillDuringSave(round * 2, [&](int i) { WriteFileAtomically(target, i % 2 ? a : b); });
    const std::string left = ReadFile(target);
    EXPECT_TRUE(left == a || left == b) << "round " << round << ": " << left.size() << " bytes";
  }
}

TEST(CrashDuringSave, AppendedJournalHoldsOnlyWholeEntries) {
  testing::TempFolder dir;
  const auto journal = dir.file("Log_2024_05.txt");
  const std::string entry =
      "2024-05-17 08:09:10 - Start cutting.\r\n" + std::string(12, ' ') + std::string(2000, 'x') + "\r\n";
  KillDuringSave(200, [&](int) { AppendJournalEntry(journal, entry); });
  const std::string left = ReadFile(journal);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.size() % entry.size(), 0u);
  for (size_t at = 0; at + entry.size() <= left.size(); at += entry.size())
    ASSERT_EQ(left.compare(at, entry.size(), entry), 0) << at;
}

// A crash that did leave an entry without its end (another program, an
// older version): the next entry starts on a line of its own.
TEST(CrashDuringSave, EntryAfterATornTailStartsOnItsOwnLine) {
  testing::TempFolder dir;
  const auto journal = dir.write("Log_2024_05.txt", "2024-05-17 08:09:10 - Start cut");
  ASSERT_FALSE(AppendJournalEntry(journal, "2024-05-17 08:10:00 - Closing the application.\r\n"));
  EXPECT_EQ(ReadFile(journal),
            "2024-05-17 08:09:10 - Start cut\r\n2024-05-17 08:10:00 - Closing the application.\r\n");
}

TEST(CrashDuringSave, JournalInPlaceOfAFolderIsAnError) {
  testing::TempFolder dir;
  std::filesystem::create_directory(dir.file("Log_2024_05.txt"));
  EXPECT_TRUE(AppendJournalEntry(dir.file("Log_2024_05.txt"), "x\r\n"));
}

}  // namespace
}  // namespace tresmont
