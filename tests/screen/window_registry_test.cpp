#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "screen/application.h"
#include "support/child_processes.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace {

using screen::Application;

// A window that counts its loads and records what its handlers did.
class CountingWindow : public screen::Form {
 public:
  CountingWindow(std::string name, std::vector<std::string>& log) : Form(std::move(name)), log_(log) {
    Label1.caption = "design";
    Command1.onClick = [this] { log_.push_back(this->name() + ".Command1"); };
  }
  void Form_Load() override {
    log_.push_back(name() + ".Form_Load");
    Label1.caption = "loaded";
  }
  void Form_Unload() override { log_.push_back(name() + ".Form_Unload"); }

  screen::Label Label1{*this, "Label1"};
  screen::CommandButton Command1{*this, "Command1"};

 private:
  std::vector<std::string>& log_;
};

class WindowRegistryTest : public ::testing::Test {
 protected:
  WindowRegistryTest() {
    for (const char* name : {"ORVAmenu", "form5"})
      app.registerWindow(name, [this, name] { return std::make_unique<CountingWindow>(name, log); });
  }
  CountingWindow& win(const char* name) { return app.window<CountingWindow>(name); }
  int loads(const std::string& name) const {
    return static_cast<int>(std::count(log.begin(), log.end(), name + ".Form_Load"));
  }

  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  Application app{messages};
  std::vector<std::string> log;
};

TEST_F(WindowRegistryTest, ShowLoadsOncePerLoadAndUnloadDestroysTheModel) {
  EXPECT_FALSE(app.isLoaded("form5"));
  app.show("form5");
  EXPECT_TRUE(app.isLoaded("form5"));
  EXPECT_TRUE(app.loadedWindow("form5")->visible);
  win("form5").Label1.caption = "changed by a handler";

  app.show("form5");  // already loaded: only brought to the front
  EXPECT_EQ(loads("form5"), 1);
  EXPECT_EQ(app.loadedWindow("form5")->frontRequests(), 2u);
  EXPECT_EQ(win("form5").Label1.caption, "changed by a handler");

  app.unload("form5");
  EXPECT_FALSE(app.isLoaded("form5"));
  EXPECT_EQ(log.back(), "form5.Form_Unload");
  app.unload("form5");  // not loaded: nothing happens
  EXPECT_EQ(std::count(log.begin(), log.end(), "form5.Form_Unload"), 1);

  app.show("form5");  // loaded afresh from the design state
  EXPECT_EQ(loads("form5"), 2);
  EXPECT_EQ(win("form5").Label1.caption, "loaded");
}

TEST_F(WindowRegistryTest, ReachingIntoAWindowThatIsNotLoadedLoadsItHidden) {
  app.show("ORVAmenu");
  CountingWindow& f5 = win("form5");
  EXPECT_TRUE(app.isLoaded("form5"));
  EXPECT_FALSE(f5.visible);
  EXPECT_EQ(loads("form5"), 1);
  EXPECT_EQ(app.loadedWindows().size(), 2u);
  EXPECT_THROW(app.show("Form99"), std::invalid_argument);
}

TEST_F(WindowRegistryTest, AHandlerThatUnloadsItsOwnWindowKeepsRunningSafely) {
  app.show("form5");
  CountingWindow& f5 = win("form5");
  f5.Command1.onClick = [&] {
    app.unload("form5");
    app.show("ORVAmenu");
    // The model of the unloaded window lives until the event is over.
    f5.Label1.caption = "after unload";
    log.push_back(f5.Label1.caption);
  };
  f5.Command1.click();
  EXPECT_FALSE(app.isLoaded("form5"));
  EXPECT_TRUE(app.isLoaded("ORVAmenu"));
  EXPECT_EQ(log.back(), "after unload");
}

