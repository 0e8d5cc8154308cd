// The weighing scale of the packing station: a reading of what the scale
// sends on its own on a serial port, turned into a weight.
//
// A reading opens the port exclusively, sets its format, clears what was
// queued, then listens until kScale_Early_Bytes bytes are queued or the wait
// has passed, reads what is queued (at most kScale_Read_Bytes), puts the
// port's settings back and closes it. Nothing is written to the scale and
// nothing lives between readings.
//
// The weight is the first decimal number of the reading: the run of digits
// before its first ".", the point and the run of digits after it, so a sign
// before the number is dropped, a reading without "." is no weight (-1) and
// a lone "." is 0. Where the reading holds a line end with more after it,
// the part before the first line end is dropped first: the listening began
// wherever the scale's stream was, so that part can be the tail of a frame
// ("4.5kg" of "14.5kg").
#pragma once

#include <string>
#include <string_view>

namespace vdo {

inline constexpr int kScale_Early_Bytes = 80;
inline constexpr int kScale_Read_Bytes = 32768;
inline constexpr int kScale_Wait_Ms = 1000;
// The environment variable naming the scale's port when it is not "COM1"
// (/dev/ttyS0), e.g. "/dev/ttyUSB0" for a USB adapter.
inline constexpr const char* kScale_Port_Variable = "VDO_SCALE_PORT";

// The scale's weight read at 9600 baud, 8 data bits, no parity, one stop
// bit, waiting at most kScale_Wait_Ms, on "COM1" or the port the
// environment names; -1 when the port cannot be read or the reading holds
// no weight.
long double Read_Balance_Weight();

// The weight read on `port_name` (see Serial_Device_Path) with the given
// parity, stop bits (the codes of Serial_Format), baud rate, data bits and
// wait; -1 when Read_Comm_Port fails or the reading holds no weight.
long double Read_Port_Weight(const std::string& port_name, int parity, int stop_bits, long baud, int data_bits,
                             int wait_ms);

// Reads the port as described above into `data`, one character per byte.
// True when the port was read, also when nothing arrived (`data` empty);
// false when a step failed, `error` then the failing step's text (see
// Comm_Error_Text) and `data` empty. The port is left as it was found.
bool Read_Comm_Port(std::string& data, std::string& error, const std::string& port_name, int parity, int stop_bits,
                    long baud, int data_bits, int wait_ms);

// The text of a failed step: when `error_code` (an errno) is not 0, the code
// in decimal, ":" and the system's text for it ("2:No such file or
// directory"); otherwise `numbered_text` itself ("1:Unable to open com
// port").
std::string Comm_Error_Text(std::string_view numbered_text, int error_code);

// The weight in a reading by the rule above; -1 when it holds none.
long double Scale_Reading_Weight(std::string_view reading);

}  // namespace vdo
