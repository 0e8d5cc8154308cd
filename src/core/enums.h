// The framework's shared vocabulary of enumerated types, and the short texts
// and letters under which some of them are stored in tables, layout files
// and parameters, or typed by users.
//
// Each enumeration is a one-byte ordinal counted from 0 in the order written
// here. Their member names are part of the interface (screen definitions and
// layout files name values such as CONTROL_IS_EDITED or DD_MM_YY); enum_name
// and enum_from_name give those names. The conversion routines below are the
// only place where stored codes are defined. Readers of stored codes are
// lenient: a text they do not know gives a fixed default, never an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace vdo {

// The member names of each enumeration, in ordinal order. Specialised by
// VDO_ENUM for every enumeration declared with it.
template <typename E>
struct enum_info;

// Splits the stringised member list of VDO_ENUM ("A, B, C") into names.
std::vector<std::string> split_enum_names(std::string_view joined);

// Declares a one-byte enumeration together with its member names.
#define VDO_ENUM(Type, ...)                                        \
  enum Type : std::uint8_t { __VA_ARGS__ };                        \
  template <>                                                      \
  struct enum_info<Type> {                                         \
    static constexpr std::string_view joined_names = #__VA_ARGS__; \
  };

VDO_ENUM(T_Access_Type, NO_ACCESS, READ_WRITE_ACCESS, REPORT_ACCESS, PROCESS_ACCESS, SECURITY_ACCESS,
         ALL_ACCESS)
VDO_ENUM(t_approve_status, asnone, asnotapproved, asapproved, asrejected)
VDO_ENUM(T_Auto_Number_Type, atNoAuto, atContinous, atYearly, atPeriodically, atDaily)
VDO_ENUM(T_boolean_op, boNone, boAnd, boOr, boNot)
VDO_ENUM(t_caption_align, caside, caTop, cabottom)
VDO_ENUM(t_change_type, ctNone, ctAll, ctSelected)
VDO_ENUM(t_control_action_type, catSaved, catSaveEmpty, catEnabled, catVisible)
VDO_ENUM(T_Control_Mode, CONTROL_IS_UNKNOWN, CONTROL_IS_EDITED, CONTROL_IS_PASSWORD, CONTROL_IS_DISPLAYED,
         CONTROL_IS_DISPLAYED_NON_STOP, CONTROL_IS_HIDDEN, CONTROL_IS_ALWAYS_EDITED,
         CONTROL_IS_ALWAYS_DISPLAYED, CONTROL_IS_ALWAYS_HIDDEN)
VDO_ENUM(t_control_state, csvalidate, csprevalidate, csloadfromfile, csinitdata, csclear, csload)
VDO_ENUM(T_Control_Type, IS_NONE, IS_CONTROL, IS_DATA_CONTROL, IS_EDIT, IS_TEXT_EDIT, IS_EDIT_NAME,
         IS_DATE_EDIT, IS_NUM_EDIT, IS_CHECK, IS_MEMO_CTRL, IS_PICTURE, IS_RADIO, IS_COMBO, IS_LIST,
         IS_COLUMN, IS_COUNTER_COLUMN, IS_EDIT_COLUMN, IS_TEXT_COLUMN, IS_NUM_COLUMN, IS_DATE_COLUMN,
         IS_MEMO_COLUMN, IS_BTN_COLUMN, IS_IMAGE_COLUMN, IS_CHECK_COLUMN, IS_COMBO_COLUMN,
         IS_GAUGE_COLUMN, IS_MAX_COLUMN, IS_Custom_GRID, IS_GRID, IS_SEARCH_GRID, IS_QUERY_GRID,
         IS_PANEL, IS_BUTTON, IS_LABEL, IS_FRAME, IS_GAUGE, IS_MENU, IS_PAGE)
VDO_ENUM(T_ctrl_search_type, cstNone, cstSearch, cstSingle)
VDO_ENUM(T_Ctrl_Security, csNotSecured, csSecured, csSecuredIfExist)
VDO_ENUM(T_ctrl_valid_Type, cvtnone, cvtforiegn, cvtfirst, cvtfirstexist, cvtlast)
VDO_ENUM(T_Data_Type, IS_TEXT, IS_NUMBER, IS_MEMO, IS_DATE, IS_TIME, IS_IMAGE, IS_LOGIC, IS_UNKNOWN,
         IS_FLDS, IS_TABLE, IS_OBJECT)
