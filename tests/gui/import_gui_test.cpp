// The import and organisation screen on Qt's offscreen platform: the menu's import button opens
// it, it is drawn to a PNG with its folder panel open, its widgets show the model, and "終　了"
// goes back to the menu; a word-list import on the real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui/front_end.h"
#include "gui_support.h"
#include "import/import_screen.h"
#include "platform/files.h"
#include "store/settings_entries.h"

namespace {

TEST(ImportGui, TheMenusImportButtonOpensTheScreenAndItsEndGoesBack) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareSettings(program.folder.path(), data);
  platform::writeWholeFile(data + "Mb設備台帳項目INP.xls", "x");
  QWidget* top = guitest::openFromMenu(program, "Command9", "Form10");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<import::ImportScreen>("Form10");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);
  guitest::expectLabelsShowModel(top, model, {"Label2", "Label3", "Label4", "Label26"});
  EXPECT_EQ(top->findChild<QPushButton*>("Command7")->text(), QStringLiteral("終　了"));

  QTest::mouseClick(top->findChild<QPushButton*>("Command11"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(model.Picture3.isShown());
  QTest::mouseClick(top->findChild<QPushButton*>("Command8"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(model.Picture2.isShown());
  EXPECT_EQ(model.List1.fileNames().size(), 1u);
  guitest::drawToPng(top, "import.png");

  QTest::mouseClick(top->findChild<QPushButton*>("Command38"), Qt::LeftButton);
  QApplication::processEvents();
  // The reverse lookup covers the screen; its "閉じる" brings the strip back.
  QTest::mouseClick(top->findChild<QPushButton*>("Command50"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(top->findChild<QPushButton*>("Command48")->isVisible());
  guitest::drawToPng(top, "import_lookup.png");
  QTest::mouseClick(top->findChild<QPushButton*>("Command20"), Qt::LeftButton);
  QApplication::processEvents();
  QTest::mouseClick(top->findChild<QPushButton*>("Command7"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(program.app.screens().isLoaded("Form10"));
  EXPECT_TRUE(program.app.screens().isLoaded("ORVAmenu"));
}

// The word-list import on the real widgets, its boxes answered as a user does: while its question
// is up the grid already shows the words read, and afterwards the strip over the grid is empty.
TEST(ImportGui, TheWordListImportAsksWithTheWordsShownAndEmptiesTheStripAfter) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::excelExtensionMode, "1"}});
  const std::string folder = program.folder.path() + "import/";
  platform::makeFolder(folder);
  platform::copyFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words.xlsx",
                     folder + "Mb設備台帳項目INP.xlsx");
  QWidget* top = guitest::openFromMenu(program, "Command9", "Form10");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<import::ImportScreen>("Form10");
  program.app.screens().dispatch([&] { model.Dir3.setPath(folder); });
  ASSERT_TRUE(guitest::clickButton(top, "Command13"));
  ASSERT_TRUE(guitest::clickButton(top, "Command12"));  // the first list: factories
  const QString name = top->findChild<QLabel*>("Label1")->text();
  ASSERT_FALSE(name.isEmpty());

  auto* grid = top->findChild<QTableView*>("S10Grid2");
  ASSERT_NE(grid, nullptr);
  std::vector<QString> wordShown;  // entry 2 of the grid as each box waits
  {
    guitest::BoxAnswerer answers([&](QMessageBox&) {
      wordShown.push_back(grid->isVisible() ? grid->model()->data(grid->model()->index(1, 2)).toString()
                                            : QStringLiteral("(hidden)"));
    });
    ASSERT_TRUE(guitest::clickButton(top, "Command22"));
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("項目を書き込みますか")));
  }
  EXPECT_EQ(wordShown.front(), QStringLiteral("第二工場"));
  EXPECT_TRUE(top->findChild<QLabel*>("Label1")->text().isEmpty());
  guitest::drawToPng(top, "import_word_list.png");
}

}  // namespace
