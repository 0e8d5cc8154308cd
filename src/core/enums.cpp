// The stored codes, letters and names of the framework's enumerations, and
// their lenient readers.
#include "core/enums.h"

#include <array>
#include <utility>

#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"

namespace vdo {

namespace {

// Index of `text` in `codes` (exact comparison); -1 when absent.
template <std::size_t N>
int code_index(const std::array<std::string_view, N>& codes, std::string_view text) {
  // The lowest index wins when a code occurs twice, which matters for tables with repeated entries
  // such as kDbTypeCodes and kFormatTypeCodes.
  for (std::size_t i = 0; i < N; ++i)
    if (codes[i] == text) return static_cast<int>(i);
  return -1;
}

// The code of an ordinal; "" for an ordinal outside the table.
template <std::size_t N>
std::string code_of(const std::array<std::string_view, N>& codes, std::size_t ordinal) {
  // The bound check covers a value cast from a number beyond the last member. An empty result can
  // also be a real entry, as in kApproveStatusCodes, so a caller may treat it as "out of range"
  // only when its table holds no empty code.
  return ordinal < N ? std::string(codes[ordinal]) : std::string();
}

// The first character of a text; 0 for the empty text.
char first_char(std::string_view text) { return text.empty() ? '\0' : text.front(); }

// Position is the ordinal of T_DB_TYPE, so entries must follow the order of the enumeration. "0"
// stands at positions 0, 1 and 10 (LOC_DB_TYPE, CONFIG_DB_TYPE, NO_DB_TYPE), which makes the way
// back ambiguous; Text2DB_Type settles it before searching.
constexpr std::array<std::string_view, 11> kDbTypeCodes = {"0", "0", "1", "2", "3", "4",
                                                           "5", "6", "7", "8", "0"};

// Indexed by the ordinal of T_Data_Type and searched for the way back, so the letters must stay
// distinct and in member order.
constexpr std::array<std::string_view, 11> kDataTypeLetters = {"C", "N", "M", "D", "T", "I",
                                                               "L", "U", "F", "B", "O"};

// Same order as T_Control_Mode. Codes are compared whole, so "D" and "DS" can stand side by side.
constexpr std::array<std::string_view, 9> kCtrlModeCodes = {"U", "E", "P", "D", "DS",
                                                            "H", "EA", "DA", "HA"};

// Kind names read by Text2Control_Type.
constexpr std::array<std::pair<std::string_view, T_Control_Type>, 13> kControlTypeNames = {{
    {"ID", IS_EDIT},
    {"TEXT", IS_TEXT_EDIT},
    {"DATE", IS_DATE_EDIT},
    {"NUM", IS_NUM_EDIT},
    {"MEMO", IS_MEMO_CTRL},
    {"BTN", IS_BUTTON},
    {"CHECK", IS_CHECK},
    {"RADIO", IS_RADIO},
    {"COMBO", IS_COMBO},
    {"LIST", IS_LIST},
    {"GRID", IS_GRID},
    {"IMAGE", IS_PICTURE},
    {"PANEL", IS_PANEL},
}};

// Letters of the control kinds that have one; every other kind is "E".
constexpr std::array<std::pair<char, T_Control_Type>, 12> kControlTypeLetters = {{
    {'T', IS_TEXT_EDIT},
    {'D', IS_DATE_EDIT},
    {'N', IS_NUM_EDIT},
    {'K', IS_CHECK},
    {'M', IS_MEMO_CTRL},
    {'P', IS_PICTURE},
    {'R', IS_RADIO},
    {'C', IS_COMBO},
    {'L', IS_LIST},
    {'G', IS_GRID},
    {'A', IS_PANEL},
    {'B', IS_BUTTON},
}};

// Serves the writer alone; Text2Resalah_Type spells out its own texts, so a changed code has to be
// changed there too.
constexpr std::array<std::string_view, 2> kResalahTypeCodes = {"INT", "EXT"};

// The leading digit equals the ordinal and is accepted alone by Text2Resalah_Status, so the first
// characters must stay distinct.
constexpr std::array<std::string_view, 6> kResalahStatusCodes = {"0_NO",   "1_LOAD", "2_VIEW",
                                                                 "3_READ", "4_DEL",  "5_REMOVE"};

constexpr std::array<std::string_view, 6> kAccessTypeCodes = {
    "NOACCESS", "READWRITE", "QUERYREPORT", "PROCESS", "SECURITY", "ALLACCESS"};

// The size of this table also bounds the index that User_Type_Name uses in the two name tables
// below, so the three must keep the same length and order.
constexpr std::array<std::string_view, 7> kUserTypeLetters = {"N", "I", "O", "C", "M", "S", "A"};

constexpr std::array<std::string_view, 7> kUserTypeLatinNames = {
    "NORMAL USER",      "DATA ENTRY",       "QUERY REPORT", "M. Comp. SUPER USER",
    "M. SUPER USER",    "Comp. SUPER USER", "ADMINSTRATOR"};

// UTF-8 here; handed out in code page 1256.
constexpr std::array<std::string_view, 7> kUserTypeArabicNames = {
    "مستخدم عادي",  "مدخل بيانات",  "تقارير وإستفسارات", "مستخدم رئيسي",
    "مستخدم رئيسي", "مستخدم رئيسي", "مشرف"};

// Used for writing; Text2Approve_Status has its own tests, which also accept "0".
constexpr std::array<std::string_view, 4> kApproveStatusCodes = {"", "N", "A", "R"};

constexpr std::array<std::string_view, 4> kDictApproveCodes = {"", "L", "TN", "TF"};

constexpr std::array<std::string_view, 5> kAutoNumberCodes = {"", "C", "Y", "P", "L"};

// Three kinds besides ftNone have no code: ftLevels, ftAutoSerial and ftManualSerial are written
// as "" and therefore read back as ftNone.
constexpr std::array<std::string_view, 6> kFormatTypeCodes = {"", "", "S", "", "", "D"};

// Names read by Text2Date_Format: every format but YY_MM_DD.
constexpr std::array<std::pair<std::string_view, T_Date_Format>, 8> kDateFormatNames = {{
    {"MM_DD_YY", MM_DD_YY},
    {"DD_MM_YY", DD_MM_YY},
    {"DD_MONTH_YY", DD_MONTH_YY},
    {"MONTH_DD_YY", MONTH_DD_YY},
    {"MM_YY", MM_YY},
    {"MONTH_YY", MONTH_YY},
    {"DAY_DD_MONTH_YY", DAY_DD_MONTH_YY},
    {"DAY_DD_MM_YY", DAY_DD_MM_YY},
}};

// Serves as a set: Is_Day_Date_Format asks whether a name is present, so the order here carries no
// meaning, unlike in the tables indexed by ordinal.
constexpr std::array<std::string_view, 6> kDayDateFormats = {
    "DD_MM_YY", "MM_DD_YY", "DD_MONTH_YY", "MONTH_DD_YY", "DAY_DD_MONTH_YY", "DAY_DD_MM_YY"};

// Values are laid out blue, green, red from the high byte down, the reverse of the usual RGB
// notation: "RED" is 0x0000FF and "NAVY", a dark blue, is 0x800000.
constexpr std::array<std::pair<std::string_view, T_Color>, 18> kColorNames = {{
    {"RED", 0x0000FF},
    {"BLUE", 0xFF0000},
    {"BLACK", 0x000000},
    {"WHITE", 0xFFFFFF},
    {"GREEN", 0x008000},
    {"MAROON", 0x000080},
    {"GRAY", 0x808080},
    {"SILVER", 0xC0C0C0},
    {"NAVY", 0x800000},
    {"OLIVE", 0x008080},
    {"PURPLE", 0x800080},
    {"TEAL", 0x808000},
    {"LIME", 0x00FF00},
    {"AQUA", 0xFFFF00},
    {"YELLOW", 0x00FFFF},
    {"CREAM", 0xF0FBFF},
    {"MEDGRAY", 0xA4A0A0},
    {"FUCHSIA", 0xFF00FF},
}};

constexpr std::array<std::string_view, 3> kAlignmentCodes = {"L", "R", "C"};

}  // namespace

// ---- Member names ---------------------------------------------------------

std::vector<std::string> split_enum_names(std::string_view joined) {
  // Cuts at each comma and trims the blank that follows it. For "A, B, C" (size 7) the pieces
  // start at 0, 2 and 5; after the last one start becomes 8 and the loop ends. Since the loop also
  // runs when start equals the size, an empty text gives one empty name. A member written with an
  // initialiser would carry it in its name, and the ordinals would no longer match the positions.
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t comma = joined.find(',', start);
    if (comma == std::string_view::npos) comma = joined.size();
    names.push_back(Trim_Text(joined.substr(start, comma - start)));
    start = comma + 1;
  }
  return names;
}