VDO_ENUM(T_Date_Format, YY_MM_DD, MM_DD_YY, DD_MM_YY, DD_MONTH_YY, MONTH_DD_YY, MM_YY, MONTH_YY,
         DAY_DD_MONTH_YY, DAY_DD_MM_YY)
VDO_ENUM(T_Date_Type, HEJRY, GREGORIAN)
VDO_ENUM(T_DB_TYPE, LOC_DB_TYPE, CONFIG_DB_TYPE, DATA_DB_TYPE, SDATA_DB_TYPE, SYS_DB_TYPE,
         HISTORY_DB_TYPE, SEND_DB_TYPE, RECEIVE_DB_TYPE, EXTRA1_DB_TYPE, EXTRA2_DB_TYPE, NO_DB_TYPE)
VDO_ENUM(T_DBE, dbeADO, dbeBDE, dbeFDAC, dbeExpress, dbeSqlite)
VDO_ENUM(t_dict_approve_type, datNone, datApprove, datTransOn, datTransOff)
VDO_ENUM(T_Dict_Status, dtNoStatus, dtBasic, dtVoucher)
VDO_ENUM(t_drag_mode, dmnone, dmoff, dmon)
VDO_ENUM(T_Element_Parent, epNon, epPageHeader, epPageFooter, epItem, epColumnData, epColumnHeader,
         epColumnFooter, epGroupHeader, epGroupFooter)
VDO_ENUM(T_Element_Type, etElement, etText, etSystemText, etLine, etPicture)
VDO_ENUM(t_env_type, etmobile, etdesktop, etservice, etweb2db, etweb2server, ethttpserver, ethttpservice)
VDO_ENUM(t_event_type, etany, etmemory, etdb)
VDO_ENUM(T_External_Ctrl_Type, ectFld, ectName, ectLevel, ectDate, ectDetailed, ectNone)
VDO_ENUM(T_Form_Fire_Mode, ffmMaster, ffmSlave)
VDO_ENUM(T_Form_Operation, foNone, foCreate, foStart, foEnd, foClose, foShow, foHidden, foClear, foSave,
         foSaveAdd, foSaveModify, foDelete, foProcess, foFocus, foLoadFromDisk, foValidate, foLanguage,
         foExit, foPrint)
VDO_ENUM(T_Form_Type, ftAbs_Form, ftPre_Form, ftO_Form, ftDE_Form, ftP_Form, ftRQ_Form, ftRO_Form,
         ftSearch_Form, ftQ_Form, ftMain_form, ftpassword_form)
VDO_ENUM(T_Format_Type, ftNone, ftLevels, ftSegmented, ftAutoSerial, ftManualSerial, ftDictionary)
VDO_ENUM(T_Frame_Location, flInside, flOutside, flOnline)
VDO_ENUM(T_Frame_Shape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine)
VDO_ENUM(T_Frame_Style, bsNoFrame, bsLowered, bsRaised)
VDO_ENUM(T_Hor_Alignment, haLeft, haRight, haCenter)
VDO_ENUM(T_Icon_Menu_Group_Location, glUp, glMove, glDown)
VDO_ENUM(t_init_date_type, idnone, idtoday, idfirstPeriod, idlastPeriod)
VDO_ENUM(T_Key_Action, kaNon, kaUP, kaDOWN, kaNEXT, kaPREV, kaPGUP, kaPGDN, kaHOME, kaEND, kaTOP,
         kaBottom, kaGridPrev, kaComboUp, kaComboDown, kaExitNEXT, kaExitPrev, kaDeleteRow,
         kaInsertRow, kaMarkRow, kaHelp, kaSave, kaDelete, kaPrint, kaFirstRecord, kaLastRecord,
         kaNextRecord, kaPrevRecord, kaChangeCaption, kaFireSearch, kaFireForm, kaClear, kaCalculator,
         kaCalendar, kaChangeColor, kaOtherKey)
