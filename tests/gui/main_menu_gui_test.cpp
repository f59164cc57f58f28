// The real program on Qt's offscreen platform: a first start on a temporary program folder shows
// the main menu, drawn to a PNG; the widgets show the captions and colours the model holds, and
// the end button ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "gui/front_end.h"
#include "gui_support.h"
#include "menu/edition.h"
#include "menu/main_menu.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace {

QColor colourAt(QWidget* top, const QImage& image, QWidget* w) {
  return image.pixelColor(w->mapTo(top, QPoint(w->width() - 3, w->height() - 3)));
}

TEST(MainMenuGui, StartsShowsAndDrawsTheMenuAndEndsByItsEndButton) {
  guitest::qtApplication();  // before the message service and any widget
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  QWidget* top = program.start();
  ASSERT_NE(top, nullptr);
  auto& model = program.menuModel();
  auto& app = program.app;
  auto& frontEnd = program.frontEnd;
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);
  EXPECT_EQ(top->width(), 19080 / 15);

  const QImage image = top->grab().toImage();
  const std::string png = std::string(ORVA_TEST_BINARY_DIR) + "/main_menu.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
  EXPECT_GT(platform::fileSize(png), 1000);

  for (const char* name : {"Label4", "Label5", "Label51"}) {
    auto* label = top->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    auto* m = dynamic_cast<screen::Label*>(model.findControl(name));
    EXPECT_EQ(label->text().toStdString(), m->caption) << name;
    EXPECT_TRUE(label->isVisible()) << name;
    EXPECT_EQ(colourAt(top, image, label), gui::toQColor(m->backColor)) << name;
  }
  EXPECT_EQ(top->findChild<QLabel*>("Label51")->text(), QStringLiteral("GUI-PC"));
  EXPECT_EQ(colourAt(top, image, top->findChild<QLabel*>("Label58")), QColor(255, 255, 255));  // first start

  for (const char* name : {"Command1", "Command7", "Command10", "Command9", "Command2", "Command6"}) {
    auto* button = top->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    auto* m = dynamic_cast<screen::CommandButton*>(model.findControl(name));
    EXPECT_EQ(button->text().toStdString(), m->caption) << name;
    EXPECT_TRUE(button->isVisible()) << name;
    EXPECT_EQ(button->geometry().left(), m->left / 15) << name;
  }
  EXPECT_FALSE(top->findChild<QPushButton*>("Command8")->isVisible());
  EXPECT_FALSE(top->findChild<QWidget*>("Picture20")->isVisible());

  QTest::mouseClick(top->findChild<QPushButton*>("Command6"), Qt::LeftButton);
  EXPECT_TRUE(app.screens().programEnded());
  EXPECT_EQ(frontEnd.windowWidget(std::string(store::window::mainMenu)), nullptr);
  QApplication::processEvents();
}

// A later start on a data folder that lacks the shared settings file: the start asks to retry.
std::string dataFolderWithoutSharedSettings(guitest::ProgramOnScreen& program) {
  const std::string dataFolder = program.folder.path() + "data/";
  platform::makeFolder(dataFolder);
  store::ProgramState pc;
  pc.clientFolder = program.folder.path();
  pc.clientSettings[store::client::dataFolderPath] = dataFolder;
  pc.clientSettings[store::client::firstStartDone] = "1";
  EXPECT_TRUE(store::writeClientSettingsFile(pc));
  return dataFolder;
}

// While a box of the start-up waits, before the menu shows, the window system's name of the
// program (the window the box stands over on X) is the menu's title, not the program's file name;
// the titles of the box and of the menu are their own, nothing added.
TEST(MainMenuGui, TheProgramBehindAStartUpBoxIsNamedAsTheMenu) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string dataFolder = dataFolderWithoutSharedSettings(program);
  const QString menuTitle = QString::fromStdString("設備保全管理システム " + menu::editionText());
  std::vector<QString> named, boxTitles;
  {
    // "はい" retries the reading while the shared file is still missing; the file comes between.
    guitest::BoxAnswerer answers([&](QMessageBox& box) {
      named.push_back(QGuiApplication::applicationDisplayName());
      boxTitles.push_back(box.windowTitle());
      store::ProgramState shared;
      shared.dataFolder = dataFolder;
      shared.sharedSettings = store::defaultSharedSettings();
      store::writeSharedSettingsFile(shared);
    });
    QWidget* menu = program.start();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->windowTitle(), menuTitle);
  }
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named.front(), menuTitle);
  EXPECT_EQ(boxTitles.front(), QStringLiteral("登録確認"));
}

