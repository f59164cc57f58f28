// The front end on Qt's offscreen platform: a window built here is drawn, and clicks made through
// Qt reach the model, whose texts and colours the widgets then show.
#include "gui/front_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "gui_support.h"
#include "screen/grid.h"

namespace {

using guitest::qtApplication;

class SampleWindow : public screen::Form {
 public:
  explicit SampleWindow(screen::Application& app, std::string picture) : Form("Form1"), app_(app) {
    caption = "設備台帳";
    left = 300, top = 300, width = 12000, height = 9000;
    Label1.move(150, 150, 3000, 450);
    Label1.caption = "設備台帳";
    Label1.backColor = 0x8080FF;
    Command1.move(150, 750, 1800, 600);
    Command1.caption = "登　録";
    Command1.style = 1;
    Command1.backColor = 0xFFC0C0;
    Command1.onClick = [this] { Command1_Click(); };
    Command6.move(2100, 750, 1800, 600);
    Command6.caption = "終　了";
    Command6.onClick = [this] { app_.endProgram(); };
    Combo1.move(4200, 750, 1800, 360);
    for (const char* item : {"故障修理", "ちょこ停", "定期点検"}) Combo1.addItem(item);
    Combo1.onClick = [this] { Label1.caption = Combo1.text(); };
    Picture1.move(6300, 150, 1500, 1500);
    picture_ = std::move(picture);
    grid.move(150, 1800, 9000, 6000);
    grid.onClick = [this] { clicked = std::to_string(grid.row()) + "," + std::to_string(grid.col()); };
  }
  void Form_Load() override {
    grid.redraw = false;
    grid.setCols(5);
    grid.setRows(50001);
    grid.setRowHeight(-1, 300);
    for (int c = 0; c < 5; ++c) {
      grid.setColWidth(c, 1500);
      grid.setTextMatrix(0, c, "列" + std::to_string(c));
    }
    for (int r = 1; r < grid.rows(); ++r) grid.setTextMatrix(r, 0, std::to_string(r));
    grid.setRow(3);
    grid.setCol(2);
    grid.setCellBackColor(0xE1E4FF);
    grid.redraw = true;
    pictureLoaded = Picture1.loadPicture(picture_);
  }
  void Command1_Click() {
    Label1.caption = "登録しました";
    Label1.backColor = 0xFFFFFF;
    grid.setTextMatrix(1, 1, "済");
  }

  screen::Label Label1{*this, "Label1"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command6{*this, "Command6"};
  screen::ComboBox Combo1{*this, "Combo1"};
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Grid grid{*this, "f1Grid1"};
  std::string clicked;
  bool pictureLoaded = false;

 private:
  screen::Application& app_;
  std::string picture_;
};

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = (std::filesystem::temp_directory_path() / ("orva_gui_" + std::to_string(::getpid()) + ".jpg"))
                  .string();
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "JPG"));
    app.registerWindow("Form1", [this] { return std::make_unique<SampleWindow>(app, picture); });
    app.dispatch([this] { app.show("Form1"); });
    top = frontEnd.windowWidget("Form1");
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
  }
  void TearDown() override { std::filesystem::remove(picture); }
  SampleWindow& model() { return app.window<SampleWindow>("Form1"); }
  template <class W>
  W* child(const char* name) {
    return top->findChild<W*>(QString::fromUtf8(name));
  }

  QApplication& qt = qtApplication();  // before any widget
  std::string picture;
  screen::ScriptedMessages messages;
  screen::Application app{messages};
  gui::FrontEnd frontEnd{app};
  QWidget* top = nullptr;
};

QColor pixelAtCentre(QWidget* top, QWidget* w) {
  QImage image = top->grab().toImage();
  return image.pixelColor(w->mapTo(top, w->rect().center()));
}