int find_enum_name(const std::vector<std::string>& names, std::string_view name) {
  // Both sides are upper-cased because member names come in mixed case, such as "asnone" or
  // "kaF"-style prefixes. Names that differ in case alone would therefore both resolve to the
  // earlier one.
  const std::string wanted = Trim_Upper(name);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (Upper_Text(names[i]) == wanted) return static_cast<int>(i);
  return -1;
}

// ---- Database role of a connection ----------------------------------------

std::string DB_Type2Text(T_DB_TYPE value) {
  // No entry of the table is empty, so an empty code here means an ordinal past NO_DB_TYPE.
  const std::string code = code_of(kDbTypeCodes, value);
  return code.empty() ? "0" : code;
}

// Goes through the text so that number and text cannot drift apart. The result is not the ordinal:
// EXTRA1_DB_TYPE has ordinal 8 but gives "7" and so 7.
int DB_Type2Int(T_DB_TYPE value) { return Text2Int(DB_Type2Text(value)); }

T_DB_TYPE Text2DB_Type(std::string_view text) {
  // Must come before the search, which would stop at position 0 and return LOC_DB_TYPE. As a
  // result LOC_DB_TYPE and NO_DB_TYPE do not survive a round trip: both are written "0" and come
  // back as CONFIG_DB_TYPE.
  if (text == "0") return CONFIG_DB_TYPE;
  // "1".."8" are the codes of DATA_DB_TYPE..EXTRA2_DB_TYPE, in order.
  const int index = code_index(kDbTypeCodes, text);
  // The found position is itself the ordinal: "3" is at position 4, which is SYS_DB_TYPE.
  return index < 0 ? DATA_DB_TYPE : static_cast<T_DB_TYPE>(index);
}

