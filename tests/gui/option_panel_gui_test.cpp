// The option panel through Qt on the offscreen platform: the hidden clicks open it, a click on a
// switch square asks its question, stores the answer and repaints the square; long button
// captions wrap onto a second line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace {

// Rows of the image that hold dark (text) pixels, grouped into bands of consecutive rows.
int textBands(const QImage& image) {
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    bool dark = false;
    for (int x = 4; x < image.width() - 4 && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 80;
    if (dark && !inBand) ++bands;
    inBand = dark;
  }
  return bands;
}

TEST(OptionPanelGui, OpensThePanelAndTogglesASwitchThroughQt) {
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  guitest::ProgramOnScreen program(messages);
  QWidget* top = program.start();
  ASSERT_NE(top, nullptr);
  auto& model = program.menuModel();
  auto& app = program.app;

  QWidget* panel = top->findChild<QWidget*>("Picture20");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  QTest::mouseClick(top->findChild<QLabel*>("Label5"), Qt::LeftButton);
  QTest::mouseClick(top->findChild<QLabel*>("Label2"), Qt::LeftButton);
  EXPECT_TRUE(panel->isVisible());

  auto* square = top->findChild<QLabel*>("Label11");
  ASSERT_NE(square, nullptr);
  ASSERT_TRUE(square->isVisible());
  messages.expect("登録確認", menu::text::switchQuestion("Label11"), screen::vbYes);
  QTest::mouseClick(square, Qt::LeftButton);
  EXPECT_EQ(model.Label11.backColor, menu::kSwitchOn);
  const QImage image = top->grab().toImage();
  EXPECT_EQ(image.pixelColor(square->mapTo(top, QPoint(square->width() / 2, square->height() / 2))),
            QColor(255, 128, 128));

  store::ProgramState saved;
  saved.dataFolder = app.state().clientFolder;  // a first start keeps the data in the program folder
  store::readSharedSettingsFile(saved);
  EXPECT_EQ(saved.sharedSettings[store::shared::mailFunction], "1");

  // The import button's long caption takes two lines.
  auto* import = top->findChild<QPushButton*>("Command9");
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->text().toStdString(), model.Command9.caption);
  EXPECT_GE(textBands(import->grab().toImage()), 2);

  QTest::mouseClick(top->findChild<QPushButton*>("Command6"), Qt::LeftButton);
  EXPECT_TRUE(app.screens().programEnded());
  QApplication::processEvents();
}

}  // namespace