TEST_F(FrontEndTest, DrawsTheWindowWithTheModelsTextsColoursAndPicture) {
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle(), QString::fromUtf8("設備台帳"));
  EXPECT_EQ(top->width(), 12000 / 15);
  auto* label = child<QLabel>("Label1");
  auto* button = child<QPushButton>("Command1");
  ASSERT_TRUE(label && button);
  EXPECT_EQ(label->geometry(), QRect(10, 10, 200, 30));
  EXPECT_EQ(button->text(), QString::fromUtf8("登　録"));
  EXPECT_EQ(pixelAtCentre(top, button), QColor(0xC0, 0xC0, 0xFF));  // &HFFC0C0 is blue-ish
  QImage image = top->grab().toImage();
  EXPECT_EQ(image.pixelColor(label->mapTo(top, QPoint(label->width() - 3, label->height() - 3))),
            QColor(0xFF, 0x80, 0x80));

  EXPECT_TRUE(model().pictureLoaded);
  auto* panel = child<QLabel>("Picture1");
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->pixmap().isNull());
  QColor green = image.pixelColor(panel->mapTo(top, QPoint(30, 30)));
  EXPECT_LT(green.red(), 40);
  EXPECT_GT(green.green(), 100);

  auto* view = child<QTableView>("f1Grid1");
  ASSERT_TRUE(view);
  QAbstractItemModel* m = view->model();
  EXPECT_EQ(m->rowCount(), 50000);  // the heading row stays above as the header
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("列2"));
  EXPECT_EQ(m->data(m->index(49999, 0)).toString(), QStringLiteral("50000"));
  EXPECT_EQ(m->data(m->index(2, 2), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xE4, 0xE1));
  EXPECT_EQ(view->columnWidth(1), 100);
  EXPECT_EQ(view->verticalHeader()->sectionSize(7), 20);
}

TEST_F(FrontEndTest, ClicksThroughQtReachTheModelAndTheWidgetsFollowIt) {
  QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(model().Label1.caption, "登録しました");
  EXPECT_EQ(child<QLabel>("Label1")->text(), QString::fromUtf8("登録しました"));
  auto* view = child<QTableView>("f1Grid1");
  EXPECT_EQ(view->model()->data(view->model()->index(0, 1)).toString(), QString::fromUtf8("済"));

  QRect cell = view->visualRect(view->model()->index(4, 3));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(model().clicked, "5,3");  // row 4 under the header is grid row 5
  EXPECT_EQ(view->currentIndex().row(), 4);

  auto* combo = child<QComboBox>("Combo1");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->count(), 3);
  emit combo->activated(1);
  EXPECT_EQ(model().Label1.caption, "ちょこ停");
  EXPECT_EQ(child<QLabel>("Label1")->text(), QString::fromUtf8("ちょこ停"));
}

// The keyboard works on the model: the cell reached with the arrows is the grid's current cell
// (without a click), Return on it clicks it, and Return on a focused button presses it.
TEST_F(FrontEndTest, ArrowsMoveTheModelsCurrentCellAndReturnClicks) {
  auto* view = child<QTableView>("f1Grid1");
  ASSERT_TRUE(view);
  top->activateWindow();
  view->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(model().grid.row(), 3);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(model().grid.row(), 5);
  EXPECT_EQ(model().grid.col(), 3);
  EXPECT_EQ(model().clicked, "") << "moving is no click";
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(model().clicked, "5,3");
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(model().clicked, "4,3");

  auto* button = child<QPushButton>("Command1");
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  // The click comes after the button's press animation: 200 ms was too short on a loaded machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return model().Label1.caption == "登録しました"; }, 30'000))
      << model().Label1.caption;
}

