/*
 * Builds the application on Qt message boxes and the system's clock and environment, then runs its
 * main menu window.
 */
#include <QApplication>
#include <QScreen>
#include <string>

#include "app/orva_app.h"
#include "gui/front_end.h"
#include "menu/menu_texts.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "store/messages.h"

int main(int argc, char** argv) {
  // Stays first: Qt needs it before any screen query or widget, and it is destroyed last.
  QApplication qapp(argc, argv);
  gui::QtMessages messages;
  platform::SystemClock clock;
  platform::SystemEnvironment environment;
  app::OrvaApp app(messages, clock, environment);
  // The model measures in twips, 15 to a pixel: 1920 by 1080 becomes 28800 by 16200.
  if (QScreen* s = QApplication::primaryScreen())
    app.screens().setScreenSize(s->geometry().width() * 15, s->geometry().height() * 15);
  gui::FrontEnd frontEnd(app.screens());
  return frontEnd.run(std::string(store::window::mainMenu));
}
