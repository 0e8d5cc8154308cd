// The serial port over termios: open exclusively, set the format, purge,
// wait for queued bytes, read, and put everything back on close.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vdo {
namespace {

// While some bytes are queued but fewer than the caller waits for, the wait
// looks again after this many milliseconds: poll() would report the port
// readable at once and turn the wait into a spin.
constexpr int kTrickle_Ms = 10;

Serial_Purge_Watch::Callback g_purge_callback = nullptr;
void* g_purge_context = nullptr;

// The termios speed of a baud rate; B0 when there is none.
speed_t Speed_Of(long baud) {
  struct Pair {
    long baud;
    speed_t speed;
  };
  static constexpr Pair kSpeeds[] = {{110, B110},       {300, B300},       {600, B600},       {1200, B1200},
                                     {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
                                     {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400},
                                     {460800, B460800}, {921600, B921600}};
  for (const Pair& p : kSpeeds)
    if (p.baud == baud) return p.speed;
  return B0;
}

// The c_cflag bits of data bits, parity and stop bits; false when the
// device cannot take one of them.
bool Frame_Flags(const Serial_Format& format, tcflag_t& flags) {
  switch (format.data_bits) {
    case 5: flags = CS5; break;
    case 6: flags = CS6; break;
    case 7: flags = CS7; break;
    case 8: flags = CS8; break;
    default: return false;
  }
  switch (format.parity) {
    case 0: break;
    case 1: flags |= PARENB | PARODD; break;
    case 2: flags |= PARENB; break;
    case 3: flags |= PARENB | PARODD | CMSPAR; break;
    case 4: flags |= PARENB | CMSPAR; break;
    default: return false;
  }
  switch (format.stop_bits) {
    case 0: break;
    case 2: flags |= CSTOPB; break;
    default: return false;  // one and a half stop bits: termios has none
  }
  return true;
}

constexpr tcflag_t kFrame_Mask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CLOCAL | CREAD | CRTSCTS;

}  // namespace

std::string Serial_Device_Path(std::string_view port_name) {
  if (port_name.size() > 3 && (port_name[0] | 0x20) == 'c' && (port_name[1] | 0x20) == 'o' &&
      (port_name[2] | 0x20) == 'm') {
    std::string_view digits = port_name.substr(3);
    if (digits.size() <= 4 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      int n = 0;
      for (char c : digits) n = n * 10 + (c - '0');
      if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
    }
  }
  return std::string(port_name);
}

Serial_Port::Serial_Port() = default;

Serial_Port::~Serial_Port() { Close(); }

bool Serial_Port::Fail(Serial_Step step, int error) {
  failed_step_ = step;
  error_ = error;
  return false;
}

bool Serial_Port::Open(std::string_view port_name) {
  Close();
  failed_step_ = Serial_Step::none;
  error_ = 0;
  std::string path = Serial_Device_Path(port_name);
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(Serial_Step::open, errno);
  int error = 0;
  if (!::isatty(fd))
    error = errno;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    error = errno;
  else if (::ioctl(fd, TIOCEXCL) != 0)
    error = errno;
  if (error != 0) {
    ::close(fd);
    return Fail(Serial_Step::open, error);
  }
  fd_ = fd;
  return true;
}

bool Serial_Port::Set_Format(const Serial_Format& format) {
  if (fd_ < 0) return Fail(Serial_Step::get_state, EBADF);
  termios found{};
  if (::tcgetattr(fd_, &found) != 0) return Fail(Serial_Step::get_state, errno);
  saved_state_ = std::make_unique<termios>(found);
  int lines = 0;
  saved_modem_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
  saved_modem_lines_ = lines;

  tcflag_t frame = 0;
  speed_t speed = Speed_Of(format.baud);
  if (speed == B0 || !Frame_Flags(format, frame)) return Fail(Serial_Step::set_state, EINVAL);
  // Built from zero: raw bytes in, nothing translated, no echo, no signals,
  // no flow control; a read returns at once with what is queued.
  termios wanted{};
  wanted.c_line = found.c_line;
  wanted.c_cflag = frame | CLOCAL | CREAD;
  wanted.c_cc[VMIN] = 0;
  wanted.c_cc[VTIME] = 0;
  if (::cfsetospeed(&wanted, speed) != 0 || ::cfsetispeed(&wanted, speed) != 0)
    return Fail(Serial_Step::set_state, errno);
  if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) return Fail(Serial_Step::set_state, errno);
  // tcsetattr succeeds when any part of the change took: read it back.
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) return Fail(Serial_Step::set_state, errno);
  if ((now.c_cflag & kFrame_Mask) != (wanted.c_cflag & kFrame_Mask) || ::cfgetispeed(&now) != speed ||
      ::cfgetospeed(&now) != speed)
    return Fail(Serial_Step::set_state, EINVAL);
  int drop = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd_, TIOCMBIC, &drop);  // a device without modem lines refuses it
  return true;
}