// ---- Data type letters ----------------------------------------------------

std::string Data_Type2Letter(T_Data_Type value) {
  const std::string letter = code_of(kDataTypeLetters, value);
  return letter.empty() ? "U" : letter;
}

T_Data_Type Letter2Data_Type(std::string_view text) {
  // Whole words work as well as letters: " number" is cut to "N" and gives IS_NUMBER.
  const std::string letter = Trim_Upper(text).substr(0, 1);
  if (letter.empty()) return IS_UNKNOWN;
  const int index = code_index(kDataTypeLetters, letter);
  return index < 0 ? IS_UNKNOWN : static_cast<T_Data_Type>(index);
}

// ---- Language --------------------------------------------------------------

int Language2Int(T_Language value) { return static_cast<int>(value); }
std::string Language2Text(T_Language value) { return Num2Text(Language2Int(value)); }

T_Language Int2Language(int value) {
  // The range is tested before the cast because the enumeration is one byte wide: 257 would
  // otherwise wrap to 1 and pass for LATIN. LANG_NONE, ordinal 5, is still a member and is
  // accepted.
  return value >= 0 && value < enum_count<T_Language>() ? static_cast<T_Language>(value) : ARABIC;
}

T_Language Text2Language(std::string_view text) { return Int2Language(Text2Int(text)); }

// ---- Controls --------------------------------------------------------------

T_ctrl_search_type Text2Ctrl_Search_Type(std::string_view text) {
  if (text == "SEARCH") return cstSearch;
  if (text == "SINGLE") return cstSingle;
  return cstNone;
}

std::string Ctrl_Mode2Text(T_Control_Mode value) {
  const std::string code = code_of(kCtrlModeCodes, value);
  return code.empty() ? "U" : code;
}

T_Control_Mode Text2Ctrl_Mode(std::string_view text) {
  // No trimming or upper-casing, so "e" is not found and gives CONTROL_IS_UNKNOWN, a mode that
  // Is_Ctrl_Mode_Edited counts as edited.
  const int index = code_index(kCtrlModeCodes, text);
  return index < 0 ? CONTROL_IS_UNKNOWN : static_cast<T_Control_Mode>(index);
}

