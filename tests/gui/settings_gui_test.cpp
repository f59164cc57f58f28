// The initial-settings screen on Qt's offscreen platform: opened from the menu on a new
// installation, the work-item list shown on its editor and the window drawn to a PNG; opened for
// the data folder alone, its file list after the data files are made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui/front_end.h"
#include "gui_support.h"
#include "platform/files.h"
#include "settings/initial_settings_screen.h"
#include "store/settings_entries.h"

namespace {

TEST(SettingsGui, TheInitialSettingsOpenFromTheMenuWithAListOnTheEditor) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);  // a first start: the menu creates the data files
  QWidget* top = guitest::openFromMenu(program, "Command2", "form2");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<settings::InitialSettingsScreen>("form2");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  auto* listButton = top->findChild<QPushButton*>("Command31");
  ASSERT_NE(listButton, nullptr);
  EXPECT_EQ(listButton->text().toStdString(), model.Command31.caption);
  QTest::mouseClick(listButton, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(model.Picture6.visible);

  // The view shows the data rows; the heading row is its header.
  auto* grid = top->findChild<QTableView*>("sf1Grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString(), QStringLiteral("故障修理"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2)).toString(), QStringLiteral("ちょこ停"));
  auto* caption = top->findChild<QLabel*>("Label2");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text().toStdString(), model.Label2.caption);

  guitest::drawToPng(top, "initial_settings.png");
}

TEST(SettingsGui, TheInitialSettingsPanelShowsTheFolderLists) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  QWidget* menu = program.start();
  ASSERT_NE(menu, nullptr);
  program.app.state().clientSettings[store::client::adminRights] = "1";
  QTest::mouseClick(menu->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  QApplication::processEvents();
  QWidget* top = program.frontEnd.windowWidget("form2");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<settings::InitialSettingsScreen>("form2");

  auto* open = top->findChild<QPushButton*>("Command39");
  ASSERT_NE(open, nullptr);
  QTest::mouseClick(open, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(model.Picture7.visible);
  for (const char* name : {"Dir2", "Drive2", "List1", "Label18", "Label35", "Label12"}) {
    auto* widget = top->findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_TRUE(widget->isVisible()) << name;
  }
  EXPECT_EQ(top->findChild<QLabel*>("Label18")->text().toStdString(), model.Label18.caption);
  EXPECT_FALSE(model.List1.fileNames().empty());  // the data files of the new installation
  guitest::drawToPng(top, "initial_settings_panel.png");
}

// A data folder without its data files opens the window for the folder alone; "登　録" makes the
// files there on "はい", and the file list shows them.
TEST(SettingsGui, TheFolderOnlyWindowListsTheDataFilesItMade) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareSettings(program.folder.path(), data);
  QWidget* menu = program.start();
  ASSERT_NE(menu, nullptr);
  program.app.state().clientSettings[store::client::adminRights] = "1";
  guitest::BoxAnswerer answers;
  ASSERT_TRUE(guitest::clickButton(menu, "Command2"));
  QWidget* top = program.frontEnd.windowWidget("form2");
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(program.app.screens().window<settings::InitialSettingsScreen>("form2").dataFolderOnly());
  auto* files = top->findChild<QListWidget*>("List1");
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(files->isVisible());
  const auto listed = [&](const QString& name) {
    return !files->findItems(name, Qt::MatchExactly).isEmpty();
  };
  EXPECT_FALSE(listed(QStringLiteral("Ma保全履歴.dat")));

  ASSERT_TRUE(guitest::clickButton(top, "Command35"));
  ASSERT_TRUE(platform::fileExists(data + "Ma保全履歴.dat"));
  for (const char* name : {"Ma保全履歴.dat", "Ma設備台帳.dat", "Mas016.dat"})
    EXPECT_TRUE(listed(QString::fromUtf8(name))) << name;
  guitest::drawToPng(top, "initial_settings_folder_only.png");
}

}  // namespace