// The process's exit status: the menu's end button is a success; a start that stops because the
// shared settings could not be read (the retry refused) is not.
TEST(MainMenuGui, RunReturnsZeroForTheEndButtonAndNonZeroForAStopOverUnreadableData) {
  {
    screen::ScriptedMessages messages;
    testsupport::ScriptedMessagesCheck check{messages};
    guitest::ProgramOnScreen program(messages);
    QTimer::singleShot(0, [&] {
      QWidget* top = program.frontEnd.windowWidget(std::string(store::window::mainMenu));
      ASSERT_NE(top, nullptr);
      QTest::mouseClick(top->findChild<QPushButton*>("Command6"), Qt::LeftButton);
    });
    EXPECT_EQ(program.frontEnd.run(std::string(store::window::mainMenu)), 0);
    EXPECT_TRUE(program.app.screens().programEnded());
  }
  {
    screen::ScriptedMessages messages;
    testsupport::ScriptedMessagesCheck check{messages};
    guitest::ProgramOnScreen program(messages);
    const std::string dataFolder = dataFolderWithoutSharedSettings(program);
    messages.expect("登録確認",
                    store::msg::settingsRetryQuestion(dataFolder, store::msg::SettingsAccess::Read),
                    screen::vbNo);
    EXPECT_NE(program.frontEnd.run(std::string(store::window::mainMenu)), 0);
    EXPECT_TRUE(program.app.screens().programEnded());
  }
  QApplication::processEvents();
}

}  // namespace

namespace {

// After a refusal box the focus is back in the entry refused, under real boxes: the code typed
// then lands there and Return acts there, not on the button that brought the box. A menu button
// refused for want of a login points at the login box; a wrong code leaves it for the next try.
TEST(MainMenuGui, AfterARefusalTheCodeTypedGoesIntoTheRefusedEntry) {
  struct Case {
    const char* what;
    std::function<void(QWidget* menu, QLineEdit* login)> refuse;
    QString refusal;
  };
  const Case cases[] = {
      {"a menu button before the login",
       [](QWidget* menu, QLineEdit*) {
         QTest::mouseClick(menu->findChild<QPushButton*>("Command1"), Qt::LeftButton);
       },
       QStringLiteral(" パスワード認証が必要です。")},
      {"a wrong login code",
       [](QWidget*, QLineEdit* login) {
         QTest::mouseClick(login, Qt::LeftButton);
         QTest::keyClicks(login, "123");
         QTest::keyClick(login, Qt::Key_Return);
       },
       QStringLiteral("パスワードが違います。。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guitest::qtApplication();
    gui::QtMessages messages;
    guitest::ProgramOnScreen program(messages);
    guitest::prepareSettings(program.folder.path(), program.folder.path() + "data/",
                             {{store::shared::loginPasswordRequired, "1"}});
    QWidget* menu = program.start();
    ASSERT_NE(menu, nullptr);
    menu->activateWindow();
    QApplication::processEvents();
    auto* login = menu->findChild<QLineEdit*>("Text7");
    ASSERT_NE(login, nullptr);
    {
      guitest::BoxAnswerer answers;
      c.refuse(menu, login);
      // As long as a loaded machine needs to show it: the box is what is tested, not how soon.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.texts.empty(); }, 30'000)) << "no box came";
      QApplication::processEvents();
      ASSERT_EQ(answers.texts.size(), 1u);
      EXPECT_EQ(answers.texts.front(), c.refusal);
    }
    // The window's focus, where keys go once the box gave the window back.
    QWidget* focus = menu->focusWidget();
    ASSERT_EQ(focus, login) << (focus ? focus->objectName().toStdString() : "none");
    guitest::BoxAnswerer none;
    QTest::keyClicks(focus, "260407");  // the day's login code
    QTest::keyClick(focus, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(none.texts.empty()) << none.texts.front().toStdString();
    EXPECT_EQ(program.app.state().loginRequired, 0);
    EXPECT_FALSE(login->isVisible());
  }
}

}  // namespace
