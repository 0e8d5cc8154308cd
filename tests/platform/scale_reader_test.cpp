// The weighing scale reader: the weight rule as a table, then the serial
// port through a pseudo-terminal whose master side stands in for the scale.
// The scale's bytes go on the line right after the reader's purge (the purge
// watch), or from a thread streaming frames as fast as the line takes them;
// a reading ends by its 80-byte rule, so no case depends on how fast the
// machine is. Only the silence case waits out its second.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/number.h"
#include "platform/scale_reader.h"
#include "platform/serial_port.h"

namespace vdo {
namespace {

// Long enough never to be reached: a reading that has its 80 bytes ends
// at once, and one that waited this long is a failure anyway.
constexpr int kNever_Ms = 120000;

const std::string kFrame = "ST,GS,+  12.345kg\r\n";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ScaleReader, WeightIsTheFirstNumberOfAWholeFrame) {
  struct Case {
    const char* name;
    std::string reading;
    const char* weight;
  };
  const std::vector<Case> cases = {
      // name, reading, weight
      {"status, sign and unit", "ST,GS,+  12.345kg", "12.345"},
      {"sign dropped", "-1.5", "1.5"},
      {"integer: no weight", "12", "-1"},
      {"lone point", ".", "0"},
      {"two numbers: the first", "12.5 13.6", "12.5"},
      {"empty", "", "-1"},
      {"blanks only", " \r\n\t", "-1"},
      {"one whole frame", "ST,GS,+  12.345kg\r\n", "12.345"},
      {"tail of a frame before the first line end", "4.5kg\r\nST,GS,+ 14.5kg\r\n", "14.5"},
      {"cut fraction before the first line end", ".234\r\n 1.250\r\n", "1.25"},
      {"frame cut at the end of the reading", "5kg\r\nST,GS,+ 14.5kg\r\nST,GS,+ 1", "14.5"},
      {"line end leads the reading", "\r\n 3.75 kg", "3.75"},
      {"Arabic and NUL bytes around the frame", std::string("\0\xC7\xE1", 3) + "+ 7.25kg\xE3" + std::string(1, '\0'),
       "7.25"},
      {"Arabic line before the frame", "\xC7\xE1\xE3 9.9\n 0.125 kg\n", "0.125"},
      {"leading zeros", "ST 0012.500", "12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Num2Text(Scale_Reading_Weight(c.reading)), c.weight) << c.name;
}

TEST(ScaleReader, ErrorTextAndPortNames) {
  EXPECT_EQ(Comm_Error_Text("1:Unable to open com port", 0), "1:Unable to open com port");
  EXPECT_EQ(Comm_Error_Text("1:Unable to open com port", ENOENT), "2:No such file or directory");
  EXPECT_EQ(Comm_Error_Text("45:Read Data failed", EIO), "5:Input/output error");
  struct Case {
    const char* name;
    const char* path;
  };
  for (const Case& c : std::vector<Case>{{"COM1", "/dev/ttyS0"},
                                         {"com12", "/dev/ttyS11"},
                                         {"/dev/ttyUSB0", "/dev/ttyUSB0"},
                                         {"COM0", "COM0"},
                                         {"COMX", "COMX"},
                                         {"COM", "COM"}})
    EXPECT_EQ(Serial_Device_Path(c.name), c.path) << c.name;
}

// A pseudo-terminal: the reader opens the slave by its path, the test holds
// the master.
struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0)
      ADD_FAILURE() << "no pseudo-terminal: errno " << errno;
    slave = name;
  }
  ~Pty() { Close_Master(); }
  void Close_Master() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  // The slave's settings, as the master sees them.
  termios Settings() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(master, &t), 0);
    return t;
  }
  int master = -1;
  std::string slave;
};