T_Logic Is_Ctrl_Mode_Edited(T_Control_Mode value) {
  // CONTROL_IS_PASSWORD is not in this list, so it answers '0' here and in Is_Ctrl_Mode_Enabled,
  // although Is_Ctrl_Mode_Visible answers '1' for it.
  return Bool2Logic(value == CONTROL_IS_UNKNOWN || value == CONTROL_IS_EDITED ||
                    value == CONTROL_IS_ALWAYS_EDITED);
}

T_Logic Is_Ctrl_Mode_Not_Edited(T_Control_Mode value) { return Not_Logic(Is_Ctrl_Mode_Edited(value)); }

T_Logic Is_Ctrl_Mode_Enabled(T_Control_Mode value) {
  // Builds on Is_Ctrl_Mode_Edited, so a mode added there becomes enabled too.
  // CONTROL_IS_DISPLAYED_NON_STOP is left out and has its own test below.
  return Bool2Logic(Logic2Bool(Is_Ctrl_Mode_Edited(value)) || value == CONTROL_IS_DISPLAYED ||
                    value == CONTROL_IS_ALWAYS_DISPLAYED);
}

T_Logic Is_Ctrl_Mode_Non_Stop(T_Control_Mode value) {
  return Bool2Logic(value == CONTROL_IS_DISPLAYED_NON_STOP);
}

T_Logic Is_Ctrl_Mode_Hidden(T_Control_Mode value) {
  return Bool2Logic(value == CONTROL_IS_HIDDEN || value == CONTROL_IS_ALWAYS_HIDDEN);
}

// As a plain negation, this counts CONTROL_IS_UNKNOWN as visible.
T_Logic Is_Ctrl_Mode_Visible(T_Control_Mode value) { return Not_Logic(Is_Ctrl_Mode_Hidden(value)); }

T_Control_Type Text2Control_Type(std::string_view text) {
  for (const auto& [name, type] : kControlTypeNames)
    if (name == text) return type;
  return IS_EDIT;
}

char Control_Type2Char(T_Control_Type value) {
  // Kinds without a letter, the column kinds among them, share 'E'. That letter is not in the
  // table; Char2Control_Type turns it into IS_EDIT through its default, so an IS_EDIT_COLUMN comes
  // back as IS_EDIT.
  for (const auto& [letter, type] : kControlTypeLetters)
    if (type == value) return letter;
  return 'E';
}

std::string Control_Type2Letter(T_Control_Type value) {
  return std::string(1, Control_Type2Char(value));
}

T_Control_Type Char2Control_Type(char letter) {
  for (const auto& [code, type] : kControlTypeLetters)
    if (code == letter) return type;
  return IS_EDIT;
}

T_Control_Type Letter2Control_Type(std::string_view text) {
  // Characters after the first are ignored: "Kx" gives IS_CHECK, while " K" starts with a blank
  // and gives IS_EDIT.
  return text.empty() ? IS_EDIT : Char2Control_Type(first_char(text));
}

// ---- Internal mail ---------------------------------------------------------

std::string Resalah_Type2Text(T_Resalah_Type value) {
  const std::string code = code_of(kResalahTypeCodes, value);
  return code.empty() ? "INT" : code;
}

T_Resalah_Type Text2Resalah_Type(std::string_view text) {
  // Only the external spellings need a test, since "INT" and "0" give the same result as the
  // default.
  if (text == "EXT" || text == "1") return rtExternal;
  return rtInternal;
}

std::string Resalah_Status2Text(T_Resalah_Status value) {
  const std::string code = code_of(kResalahStatusCodes, value);
  return code.empty() ? "0_NO" : code;
}

T_Resalah_Status Text2Resalah_Status(std::string_view text) {
  for (std::size_t i = 0; i < kResalahStatusCodes.size(); ++i) {
    const std::string_view code = kResalahStatusCodes[i];
    // Accepts "3_READ" or "3" for rsRead; a partial text such as "3_" matches neither form and
    // ends as rsUnread. The cast relies on the table following the order of T_Resalah_Status.
    if (text == code || text == code.substr(0, 1)) return static_cast<T_Resalah_Status>(i);
  }
  return rsUnread;
}

// ---- Access levels and users ----------------------------------------------

std::string Access_Type2Text(T_Access_Type value) {
  const std::string code = code_of(kAccessTypeCodes, value);
  return code.empty() ? "PROCESS" : code;
}