VDO_ENUM(T_Language, ARABIC, LATIN, LANG_02, LANG_03, LANG_04, LANG_NONE)
VDO_ENUM(T_Language_Mode, Arab, English, BILENGUAL)
VDO_ENUM(T_Line_Direction, ldNone, ldHorizontal, ldVertical)
VDO_ENUM(T_Line_Type, ltNone, ltTableLeft, ltTableRight, ltHorizontalFullWidth)
VDO_ENUM(T_Logic_Type, ltNon, ltOff, ltOn)
VDO_ENUM(T_Menu_Show_Mode, msmNormal, msmSecurity)
VDO_ENUM(T_Move_Direction, mdNext, mdPrev, mdFirst, mdLast)
VDO_ENUM(t_name_type, ntnone, ntNoModule, ntDefault_module, ntGeneric_module)
VDO_ENUM(T_Negative_Num_Format, nfSigned, nfUnsigned, nfNoSign, nfReverseSign)
VDO_ENUM(T_Perm_Type, ptVOID_PERM, ptADD_PERM, ptUPD_PERM, ptDEL_PERM, ptDISP_PERM, ptPRN_PERM,
         ptACCESS_PERM, ptCustomize_Report_Perm)
VDO_ENUM(T_Printing_Device, pdNone, pdScreen, pdPrinter, pdExcel, pdFile, pdImage, pdPDF)
VDO_ENUM(T_Property_Type, PROPERTY_TEXT, PROPERTY_2TEXT, PROPERTY_NUM, PROPERTY_LOGIC, PROPERTY_DATE,
         PROPERTY_ID, PROPERTY_NUM_STR, PROPERTY_MEMO)
VDO_ENUM(T_Rep_Item_Mode, imHidden, imVisible, imAlwaysVisible, imAlwaysHidden)
VDO_ENUM(T_Rep_Item_Shape, isText, isLine, isPicture)
VDO_ENUM(T_Rep_Item_Type, itItem, itColumn)
VDO_ENUM(T_Rep_Sum_Type, rstNone, rstSum, rstNoSum)
VDO_ENUM(T_Resalah_Status, rsUnread, rsload, rsView, rsRead, rsDelete, rsRemove)
VDO_ENUM(T_Resalah_Type, rtInternal, rtExternal)
VDO_ENUM(t_search_compare_type, sctExact, sctMatchFirst, sctMatchNear, sctMatchAny)
VDO_ENUM(T_Search_Parent_Type, spNon, spControl, spColumn)
VDO_ENUM(T_Search_Type, EXACT_MATCH, MATCH_NEAREST, MATCH_BEFORE, MATCH_AFTER, MATCH_LAST_REC)
VDO_ENUM(T_Security_Action, saNon, saOff, saOn)
VDO_ENUM(T_Sort_Order, soNone, soAsc, soDesc)
VDO_ENUM(t_stream_Type, stAny, stico, stBmp, stGif, stjpg, stPng, stWord, stExcel, stPDF, stText)
VDO_ENUM(T_Table_Type, ttTable, ttView)
VDO_ENUM(t_transfer_format, tfadon, tfjson)
VDO_ENUM(T_Type, tNormal, tMask, tNumeric)
VDO_ENUM(T_Update_State, usNone, usAdd, usSubtract, usMultiply, usDivid, usReplace, usEqual, usEqualNot,
         usLess, usEqualLess, usGreater, usEqualGreater, usLikeAll, usLike, usNot, usAnd, usOr,
         usOpenParanthes, usCloseParanthes)
VDO_ENUM(t_user_approve_type, uatNone, uatApprove, uatTrans)
VDO_ENUM(T_User_Type, utNORMAL_USER, utDATA_ENTRY_USER, utQUERY_REPORT_USER, utMODULE_COMPANY_SUPER_USER,
         utMODULE_SUPER_USER, utCOMPANY_SUPER_USER, utADMIN_USER)
VDO_ENUM(T_Ver_Alignment, vaTop, vaBottom, vaCenter)
VDO_ENUM(T_visible_Mode, vmHidden, vmVisible, vmAlwaysVisible, vmAlwaysHidden)
VDO_ENUM(T_Which_fld_Type, ftFld_Name, ftMaster_Fld_name)
VDO_ENUM(TGraduationFace, goNone, goVertical, goHorizontal)
VDO_ENUM(TPictureType, ptNone, ptFile, ptRes, ptDBase)
VDO_ENUM(TShadowDirection, edNone, edUp, edUpRight, edRight, edDownRight, edDown, edDownLeft, edLeft,
         edUpLeft)
