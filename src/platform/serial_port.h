// A serial port for listening to a device (the packing station's weighing
// scale), over termios.
//
// The port is held for one reading at a time and left as it was found:
//   Open        opens the device for reading and writing without making it
//               the controlling terminal, non-blocking, and exclusively: an
//               advisory lock (`flock`) that a second reader of this program
//               or another one meets, and the terminal's exclusive mode
//               (`TIOCEXCL`), which refuses any later open of the device;
//   Set_Format  saves the device's settings (and modem lines where it has
//               them), then sets it raw at the given baud, data bits, parity
//               and stop bits, receiver on, modem lines ignored, no flow
//               control, a read that returns at once with what is queued
//               (VMIN = VTIME = 0), and drops DTR and RTS where the device
//               has them (a pseudo-terminal has not: ignored);
//   Purge       clears both queues;
//   Wait_Queued waits until enough bytes are queued or the wait has passed,
//               sleeping in poll(), never spinning;
//   Read        reads what is queued;
//   Close       puts the saved settings and modem lines back, leaves the
//               exclusive mode and closes (also on destruction).
// Each call returns false when its step fails; the port then keeps the step
// and the `errno` of that failure (`Failed_Step`, `Error`) until the next
// Open.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct termios;

namespace vdo {

// The steps a reading passes, as a failure names them.
enum class Serial_Step { none, open, get_state, set_state, purge, wait, read };

// A device setting in the codes the serial settings of the original
// platform use: parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits
// 0 one, 1 one and a half (not available here: refused), 2 two.
struct Serial_Format {
  long baud = 9600;
  int data_bits = 8;
  int parity = 0;
  int stop_bits = 0;
};

// The device path of a port name: "COMn" (any case, n from 1) is
// "/dev/ttyS" + (n - 1); a name beginning with "/" is used as given, and
// so is any other name.
std::string Serial_Device_Path(std::string_view port_name);

class Serial_Port {
 public:
  Serial_Port();
  Serial_Port(const Serial_Port&) = delete;
  Serial_Port& operator=(const Serial_Port&) = delete;
  ~Serial_Port();

  // Opens `port_name` (through Serial_Device_Path) exclusively. Fails
  // (step open) when the device is missing, held by another reader, or not
  // a terminal (ENOTTY).
  bool Open(std::string_view port_name);
  // Saves the settings, then sets `format` as described above. Fails
  // (get_state) when the settings cannot be read, (set_state, EINVAL) when
  // the format is not one the device takes; Close puts back what was saved.
  bool Set_Format(const Serial_Format& format);
  // Discards what is queued in both directions.
  bool Purge();
  // Waits until `threshold` bytes are queued or `wait_ms` milliseconds have
  // passed, whichever comes first; `queued` is the count then. Fails (wait)
  // when the count cannot be read or the device hangs up (EIO).
  bool Wait_Queued(int threshold, int wait_ms, int& queued);
  // Appends to `data` the bytes queued, at most `max_bytes`, each byte one
  // character. Fails (read) when the device refuses the read.
  bool Read(int max_bytes, std::string& data);
  // Restores what Set_Format changed, leaves the exclusive mode, closes.
  // Nothing when the port is not open.
  void Close();

  bool Is_Open() const { return fd_ >= 0; }
  Serial_Step Failed_Step() const { return failed_step_; }
  int Error() const { return error_; }

 private:
  bool Fail(Serial_Step step, int error);
  void Restore();

  int fd_ = -1;
  bool saved_modem_ = false;
  int saved_modem_lines_ = 0;
  std::unique_ptr<::termios> saved_state_;
  Serial_Step failed_step_ = Serial_Step::none;
  int error_ = 0;
};

// A test can watch the purge (`Serial_Purge_Watch`): the port tells it, with
// its descriptor, right after it cleared its queues, so a test standing in
// for the device can put its bytes on the line exactly then instead of
// guessing a time. Armed for its lifetime; nothing is called unless a test
// arms one.
class Serial_Purge_Watch {
 public:
  using Callback = void (*)(int fd, void* context);
  Serial_Purge_Watch(Callback callback, void* context);
  ~Serial_Purge_Watch();
  Serial_Purge_Watch(const Serial_Purge_Watch&) = delete;
  Serial_Purge_Watch& operator=(const Serial_Purge_Watch&) = delete;

 private:
  // The watch armed before this one, armed again when this one goes.
  Callback previous_callback_;
  void* previous_context_;
};

}  // namespace vdo