// What the scale sends right after the purge. The pseudo-terminal moves
// bytes to the slave side on its own time, so the watch returns once the
// reader's port holds them all.
struct Scale_Bytes {
  Pty* pty;
  std::string bytes;
  bool hang_up = false;
  termios seen{};  // the slave's settings during the reading
  static void On_Purge(int fd, void* context) {
    auto* self = static_cast<Scale_Bytes*>(context);
    self->seen = self->pty->Settings();
    if (self->hang_up) {
      self->pty->Close_Master();
      return;
    }
    ASSERT_EQ(::write(self->pty->master, self->bytes.data(), self->bytes.size()),
              static_cast<ssize_t>(self->bytes.size()));
    for (int queued = 0; queued < static_cast<int>(self->bytes.size());) {
      ASSERT_EQ(::ioctl(fd, FIONREAD, &queued), 0);
      if (queued < static_cast<int>(self->bytes.size())) ::poll(nullptr, 0, 1);
    }
  }
};

TEST(ScaleReader, WholeFramesThroughThePortEndTheReadingAt80Bytes) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* weight;
  };
  const std::vector<Case> cases = {
      // name, bytes after the purge (80 or more), weight
      {"whole frames", Repeat(kFrame, 5), "12.345"},
      {"a cut frame first", "4.5kg\r\n" + Repeat("ST,GS,+ 14.5kg\r\n", 5), "14.5"},
      {"a cut fraction first", ".234\r\n" + Repeat(" 1.250\r\n", 10), "1.25"},
      {"Arabic and NUL noise", std::string("\xC7\xE1\0\r\n", 5) + Repeat(std::string("\0+ 7.25kg\xE3\n", 12), 7),
       "7.25"},
  };
  for (const Case& c : cases) {
    Pty pty;
    Scale_Bytes scale{&pty, c.bytes};
    Serial_Purge_Watch watch(&Scale_Bytes::On_Purge, &scale);
    // With fewer than 80 bytes the reading would wait the whole kNever_Ms.
    EXPECT_EQ(Num2Text(Read_Port_Weight(pty.slave, 0, 0, 9600, 8, kNever_Ms)), c.weight) << c.name;
  }
}

TEST(ScaleReader, SilenceReadsNothingAfterTheWait) {
  Pty pty;
  Scale_Bytes scale{&pty, ""};
  Serial_Purge_Watch watch(&Scale_Bytes::On_Purge, &scale);
  std::string data = "old", error = "old";
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Read_Comm_Port(data, error, pty.slave, 0, 0, 9600, 8, kScale_Wait_Ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kScale_Wait_Ms));
  EXPECT_EQ(data, "");
  EXPECT_EQ(error, "");
  EXPECT_EQ(Scale_Reading_Weight(data), -1);
}

// A scale streaming on its own: the purge cuts its stream wherever it is,
// and the weight is still a whole frame's.
TEST(ScaleReader, StreamCutAnywhereGivesAWholeFramesWeight) {
  Pty pty;
  std::atomic<bool> done{false};
  std::thread scale([&] {
    const std::string frame = "ST,GS,+ 14.5kg\r\n";
    while (!done) {
      pollfd line{pty.master, POLLOUT, 0};
      if (::poll(&line, 1, 10) == 1 && (line.revents & POLLOUT)) (void)::write(pty.master, frame.data(), frame.size());
    }
  });
  for (int reading = 0; reading < 20; ++reading)
    EXPECT_EQ(Num2Text(Read_Port_Weight(pty.slave, 0, 0, 9600, 8, kNever_Ms)), "14.5") << "reading " << reading;
  done = true;
  scale.join();
}