VDO_ENUM(TShadowStyle, eoNormal, eoReal, eoExtrude, eoGraduated)

// The text alignment of the platform (columns, controls, report items).
VDO_ENUM(T_Alignment, taLeftJustify, taRightJustify, taCenter)

#undef VDO_ENUM

// The formats of typed dates are YY_MM_DD to DD_MM_YY; output formats are
// the whole range.
using T_Input_Date_Format = T_Date_Format;
using T_Output_Date_Format = T_Date_Format;
constexpr T_Input_Date_Format kFirstInputDateFormat = YY_MM_DD;
constexpr T_Input_Date_Format kLastInputDateFormat = DD_MM_YY;

// ---- Member names ---------------------------------------------------------

// The member names of E in ordinal order.
template <typename E>
const std::vector<std::string>& enum_names() {
  static const std::vector<std::string> names = split_enum_names(enum_info<E>::joined_names);
  return names;
}

// The number of members of E.
template <typename E>
int enum_count() {
  return static_cast<int>(enum_names<E>().size());
}

// The member name of a value ("CONTROL_IS_EDITED"); "" for a value outside
// the enumeration.
template <typename E>
std::string enum_name(E value) {
  const auto& names = enum_names<E>();
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : std::string();
}

// Index of `name` in `names` after trimming, ignoring case; -1 when absent.
int find_enum_name(const std::vector<std::string>& names, std::string_view name);

// The member named by the text (trimmed, case ignored); `fallback` for any
// other text.
template <typename E>
E enum_from_name(std::string_view name, E fallback) {
  const int index = find_enum_name(enum_names<E>(), name);
  return index < 0 ? fallback : static_cast<E>(index);
}

// ---- Records of the same vocabulary ---------------------------------------

// A calendar date split into its parts (either calendar).
struct T_Date_Record {
  std::int32_t Year = 0;
  std::int32_t Month = 0;
  std::int32_t Day = 0;
};

// A rectangle on a screen or a report page.
struct t_coordinate {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  // Sets all four to 0.
  void init() { left = top = width = height = 0; }
};

// ---- Database role of a connection ----------------------------------------

// DATA_DB_TYPE "1" ... EXTRA2_DB_TYPE "8"; LOC_DB_TYPE, CONFIG_DB_TYPE and
// NO_DB_TYPE "0".
std::string DB_Type2Text(T_DB_TYPE value);
// The integer of DB_Type2Text.
int DB_Type2Int(T_DB_TYPE value);
// "0" gives CONFIG_DB_TYPE, "1".."8" their roles; any other text
// DATA_DB_TYPE.
T_DB_TYPE Text2DB_Type(std::string_view text);

// ---- Data type letters ----------------------------------------------------

// IS_TEXT "C", IS_NUMBER "N", IS_MEMO "M", IS_DATE "D", IS_TIME "T",
// IS_IMAGE "I", IS_LOGIC "L", IS_FLDS "F", IS_TABLE "B", IS_OBJECT "O",
// IS_UNKNOWN "U".
std::string Data_Type2Letter(T_Data_Type value);
// The first character of the trimmed, upper-cased text; "" and any other
// letter give IS_UNKNOWN.
T_Data_Type Letter2Data_Type(std::string_view text);

// ---- Language --------------------------------------------------------------

// The ordinal: ARABIC 0, LATIN 1, ...
int Language2Int(T_Language value);
// Num2Text of the ordinal.
std::string Language2Text(T_Language value);
// The language of an ordinal; a number outside the enumeration gives
// ARABIC, as the empty text does.
T_Language Int2Language(int value);
// Int2Language of Text2Int of the text ("" gives ARABIC).
T_Language Text2Language(std::string_view text);

// ---- Controls --------------------------------------------------------------

// "SEARCH" cstSearch, "SINGLE" cstSingle, anything else cstNone.
T_ctrl_search_type Text2Ctrl_Search_Type(std::string_view text);

