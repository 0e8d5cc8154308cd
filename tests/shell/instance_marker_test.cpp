// Instance markers: a live holder keeps its name from the next start, and a
// holder that was killed leaves its name to be reused.
#include "session/instance_marker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "kit/temp_dir.h"

namespace vdo {
namespace {

TEST(Instance_Marker, LiveMarkersAreSkippedAndKilledOnesReused) {
  Temp_Dir folder("vdo_marker");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path().string() + "/";
  EXPECT_EQ(Instance_Marker_Name("sa", 7), "T$SA07");

  // A child process takes the first marker and waits to be killed; the
  // pipe says when it holds it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    O_Instance_Marker held;
    std::string name;
    const char ok = Take_Instance_Marker(path, "SA", held, name) == 0 && name == "T$SA00" ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = '0';
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');

  EXPECT_TRUE(Marker_Is_Live(path + "T$SA00"));
  O_Instance_Marker second;
  std::string name;
  ASSERT_EQ(Take_Instance_Marker(path, "SA", second, name), 0);
  EXPECT_EQ(name, "T$SA01");
  EXPECT_TRUE(second.Held());
  struct stat st {};
  ASSERT_EQ(stat((path + name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Live_Instance_Markers(path), (std::vector<std::string>{"T$SA00", "T$SA01"}));

  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(Marker_Is_Live(path + "T$SA00"));
  O_Instance_Marker third;
  ASSERT_EQ(Take_Instance_Marker(path, "SA", third, name), 0);
  EXPECT_EQ(name, "T$SA00") << "the killed holder's marker is reused";

  second.Release();
  EXPECT_FALSE(Marker_Is_Live(path + "T$SA01"));
  EXPECT_EQ(Live_Instance_Markers(path), (std::vector<std::string>{"T$SA00"}));
}

}  // namespace
}  // namespace vdo
