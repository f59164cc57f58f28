#pragma once
// What the offscreen GUI tests share: one QApplication for the test program, and the real
// program started on a temporary program folder with its main menu drawn by the front end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "gui/front_end.h"
#include "menu/main_menu.h"
#include "menu/menu_texts.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/calendar_hand_over.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace guitest {

// A data folder beside the program folder, named in this PC's settings, with the default shared
// settings and these entries over them.
inline void prepareSettings(const std::string& programFolder, const std::string& dataFolder,
                            const std::map<int, std::string>& shared = {}) {
  platform::makeFolder(dataFolder);
  store::ProgramState s;
  s.clientFolder = programFolder;
  s.dataFolder = dataFolder;
  s.clientSettings[store::client::dataFolderPath] = dataFolder;
  s.clientSettings[store::client::firstStartDone] = "1";
  store::writeClientSettingsFile(s);
  s.sharedSettings = store::defaultSharedSettings();
  for (const auto& [k, v] : shared) s.sharedSettings[k] = v;
  store::writeSharedSettingsFile(s);
}

// Runs the action from a zero timer and lets the event loop deliver it.
inline void fromZeroTimer(const std::function<void()>& action) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    action();
    ran = true;
  });
  for (int i = 0; i < 50 && !ran; ++i) QApplication::processEvents();
  ASSERT_TRUE(ran);
}

// A data folder for a later start of the program: the per-PC file naming it, the default shared
// settings, and one history record per subject (machine "P-100", work item "故障修理").
inline void prepareDataFolder(const std::string& programFolder, const std::string& dataFolder,
                              std::initializer_list<const char*> subjects) {
  namespace hf = store::historyField;
  prepareSettings(programFolder, dataFolder);
  platform::RecordFile f;
  f.open(dataFolder + std::string(store::fileName::history), store::HistoryRecord::kLength);
  for (const char* subject : subjects) {
    store::HistoryEntry e;
    e[hf::subject] = subject;
    e[hf::machineNo] = "P-100";
    e[hf::workItem] = "故障修理";
    e[hf::reportNo] = "R-0001";
    store::HistoryRecord r;
    store::packHistoryRecord(e, "", r);
    f.write(f.count() + 1, r.bytes());
  }
}

// Made before any widget and kept for the whole test program.
inline QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? static_cast<QApplication*>(QApplication::instance())
                                                      : new QApplication(argc, argv);
  return *app;
}

// A first start of the program on a fresh program folder, on a fixed day and computer name.
struct ProgramOnScreen {
  explicit ProgramOnScreen(screen::MessageService& messages) : app(messages, clock, env) {
    app.screens().setScreenSize(1920 * 15, 1080 * 15);
  }
  // Starts the program and returns the menu's widget, or nullptr when it did not show.
  QWidget* start() {
    if (!app.start()) return nullptr;
    QApplication::processEvents();
    return frontEnd.windowWidget(std::string(store::window::mainMenu));
  }
  menu::MainMenu& menuModel() { return app.screens().window<menu::MainMenu>(store::window::mainMenu); }

  QApplication& qt = qtApplication();  // before any widget
  testsupport::TempFolder folder;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"GUI-PC", folder.path()};
  app::OrvaApp app;
  gui::FrontEnd frontEnd{app.screens()};
};

// A test of the program on screen whose message boxes it scripts: a box it did not expect, or one
// it expected that never showed, fails the test. data is the program's data folder.
class ScriptedProgramTest : public ::testing::Test {
 protected:
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  ProgramOnScreen program{messages};
  const std::string data = program.folder.path() + "data/";
};

// Clicks a button of the window as the user would, once it shows.
inline ::testing::AssertionResult clickButton(QWidget* top, const char* name) {
  auto* button = top->findChild<QPushButton*>(name);
  if (!button) return ::testing::AssertionFailure() << "no button " << name;
  if (!button->isVisible()) return ::testing::AssertionFailure() << name << " does not show";
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  return ::testing::AssertionSuccess();
}

// The window a button of the shown menu opens, drawn; null when it did not open.
inline QWidget* openFromStartedMenu(ProgramOnScreen& program, const char* button, const std::string& window) {
  QWidget* menu = program.frontEnd.windowWidget(std::string(store::window::mainMenu));
  if (!menu) return nullptr;
  QTest::mouseClick(menu->findChild<QPushButton*>(button), Qt::LeftButton);
  QApplication::processEvents();
  return program.frontEnd.windowWidget(window);
}

