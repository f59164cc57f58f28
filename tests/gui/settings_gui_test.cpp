// The initial-settings screen on Qt's offscreen platform: opened from the menu on a new
// installation, the work-item list shown on its editor and the window drawn to a PNG; opened for
// the data folder alone, its file list after the data files are made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui/front_end.h"
#include "gui_support.h"
#include "platform/files.h"
#include "program_windows.h"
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

// On the real widgets: the list editor's box, which Enter stores into the current row, shows that
// row's word and keeps the focus after 挿入, 削除 and a swap, so the keys typed next go there.
TEST(SettingsGui, TheListEditorsBoxShowsTheCurrentRowsWordAfterAnInsertADeleteAndASwap) {
  guitest::Program p(true);
  ASSERT_NE(p.program.start(), nullptr);
  QWidget* settings = p.openFromMenu("Command2", "form2");
  ASSERT_NE(settings, nullptr);
  p.screens().dispatch([&] {
    store::ProgramState& s = p.state();
    const char* words[] = {"a", "b", "c", "d", "e", ""};
    for (int i = 1; i <= 6; ++i) {
      s.listCode(20, i) = store::ListCode::absent();
      s.listText(20, i) = words[i - 1];
    }
    s.sharedSettings[store::shared::itemListCount(20)] = "6";
  });
  ASSERT_TRUE(guitest::clickButton(settings, "Command22"));
  auto* grid = settings->findChild<QTableView*>("sf1Grid");
  auto* box = settings->findChild<QLineEdit*>("Text1");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(box, nullptr);
  const auto typeAndEnter = [&](const char* typed) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  };
  const auto expectBox = [&](const char* word) {
    EXPECT_EQ(box->text().toStdString(), word);
    EXPECT_EQ(QApplication::focusWidget(), box);
  };

  guitest::clickCell(grid, 3, 2);
  expectBox("c");
  p.messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(settings, "Command37"));
  expectBox("");  // the inserted slot
  typeAndEnter("x");
  EXPECT_EQ(p.state().listText(20, 3), "x");

  guitest::clickCell(grid, 2, 2);
  p.messages.expect("登録確認", "b　を削除します、このまま実行しますか？　", screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(settings, "Command38"));
  expectBox("x");  // row 2 after the delete
  typeAndEnter("y");
  EXPECT_EQ(p.state().listText(20, 2), "xy");

  guitest::clickCell(grid, 1, 2);
  p.messages.expect(
      "登録確認", "aと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
      screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(settings, "Command53"));
  guitest::clickCell(grid, 2, 2);
  EXPECT_EQ(p.state().listText(20, 1), "xy");
  expectBox("");  // the last row, the closing slot
}

}  // namespace
