// A private X display for a test: an Xvfb server on a display number it
// picks itself (-displayfd), so parallel tests never meet, stopped when the
// object goes. `ok()` is false when Xvfb is not installed or did not start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace vdo::testing_x {

class Xvfb_Display {
 public:
  Xvfb_Display() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd_text = std::to_string(fds[1]);
    // -noreset: the server keeps running as it is when its last client goes;
    // otherwise it resets then, and a test's next connection can meet the
    // reset half done.
    const char* argv[] = {"Xvfb",       "-displayfd", fd_text.c_str(), "-screen", "0", "320x240x24",
                          "-nolisten", "tcp",       "-noreset",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~Xvfb_Display() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Xvfb_Display(const Xvfb_Display&) = delete;
  Xvfb_Display& operator=(const Xvfb_Display&) = delete;

  bool ok() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  // The keyboard's layouts as setxkbmap sets them ("us,ara"); false when
  // setxkbmap is missing or failed.
  bool set_layouts(const std::string& layouts) const {
    const std::string command = "setxkbmap -display " + name_ + " -layout " + layouts + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace vdo::testing_x
