#pragma once
// What every window of one program run is built with: the program state, the windows by name with
// their message boxes, and the clock and environment the run was started with. The application
// object above the subsystems derives from it and registers the windows; a window holds a
// reference to it and reaches the other windows only by their registered names.
#include <functional>
#include <utility>

#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/mail.h"
#include "platform/url_opener.h"
#include "screen/application.h"
#include "screen/messages.h"
#include "store/context.h"
#include "store/program_state.h"

namespace store {

class AppServices {
 public:
  AppServices(screen::MessageService& messages, const platform::Clock& clock,
              const platform::Environment& env)
      : screens_(messages), clock_(clock), env_(env) {}
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;
  virtual ~AppServices() = default;

  ProgramState& state() { return state_; }
  screen::Application& screens() { return screens_; }
  const platform::Clock& clock() const { return clock_; }
  const platform::Environment& environment() const { return env_; }
  Context context() { return Context{state_, screens_, clock_, env_}; }
  // Opens the web addresses stored in history records; tests put a recorder in its place.
  const platform::UrlOpener& urlOpener() const { return urlOpener_; }
  void setUrlOpener(platform::UrlOpener opener) { urlOpener_ = std::move(opener); }
  // Sends the mails of the screens through the system's mail transport; tests put a recorder in
  // its place. The envelope's empty fields are filled in at composition.
  using MailSender =
      std::function<platform::MailResult(const platform::MailMessage&, const platform::MailEnvelope&)>;
  const MailSender& mailSender() const { return mailSender_; }
  void setMailSender(MailSender sender) { mailSender_ = std::move(sender); }

 private:
  ProgramState state_;
  screen::Application screens_;
  const platform::Clock& clock_;
  const platform::Environment& env_;
  platform::UrlOpener urlOpener_;
  MailSender mailSender_ = [](const platform::MailMessage& m, const platform::MailEnvelope& e) {
    return platform::sendMail(m, e, platform::SendmailTransport());
  };
};

}  // namespace store
