// The weighing scale reader over the serial port layer.
#include "platform/scale_reader.h"

#include <cstdlib>
#include <cstring>

#include "core/number.h"
#include "core/text.h"
#include "platform/serial_port.h"

namespace vdo {
namespace {

// The numbered texts of the steps that can fail. 20, 25 and 30 (queue
// sizes, reading and setting time-outs) have no step of their own here:
// the driver sizes its queues and the read time-outs are part of the format.
constexpr const char* kOpen_Failed = "1:Unable to open com port";
constexpr const char* kGet_State_Failed = "10:GetCommState function failed";
constexpr const char* kSet_State_Failed = "15:SetCommState function failed";
constexpr const char* kPurge_Failed = "35:Error purging serial port";
constexpr const char* kWait_Failed = "40:ClearCommError function failed";
constexpr const char* kRead_Failed = "45:Read Data failed";

// read and none share the text after the switch, so a step without a case of its own still yields
// a text.
const char* Step_Text(Serial_Step step) {
  switch (step) {
    case Serial_Step::open: return kOpen_Failed;
    case Serial_Step::get_state: return kGet_State_Failed;
    case Serial_Step::set_state: return kSet_State_Failed;
    case Serial_Step::purge: return kPurge_Failed;
    case Serial_Step::wait: return kWait_Failed;
    case Serial_Step::read:
    case Serial_Step::none: break;
  }
  return kRead_Failed;
}

// A plain range test takes bytes above 127 too, which isdigit must not be given as negative chars.
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Comm_Error_Text(std::string_view numbered_text, int error_code) {
  if (error_code == 0) return std::string(numbered_text);
  // The system's own wording, untranslated whatever the locale.
  const char* system_text = ::strerrordesc_np(error_code);
  std::string text = std::to_string(error_code) + ":";
  // strerrordesc_np answers null for a number it does not know, so 9999 would give "9999:Unknown
  // error 9999".
  text += system_text != nullptr ? system_text : "Unknown error " + std::to_string(error_code);
  return text;
}

bool Read_Comm_Port(std::string& data, std::string& error, const std::string& port_name, int parity, int stop_bits,
                    long baud, int data_bits, int wait_ms) {
  data.clear();
  error.clear();
  Serial_Port port;
  int queued = 0;
  // The chain stops at the first failing step, so Failed_Step and Error still describe that step
  // afterwards. The purge follows the format so that bytes received under the old settings are not
  // taken for a reading. With nothing queued the read is skipped and the result is true with empty
  // data.
  bool read = port.Open(port_name) && port.Set_Format(Serial_Format{baud, data_bits, parity, stop_bits}) &&
              port.Purge() && port.Wait_Queued(kScale_Early_Bytes, wait_ms, queued) &&
              (queued == 0 || port.Read(kScale_Read_Bytes, data));
  if (!read) {
    data.clear();
    error = Comm_Error_Text(Step_Text(port.Failed_Step()), port.Error());
  }
  // Reached after a failure as well, so settings already changed are put back; when Open failed
  // there is nothing to close.
  port.Close();
  return read;
}

long double Scale_Reading_Weight(std::string_view reading) {
  // "4.5kg\r\n14.5kg\r\n" has its first line end at 5, so the search goes on in the part holding
  // 14.5. A line end with nothing behind it drops nothing: "14.5kg\r\n" is still read whole.
  std::size_t line_end = reading.find_first_of("\r\n");
  if (line_end != std::string_view::npos && !Trim_View(reading.substr(line_end)).empty())
    reading = reading.substr(line_end);
  std::string_view text = Trim_View(reading);
  std::size_t point = text.find('.');
  if (point == std::string_view::npos) return -1;
  // Both scans grow outward from the point. In "14.5kg" the point is at 2, last stops at 4 and
  // first at 0, so "14.5" is converted.
  std::size_t last = point + 1;
  while (last < text.size() && Is_Digit(text[last])) ++last;
  std::size_t first = point;
  while (first > 0 && Is_Digit(text[first - 1])) --first;
  return Text2Float(Trim_View(text.substr(first, last - first)));
}

long double Read_Port_Weight(const std::string& port_name, int parity, int stop_bits, long baud, int data_bits,
                             int wait_ms) {
  std::string data, error;
  // The error text ends here: a caller gets -1 for a failed port and for a silent scale alike.
  if (!Read_Comm_Port(data, error, port_name, parity, stop_bits, baud, data_bits, wait_ms)) return -1;
  return Scale_Reading_Weight(data);
}

long double Read_Balance_Weight() {
  // getenv answers null for an unset variable, which must not reach a string; a blank value counts
  // as unset.
  const char* named = std::getenv(kScale_Port_Variable);
  std::string port = named != nullptr ? Trim_Text(named) : std::string();
  if (port.empty()) port = "COM1";
  // The second 0 is a stop bit code, not a count: it means one stop bit, and 1 would be refused by
  // Frame_Flags.
  return Read_Port_Weight(port, 0, 0, 9600, 8, kScale_Wait_Ms);
}

}  // namespace vdo
