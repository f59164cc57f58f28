#include <QApplication>
#include <QScreen>
#include <memory>

#include "gui/front_end.h"
#include "screen/application.h"

namespace {

// Stands in for the main menu until it is built.
class PlaceholderMenu : public screen::Form {
 public:
  explicit PlaceholderMenu(screen::Application& app) : Form("ORVAmenu"), app_(app) {
    caption = "ORVA";
    width = 7500;
    height = 2400;
    Label1.move(300, 300, 6900, 900);
    Label1.caption = "ORVA 保全管理システム（メインメニューは準備中です）";
    Label1.alignment = 2;
    Command6.move(5400, 1500, 1800, 480);
    Command6.caption = "終　了";
    Command6.onClick = [this] { app_.endProgram(); };
  }
  void Form_Load() override {
    left = (app_.screenWidth() - width) / 2;
    top = (app_.screenHeight() - height) / 2;
  }

 private:
  screen::Application& app_;
  screen::Label Label1{*this, "Label1"};
  screen::CommandButton Command6{*this, "Command6"};
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  gui::QtMessages messages;
  screen::Application app(messages);
  if (QScreen* s = QApplication::primaryScreen())
    app.setScreenSize(s->geometry().width() * 15, s->geometry().height() * 15);
  app.registerWindow("ORVAmenu", [&app] { return std::make_unique<PlaceholderMenu>(app); });
  gui::FrontEnd frontEnd(app);
  return frontEnd.run("ORVAmenu");
}
