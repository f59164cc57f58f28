// Hands a message to the sendmail command: started with an argument list (no shell), the
// message on its standard input, its exit status and output decide success.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/mail.h"

extern char** environ;

namespace platform {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string firstLine(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_first_of("\r\n", b);
  return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

}  // namespace

SendmailTransport::SendmailTransport(std::string command, std::chrono::milliseconds timeout)
    : command_(std::move(command)), timeout_(timeout) {
  if (command_.empty()) {
    const char* fromEnv = std::getenv(kCommandVariable);
    command_ = fromEnv && *fromEnv ? fromEnv : kDefaultCommand;
  }
}

MailResult SendmailTransport::send(std::string_view messageBytes) const {
  // The input is a socket so that a transport that quits early gives EPIPE from send()
  // with MSG_NOSIGNAL instead of a SIGPIPE that would end the whole program.
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    return {false, std::string("cannot create a socket: ") + std::strerror(errno)};
  Fd input(sv[0]), childInput(sv[1]);
  int ov[2];
  if (pipe2(ov, O_CLOEXEC) != 0) return {false, std::string("cannot create a pipe: ") + std::strerror(errno)};
  Fd output(ov[0]), childOutput(ov[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childInput.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, childOutput.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, childOutput.get(), 2);
  std::string arg0 = command_, arg1 = "-t", arg2 = "-oi";
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, command_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {false, "cannot start " + command_ + ": " + std::strerror(rc)};
  childInput.reset();
  childOutput.reset();
  fcntl(output.get(), F_SETFL, O_NONBLOCK);

  auto deadline = std::chrono::steady_clock::now() + timeout_;
  std::size_t written = 0;
  bool inputClosedEarly = false;
  std::string said;  // what the transport printed, kept short for the reason
  int status = 0;
  bool exited = false;
  char buf[4096];
  bool outputOpen = true;
  auto drain = [&] {
    while (outputOpen) {
      ssize_t n = read(output.get(), buf, sizeof buf);
      if (n == 0) outputOpen = false;
      if (n <= 0) return;
      if (said.size() < 2048) said.append(buf, static_cast<std::size_t>(n));
    }
  };

  while (!exited) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return {false, command_ + " did not finish in time"};
    }
    pollfd fds[2];
    nfds_t count = 0;
    if (outputOpen) fds[count++] = {output.get(), POLLIN, 0};
    if (input.get() >= 0) fds[count++] = {input.get(), POLLOUT, 0};
    poll(fds, count, 20);
    drain();
    if (input.get() >= 0 && written < messageBytes.size()) {
      ssize_t n = ::send(input.get(), messageBytes.data() + written, messageBytes.size() - written,
                         MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        inputClosedEarly = true;
        input.reset();
      }
    }
    if (input.get() >= 0 && written == messageBytes.size()) input.reset();  // end of message
    // The transport may leave a helper process holding the output pipe, so its own exit,
    // not the end of the output, ends the wait.
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid)
      exited = true;
    else if (w < 0 && errno != EINTR)
      return {false, std::string("lost the transport: ") + std::strerror(errno)};
  }
  drain();

  std::string detail = firstLine(said);
  if (WIFSIGNALED(status))
    return {false, command_ + " was ended by signal " + std::to_string(WTERMSIG(status))};
  if (WEXITSTATUS(status) != 0)
    return {false, command_ + " exited with status " + std::to_string(WEXITSTATUS(status)) +
                       (detail.empty() ? "" : ": " + detail)};
  if (inputClosedEarly || written < messageBytes.size())
    return {false, command_ + " stopped reading the message" + (detail.empty() ? "" : ": " + detail)};
  return {true, {}};
}

}  // namespace platform