T_Access_Type Text2Access_Type(std::string_view text) {
  // The temporary string lives until the end of this statement, long enough for the view passed to
  // code_index.
  const int index = code_index(kAccessTypeCodes, Trim_Upper(text));
  return index < 0 ? PROCESS_ACCESS : static_cast<T_Access_Type>(index);
}

std::string User_Type2Letter(T_User_Type value) {
  const std::string letter = code_of(kUserTypeLetters, value);
  return letter.empty() ? "N" : letter;
}

T_User_Type Letter2User_Type(std::string_view text) {
  // The whole text is compared, not its first letter: " a " gives utADMIN_USER, but "admin" gives
  // utNORMAL_USER.
  const int index = code_index(kUserTypeLetters, Trim_Upper(text));
  return index < 0 ? utNORMAL_USER : static_cast<T_User_Type>(index);
}

std::string User_Type_Name(T_Language language, T_User_Type value) {
  // An ordinal outside the table falls back to 0, the normal user, which keeps both lookups below
  // inside their arrays.
  const std::size_t index = value < kUserTypeLetters.size() ? value : 0;
  if (language == LATIN) return std::string(kUserTypeLatinNames[index]);
  // The three super-user types share one Arabic name, so the result is for display and cannot
  // identify the type.
  return Utf8_To_Cp1256(std::string(kUserTypeArabicNames[index]));
}

bool Is_Admin_User_Type(T_User_Type value) { return value == utADMIN_USER; }

bool Is_Super_User_Type(T_User_Type value) {
  // The administrator counts as a super user too, so code that must tell them apart has to ask
  // Is_Admin_User_Type as well.
  return value == utMODULE_COMPANY_SUPER_USER || value == utMODULE_SUPER_USER ||
         value == utCOMPANY_SUPER_USER || value == utADMIN_USER;
}

// ---- Approval --------------------------------------------------------------

std::string Approve_Status2Text(t_approve_status value) {
  // No fallback is applied: asnone and an ordinal outside the enumeration both give "".
  return code_of(kApproveStatusCodes, value);
}

t_approve_status Text2Approve_Status(std::string_view text) {
  const std::string code = Trim_Upper(text);
  // "0" is understood but not written by Approve_Status2Text, so a stored "0" becomes "N" once it
  // is read and written back.
  if (code == "N" || code == "0") return asnotapproved;
  if (code == "A") return asapproved;
  if (code == "R") return asrejected;
  return asnone;
}

std::string Dict_Approve_Type2Text(t_dict_approve_type value) {
  return code_of(kDictApproveCodes, value);
}

t_dict_approve_type Text2Dict_Approve_Type(std::string_view text) {
  // Blanks are kept, so "tn" gives datTransOn but "TN " gives datNone.
  const std::string code = Upper_Text(text);
  if (code.empty()) return datNone;
  const int index = code_index(kDictApproveCodes, code);
  return index < 0 ? datNone : static_cast<t_dict_approve_type>(index);
}

t_user_approve_type Text2User_Approve_Type(std::string_view text) {
  const std::string code = Upper_Text(text);
  // Whole texts are compared, so the two-letter codes "TN" and "TF" of t_dict_approve_type give
  // uatNone here.
  if (code == "L") return uatApprove;
  if (code == "T") return uatTrans;
  return uatNone;
}

// ---- Automatic numbering and code formats ---------------------------------

std::string Auto_Number_Type2Text(T_Auto_Number_Type value) {
  return code_of(kAutoNumberCodes, value);
}

T_Auto_Number_Type Text2Auto_Number_Type(std::string_view text) {
  // Only the first character counts and its case matters: " Yearly" gives atYearly, "yearly" gives
  // atNoAuto.
  const std::string letter = Trim_Text(text).substr(0, 1);
  if (letter.empty()) return atNoAuto;
  const int index = code_index(kAutoNumberCodes, letter);
  return index < 0 ? atNoAuto : static_cast<T_Auto_Number_Type>(index);
}

T_Logic Is_Auto_Number(T_Auto_Number_Type value) {
  return Bool2Logic(value == atContinous || value == atYearly || value == atPeriodically ||
                    value == atDaily);
}

std::string Format_Type2Text(T_Format_Type value) { return code_of(kFormatTypeCodes, value); }

T_Format_Type Text2Format_Type(std::string_view text) {
  if (text == "S") return ftSegmented;
  if (text == "D") return ftDictionary;
  return ftNone;
}

// ---- Date formats ----------------------------------------------------------