// "U", "E", "P", "D", "DS", "H", "EA", "DA", "HA" in ordinal order.
std::string Ctrl_Mode2Text(T_Control_Mode value);
// Exact codes only; any other text gives CONTROL_IS_UNKNOWN.
T_Control_Mode Text2Ctrl_Mode(std::string_view text);
// '1' for CONTROL_IS_UNKNOWN, CONTROL_IS_EDITED and CONTROL_IS_ALWAYS_EDITED.
T_Logic Is_Ctrl_Mode_Edited(T_Control_Mode value);
T_Logic Is_Ctrl_Mode_Not_Edited(T_Control_Mode value);
// '1' when edited, CONTROL_IS_DISPLAYED or CONTROL_IS_ALWAYS_DISPLAYED.
T_Logic Is_Ctrl_Mode_Enabled(T_Control_Mode value);
// '1' only for CONTROL_IS_DISPLAYED_NON_STOP.
T_Logic Is_Ctrl_Mode_Non_Stop(T_Control_Mode value);
// '1' for CONTROL_IS_HIDDEN and CONTROL_IS_ALWAYS_HIDDEN / the negation.
T_Logic Is_Ctrl_Mode_Hidden(T_Control_Mode value);
T_Logic Is_Ctrl_Mode_Visible(T_Control_Mode value);

// "ID", "TEXT", "DATE", "NUM", "MEMO", "BTN", "CHECK", "RADIO", "COMBO",
// "LIST", "GRID", "IMAGE", "PANEL" (exact); anything else IS_EDIT.
T_Control_Type Text2Control_Type(std::string_view text);
// IS_TEXT_EDIT "T", IS_DATE_EDIT "D", IS_NUM_EDIT "N", IS_CHECK "K",
// IS_MEMO_CTRL "M", IS_PICTURE "P", IS_RADIO "R", IS_COMBO "C", IS_LIST "L",
// IS_GRID "G", IS_PANEL "A", IS_BUTTON "B"; every other kind "E".
std::string Control_Type2Letter(T_Control_Type value);
char Control_Type2Char(T_Control_Type value);
// The first character as it stands (no trimming, no upper-casing); a letter
// not in the table, or the empty text, gives IS_EDIT.
T_Control_Type Letter2Control_Type(std::string_view text);
T_Control_Type Char2Control_Type(char letter);

// ---- Internal mail ---------------------------------------------------------

// rtInternal "INT", rtExternal "EXT".
std::string Resalah_Type2Text(T_Resalah_Type value);
// "INT" or "0" rtInternal, "EXT" or "1" rtExternal, anything else
// rtInternal.
T_Resalah_Type Text2Resalah_Type(std::string_view text);
// "0_NO", "1_LOAD", "2_VIEW", "3_READ", "4_DEL", "5_REMOVE".
std::string Resalah_Status2Text(T_Resalah_Status value);
// Each code or its leading digit alone; anything else rsUnread.
T_Resalah_Status Text2Resalah_Status(std::string_view text);

// ---- Access levels and users ----------------------------------------------

// "NOACCESS", "READWRITE", "QUERYREPORT", "PROCESS", "SECURITY", "ALLACCESS".
std::string Access_Type2Text(T_Access_Type value);
// Trimmed and upper-cased; any text not in the list gives PROCESS_ACCESS.
T_Access_Type Text2Access_Type(std::string_view text);

// "N", "I", "O", "C", "M", "S", "A" in ordinal order.
std::string User_Type2Letter(T_User_Type value);
// Trimmed and upper-cased; any other text utNORMAL_USER.
T_User_Type Letter2User_Type(std::string_view text);
// The English name for LATIN, the Arabic name (code page 1256) for any other
// language.
std::string User_Type_Name(T_Language language, T_User_Type value);
// True for utADMIN_USER only.
bool Is_Admin_User_Type(T_User_Type value);
// True for the three super-user types and utADMIN_USER.
bool Is_Super_User_Type(T_User_Type value);

// ---- Approval --------------------------------------------------------------

// asnotapproved "N", asapproved "A", asrejected "R", asnone "".
std::string Approve_Status2Text(t_approve_status value);
// Trimmed and upper-cased; "N" and "0" asnotapproved, "A" asapproved,
// "R" asrejected, any other text asnone.
t_approve_status Text2Approve_Status(std::string_view text);
// datApprove "L", datTransOn "TN", datTransOff "TF", datNone "".
std::string Dict_Approve_Type2Text(t_dict_approve_type value);
// Upper-cased (not trimmed); any other text datNone.
t_dict_approve_type Text2Dict_Approve_Type(std::string_view text);
// Upper-cased "L" uatApprove, "T" uatTrans, any other text uatNone.
t_user_approve_type Text2User_Approve_Type(std::string_view text);

