// The program's start, from process start to the main window painted: the
// `--screenshot` run of the program on an existing SQLite data folder (the
// folder is made by a first, untimed start), against a bare QApplication
// showing an empty QMainWindow and grabbing it (this program run with
// "--bare"), in the same run, on the offscreen platform. Each is started
// five times; the medians and their ratio are printed.
//
// Usage: start_bench [PROGRAM]   (default: the vdo program of this build)
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

double run(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
    std::exit(1);
  }
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int bare(int argc, char** argv, const char* shot) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowState(Qt::WindowMaximized);
  window.show();
  QTimer::singleShot(0, &window, [&window, shot] {
    QApplication::processEvents();
    window.grab().save(shot, "PNG");
    window.close();
  });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--bare") return bare(argc, argv, argv[2]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef VDO_PROGRAM
  std::string program = VDO_PROGRAM;
#else
  std::string program;
#endif
  if (argc >= 2) program = argv[1];
  if (program.empty()) {
    std::fprintf(stderr, "usage: start_bench PROGRAM\n");
    return 2;
  }
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "vdo_start_bench";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work / "data");
  const std::string shot = (work / "shot.png").string();
  setenv("VDO_FIRST_ADMIN_PASSWORD", "Bench-1234", 1);
  setenv("VDO_LOGIN_PASSWORD", "Bench-1234", 1);
  const std::string start_vdo =
      "'" + program + "' '" + (work / "data").string() + "' 01 001 --screenshot '" + shot + "' >/dev/null 2>&1";
  const std::string start_bare = "'" + std::string(argv[0]) + "' --bare '" + shot + "' >/dev/null 2>&1";
  const double first = run(start_vdo);
  std::vector<double> ours;
  std::vector<double> base;
  for (int i = 0; i < kRuns; ++i) {
    ours.push_back(run(start_vdo));
    base.push_back(run(start_bare));
  }
  std::printf("first start (data folder made)     %.3f s\n", first);
  std::printf("program, existing folder (median)  %.3f s\n", median(ours));
  std::printf("bare QMainWindow (median)          %.3f s\n", median(base));
  std::printf("ratio                              %.2f\n", median(ours) / median(base));
  std::filesystem::remove_all(work);
  return 0;
}