// Starts the program, presses a menu button and returns the widget of the window it opened
// (nullptr when the menu or the window did not show).
inline QWidget* openFromMenu(ProgramOnScreen& program, const char* button, const std::string& window) {
  if (!program.start()) return nullptr;
  return openFromStartedMenu(program, button, window);
}

// Shows the list over the history screen as that screen's list button does.
inline void openHistoryList(ProgramOnScreen& program) {
  program.app.screens().dispatch([&] {
    store::ProgramState& s = program.app.state();
    s.callerMode = 81;
    s.requestedRecordNo = s.currentHistoryNo;
    s.reopenFlag = 0;
    program.app.screens().show(store::window::lists);
    program.app.screens().unload(store::window::historyEntry);
  });
  QApplication::processEvents();
}

using testsupport::handOverCalendarReflection;

// Types a text as the user does: ASCII by keys, Japanese as the input method commits it.
inline void typeText(QWidget* w, const QString& text) {
  ASSERT_NE(w, nullptr);
  for (QChar ch : text) {
    if (ch.unicode() < 128) {
      QTest::keyClicks(w, QString(ch));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QApplication::sendEvent(w, &commit);
    }
  }
  QApplication::processEvents();
}

// Clicks a grid cell (grid row r under its heading row) as the user does.
inline void clickCell(QTableView* grid, int r, int c) {
  ASSERT_NE(grid, nullptr);
  const int head = grid->horizontalHeader()->isVisible() ? 1 : 0;
  const QModelIndex at = grid->model()->index(r - head, c);
  grid->scrollTo(at);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
  QApplication::processEvents();
}

// Writes one history record of these fields at its number into the data folder's history file.
inline void writeHistoryRecord(const std::string& dataFolder, long long recordNo,
                               const std::map<int, std::string>& fields) {
  platform::RecordFile history;
  history.open(dataFolder + std::string(store::fileName::history), store::HistoryRecord::kLength);
  store::HistoryEntry e;
  for (const auto& [k, v] : fields) e[k] = v;
  store::HistoryRecord h;
  store::packHistoryRecord(e, "", h);
  history.write(recordNo, h.bytes());
}

// Writes one ledger record, as setUp makes it, at its number into the data folder's ledger file.
inline void writeLedgerRecord(const std::string& dataFolder, long long recordNo,
                              const std::function<void(store::LedgerRecord&)>& setUp) {
  platform::RecordFile ledger;
  ledger.open(dataFolder + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
  store::LedgerRecord r;
  setUp(r);
  ledger.write(recordNo, r.bytes());
}

// Answers the real message boxes as they come up, as a user does: "はい" to a question, OK to a
// notice; before it answers, look(box) sees the windows as they stand behind the box.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::function<void(QMessageBox&)> look = {}) : look_(std::move(look)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      QApplication::processEvents();
      texts.push_back(box->text());
      EXPECT_EQ(platform::updateLocksHeld(), 0)
          << "a box shown under the update lock: " << box->text().toStdString();
      if (look_) look_(*box);
      box->button(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
    });
    timer_.start(20);
  }
  std::vector<QString> texts;  // of the boxes answered, in turn

 private:
  std::function<void(QMessageBox&)> look_;
  QTimer timer_;
};

// Draws the window to a PNG in the build folder and returns the image.
inline QImage drawToPng(QWidget* top, const std::string& fileName) {
  const QImage image = top->grab().toImage();
  const std::string png = std::string(ORVA_TEST_BINARY_DIR) + "/" + fileName;
  EXPECT_TRUE(image.save(QString::fromStdString(png), "PNG"));
  EXPECT_GT(platform::fileSize(png), 1000);
  return image;
}

// A caption without its blanks and line breaks: the front end breaks captions into lines at their
// blanks and drops blanks at the ends of lines, so this is what both sides must agree on.
inline QString captionWords(QString text) {
  text.remove(QChar(' '));
  text.remove(QChar(0x3000));
  text.remove(QChar('\n'));
  return text;
}

// Each named label widget shows its model's caption.
inline void expectLabelsShowModel(QWidget* top, const screen::Form& model,
                                  std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto* label = top->findChild<QLabel*>(name);
    auto* m = dynamic_cast<screen::Label*>(model.findControl(name));
    ASSERT_NE(label, nullptr) << name;
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(captionWords(label->text()).toStdString(),
              captionWords(QString::fromStdString(m->caption)).toStdString())
        << name;
  }
}

}  // namespace guitest
