// Machine and user names, opening files through the desktop, keyboard
// layouts.
#include "session/platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "session/files.h"

namespace vdo {

namespace {

// Reports machine and user names in code page 1256, starts programs and opens files detached from
// this process, and turns a language into a keyboard layout name. Shell_Execute_File decides
// between running a file and handing it to the open program; either way spawn_detached does the
// start and reports whether it worked. The open program and the layout handler are process-wide
// statics, and their setters return the previous value so that a caller can restore it.
std::string& open_program() {
  static std::string program = "xdg-open";
  return program;
}

T_Keyboard_Layout_Handler& layout_handler() {
  static T_Keyboard_Layout_Handler handler;
  return handler;
}

// Starts argv (argv[0] a path, or a program found on PATH when `search`)
// detached: a grandchild in its own session with its standard streams on
// /dev/null, so that nothing waits for it and it outlives nothing of ours.
// When starting `argv` fails because the file is no program (ENOEXEC),
// `fallback` is started instead when it is not empty. True when a program
// was started: the grandchild reports a failed exec through a pipe that a
// successful exec closes.
bool spawn_detached(const std::vector<std::string>& args, bool search, const std::vector<std::string>& fallback) {
  // Both argument arrays are built before the fork, because allocating memory in the child is not
  // async-signal-safe. They point into the caller's strings, which outlive the call.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> fallback_argv;
  for (const std::string& a : fallback) fallback_argv.push_back(const_cast<char*>(a.c_str()));
  fallback_argv.push_back(nullptr);

  int report[2];
  // O_CLOEXEC makes a successful exec close the write end, which the parent sees as end of file.
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild != 0) {
      if (grandchild < 0) {
        const int e = errno;
        (void)!write(report[1], &e, sizeof e);
      }
      // The middle process exits at once, so the parent can reap it without waiting for the
      // program, and the orphaned grandchild leaves no zombie here.
      _exit(0);
    }
    setsid();
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, 0);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      // If a standard stream was closed, open may itself return 0, 1 or 2; closing that would undo
      // the redirection.
      if (null_fd > 2) close(null_fd);
    }
    if (search) execvp(argv[0], argv.data());
    else execv(argv[0], argv.data());
    if (errno == ENOEXEC && fallback_argv[0] != nullptr) execvp(fallback_argv[0], fallback_argv.data());
    const int e = errno;
    (void)!write(report[1], &e, sizeof e);
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never reach end of file.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // Zero bytes means the exec succeeded; received bytes are an errno from a failed fork or exec.
  return got == 0;
}

}  // namespace

std::string Get_Computer_Name() {
  char name[256] = {};
  // The last byte is held back so that the name stays terminated even if it is cut.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return Utf8_To_Cp1256(name);
}

std::string Get_Windows_User_Name() {
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  // The found strings lie in `buffer`, so the name is converted before returning. A failed lookup
  // falls through to USER.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr)
    return Utf8_To_Cp1256(found->pw_name);
  const char* user = std::getenv("USER");
  return user != nullptr ? Utf8_To_Cp1256(user) : "";
}

TStringList Split_Shell_Params(const std::string& params) {
  TStringList args;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (const char c : params) {
    // Quotes are dropped and merely switch splitting off, so they may stand inside an argument.
    // Marking the argument as begun keeps an empty one: `a "b c" ""` gives "a", "b c" and an empty
    // text. An unclosed quote runs to the end.
    if (c == '"') {
      quoted = !quoted;
      in_argument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_argument) args.push_back(current);
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (in_argument) args.push_back(current);
  return args;
}

int Shell_Execute_File(const std::string& file, const std::string& params) {
  // A URL is not a path, so it goes to the open program before any file check; `params` is
  // ignored.
  if (file.find("://") != std::string::npos)
    return spawn_detached({open_program(), file}, true, {}) ? kShell_Started : kShell_Not_Started;
  const std::string path = Find_Path_No_Case(file);
  struct stat info {};
  if (Is_Empty_Text(file) || stat(path.c_str(), &info) != 0) return kShell_File_Not_Found;
  const std::vector<std::string> open_args = {open_program(), path};
  // Directories usually carry the execute bit too, so the regular-file test sends them to the open
  // program. An executable file that the system cannot run falls back to it through `open_args`.
  if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) {
    std::vector<std::string> args = {path};
    for (const std::string& a : Split_Shell_Params(params)) args.push_back(a);
    return spawn_detached(args, false, open_args) ? kShell_Started : kShell_Not_Started;
  }
  return spawn_detached(open_args, true, {}) ? kShell_Started : kShell_Not_Started;
}

std::string Shell_Open_Program() { return open_program(); }

std::string Set_Shell_Open_Program(const std::string& program) {
  std::string previous = open_program();
  open_program() = program.empty() ? "xdg-open" : program;
  return previous;
}

std::string Byte2Hex(unsigned char value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{kHex[value >> 4], kHex[value & 15]};
}

T_Keyboard_Layout_Handler Set_Keyboard_Layout_Handler(T_Keyboard_Layout_Handler handler) {
  T_Keyboard_Layout_Handler previous = std::move(layout_handler());
  layout_handler() = std::move(handler);
  return previous;
}

void Set_Keyboard_Language(T_Language language) {
  auto param_int = [](const char* id, int default_value) {
    const std::string text = Get_Main_Param_Text("", id);
    return Is_Empty_Text(text) ? default_value : Text2Int(text);
  };
  const int code = Language2Int(language);
  // A language matching neither parameter keeps direction 1. With both parameters blank, code 0
  // gives direction 0 and "00000401", code 1 gives "00000409".
  int direction = 1;
  if (code == param_int("S_LANG1", 0)) direction = param_int("S_Lang1_Direction", 0);
  else if (code == param_int("S_LANG2", 1)) direction = param_int("S_Lang2_Direction", 1);
  const std::string layout = "000004" + Byte2Hex(direction == 0 ? 1 : 9);
  if (layout_handler()) layout_handler()(layout);
}

}  // namespace vdo