TEST_F(WindowRegistryTest, EndingTheProgramInANestedHandlerStopsEverythingAndClosesTheFiles) {
  int closedSlots = 0;
  app.addEndHook([&] { closedSlots = 6; });
  int changes = 0;
  app.onModelsChanged = [&] { ++changes; };
  app.show("ORVAmenu");
  app.show("form5");
  CountingWindow& menu = win("ORVAmenu");
  CountingWindow& f5 = win("form5");
  app.setMousePointer(screen::MousePointer::Busy);

  auto nested = [&] {
    log.push_back("before end");
    app.endProgram();
    log.push_back("after end in nested");  // never runs
  };
  f5.Command1.onClick = [&] {
    nested();
    log.push_back("after end in handler");  // never runs
  };
  menu.Command1.onClick = [&] {
    f5.Command1.click();                  // a nested event
    log.push_back("after nested event");  // never runs
  };
  menu.Command1.click();

  EXPECT_TRUE(app.programEnded());
  EXPECT_EQ(log.back(), "before end");
  EXPECT_EQ(closedSlots, 6);
  EXPECT_TRUE(app.loadedWindows().empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "form5.Form_Unload"), 0);  // the end runs no unload step
  EXPECT_EQ(app.mousePointer(), screen::MousePointer::Default);
  EXPECT_EQ(changes, 1);  // the front end hears once, at the outermost event
  EXPECT_FALSE(app.dispatch([&] { log.push_back("late event"); }));
  EXPECT_EQ(log.back(), "before end");
}

TEST_F(WindowRegistryTest, TheEndInALoadStepLeavesNoWindow) {
  app.registerWindow("Form3", [this] {
    auto w = std::make_unique<CountingWindow>("Form3", log);
    return w;
  });
  struct Ending : screen::Form {
    explicit Ending(Application& a) : Form("Form4"), app(a) {}
    void Form_Load() override { app.endProgram(); }
    Application& app;
  };
  app.registerWindow("Form4", [this] { return std::make_unique<Ending>(app); });
  EXPECT_FALSE(app.dispatch([&] {
    app.show("Form3");
    app.show("Form4");
  }));
  EXPECT_FALSE(app.isLoaded("Form4"));
  EXPECT_FALSE(app.isLoaded("Form3"));
}

