// A page written while this PC was frozen and another PC took its hold over may have gone over a
// page the other PC registered: the writer, told by its own box, leaves a notice in the data folder,
// and every other PC that opens the history screen is told once which page to check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "registration_fixture.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "support/failing_steps.h"
#include "support/file_times.h"
#include "support/pc_run.h"

namespace history::testing {
namespace {

class OverwriteNotices : public RegistrationTest {
 protected:
  std::string noticePath() const { return dataFolder + std::string(store::fileName::overwriteNotices); }
  std::vector<store::OverwriteNotice> notices() const {
    if (!platform::fileExists(noticePath())) return {};
    return store::parseOverwriteNotices(platform::readWholeFile(noticePath()));
  }
  // Three jobs; this PC started on them with the history screen at job 2.
  void startAtJob2() {
    writeShared({{sh::calendarStartYearMonth, "2026/04"}});
    addHistories(3);
    start();
    open(81, 2);
  }
  // Job 2 corrected, its machine in the ledger; with takenOver, written while another PC takes this
  // PC's hold over.
  void correctJob2(bool takenOver) {
    fillRequired("訂正した件名");
    if (!takenOver) {
      screen().Command5.click();
      return;
    }
    messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::history, 2));
    const testsupport::HoldTakenOverRightAfterWrite taken(dataFolder, historyPath());
    screen().Command5.click();
    EXPECT_TRUE(taken.took());
  }
  // The box the opening of the history screen on another PC shows for the notices.
  static std::string toldOf(const std::vector<store::OverwriteNotice>& told) {
    return store::msg::pagesMayBeOverwritten(store::fileName::history, told);
  }
  // window opened afresh on pc, as its menu opens it; the boxes it shows are those planned.
  static void openOn(testsupport::PcRun& pc, std::string_view window) {
    pc.openAfresh(window);
    EXPECT_NO_THROW(pc.expectNoMessage()) << window;
  }
};

TEST_F(OverwriteNotices, EveryOtherPcOpeningTheFileIsToldOnceAndTheWriterNeverAgain) {
  startAtJob2();
  correctJob2(true);
  messages.finish();
  const std::vector<store::OverwriteNotice> left = notices();
  ASSERT_EQ(left.size(), 1u) << "the writer leaves one notice";
  EXPECT_EQ(left[0].fileName, store::fileName::history);
  EXPECT_EQ(left[0].record, 2);
  EXPECT_EQ(left[0].when, "2026/04/07 09:30");

  for (int pc : {2, 3}) {
    SCOPED_TRACE("PC " + std::to_string(pc));
    {
      testsupport::PcRun other(root.path(), pc, dataFolder, clock);
      other.messages().expect(std::string(store::title::notice), toldOf(left));
      openOn(other, store::window::historyEntry);
      openOn(other, store::window::historyEntry);  // told already
      openOn(other, store::window::ledger);        // a notice of another file
    }
    testsupport::PcRun later(root.path(), pc, dataFolder, clock);  // its next run
    openOn(later, store::window::historyEntry);
  }

  // The writer's own box told it: not at its next opening, nor in its next run.
  open(0);
  start();
  open(81, 2);
  messages.finish();
  EXPECT_EQ(notices(), left);
}

TEST_F(OverwriteNotices, NoticesOfSeveralWritesAreKeptAndToldInOneBoxNamingEachPage) {
  startAtJob2();
  correctJob2(true);
  correctJob2(true);
  messages.finish();
  const std::vector<store::OverwriteNotice> left = notices();
  ASSERT_EQ(left.size(), 2u) << "a second notice is added to the first, not written over it";
  EXPECT_NE(left[0].id, left[1].id);
  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  other.messages().expect(std::string(store::title::notice), toldOf(left));
  openOn(other, store::window::historyEntry);
}

TEST_F(OverwriteNotices, NoNoticeAndNoBoxWhereNothingWasWrittenOver) {
  startAtJob2();
  correctJob2(false);
  messages.finish();
  EXPECT_FALSE(platform::fileExists(noticePath()));
  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  openOn(other, store::window::historyEntry);
}

// A notice the step cannot leave (here a folder stands at the file's name) does not hide the
// writer's own box, and is left by a later user event once it can be: no box of its own, since the
// user has nothing to do about it.
TEST_F(OverwriteNotices, ANoticeThatCannotBeLeftIsLeftLaterWithNoBoxOfItsOwn) {
  startAtJob2();
  platform::makeFolder(noticePath() + "/");
  correctJob2(true);
  messages.finish();
  EXPECT_TRUE(notices().empty());
  std::filesystem::remove(noticePath());
  app->screens().dispatch([] {});
  const std::vector<store::OverwriteNotice> left = notices();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].record, 2);
  app->screens().dispatch([] {});
  EXPECT_EQ(notices(), left) << "left once";

  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  other.messages().expect(std::string(store::title::notice), toldOf(left));
  openOn(other, store::window::historyEntry);
  open(0);
  messages.finish();
}

// The check at an opening asks one status of the share where no notice file is, and where the file
// is as this run last read it; what it reads beside that, only when the file changed.
TEST_F(OverwriteNotices, AnOpeningsCheckAsksOneStatusUnlessTheNoticesChanged) {
  startAtJob2();
  const auto checkRequests = [&] {
    const auto counted = [](const platform::testing::FileRequests& r) { return 3 * r.opens + r.reads + r.statuses; };
    app->screens().dispatch([] {});
    const platform::testing::FileRequests before = platform::testing::fileRequests();
    app->screens().dispatch([] {});
    const platform::testing::FileRequests idle = platform::testing::fileRequests();
    app->screens().dispatch([&] {
      store::tellOverwriteNoticesAfterPaint(app->context(), store::window::historyEntry,
                                            store::fileName::history);
    });
    const platform::testing::FileRequests checked = platform::testing::fileRequests();
    return (counted(checked) - counted(idle)) - (counted(idle) - counted(before));
  };
  EXPECT_EQ(checkRequests(), 1) << "no notice file";

  correctJob2(true);
  messages.finish();
  testsupport::ageFile(noticePath());
  EXPECT_GT(checkRequests(), 1) << "the file read once, with nothing left to tell";
  EXPECT_EQ(checkRequests(), 1) << "the file as this run read it";
}

}  // namespace
}  // namespace history::testing
