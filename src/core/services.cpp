// Session services: the default answers (as for an unknown session), the
// registry of the implementation in use, and the routines built on it.
#include "core/services.h"

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <fstream>
#include <iterator>

#include "core/date_text.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/stream.h"
#include "core/predicates.h"
#include "core/text.h"
#include "core/trace.h"

namespace vdo {

namespace {

// ---- Base64, the default text form of streams

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 of the bytes; line_length > 0 breaks the text into lines
// of that many characters joined by CR LF.
std::string encode_base64(const std::string& bytes, int line_length) {
  std::string out;
  // Reserves an estimate only: four characters for each started group of three bytes, plus some
  // room for line breaks. For 10 bytes that is 12 / 3 * 4 + 0 + 2 = 18. A longer result still
  // fits, because appending grows the string.
  out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 38 + 2);
  int on_line = 0;
  auto put = [&](char c) {
    // The break goes in before the next character, not after a full line, so the text never ends
    // in CR LF. With a line length of 76, 57 bytes fill one line exactly and get no break; 58
    // bytes give 76 characters, CR LF and 4 more.
    if (line_length > 0 && on_line == line_length) {
      out += "\r\n";
      on_line = 0;
    }
    out += c;
    ++on_line;
  };
  std::size_t i = 0;
  // Written as i + 2 < size rather than i < size - 2, because the size is unsigned and would wrap
  // round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char matter: where char is signed, a byte above 0x7F would be
    // sign-extended and overwrite the bits of its neighbours. The three bytes of "Man" form
    // 0x4D616E, which is cut into the digits 19, 22, 5 and 46, written "TWFu".
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    put(kBase64Alphabet[(v >> 6) & 63]);
    put(kBase64Alphabet[v & 63]);
  }
  // One or two bytes can be left over, or none; empty input skips both the loop and this block and
  // gives an empty text.
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    put(kBase64Alphabet[(v >> 18) & 63]);
    put(kBase64Alphabet[(v >> 12) & 63]);
    // Two leftover bytes fill three digits and one "=", one byte fills two digits and two "=":
    // "Ma" gives "TWE=" and "M" gives "TQ==". The missing low bits of v are zero.
    put(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

// The inverse of kBase64Alphabet: gives the position 0 to 63 of a character, or -1 for any other.
// The two must stay in step, or texts written by encode_base64 no longer decode.
int base64_digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes Base64, skipping blanks, tabs, CR and LF. Returns false on any
// other character outside the alphabet or a malformed end; `bytes` then
// holds what was decoded before it.
bool decode_base64(const std::string& text, std::string& bytes) {
  bytes.clear();
  // The accumulator is never masked. Older bits shift out at the top, which is well defined for an
  // unsigned type, and only the lowest bits counted by `bits` are ever read.
  unsigned acc = 0;
  int bits = 0;
  bool padding = false;
  for (unsigned char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // Padding adds no bits; it only marks the end, after which another digit makes the text
    // malformed. The "=" signs are not required either: "TQ" decodes like "TQ==".
    if (c == '=') {
      padding = true;
      continue;
    }
    int d = base64_digit(c);
    if (d < 0 || padding) return false;
    acc = (acc << 6) | static_cast<unsigned>(d);
    bits += 6;
    // A byte is taken as soon as eight bits are waiting, so at most one comes out per digit. For
    // "TQ" the digits 19 and 16 give 19 * 64 + 16 = 1232 with 12 bits; shifting right by 4 leaves
    // 77, the letter "M".
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Complete groups leave 0 bits over, a group of three digits leaves 2 and a group of two leaves
  // 4. Six bits mean a single digit stood alone at the end, which cannot hold a byte.
  return bits < 6;
}

// ---- The default services and the registry

O_Session_Services& default_services() {
  // Built on first use, so it can be called from the initialisation of static objects in other
  // source files.
  static O_Session_Services services;
  return services;
}

// Null means that the default services answer. The pointer is not owned and is never deleted here.
O_Session_Services* g_registered = nullptr;

std::string& default_session_id() {
  static std::string id;
  return id;
}

// The entry being written by Begin_Err_Log ... End_Err_Log.
struct pending_err_log {
  // Kept apart from `lines`, because an entry that was begun but has no lines yet is still open
  // and is written when it ends.
  bool open = false;
  std::string session_id;
  TStringList lines;
};

// There is one pending entry for the whole process, not one per session. The session named at the
// beginning is stored with it, so the line routines need no session id.
pending_err_log& err_log() {
  static pending_err_log entry;
  return entry;
}

// Goes through the free Get_Main_Param_Text, so a registered implementation decides the value. It
// is asked on each call and nothing is cached, so a changed parameter takes effect at once.
T_Logic param_logic(const std::string& session_id, const char* param_id) {
  return Text2Logic(Get_Main_Param_Text(session_id, param_id));
}

}  // namespace

// ---------------------------------------------------------------------------
// Default answers

std::string O_Session_Services::Get_Session_Comp_Id(const std::string&) { return ""; }
std::string O_Session_Services::Get_Session_User_Id(const std::string&) { return ""; }
std::string O_Session_Services::Get_Session_Consolid_Comp_Id(const std::string&) { return ""; }
std::string O_Session_Services::Get_Session_Site_Id_Prefix(const std::string&) { return ""; }
std::string O_Session_Services::Get_Default_Account_Id(const std::string&) { return ""; }
// Because of this answer, Session_Driver_Is_MSSQL is true and Session_Driver_Is_Oracle false as
// long as no implementation says otherwise.
std::string O_Session_Services::Get_Session_Native_Driver(const std::string&) { return "MSSQL"; }
std::string O_Session_Services::Get_Session_Path(const std::string&) { return ""; }

std::string O_Session_Services::Get_Main_Path() {
  char buffer[PATH_MAX];
  // readlink does not end its result with a null character, so the string below is built from the
  // returned length. On Linux this link names the running program; when it cannot be read, the
  // current folder "./" stands in.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  // The slash is kept, so file names can be appended directly: "/opt/app/run" gives "/opt/app/".
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

int O_Session_Services::Get_Session_Error_No(const std::string&) { return 0; }

// The number is dropped, so Get_Session_Error_No still answers 0 after a value was set. The
// transaction depth below behaves the same way: setting it to 1 leaves Session_In_Transaction at
// 0.
void O_Session_Services::Set_Session_Error_No(const std::string&, int) {}
int O_Session_Services::Session_In_Transaction(const std::string&) { return 0; }
void O_Session_Services::Set_Session_Trans_Depth(const std::string&, int) {}
std::vector<O_DB_Info*> O_Session_Services::Get_Session_Trans_DB_Infos(const std::string&) { return {}; }
O_DB_Info* O_Session_Services::Get_DB_Info_By_DB_Data(const std::string&, const T_DB_Data&) { return nullptr; }
O_DB_Info* O_Session_Services::Get_Session_DB_Info(const std::string&, const std::string&, const std::string&,
                                                   T_DB_TYPE) {
  return nullptr;
}

std::string O_Session_Services::Get_Session_Unique_Id(const std::string& session_id) {
  // Inside the class this call reaches the virtual member, so an implementation that overrides
  // only Get_Session_User_Id gets ids for its own user without overriding this method.
  return New_Unique_Id_For(Get_Session_User_Id(session_id));
}

std::string O_Session_Services::Get_Main_Param_Text(const std::string&, const std::string& param_id) {
  // The initial values of the switches the core and the database layer read.
  std::string id = Upper_Text(param_id);
  // The id was converted to upper case first, so the names compared here must be written in
  // capitals or they would never match.
  if (id == "S_USE_CAPTION_TEXT") return "1";
  if (id == "_ADD_SITE_FLD" || id == "S_CODED_DATA" || id == "S_READ_ONLY" || id == "_REPLICATION" ||
      id == "S_USE_BAREED" || id == "_OLD_DATE_PREFIX")
    return "0";
  return "";
}

// A session without a data folder (every session while no session subsystem
// is registered) logs into the program folder, so that no entry is lost
// unseen; -1 when no folder is known or the file cannot be written.
int O_Session_Services::Write_Err_Log_Entry(const std::string& session_id, const TStringList& lines) {
  // Both folder lookups are virtual calls on this object. An implementation that supplies only
  // Get_Session_Path therefore already gets its log in the right folder.
  std::string folder = Get_Session_Path(session_id);
  if (folder.empty()) folder = Get_Main_Path();
  if (folder.empty()) return -1;
  // Append mode keeps the earlier entries, and binary mode writes the CR LF pairs of the entry
  // text exactly as they are.
  std::ofstream file(Entry_Name_In(folder, "ERRLog.Log"), std::ios::binary | std::ios::app);
  if (!file) return -1;
  file << Err_Log_Entry_Text(session_id, lines);
  // Output is buffered, so a failed write may show only when the buffer is emptied. Flushing
  // before the test lets the return value report it.
  file.flush();
  return file ? 0 : -1;
}

std::string O_Session_Services::Code_Text(const std::string& text) { return text; }
std::string O_Session_Services::Decode_Text(const std::string& text) { return text; }
std::string O_Session_Services::Code_Data_Text(const std::string& text) { return text; }

std::string O_Session_Services::Stream_To_Text(int mode, T_Stream& stream) {
  stream.SetPosition(0);
  // Only mode 1 asks for line breaks; 0 turns them off in encode_base64. Afterwards the stream is
  // left at its end, whatever its position was before the call.
  std::string text = encode_base64(stream.Bytes(), mode == 1 ? 76 : 0);
  stream.SetPosition(stream.Size());
  return text;
}

// The mode can be ignored because decode_base64 skips CR and LF, so the broken lines of mode 1 and
// the single line of other modes read alike.
int O_Session_Services::Text_To_Stream(int, const std::string& text, T_Stream& stream) {
  std::string bytes;
  bool ok = decode_base64(text, bytes);
  // The old content is replaced even when decoding failed: the stream then holds the bytes decoded
  // before the bad character, and the caller learns of it only from the -1.
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  return ok ? 0 : -1;
}

std::string O_Session_Services::Get_Caption_AText(const std::string&, const std::string& default_text) {
  return default_text;
}
std::string O_Session_Services::Get_Caption_LText(const std::string&, const std::string& default_text) {
  return default_text;
}

std::shared_ptr<O_comp_Dict_List> O_Session_Services::Get_Session_Comp_Dict_List(const std::string&) {
  return nullptr;
}
o_comp_dict_lists* O_Session_Services::Get_Session_Dict_Lists(const std::string&) { return nullptr; }
std::string O_Session_Services::Get_Company_System_Prefix(const std::string&, const std::string&,
                                                          const std::string&) {
  return "";
}
int O_Session_Services::Get_Periods_Year_Order(const std::string&, const std::string&, const std::string&,
                                               const std::string&) {
  return 0;
}
int O_Session_Services::Get_Periods_Period_Num(const std::string&, const std::string&, const std::string&,
                                               const std::string&) {
  return 0;
}
T_Logic O_Session_Services::Is_Super(const std::string&, const std::string&) { return kLogicFalse; }
T_Logic O_Session_Services::Loc_DB_Is_Defined() { return kLogicFalse; }

// ---------------------------------------------------------------------------
// Registry and default session

O_Session_Services& Session_Services() {
  // The choice is made on every call, so a registration takes effect with the next call. A
  // reference kept across Register_Session_Services would go on naming the former instance.
  return g_registered != nullptr ? *g_registered : default_services();
}

// Returning the former pointer lets a caller put it back later. If it was null, passing that null
// again restores the default services.
O_Session_Services* Register_Session_Services(O_Session_Services* services) {
  O_Session_Services* previous = g_registered;
  g_registered = services;
  return previous;
}

// The reference names the stored text itself, so it shows a later Set_Default_Session_Id. Copy it
// if the old id must be kept.
const std::string& Default_Session_Id() { return default_session_id(); }
void Set_Default_Session_Id(const std::string& session_id) { default_session_id() = session_id; }

// ---------------------------------------------------------------------------
// Session values

std::string Get_Session_Comp_Id(const std::string& session_id) {
  // The forwarding routines share their names with the members they call. Going through
  // Session_Services() selects the virtual member of the instance in use; an unqualified call here
  // would call the routine itself again.
  return Session_Services().Get_Session_Comp_Id(session_id);
}
std::string Get_Session_User_Id(const std::string& session_id) {
  return Session_Services().Get_Session_User_Id(session_id);
}
std::string Get_Session_Consolid_Comp_Id(const std::string& session_id) {
  return Session_Services().Get_Session_Consolid_Comp_Id(session_id);
}
std::string Get_Session_Site_Id_Prefix(const std::string& session_id) {
  return Session_Services().Get_Session_Site_Id_Prefix(session_id);
}
std::string Get_Default_Account_Id(const std::string& session_id) {
  return Session_Services().Get_Default_Account_Id(session_id);
}
std::string Get_Session_Native_Driver(const std::string& session_id) {
  return Session_Services().Get_Session_Native_Driver(session_id);
}
std::string Get_Default_Native_Driver() { return Get_Session_Native_Driver(Default_Session_Id()); }
bool Session_Driver_Is_MSSQL(const std::string& session_id) {
  // The comparison is exact and minds case. For a driver such as "MYSQL" both this and the Oracle
  // test are false, so one being false does not imply the other.
  return Get_Session_Native_Driver(session_id) == "MSSQL";
}
bool Session_Driver_Is_Oracle(const std::string& session_id) {
  return Get_Session_Native_Driver(session_id) == "ORACLE";
}
std::string Get_Session_Path(const std::string& session_id) {
  return Session_Services().Get_Session_Path(session_id);
}
std::string Get_Main_Path() { return Session_Services().Get_Main_Path(); }
int Get_Session_Error_No(const std::string& session_id) {
  return Session_Services().Get_Session_Error_No(session_id);
}
std::string Get_Session_Unique_Id(const std::string& session_id) {
  return Session_Services().Get_Session_Unique_Id(session_id);
}

// ---------------------------------------------------------------------------
// Transactions of a session

void Set_Session_Error_No(const std::string& session_id, int error_no) {
  Session_Services().Set_Session_Error_No(session_id, error_no);
}
int Session_In_Transaction(const std::string& session_id) {
  return Session_Services().Session_In_Transaction(session_id);
}
void Set_Session_Trans_Depth(const std::string& session_id, int depth) {
  Session_Services().Set_Session_Trans_Depth(session_id, depth);
}
std::vector<O_DB_Info*> Get_Session_Trans_DB_Infos(const std::string& session_id) {
  // The vector is the caller's own copy, but the connections it points to still belong to the
  // session and must not be deleted.
  return Session_Services().Get_Session_Trans_DB_Infos(session_id);
}
O_DB_Info* Get_DB_Info_By_DB_Data(const std::string& session_id, const T_DB_Data& data) {
  return Session_Services().Get_DB_Info_By_DB_Data(session_id, data);
}
O_DB_Info* Get_Session_DB_Info(const std::string& session_id, const std::string& module_id,
                               const std::string& comp_id, T_DB_TYPE db_type) {
  return Session_Services().Get_Session_DB_Info(session_id, module_id, comp_id, db_type);
}

// ---------------------------------------------------------------------------
// System parameters

std::string Get_Main_Param_Text(const std::string& session_id, const std::string& param_id) {
  return Session_Services().Get_Main_Param_Text(session_id, param_id);
}
T_Logic GetAdd_Site_Field(const std::string& session_id) { return param_logic(session_id, "_ADD_SITE_FLD"); }
T_Logic GetCoded_Data(const std::string& session_id) { return param_logic(session_id, "S_CODED_DATA"); }
T_Logic GetRead_Only(const std::string& session_id) { return param_logic(session_id, "S_READ_ONLY"); }
T_Logic GetReplication(const std::string& session_id) { return param_logic(session_id, "_REPLICATION"); }
T_Logic Getuse_Bareed(const std::string& session_id) { return param_logic(session_id, "S_USE_BAREED"); }
T_Logic GetUse_Caption_Text(const std::string& session_id) {
  return param_logic(session_id, "S_USE_CAPTION_TEXT");
}
T_Logic Getold_Date_Prefix(const std::string& session_id) {
  return param_logic(session_id, "_OLD_DATE_PREFIX");
}
int Prefix_Length(const std::string& session_id) {
  // Only a value equal to kLogicTrue selects 3; every other value, whatever Text2Logic made of the
  // parameter text, selects 4.
  return Getold_Date_Prefix(session_id) == kLogicTrue ? 3 : 4;
}

std::string Date_Year_Prefix(const std::string& date) {
  // There is no session at hand here, so the empty id is passed and the length can differ from
  // that of a particular session. Year 987 gives "0987" with length 4 and "987" with length 3.
  return Int2Text_Zero_Pad(Year_Of_Date(date), Prefix_Length(""));
}

std::string Date_Year_Month_Prefix(const std::string& date) {
  // The century is dropped, so dates a hundred years apart give the same prefix: 1924-03-15 and
  // 2024-03-15 both give "2403".
  return Copy_Text(Year_Text_Of_Date(date), 3, 2) + Month_Text_Of_Date(date);
}

// ---------------------------------------------------------------------------
// Error log

int Begin_Err_Log(const std::string& session_id) {
  // Ending the open entry first saves its lines under its own session id; otherwise they would be
  // lost when the fields are overwritten below. The status of that write is not passed on.
  if (err_log().open) End_Err_Log();
  err_log().open = true;
  err_log().session_id = session_id;
  err_log().lines.clear();
  return 0;
}

int Write_Err_Log_Line(const std::string& text) {
  if (!err_log().open) return -1;
  err_log().lines.push_back(text);
  return 0;
}

int Write_Err_Log_Lines(const TStringList& lines) {
  if (!err_log().open) return -1;
  err_log().lines.insert(err_log().lines.end(), lines.begin(), lines.end());
  return 0;
}

int End_Err_Log() {
  if (!err_log().open) return 0;
  // The entry is moved out and the shared one reset before anything is written. If the
  // implementation logs while writing, it then finds no open entry and cannot write this one
  // twice. The reset is needed because moving leaves `open` true.
  pending_err_log entry = std::move(err_log());
  err_log() = pending_err_log{};
  return Session_Services().Write_Err_Log_Entry(entry.session_id, entry.lines);
}

int Write_Err_Log(const std::string& session_id, const std::string& text) {
  // Bypasses the pending entry and writes at once. Called between Begin_Err_Log and End_Err_Log,
  // it puts its entry in the log ahead of the open one, which stays open.
  return Session_Services().Write_Err_Log_Entry(session_id, TStringList{text});
}

int Add_Err_Log(const std::string& session_id, const std::string& text) {
  return Write_Err_Log(session_id, text);
}

std::string Err_Log_Entry_Text(const std::string& session_id, const TStringList& lines) {
  // The clock is read once, so the date and time in the header belong to the same moment even
  // around midnight.
  const T_Clock_Time now = Clock_Now();
  std::string text = std::string(200, '*') + "\r\n";
  text += "Company : " + Get_Session_Comp_Id(session_id) + "   User : " + Get_Session_User_Id(session_id) +
          "   Date : " + Make_Date_Text(now.Year, now.Month, now.Day) + "   Time : " + Time2Text(now) +
          "   Version : " + Main_Data().Version_No() + "\r\n";
  // Each line gets its own CR LF, while breaks already inside a line are copied unchanged. An
  // entry without lines still has its header and closing line.
  for (const std::string& line : lines) text += line + "\r\n";
  return text + std::string(200, '=') + "\r\n";
}

int Add_Session_Error_Text(const std::string&, const std::string&) { return 0; }

TStringList Load_Text_File(const std::string& path) {
  // Binary mode hands the line ends over unchanged, leaving Lines_From_Text to break the text.
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  // The extra parentheses round the first argument are needed: without them C++ reads this line as
  // the declaration of a function named `content`.
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return Lines_From_Text(content);
}

// ---------------------------------------------------------------------------
// Scrambled and packed texts, captions

std::string Code_Text(const std::string& text) { return Session_Services().Code_Text(text); }
// Must undo Code_Text. The defaults agree because both return the text unchanged; an
// implementation that overrides one has to override the other as well.
std::string Decode_Text(const std::string& text) { return Session_Services().Decode_Text(text); }
std::string Code_Data_Text(const std::string& text) { return Session_Services().Code_Data_Text(text); }
std::string Stream_To_Text(int mode, T_Stream& stream) {
  return Session_Services().Stream_To_Text(mode, stream);
}
int Text_To_Stream(int mode, const std::string& text, T_Stream& stream) {
  // Pass the mode that was given to Stream_To_Text. The default reads both forms alike, but an
  // implementation may use different forms for different modes.
  return Session_Services().Text_To_Stream(mode, text, stream);
}

std::string Get_Caption_AText(const std::string& key, const std::string& default_text) {
  return Session_Services().Get_Caption_AText(key, default_text);
}
std::string Get_Caption_LText(const std::string& key, const std::string& default_text) {
  return Session_Services().Get_Caption_LText(key, default_text);
}

std::shared_ptr<O_comp_Dict_List> Get_Session_Comp_Dict_List(const std::string& session_id) {
  // The result is null under the default services, so callers must test it before use; the same
  // holds for Get_Session_Dict_Lists.
  return Session_Services().Get_Session_Comp_Dict_List(session_id);
}
o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& session_id) {
  return Session_Services().Get_Session_Dict_Lists(session_id);
}
std::string Get_Company_System_Prefix(const std::string& session_id, const std::string& module_id,
                                      const std::string& comp_id) {
  return Session_Services().Get_Company_System_Prefix(session_id, module_id, comp_id);
}
int Get_Periods_Year_Order(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date) {
  return Session_Services().Get_Periods_Year_Order(session_id, module_id, comp_id, date);
}
int Get_Periods_Period_Num(const std::string& session_id, const std::string& module_id,
                           const std::string& comp_id, const std::string& date) {
  return Session_Services().Get_Periods_Period_Num(session_id, module_id, comp_id, date);
}

T_Logic Is_Super(const std::string& session_id, const std::string& module_id) {
  return Session_Services().Is_Super(session_id, module_id);
}
T_Logic Loc_DB_Is_Defined() { return Session_Services().Loc_DB_Is_Defined(); }

}  // namespace vdo