// ---- Automatic numbering and code formats ---------------------------------

// atContinous "C", atYearly "Y", atPeriodically "P", atDaily "L",
// atNoAuto "".
std::string Auto_Number_Type2Text(T_Auto_Number_Type value);
// The first character of the trimmed text, case kept; others atNoAuto.
T_Auto_Number_Type Text2Auto_Number_Type(std::string_view text);
// '1' for the four numbering kinds.
T_Logic Is_Auto_Number(T_Auto_Number_Type value);

// ftSegmented "S", ftDictionary "D", every other value "".
std::string Format_Type2Text(T_Format_Type value);
// "S" ftSegmented, "D" ftDictionary, any other text ftNone.
T_Format_Type Text2Format_Type(std::string_view text);

// ---- Date formats ----------------------------------------------------------

// The format of its stored name ("MM_DD_YY", ..., "DAY_DD_MM_YY"); "",
// "YY_MM_DD" and any other text give DD_MM_YY.
T_Date_Format Text2Date_Format(std::string_view text);
// '1' for "DD_MM_YY", "MM_DD_YY", "DD_MONTH_YY", "MONTH_DD_YY",
// "DAY_DD_MONTH_YY" and "DAY_DD_MM_YY"; '0' for any other text.
T_Logic Is_Day_Date_Format(std::string_view text);

// ---- Colours and font styles -----------------------------------------------

// A platform colour number: red in the low byte, blue in the high byte.
using T_Color = std::int32_t;
// The no-colour value.
constexpr T_Color kNoColor = 0x1FFFFFFF;

// The colour of an exact upper-case name ("RED", "NAVY", "CREAM", ...);
// kNoColor for any other name.
T_Color Color_Name2Color(std::string_view name);
// `fallback` when the colour is kNoColor, else the colour.
T_Color Color_Or_Default(T_Color color, T_Color fallback);

// A set of font styles.
struct T_Font_Styles {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;

  bool operator==(const T_Font_Styles&) const = default;
};

// Each character of the trimmed, upper-cased text adds a style: "B" bold,
// "I" italic, "U" underline, "S" strike-out; others are ignored.
T_Font_Styles Text2Font_Style(std::string_view text);

// ---- Keyboard ---------------------------------------------------------------

// Key codes of the platform's virtual keys, as the controls hand them over.
namespace key {
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kN = 'N';
constexpr int kY = 'Y';
constexpr int kF1 = 112;  // F2 to F12 follow: kF1 + 1 ... kF1 + 11
constexpr int kF2 = kF1 + 1;
constexpr int kF3 = kF1 + 2;
constexpr int kF4 = kF1 + 3;
constexpr int kF5 = kF1 + 4;
constexpr int kF6 = kF1 + 5;
constexpr int kF7 = kF1 + 6;
constexpr int kF8 = kF1 + 7;
constexpr int kF11 = kF1 + 10;
constexpr int kF12 = kF1 + 11;
}  // namespace key

// The modifier keys held with a key: a combination of the flags below.
using T_Shift_State = unsigned;
constexpr T_Shift_State kShiftNone = 0;
constexpr T_Shift_State kShiftShift = 1;
constexpr T_Shift_State kShiftAlt = 2;
constexpr T_Shift_State kShiftCtrl = 4;

// The framework action of a key with its modifiers (compared as a whole:
// exactly none, exactly Ctrl, exactly Shift or exactly Alt); kaOtherKey for
// any other combination. A Tab key is consumed (set to 0) whatever the
// modifiers.
T_Key_Action Key2Key_Action(int& key, T_Shift_State shift);

// ---- Alignment ---------------------------------------------------------------

// taRightJustify "R", taCenter "C", taLeftJustify "L".
std::string Alignment2Text(T_Alignment value);
// "R" taRightJustify, "C" taCenter, any other text taLeftJustify; the
// inverse of Alignment2Text, so a key written and read back keeps its side.
T_Alignment Text2Alignment(std::string_view text);

}  // namespace vdo