TEST_F(WindowRegistryTest, BusyPointerFollowsTheScopeAndTellsTheFrontEnd) {
  std::vector<screen::MousePointer> seen;
  app.onMousePointerChanged = [&](screen::MousePointer p) { seen.push_back(p); };
  try {
    screen::BusyPointer busy(app);
    EXPECT_EQ(app.mousePointer(), screen::MousePointer::Busy);
    throw std::runtime_error("read failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(app.mousePointer(), screen::MousePointer::Default);
  EXPECT_EQ(seen, (std::vector{screen::MousePointer::Busy, screen::MousePointer::Default}));
}

TEST_F(WindowRegistryTest, MessageBoxesGoThroughTheServiceAndReturnTheAnswer) {
  messages.expect("登録確認", "登録しますか？\r", screen::vbYes);
  messages.expect("確認", "終了します", screen::vbOK);
  EXPECT_EQ(app.msgBox("登録しますか？\r", screen::Buttons::YesNo, "登録確認"), screen::vbYes);
  EXPECT_EQ(app.msgBox("終了します", screen::Buttons::OK, "確認"), screen::vbOK);
}

// What a store procedure checks once per user event (the ledger's count) holds for that event
// only: every event, a nested one too, has a token of its own, and outside events there is none.
TEST_F(WindowRegistryTest, EveryUserEventHasATokenOfItsOwnAndNoneRunsOutsideEvents) {
  EXPECT_EQ(app.userEventToken(), 0u);
  std::vector<std::uint64_t> seen;
  for (int event = 0; event < 2; ++event)
    app.dispatch([&] {
      seen.push_back(app.userEventToken());
      app.dispatch([&] { seen.push_back(app.userEventToken()); });
      seen.push_back(app.userEventToken());
    });
  EXPECT_EQ(app.userEventToken(), 0u);
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NE(seen[i], 0u) << i;
  EXPECT_NE(seen[0], seen[1]) << "a nested event is another action";
  EXPECT_NE(seen[3], seen[0]);
  EXPECT_NE(seen[3], seen[1]);
  EXPECT_NE(seen[3], seen[2]);
}

// Work an opening leaves until its window is drawn (the day's upkeep, a lock take and a durable
// write) runs in the opening's event, after the handler and the paint, and always before the next
// user event's handler, which may write what it reads. Without a front end it runs as the handler
// that left it ends.
TEST_F(WindowRegistryTest, WorkLeftUntilThePaintRunsInItsEventBeforeAnyLaterOne) {
  int hooks = 0;
  app.addEventHook([&] { ++hooks; });
  std::vector<std::string> order;
  std::uint64_t opening = 0;
  const auto open = [&] {
    opening = app.userEventToken();
    app.afterPaint([&] {
      order.push_back("upkeep");
      EXPECT_EQ(app.userEventToken(), opening) << "the opening's event goes on";
    });
    order.push_back("opening");
  };
  for (const bool frontEnd : {true, false})
    for (const bool userFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(frontEnd) + std::to_string(userFirst));
      order.clear();
      int handed = 0;
      app.onAfterPaint = frontEnd ? std::function<void()>([&] { ++handed; }) : nullptr;
      app.dispatch(open);
      EXPECT_EQ(handed, frontEnd ? 1 : 0);
      if (frontEnd) {
        order.push_back("painted");
        const int hooksBefore = hooks;
        if (userFirst) {
          app.dispatch([&] { order.push_back("user step"); });
        } else {
          app.runAfterPaint();
          EXPECT_EQ(hooks, hooksBefore) << "no new user event begins";
        }
      }
      const std::vector<std::string> expected =
          !frontEnd   ? std::vector<std::string>{"opening", "upkeep"}
          : userFirst ? std::vector<std::string>{"opening", "painted", "upkeep", "user step"}
                      : std::vector<std::string>{"opening", "painted", "upkeep"};
      EXPECT_EQ(order, expected);
      app.runAfterPaint();
      EXPECT_EQ(order, expected) << "run once";
    }
}

// A step that waits for another holder of the update lock carries, while it waits, the words the
// program set (or what the step names), with the busy pointer; both go as the wait ends, whether
// the lock came or the wait gave up.
TEST_F(WindowRegistryTest, AStepThatWaitsForTheLockCarriesItsWordsUntilTheWaitEnds) {
  const testsupport::TempFolder folder;
  const std::string lockPath = folder.file("lock");
  app.setLockWaitWord("waiting for another PC");
  std::vector<std::string> seen;
  std::vector<screen::MousePointer> pointers;
  app.onLockWaitChanged = [&] {
    seen.push_back(app.lockWaitWord());
    pointers.push_back(app.mousePointer());
  };
  struct Case {
    const char* named;  // by the step, "" for none
    bool freed;         // the lock let go during the wait, else the wait gives up
  };
  for (const Case& c : {Case{"", true}, Case{"making the data files", true}, Case{"", false}}) {
    SCOPED_TRACE(std::string(c.named) + (c.freed ? " freed" : " given up"));
    seen.clear();
    pointers.clear();
    testsupport::UpdateLockHeldOnThread otherHolder(lockPath);
    platform::testing::setUpdateLockWaitMs(c.freed ? 60'000 : 200);
    std::thread releasing;
    if (c.freed)
      releasing = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otherHolder.release();
      });
    bool took = false;
    app.dispatch([&] {
      std::optional<screen::LockWaitWord> named;
      if (*c.named) named.emplace(c.named);
      try {
        const platform::UpdateLock lock(lockPath);
        took = true;
      } catch (const platform::UpdateLockBusy&) {
      }
    });
    otherHolder.release();
    if (releasing.joinable()) releasing.join();
    platform::testing::setUpdateLockWaitMs(-1);
    EXPECT_EQ(took, c.freed);
    EXPECT_EQ(seen, (std::vector<std::string>{*c.named ? c.named : "waiting for another PC", ""}));
    EXPECT_EQ(pointers, (std::vector<screen::MousePointer>{screen::MousePointer::Busy, screen::MousePointer::Default}));
    EXPECT_TRUE(app.lockWaitWord().empty());
  }
}

}  // namespace