bool Serial_Port::Purge() {
  if (fd_ < 0) return Fail(Serial_Step::purge, EBADF);
  if (::tcflush(fd_, TCIOFLUSH) != 0) return Fail(Serial_Step::purge, errno);
  if (g_purge_callback != nullptr) g_purge_callback(fd_, g_purge_context);
  return true;
}

bool Serial_Port::Wait_Queued(int threshold, int wait_ms, int& queued) {
  queued = 0;
  if (fd_ < 0) return Fail(Serial_Step::wait, EBADF);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
  for (;;) {
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0) return Fail(Serial_Step::wait, errno);
    queued = count;
    if (count >= threshold) return true;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return true;
    // Nothing queued: sleep until the first byte, a hang-up or the deadline.
    // Some queued: the port stays readable, so sleep a short while instead
    // (still woken by a hang-up).
    pollfd watch{fd_, static_cast<short>(count == 0 ? POLLIN : 0), 0};
    int timeout = static_cast<int>(count == 0 ? left : std::min<long long>(left, kTrickle_Ms));
    if (::poll(&watch, 1, timeout) < 0) {
      if (errno == EINTR) continue;
      return Fail(Serial_Step::wait, errno);
    }
    if (watch.revents & POLLNVAL) return Fail(Serial_Step::wait, EBADF);
    if (watch.revents & (POLLHUP | POLLERR)) return Fail(Serial_Step::wait, EIO);
  }
}

bool Serial_Port::Read(int max_bytes, std::string& data) {
  if (fd_ < 0) return Fail(Serial_Step::read, EBADF);
  if (max_bytes <= 0) return true;
  std::string buffer(static_cast<std::size_t>(max_bytes), '\0');
  ssize_t got;
  do {
    got = ::read(fd_, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;  // nothing queued after all
    return Fail(Serial_Step::read, errno);
  }
  data.append(buffer.data(), static_cast<std::size_t>(got));
  return true;
}

void Serial_Port::Restore() {
  if (saved_state_) (void)::tcsetattr(fd_, TCSANOW, saved_state_.get());
  if (saved_modem_) (void)::ioctl(fd_, TIOCMSET, &saved_modem_lines_);
  saved_state_.reset();
  saved_modem_ = false;
}

void Serial_Port::Close() {
  if (fd_ < 0) return;
  Restore();
  (void)::ioctl(fd_, TIOCNXCL);  // the exclusive mode outlives this descriptor
  ::close(fd_);                  // releases the lock
  fd_ = -1;
}

Serial_Purge_Watch::Serial_Purge_Watch(Callback callback, void* context)
    : previous_callback_(g_purge_callback), previous_context_(g_purge_context) {
  g_purge_callback = callback;
  g_purge_context = context;
}

Serial_Purge_Watch::~Serial_Purge_Watch() {
  g_purge_callback = previous_callback_;
  g_purge_context = previous_context_;
}

}  // namespace vdo