// A repaint in the middle of a handler (a message box repaints the windows) finds the grid
// emptied: the view reads nothing, and nothing is thrown into Qt.
TEST_F(FrontEndTest, AGridEmptiedWhileAHandlerRunsReadsAsEmpty) {
  auto* view = child<QTableView>("f1Grid1");
  ASSERT_TRUE(view);
  QAbstractItemModel* m = view->model();
  app.dispatch([&] {
    model().grid.setRows(0);
    EXPECT_NO_THROW({
      EXPECT_FALSE(m->headerData(0, Qt::Horizontal).isValid());
      EXPECT_FALSE(m->data(m->index(0, 0)).isValid());
      EXPECT_FALSE(m->data(m->index(4, 3), Qt::BackgroundRole).isValid());
      view->grab();  // a full repaint
    });
  });
  EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(FrontEndTest, TheEndOfTheProgramRemovesTheWindows) {
  QTest::mouseClick(child<QPushButton>("Command6"), Qt::LeftButton);
  EXPECT_TRUE(app.programEnded());
  EXPECT_EQ(frontEnd.windowWidget("Form1"), nullptr);
  QApplication::processEvents();
}

// A panel whose MouseUp unloads its own window: the click of the same release must not reach the
// window, whose form is gone once the event ends.
class SelfClosingPanel : public screen::Form {
 public:
  SelfClosingPanel(screen::Application& app, std::vector<std::string>& log) : Form("Form2") {
    Picture1.move(150, 150, 1500, 1500);
    Picture1.onMouseUp = [&app, &log](int, int, int, int) {
      log.push_back("up");
      app.unload("Form2");
    };
    Picture1.onClick = [&log] { log.push_back("click"); };
  }
  void Form_Unload() override {}
  screen::PictureBox Picture1{*this, "Picture1"};
};

TEST_F(FrontEndTest, APanelWhoseMouseUpUnloadsItsWindowGetsNoClick) {
  std::vector<std::string> log;
  app.registerWindow("Form2", [&] { return std::make_unique<SelfClosingPanel>(app, log); });
  app.dispatch([&] { app.show("Form2"); });
  QWidget* second = frontEnd.windowWidget("Form2");
  ASSERT_NE(second, nullptr);
  QApplication::processEvents();
  auto* panel = second->findChild<QLabel*>(QStringLiteral("Picture1"));
  ASSERT_NE(panel, nullptr);
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(log, std::vector<std::string>{"up"});
  EXPECT_FALSE(app.isLoaded("Form2"));
  EXPECT_EQ(frontEnd.windowWidget("Form2"), nullptr);
  EXPECT_TRUE(app.isLoaded("Form1"));
  QApplication::processEvents();
}

// A key typed over selected text reaches KeyPress like any other key, and replaces the selection.
class KeyWindow : public screen::Form {
 public:
  explicit KeyWindow(std::string& keys) : Form("Form3") {
    Text1.move(150, 150, 3000, 360);
    Text1.onKeyPress = [&keys](int& key) {
      keys += static_cast<char>(key);
      if (key == 'z') key = 0;
    };
  }
  void Form_Load() override { Text1.setText("ABCDE"); }
  screen::TextBox Text1{*this, "Text1"};
};

TEST_F(FrontEndTest, AKeyTypedOverASelectionGoesToKeyPressAndReplacesIt) {
  std::string keys;
  app.registerWindow("Form3", [&] { return std::make_unique<KeyWindow>(keys); });
  app.dispatch([&] { app.show("Form3"); });
  QWidget* third = frontEnd.windowWidget("Form3");
  ASSERT_NE(third, nullptr);
  QApplication::processEvents();
  auto* edit = third->findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(edit, nullptr);
  auto& text = app.window<KeyWindow>("Form3").Text1;

  edit->setSelection(1, 3);  // "BCD"
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_EQ(keys, "x");
  EXPECT_EQ(text.text(), "AxE");
  EXPECT_EQ(text.selStart(), 2);
  EXPECT_EQ(edit->text(), QStringLiteral("AxE"));

  edit->setSelection(0, 1);
  QTest::keyClick(edit, Qt::Key_Y);
  EXPECT_EQ(text.text(), "yxE");

  edit->setCursorPosition(3);
  QTest::keyClick(edit, Qt::Key_Z);  // dropped by KeyPress
  EXPECT_EQ(keys, "xyz");
  EXPECT_EQ(text.text(), "yxE");
}

// Rows hidden by height (as the lists do to page) are resized once: a later refresh touches only the
// rows whose height changed, and a reset of the grid's shape applies them all again.
TEST_F(FrontEndTest, ARefreshResizesOnlyTheRowsWhoseHeightChanged) {
  auto& grid = model().grid;
  app.dispatch([&] {
    for (int r = 2; r < grid.rows(); r += 2) grid.setRowHeight(r, 1);
  });
  auto* view = child<QTableView>("f1Grid1");
  QHeaderView* rows = view->verticalHeader();
  EXPECT_EQ(rows->sectionSize(0), 20);
  EXPECT_EQ(rows->sectionSize(1), 0);  // grid row 2 under the header
  EXPECT_EQ(rows->sectionSize(49999), 0);

  std::vector<int> resized;
  QObject::connect(rows, &QHeaderView::sectionResized, rows,
                   [&](int section, int, int) { resized.push_back(section); });
  app.dispatch([&] { grid.setTextMatrix(7, 1, "済"); });
  EXPECT_TRUE(resized.empty()) << resized.size() << " rows resized by a cell change";
  EXPECT_EQ(view->model()->data(view->model()->index(6, 1)).toString(), QString::fromUtf8("済"));

  app.dispatch([&] {
    grid.setRowHeight(4, 300);  // back to the default
    grid.setRowHeight(5, 600);
  });
  std::sort(resized.begin(), resized.end());
  EXPECT_EQ(resized, (std::vector<int>{3, 4}));
  EXPECT_EQ(rows->sectionSize(3), 20);
  EXPECT_EQ(rows->sectionSize(4), 40);
  EXPECT_EQ(rows->sectionSize(5), 0);

  app.dispatch([&] { grid.setRows(40001); });  // a new shape: every height is set again
  EXPECT_EQ(view->model()->rowCount(), 40000);
  EXPECT_EQ(rows->sectionSize(3), 20);
  EXPECT_EQ(rows->sectionSize(4), 40);
  EXPECT_EQ(rows->sectionSize(5), 0);
  EXPECT_EQ(rows->sectionSize(39999), 0);
}

// The boxes' texts tell the user "はい＝…" and "いいえ＝…": the buttons read so, with no
// translation file installed.
TEST(QtMessageBox, ButtonsReadHaiIieAndOk) {
  qtApplication();
  gui::QtMessages messages;
  struct Seen {
    QStringList buttons;
    QString title, text;
  };
  auto answerWhenShown = [](Seen& seen, QMessageBox::StandardButton press) {
    // The box runs its own event loop; this looks at it from inside and presses a button.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&seen, press, poll] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
      seen.buttons.sort();
      seen.title = box->windowTitle();
      seen.text = box->text();
      box->button(press)->click();
      poll->deleteLater();
    });
    poll->start(10);
  };

  Seen yesNo;
  answerWhenShown(yesNo, QMessageBox::No);
  EXPECT_EQ(messages.show("登録しますか？\r　はい＝登録　いいえ＝中止", screen::Buttons::YesNo, "登録確認"),
            screen::vbNo);
  EXPECT_EQ(yesNo.buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
  EXPECT_EQ(yesNo.title, QStringLiteral("登録確認"));
  EXPECT_EQ(yesNo.text, QStringLiteral("登録しますか？\n　はい＝登録　いいえ＝中止"));

  Seen yes;
  answerWhenShown(yes, QMessageBox::Yes);
  EXPECT_EQ(messages.show("削除しますか？", screen::Buttons::YesNo, "確認"), screen::vbYes);

  Seen ok;
  answerWhenShown(ok, QMessageBox::Ok);
  EXPECT_EQ(messages.show("登録しました。", screen::Buttons::OK, "確認"), screen::vbOK);
  EXPECT_EQ(ok.buttons, QStringList{QStringLiteral("OK")});
}

}  // namespace