TEST(ScaleReader, PortIsLeftAsFound) {
  Pty pty;
  termios before = pty.Settings();
  cfmakeraw(&before);
  before.c_cflag = (before.c_cflag & ~(CSIZE | PARODD)) | CS7 | PARENB | CSTOPB | CLOCAL;
  ASSERT_EQ(cfsetspeed(&before, B4800), 0);
  ASSERT_EQ(::tcsetattr(pty.master, TCSANOW, &before), 0);
  before = pty.Settings();

  Scale_Bytes scale{&pty, Repeat(kFrame, 5)};
  Serial_Purge_Watch watch(&Scale_Bytes::On_Purge, &scale);
  EXPECT_EQ(Num2Text(Read_Port_Weight(pty.slave, 0, 0, 9600, 8, kNever_Ms)), "12.345");
  // During the reading: 9600 8N1, raw, a read that returns at once.
  EXPECT_EQ(cfgetispeed(&scale.seen), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetospeed(&scale.seen), static_cast<speed_t>(B9600));
  EXPECT_EQ(scale.seen.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(scale.seen.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(scale.seen.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(scale.seen.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(scale.seen.c_cc[VMIN], 0);
  EXPECT_EQ(scale.seen.c_cc[VTIME], 0);

  termios after = pty.Settings();
  EXPECT_EQ(cfgetispeed(&after), static_cast<speed_t>(B4800));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(after.c_cc), NCCS),
            std::string(reinterpret_cast<char*>(before.c_cc), NCCS));
}

TEST(ScaleReader, PortThatCannotBeReadGivesNoWeight) {
  std::string data, error;
  // A path that does not exist.
  EXPECT_FALSE(Read_Comm_Port(data, error, "/nonexistent/scale", 0, 0, 9600, 8, kNever_Ms));
  EXPECT_EQ(error, "2:No such file or directory");
  EXPECT_EQ(Read_Port_Weight("/nonexistent/scale", 0, 0, 9600, 8, kNever_Ms), -1);
  // Not a terminal.
  EXPECT_FALSE(Read_Comm_Port(data, error, "/dev/null", 0, 0, 9600, 8, kNever_Ms));
  EXPECT_EQ(error, Comm_Error_Text("", ENOTTY));

  {  // Unplugged before the reading: the master side is gone. The open slave
     // keeps its number from a pseudo-terminal another test makes meanwhile.
    Pty pty;
    int slave = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    pty.Close_Master();
    EXPECT_FALSE(Read_Comm_Port(data, error, pty.slave, 0, 0, 9600, 8, kNever_Ms));
    EXPECT_EQ(error, "2:No such file or directory");
    EXPECT_EQ(Read_Port_Weight(pty.slave, 0, 0, 9600, 8, kNever_Ms), -1);
    ::close(slave);
  }
  {  // Unplugged while listening.
    Pty pty;
    Scale_Bytes scale{&pty, "", true};
    Serial_Purge_Watch watch(&Scale_Bytes::On_Purge, &scale);
    data = "old";
    EXPECT_FALSE(Read_Comm_Port(data, error, pty.slave, 0, 0, 9600, 8, kNever_Ms));
    EXPECT_EQ(data, "");
    EXPECT_EQ(error, "5:Input/output error");
  }
  {  // Held by another program: refused, its settings untouched.
    Pty pty;
    termios before = pty.Settings();
    int holder = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(Read_Comm_Port(data, error, pty.slave, 0, 0, 9600, 8, kNever_Ms));
    EXPECT_EQ(error, Comm_Error_Text("", EWOULDBLOCK));
    EXPECT_EQ(pty.Settings().c_cflag, before.c_cflag);
    ::close(holder);
  }
  {  // A format the port cannot take: refused, the port as found.
    Pty pty;
    termios before = pty.Settings();
    for (Serial_Format bad : {Serial_Format{9600, 9, 0, 0}, Serial_Format{9600, 8, 5, 0},
                              Serial_Format{9600, 8, 0, 1}, Serial_Format{9601, 8, 0, 0}}) {
      EXPECT_FALSE(Read_Comm_Port(data, error, pty.slave, bad.parity, bad.stop_bits, bad.baud, bad.data_bits,
                                  kNever_Ms));
      EXPECT_EQ(error, "22:Invalid argument");
      EXPECT_EQ(pty.Settings().c_cflag, before.c_cflag);
      EXPECT_EQ(pty.Settings().c_lflag, before.c_lflag);
    }
  }
}

TEST(ScaleReader, BalanceReadsThePortTheEnvironmentNames) {
  Pty pty;
  Scale_Bytes scale{&pty, Repeat(kFrame, 5)};
  Serial_Purge_Watch watch(&Scale_Bytes::On_Purge, &scale);
  ASSERT_EQ(::setenv(kScale_Port_Variable, pty.slave.c_str(), 1), 0);
  EXPECT_EQ(Num2Text(Read_Balance_Weight()), "12.345");
  ::unsetenv(kScale_Port_Variable);
  EXPECT_EQ(cfgetispeed(&scale.seen), static_cast<speed_t>(B9600));
}

}  // namespace
}  // namespace vdo