T_Date_Format Text2Date_Format(std::string_view text) {
  // YY_MM_DD has no entry, so its own name falls through to DD_MM_YY; adding it to the table would
  // change what stored settings mean.
  for (const auto& [name, format] : kDateFormatNames)
    if (name == text) return format;
  return DD_MM_YY;
}

T_Logic Is_Day_Date_Format(std::string_view text) {
  return Bool2Logic(code_index(kDayDateFormats, text) >= 0);
}

// ---- Colours and font styles -----------------------------------------------

T_Color Color_Name2Color(std::string_view name) {
  for (const auto& [color_name, color] : kColorNames)
    if (color_name == name) return color;
  // kNoColor lies above 0xFFFFFF, so it cannot be confused with a colour of the table; 0 would not
  // do, as it is "BLACK".
  return kNoColor;
}

T_Color Color_Or_Default(T_Color color, T_Color fallback) {
  return color == kNoColor ? fallback : color;
}

T_Font_Styles Text2Font_Style(std::string_view text) {
  T_Font_Styles styles;
  // Every letter of the text is looked at, not just the first of a word: "bi" sets bold and
  // italic, and "bus" sets bold, underline and strike-out.
  for (const char c : Trim_Upper(text)) {
    if (c == 'B') styles.bold = true;
    if (c == 'I') styles.italic = true;
    if (c == 'U') styles.underline = true;
    if (c == 'S') styles.strike_out = true;
  }
  return styles;
}

// ---- Keyboard ---------------------------------------------------------------

T_Key_Action Key2Key_Action(int& key, T_Shift_State shift) {
  // The code is kept before Tab is cleared, because the switches below still need it. Clearing
  // happens before the modifiers are looked at, so Ctrl+Tab returns kaOtherKey with the caller's
  // key already 0. Other keys are left unchanged even when they map to an action.
  const int pressed = key;
  if (pressed == key::kTab) key = 0;

  // The state is compared as a whole number, not bit by bit: Ctrl with Shift is 4 + 1 = 5, matches
  // none of the tests and ends at kaOtherKey.
  if (shift == kShiftNone) {
    switch (pressed) {
      case key::kTab:
      case key::kEnter: return kaNEXT;
      case key::kUp: return kaUP;
      case key::kDown: return kaDOWN;
      case key::kPageUp: return kaPGUP;
      case key::kPageDown: return kaPGDN;
      case key::kSpace: return kaMarkRow;
      case key::kF1: return kaHelp;
      case key::kF2: return kaSave;
      case key::kF3: return kaDelete;
      case key::kF4: return kaPrint;
      case key::kF5: return kaFireSearch;
      case key::kF6: return kaNextRecord;
      case key::kF7: return kaPrevRecord;
      case key::kF8: return kaFireForm;
      case key::kF11: return kaCalculator;
      case key::kF12: return kaCalendar;
      default: return kaOtherKey;
    }
  }
  // Several keys change meaning with Ctrl: F2 clears instead of saving, and F6 and F7 go to the
  // first and last record instead of the next and previous. F4 prints in both cases.
  if (shift == kShiftCtrl) {
    switch (pressed) {
      case key::kPageUp: return kaTOP;
      case key::kPageDown: return kaBottom;
      case key::kHome: return kaHOME;
      case key::kEnd: return kaEND;
      case key::kN: return kaInsertRow;
      case key::kY: return kaDeleteRow;
      case key::kF2: return kaClear;
      case key::kF4: return kaPrint;
      case key::kF6: return kaFirstRecord;
      case key::kF7: return kaLastRecord;
      default: return kaOtherKey;
    }
  }
  if (shift == kShiftShift && pressed == key::kEnter) return kaPREV;
  if (shift == kShiftAlt && pressed == key::kInsert) return kaChangeCaption;
  return kaOtherKey;
}

// ---- Alignment ---------------------------------------------------------------

std::string Alignment2Text(T_Alignment value) {
  // The fallback "L" agrees with the default of Text2Alignment, so an ordinal outside the
  // enumeration comes back as taLeftJustify.
  const std::string code = code_of(kAlignmentCodes, value);
  return code.empty() ? "L" : code;
}

T_Alignment Text2Alignment(std::string_view text) {
  if (text == "R") return taRightJustify;
  if (text == "C") return taCenter;
  return taLeftJustify;
}

}  // namespace vdo
