// Tests of the enumerations' member names, stored codes and lenient readers.
#include "core/enums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"

namespace vdo {
namespace {

// Every value of E, in ordinal order.
template <typename E>
std::vector<E> all_values() {
  std::vector<E> values;
  // Works for enumerations whose values run from 0 without gaps, since each ordinal below the
  // count is cast to a member.
  for (int i = 0; i < enum_count<E>(); ++i) values.push_back(static_cast<E>(i));
  return values;
}

// The name table of each enumeration lines up with its members: as many
// names as members (the last member's ordinal + 1), none empty, each read
// back to its own value whatever the case and surrounding blanks.
template <typename E>
void check_names(E last, const char* type) {
  // Puts the type's name into each failure message below, which would otherwise show a member name
  // at most.
  SCOPED_TRACE(type);
  // A wrong count ends this helper, because the loop would then skip members or cast ordinals that
  // have none. The calling test goes on with its next enumeration.
  ASSERT_EQ(enum_count<E>(), static_cast<int>(last) + 1);
  for (const E value : all_values<E>()) {
    const std::string name = enum_name(value);
    ASSERT_FALSE(name.empty());
    // The second argument is the answer for a name that is not found, so a failed lookup of an
    // earlier member shows up as last.
    EXPECT_EQ(enum_from_name<E>(name, last), value) << name;
    std::string lower = " ";
    // An ASCII capital lies 32 below its small letter: A is 65, a is 97. With the blanks at both
    // ends DD_MM_YY is looked up as " dd_mm_yy ".
    for (const char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    EXPECT_EQ(enum_from_name<E>(lower + " ", last), value) << name;
  }
}

// #Type passes the type's name as text for the trace. Last must be the member with the highest
// ordinal, so adding a member at the end of an enumeration means changing its line below.
#define CHECK_NAMES(Type, Last) check_names<Type>(Last, #Type)

TEST(EnumNames, EveryEnumerationHasOneNamePerMember) {
  CHECK_NAMES(T_Access_Type, ALL_ACCESS);
  CHECK_NAMES(t_approve_status, asrejected);
  CHECK_NAMES(T_Auto_Number_Type, atDaily);
  CHECK_NAMES(T_boolean_op, boNot);
  CHECK_NAMES(t_caption_align, cabottom);
  CHECK_NAMES(t_change_type, ctSelected);
  CHECK_NAMES(t_control_action_type, catVisible);
  CHECK_NAMES(T_Control_Mode, CONTROL_IS_ALWAYS_HIDDEN);
  CHECK_NAMES(t_control_state, csload);
  CHECK_NAMES(T_Control_Type, IS_PAGE);
  CHECK_NAMES(T_ctrl_search_type, cstSingle);
  CHECK_NAMES(T_Ctrl_Security, csSecuredIfExist);
  CHECK_NAMES(T_ctrl_valid_Type, cvtlast);
  CHECK_NAMES(T_Data_Type, IS_OBJECT);
  CHECK_NAMES(T_Date_Format, DAY_DD_MM_YY);
  CHECK_NAMES(T_Date_Type, GREGORIAN);
  CHECK_NAMES(T_DB_TYPE, NO_DB_TYPE);
  CHECK_NAMES(T_DBE, dbeSqlite);
  CHECK_NAMES(t_dict_approve_type, datTransOff);
  CHECK_NAMES(T_Dict_Status, dtVoucher);
  CHECK_NAMES(t_drag_mode, dmon);
  CHECK_NAMES(T_Element_Parent, epGroupFooter);
  CHECK_NAMES(T_Element_Type, etPicture);
  CHECK_NAMES(t_env_type, ethttpservice);
  CHECK_NAMES(t_event_type, etdb);
  CHECK_NAMES(T_External_Ctrl_Type, ectNone);
  CHECK_NAMES(T_Form_Fire_Mode, ffmSlave);
  CHECK_NAMES(T_Form_Operation, foPrint);
  CHECK_NAMES(T_Form_Type, ftpassword_form);
  CHECK_NAMES(T_Format_Type, ftDictionary);
  CHECK_NAMES(T_Frame_Location, flOnline);
  CHECK_NAMES(T_Frame_Shape, bsRightLine);
  CHECK_NAMES(T_Frame_Style, bsRaised);
  CHECK_NAMES(T_Hor_Alignment, haCenter);
  CHECK_NAMES(T_Icon_Menu_Group_Location, glDown);
  CHECK_NAMES(t_init_date_type, idlastPeriod);
  CHECK_NAMES(T_Key_Action, kaOtherKey);
  CHECK_NAMES(T_Language, LANG_NONE);
  CHECK_NAMES(T_Language_Mode, BILENGUAL);
  CHECK_NAMES(T_Line_Direction, ldVertical);
  CHECK_NAMES(T_Line_Type, ltHorizontalFullWidth);
  CHECK_NAMES(T_Logic_Type, ltOn);
  CHECK_NAMES(T_Menu_Show_Mode, msmSecurity);
  CHECK_NAMES(T_Move_Direction, mdLast);
  CHECK_NAMES(t_name_type, ntGeneric_module);
  CHECK_NAMES(T_Negative_Num_Format, nfReverseSign);
  CHECK_NAMES(T_Perm_Type, ptCustomize_Report_Perm);
  CHECK_NAMES(T_Printing_Device, pdPDF);
  CHECK_NAMES(T_Property_Type, PROPERTY_MEMO);
  CHECK_NAMES(T_Rep_Item_Mode, imAlwaysHidden);
  CHECK_NAMES(T_Rep_Item_Shape, isPicture);
  CHECK_NAMES(T_Rep_Item_Type, itColumn);
  CHECK_NAMES(T_Rep_Sum_Type, rstNoSum);
  CHECK_NAMES(T_Resalah_Status, rsRemove);
  CHECK_NAMES(T_Resalah_Type, rtExternal);
  CHECK_NAMES(t_search_compare_type, sctMatchAny);
  CHECK_NAMES(T_Search_Parent_Type, spColumn);
  CHECK_NAMES(T_Search_Type, MATCH_LAST_REC);
  CHECK_NAMES(T_Security_Action, saOn);
  CHECK_NAMES(T_Sort_Order, soDesc);
  CHECK_NAMES(t_stream_Type, stText);
  CHECK_NAMES(T_Table_Type, ttView);
  CHECK_NAMES(t_transfer_format, tfjson);
  CHECK_NAMES(T_Type, tNumeric);
  CHECK_NAMES(T_Update_State, usCloseParanthes);
  CHECK_NAMES(t_user_approve_type, uatTrans);
  CHECK_NAMES(T_User_Type, utADMIN_USER);
  CHECK_NAMES(T_Ver_Alignment, vaCenter);
  CHECK_NAMES(T_visible_Mode, vmAlwaysHidden);
  CHECK_NAMES(T_Which_fld_Type, ftMaster_Fld_name);
  CHECK_NAMES(TGraduationFace, goHorizontal);
  CHECK_NAMES(TPictureType, ptDBase);
  CHECK_NAMES(TShadowDirection, edUpLeft);
  CHECK_NAMES(TShadowStyle, eoGraduated);
  CHECK_NAMES(T_Alignment, taCenter);
}

// The expected texts repeat the member names letter for letter, unusual spellings included, so
// renaming a member also changes the text that is written and read.
TEST(EnumNames, NamesAsLayoutFilesWriteThem) {
  EXPECT_EQ(enum_name(CONTROL_IS_EDITED), "CONTROL_IS_EDITED");
  EXPECT_EQ(enum_name(DD_MM_YY), "DD_MM_YY");
  EXPECT_EQ(enum_name(usOpenParanthes), "usOpenParanthes");
  // 9 lies past soDesc, the last member, and must give empty text instead of a read beyond the
  // name table.
  EXPECT_EQ(enum_name(static_cast<T_Sort_Order>(9)), "");
  // Unknown and empty names give the fallback passed in. No part of "descending" is matched with
  // soDesc.
  EXPECT_EQ(enum_from_name<T_Sort_Order>("descending", soAsc), soAsc);
  EXPECT_EQ(enum_from_name<T_Sort_Order>("", soAsc), soAsc);
}

TEST(Coordinate, InitSetsAllToZero) {
  t_coordinate c{1, 2, 3, 4};
  c.init();
  // The members start at 1, 2, 3 and 4, so a single one left out by init would make the sum differ
  // from 0.
  EXPECT_EQ(c.left + c.top + c.width + c.height, 0);
  EXPECT_EQ(T_Date_Record{}.Year, 0);
}

// ---- Stored codes: round trips and lenient readers ---------------------------

// A text read by a reader and the value it must give.
template <typename E>
struct ReadCase {
  const char* text;
  E expected;
};

// A braced list gives the compiler nothing to deduce E from, so callers write it out; Reader is
// deduced from the function they pass. The reader is called again for the failure message, so it
// should have no side effects.
template <typename E, typename Reader>
void check_reads(const std::vector<ReadCase<E>>& cases, Reader read) {
  for (const auto& c : cases)
    EXPECT_EQ(read(c.text), c.expected) << '"' << c.text << "\" read as " << enum_name(read(c.text));
}

TEST(DB_Type, CodesAndReader) {
  for (const T_DB_TYPE v : all_values<T_DB_TYPE>()) {
    // Code 0 reads back as CONFIG_DB_TYPE, so these three values all return as that one. The
    // others must come back unchanged.
    const bool no_own_code = v == LOC_DB_TYPE || v == CONFIG_DB_TYPE || v == NO_DB_TYPE;
    EXPECT_EQ(Text2DB_Type(DB_Type2Text(v)), no_own_code ? CONFIG_DB_TYPE : v) << enum_name(v);
  }
  EXPECT_EQ(DB_Type2Text(LOC_DB_TYPE), "0");
  EXPECT_EQ(DB_Type2Text(SYS_DB_TYPE), "3");
  EXPECT_EQ(DB_Type2Int(EXTRA2_DB_TYPE), 8);
  EXPECT_EQ(DB_Type2Int(NO_DB_TYPE), 0);
  // Two different defaults meet here: 0 means CONFIG_DB_TYPE, while text that is no known code
  // means DATA_DB_TYPE. Blanks are not trimmed, so " 3" is unknown and does not give SYS_DB_TYPE.
  check_reads<T_DB_TYPE>({{"0", CONFIG_DB_TYPE},
                          {"1", DATA_DB_TYPE},
                          {"8", EXTRA2_DB_TYPE},
                          {"9", DATA_DB_TYPE},
                          {"", DATA_DB_TYPE},
                          {" 3", DATA_DB_TYPE}},
                         Text2DB_Type);
}

TEST(Data_Type, LettersAndReader) {
  for (const T_Data_Type v : all_values<T_Data_Type>())
    EXPECT_EQ(Letter2Data_Type(Data_Type2Letter(v)), v) << enum_name(v);
  // The letters cannot be guessed from the member names: IS_TEXT is C and IS_TABLE is B.
  EXPECT_EQ(Data_Type2Letter(IS_TEXT), "C");
  EXPECT_EQ(Data_Type2Letter(IS_TABLE), "B");
  // This reader trims, ignores case and goes by the first letter, so " n " and "number" both give
  // IS_NUMBER. Blank text has no first letter and must end up as IS_UNKNOWN.
  check_reads<T_Data_Type>({{" n ", IS_NUMBER},
                            {"number", IS_NUMBER},
                            {"X", IS_UNKNOWN},
                            {"", IS_UNKNOWN},
                            {"  ", IS_UNKNOWN}},
                           Letter2Data_Type);
}

TEST(Language, OrdinalsAndReader) {
  for (const T_Language v : all_values<T_Language>()) {
    EXPECT_EQ(Text2Language(Language2Text(v)), v) << enum_name(v);
    EXPECT_EQ(Int2Language(Language2Int(v)), v) << enum_name(v);
  }
  EXPECT_EQ(Language2Text(LANG_03), "3");
  // The text is read as a number, so 01 counts as 1 and gives LATIN. Numbers outside the range,
  // such as 7 and -1, and text that is no number fall back to ARABIC.
  check_reads<T_Language>(
      {{"", ARABIC}, {"1", LATIN}, {"01", LATIN}, {"7", ARABIC}, {"-1", ARABIC}, {"x", ARABIC}},
      Text2Language);
}

TEST(Ctrl_Mode, CodesReaderAndTests) {
  for (const T_Control_Mode v : all_values<T_Control_Mode>())
    EXPECT_EQ(Text2Ctrl_Mode(Ctrl_Mode2Text(v)), v) << enum_name(v);
  EXPECT_EQ(Ctrl_Mode2Text(CONTROL_IS_DISPLAYED_NON_STOP), "DS");
  // Codes must match exactly: a small e or a blank before E already gives CONTROL_IS_UNKNOWN.
  check_reads<T_Control_Mode>(
      {{"EA", CONTROL_IS_ALWAYS_EDITED}, {"e", CONTROL_IS_UNKNOWN}, {" E", CONTROL_IS_UNKNOWN}, {"", CONTROL_IS_UNKNOWN}},
      Text2Ctrl_Mode);

  // Columns: edited, enabled, non-stop, hidden.
  struct Case {
    T_Control_Mode mode;
    const char* expected;
  };
  // The columns overlap: edited modes are enabled too, while displayed ones are enabled but not
  // edited. CONTROL_IS_UNKNOWN, which unreadable codes give, behaves like an edited control.
  // CONTROL_IS_PASSWORD answers no to all four.
  const std::vector<Case> cases = {
      {CONTROL_IS_UNKNOWN, "1100"},           {CONTROL_IS_EDITED, "1100"},
      {CONTROL_IS_PASSWORD, "0000"},          {CONTROL_IS_DISPLAYED, "0100"},
      {CONTROL_IS_DISPLAYED_NON_STOP, "0010"}, {CONTROL_IS_HIDDEN, "0001"},
      {CONTROL_IS_ALWAYS_EDITED, "1100"},     {CONTROL_IS_ALWAYS_DISPLAYED, "0100"},
      {CONTROL_IS_ALWAYS_HIDDEN, "0001"},
  };
  for (const auto& c : cases) {
    // Each test answers with the character 0 or 1, so the four answers join into one text, such as
    // 0010 for CONTROL_IS_DISPLAYED_NON_STOP.
    const std::string got = {Is_Ctrl_Mode_Edited(c.mode), Is_Ctrl_Mode_Enabled(c.mode),
                             Is_Ctrl_Mode_Non_Stop(c.mode), Is_Ctrl_Mode_Hidden(c.mode)};
    EXPECT_EQ(got, c.expected) << enum_name(c.mode);
    // The negated tests must be exact opposites in each mode. A password control, 0000, is
    // therefore both not edited and visible.
    EXPECT_NE(Is_Ctrl_Mode_Not_Edited(c.mode), Is_Ctrl_Mode_Edited(c.mode));
    EXPECT_NE(Is_Ctrl_Mode_Visible(c.mode), Is_Ctrl_Mode_Hidden(c.mode));
  }
}

TEST(Control_Type, NamesLettersAndReaders) {
  check_reads<T_ctrl_search_type>({{"SEARCH", cstSearch}, {"SINGLE", cstSingle}, {"search", cstNone}, {"", cstNone}},
                                  Text2Ctrl_Search_Type);
  // IS_EDIT is the result for ID and also the fallback, which "grid" shows: names are compared in
  // exact case.
  check_reads<T_Control_Type>({{"ID", IS_EDIT},
                               {"TEXT", IS_TEXT_EDIT},
                               {"BTN", IS_BUTTON},
                               {"IMAGE", IS_PICTURE},
                               {"PANEL", IS_PANEL},
                               {"GRID", IS_GRID},
                               {"grid", IS_EDIT},
                               {"", IS_EDIT}},
                              Text2Control_Type);

  int lettered = 0;
  for (const T_Control_Type v : all_values<T_Control_Type>()) {
    const std::string letter = Control_Type2Letter(v);
    // Stops the test on any other length, since letter[0] is read next.
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_EQ(Control_Type2Char(v), letter[0]);
    // E is shared, for example by IS_EDIT_COLUMN, and reads back as IS_EDIT. The way back can
    // therefore be checked just for types with a letter of their own.
    if (letter != "E") {
      ++lettered;
      EXPECT_EQ(Letter2Control_Type(letter), v) << enum_name(v);
    }
  }
  // Notices a type that loses its own letter and slips to E, which the loop would skip without a
  // failure. Giving another type its own letter means raising this number.
  EXPECT_EQ(lettered, 12);
  EXPECT_EQ(Control_Type2Letter(IS_PANEL), "A");
  EXPECT_EQ(Control_Type2Letter(IS_EDIT_COLUMN), "E");
  // The first character decides and the rest is ignored, so TX gives IS_TEXT_EDIT. There is no
  // trimming and no change of case: t and " T" both fall back to IS_EDIT.
  check_reads<T_Control_Type>(
      {{"TX", IS_TEXT_EDIT}, {"t", IS_EDIT}, {" T", IS_EDIT}, {"E", IS_EDIT}, {"", IS_EDIT}},
      Letter2Control_Type);
  EXPECT_EQ(Char2Control_Type('G'), IS_GRID);
  // The null character has to behave like empty text and give IS_EDIT.
  EXPECT_EQ(Char2Control_Type('\0'), IS_EDIT);
}

TEST(Resalah, TypeAndStatusCodes) {
  for (const T_Resalah_Type v : all_values<T_Resalah_Type>())
    EXPECT_EQ(Text2Resalah_Type(Resalah_Type2Text(v)), v);
  for (const T_Resalah_Status v : all_values<T_Resalah_Status>()) {
    EXPECT_EQ(Text2Resalah_Status(Resalah_Status2Text(v)), v) << enum_name(v);
    // The first character of a code must be enough to read it: 4 gives the same status as 4_DEL.
    EXPECT_EQ(Text2Resalah_Status(Resalah_Status2Text(v).substr(0, 1)), v) << enum_name(v);
  }
  // EXT and 1 both mean external. Other text, ext in small letters included, is taken as internal.
  check_reads<T_Resalah_Type>({{"EXT", rtExternal}, {"1", rtExternal}, {"0", rtInternal}, {"ext", rtInternal}, {"", rtInternal}},
                              Text2Resalah_Type);
  // The short form works when the character stands alone. 3_read is not cut down to 3 but falls
  // back to rsUnread.
  check_reads<T_Resalah_Status>({{"3", rsRead}, {"4_DEL", rsDelete}, {"6", rsUnread}, {"3_read", rsUnread}, {"", rsUnread}},
                                Text2Resalah_Status);
}

TEST(Access_Type, CodesAndReader) {
  for (const T_Access_Type v : all_values<T_Access_Type>())
    EXPECT_EQ(Text2Access_Type(Access_Type2Text(v)), v) << enum_name(v);
  // The stored code differs from the member name, so it cannot be derived from enum_name.
  EXPECT_EQ(Access_Type2Text(REPORT_ACCESS), "QUERYREPORT");
  // Outer blanks and case do not matter, but a blank inside does: READ WRITE is unknown. Unknown
  // and empty text give PROCESS_ACCESS, the same result as its own code.
  check_reads<T_Access_Type>({{" readwrite ", READ_WRITE_ACCESS},
                              {"PROCESS", PROCESS_ACCESS},
                              {"", PROCESS_ACCESS},
                              {"READ WRITE", PROCESS_ACCESS}},
                             Text2Access_Type);
}

TEST(User_Type, LettersNamesAndClasses) {
  for (const T_User_Type v : all_values<T_User_Type>())
    EXPECT_EQ(Letter2User_Type(User_Type2Letter(v)), v) << enum_name(v);
  // An unknown or missing letter gives utNORMAL_USER, which the table below expects to be neither
  // admin nor super user, so bad data raises nobody's class.
  check_reads<T_User_Type>({{" a ", utADMIN_USER}, {"Z", utNORMAL_USER}, {"", utNORMAL_USER}}, Letter2User_Type);

  EXPECT_EQ(User_Type_Name(LATIN, utADMIN_USER), "ADMINSTRATOR");
  EXPECT_EQ(User_Type_Name(LATIN, utMODULE_COMPANY_SUPER_USER), "M. Comp. SUPER USER");
  // The names come in code page 1256, while the literal here is UTF-8. Without the conversion the
  // bytes would differ even for the same word.
  EXPECT_EQ(User_Type_Name(ARABIC, utNORMAL_USER), Utf8_To_Cp1256("مستخدم عادي"));
  // LANG_02 gets the Arabic name, not the Latin one.
  EXPECT_EQ(User_Type_Name(LANG_02, utADMIN_USER), Utf8_To_Cp1256("مشرف"));

  // Columns: admin, super user.
  struct Case {
    T_User_Type type;
    bool admin;
    bool super;
  };
  // An administrator also counts as a super user, but not the other way round: the three other
  // super user types expect false for admin.
  const std::vector<Case> cases = {
      {utNORMAL_USER, false, false},           {utDATA_ENTRY_USER, false, false},
      {utQUERY_REPORT_USER, false, false},     {utMODULE_COMPANY_SUPER_USER, false, true},
      {utMODULE_SUPER_USER, false, true},      {utCOMPANY_SUPER_USER, false, true},
      {utADMIN_USER, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Is_Admin_User_Type(c.type), c.admin) << enum_name(c.type);
    EXPECT_EQ(Is_Super_User_Type(c.type), c.super) << enum_name(c.type);
  }
}

TEST(Approval, CodesAndReaders) {
  for (const t_approve_status v : all_values<t_approve_status>())
    EXPECT_EQ(Text2Approve_Status(Approve_Status2Text(v)), v) << enum_name(v);
  // 0 is a second way to write not approved, next to N. This reader trims and ignores case; what
  // it does not know becomes asnone.
  check_reads<t_approve_status>(
      {{" n ", asnotapproved}, {"0", asnotapproved}, {"a", asapproved}, {"x", asnone}, {"", asnone}},
      Text2Approve_Status);

  for (const t_dict_approve_type v : all_values<t_dict_approve_type>())
    EXPECT_EQ(Text2Dict_Approve_Type(Dict_Approve_Type2Text(v)), v) << enum_name(v);
  // Case is ignored here but blanks are not trimmed, so tn is read and " L" is not. T alone is an
  // incomplete code and gives datNone.
  check_reads<t_dict_approve_type>({{"tn", datTransOn}, {" L", datNone}, {"T", datNone}}, Text2Dict_Approve_Type);

  // The same letter means different things to the two readers: T is a full code here and gives
  // uatTrans, but datNone above. They cannot stand in for each other.
  check_reads<t_user_approve_type>({{"l", uatApprove}, {"T", uatTrans}, {" T", uatNone}, {"", uatNone}},
                                   Text2User_Approve_Type);
}

TEST(Auto_Number, CodesAndReader) {
  for (const T_Auto_Number_Type v : all_values<T_Auto_Number_Type>()) {
    EXPECT_EQ(Text2Auto_Number_Type(Auto_Number_Type2Text(v)), v) << enum_name(v);
    // The answer is a character, so both outcomes are compared with '0' and '1'. A plain true or
    // false test would take '0' as true.
    EXPECT_EQ(Is_Auto_Number(v), v == atNoAuto ? '0' : '1') << enum_name(v);
  }
  // A leading blank is skipped and the first letter decides, so Cx gives atContinous. Case does
  // matter: a small c falls back to atNoAuto.
  check_reads<T_Auto_Number_Type>({{" Y", atYearly}, {"Cx", atContinous}, {"c", atNoAuto}, {"", atNoAuto}},
                                  Text2Auto_Number_Type);
}

TEST(Format_Type, CodesAndReader) {
  EXPECT_EQ(Text2Format_Type(Format_Type2Text(ftSegmented)), ftSegmented);
  EXPECT_EQ(Text2Format_Type(Format_Type2Text(ftDictionary)), ftDictionary);
  // These four types share the empty text as their code, and it reads back as ftNone. A stored
  // ftLevels therefore does not return as ftLevels; of the six types tested here, ftNone,
  // ftSegmented and ftDictionary survive the round trip.
  for (const T_Format_Type v : {ftNone, ftLevels, ftAutoSerial, ftManualSerial}) {
    EXPECT_EQ(Format_Type2Text(v), "") << enum_name(v);
    EXPECT_EQ(Text2Format_Type(Format_Type2Text(v)), ftNone);
  }
  check_reads<T_Format_Type>({{"s", ftNone}, {" S", ftNone}}, Text2Format_Type);
}

TEST(Date_Format, NamesAndDayFormats) {
  for (const T_Date_Format v : all_values<T_Date_Format>()) {
    // The reader does not take YY_MM_DD, although enum_name can write it. It falls back to
    // DD_MM_YY, as empty and small-letter text do.
    const T_Date_Format expected = v == YY_MM_DD ? DD_MM_YY : v;
    EXPECT_EQ(Text2Date_Format(enum_name(v)), expected) << enum_name(v);
  }
  check_reads<T_Date_Format>({{"", DD_MM_YY}, {"mm_yy", DD_MM_YY}, {"MM_YY", MM_YY}}, Text2Date_Format);
  // Holding a day is not enough: YY_MM_DD names one and still answers 0, in line with the reader
  // above. The comparison is exact, so dd_mm_yy answers 0 as well.
  const std::vector<std::pair<const char*, T_Logic>> day_cases = {
      {"DD_MM_YY", '1'},     {"MM_DD_YY", '1'},     {"DD_MONTH_YY", '1'}, {"MONTH_DD_YY", '1'},
      {"DAY_DD_MONTH_YY", '1'}, {"DAY_DD_MM_YY", '1'}, {"MM_YY", '0'},       {"MONTH_YY", '0'},
      {"YY_MM_DD", '0'},     {"dd_mm_yy", '0'},     {"", '0'},
  };
  for (const auto& [text, expected] : day_cases) EXPECT_EQ(Is_Day_Date_Format(text), expected) << text;
}

TEST(Color, NamesAndDefault) {
  struct Case {
    const char* name;
    T_Color expected;
  };
  // Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB order:
  // RED is 0x0000FF and BLUE is 0xFF0000. Names are neither trimmed nor changed in case.
  const std::vector<Case> cases = {{"RED", 0x0000FF},   {"BLUE", 0xFF0000},  {"NAVY", 0x800000},
                                   {"CREAM", 0xF0FBFF}, {"MEDGRAY", 0xA4A0A0}, {"BLACK", 0},
                                   {"red", kNoColor},   {" RED", kNoColor},  {"", kNoColor}};
  for (const auto& c : cases) EXPECT_EQ(Color_Name2Color(c.name), c.expected) << c.name;
  EXPECT_EQ(Color_Or_Default(kNoColor, 0x123456), 0x123456);
  // 0 is black, a real color, and must not be replaced by the default. A test for zero in place of
  // kNoColor would lose it.
  EXPECT_EQ(Color_Or_Default(0, 0x123456), 0);
}

TEST(Font_Style, LettersAddStyles) {
  EXPECT_EQ(Text2Font_Style(" b i "), (T_Font_Styles{true, true, false, false}));
  EXPECT_EQ(Text2Font_Style("BUS"), (T_Font_Styles{true, false, true, true}));
  EXPECT_EQ(Text2Font_Style("XYZ"), T_Font_Styles{});
  EXPECT_EQ(Text2Font_Style(""), T_Font_Styles{});
}

TEST(Key_Action, KeysWithExactModifiers) {
  // Columns: key, modifiers, action, key code afterwards.
  struct Case {
    const char* name;
    int key;
    T_Shift_State shift;
    T_Key_Action action;
    int key_after;
  };
  // Modifiers must fit exactly: Ctrl+F2 gives kaClear, but with Shift added it is kaOtherKey. F4
  // gives kaPrint both alone and with Ctrl, and Home acts just with Ctrl. Tab is the one key whose
  // code is expected to become 0, even where the action is kaOtherKey.
  const std::vector<Case> cases = {
      {"Tab", key::kTab, kShiftNone, kaNEXT, 0},
      {"Shift+Tab", key::kTab, kShiftShift, kaOtherKey, 0},
      {"Ctrl+Tab", key::kTab, kShiftCtrl, kaOtherKey, 0},
      {"Enter", key::kEnter, kShiftNone, kaNEXT, key::kEnter},
      {"Shift+Enter", key::kEnter, kShiftShift, kaPREV, key::kEnter},
      {"Up", key::kUp, kShiftNone, kaUP, key::kUp},
      {"Down", key::kDown, kShiftNone, kaDOWN, key::kDown},
      {"Page Up", key::kPageUp, kShiftNone, kaPGUP, key::kPageUp},
      {"Page Down", key::kPageDown, kShiftNone, kaPGDN, key::kPageDown},
      {"Ctrl+Page Up", key::kPageUp, kShiftCtrl, kaTOP, key::kPageUp},
      {"Ctrl+Page Down", key::kPageDown, kShiftCtrl, kaBottom, key::kPageDown},
      {"Ctrl+Home", key::kHome, kShiftCtrl, kaHOME, key::kHome},
      {"Ctrl+End", key::kEnd, kShiftCtrl, kaEND, key::kEnd},
      {"Home alone", key::kHome, kShiftNone, kaOtherKey, key::kHome},
      {"Space", key::kSpace, kShiftNone, kaMarkRow, key::kSpace},
      {"Ctrl+N", key::kN, kShiftCtrl, kaInsertRow, key::kN},
      {"Ctrl+Y", key::kY, kShiftCtrl, kaDeleteRow, key::kY},
      {"F1", key::kF1, kShiftNone, kaHelp, key::kF1},
      {"F2", key::kF2, kShiftNone, kaSave, key::kF2},
      {"F3", key::kF3, kShiftNone, kaDelete, key::kF3},
      {"F4", key::kF4, kShiftNone, kaPrint, key::kF4},
      {"Ctrl+F2", key::kF2, kShiftCtrl, kaClear, key::kF2},
      {"Ctrl+F4", key::kF4, kShiftCtrl, kaPrint, key::kF4},
      {"Ctrl+Shift+F2", key::kF2, kShiftCtrl | kShiftShift, kaOtherKey, key::kF2},
      {"F5", key::kF5, kShiftNone, kaFireSearch, key::kF5},
      {"F6", key::kF6, kShiftNone, kaNextRecord, key::kF6},
      {"F7", key::kF7, kShiftNone, kaPrevRecord, key::kF7},
      {"Ctrl+F6", key::kF6, kShiftCtrl, kaFirstRecord, key::kF6},
      {"Ctrl+F7", key::kF7, kShiftCtrl, kaLastRecord, key::kF7},
      {"F8", key::kF8, kShiftNone, kaFireForm, key::kF8},
      {"Shift+F8", key::kF8, kShiftShift, kaOtherKey, key::kF8},
      {"F11", key::kF11, kShiftNone, kaCalculator, key::kF11},
      {"F12", key::kF12, kShiftNone, kaCalendar, key::kF12},
      {"Alt+Insert", key::kInsert, kShiftAlt, kaChangeCaption, key::kInsert},
      {"Insert", key::kInsert, kShiftNone, kaOtherKey, key::kInsert},
      {"letter N alone", key::kN, kShiftNone, kaOtherKey, key::kN},
  };
  for (const auto& c : cases) {
    // The call may change the key code it is given, so it gets a copy; the row itself is const and
    // its key is left as it was.
    int key_code = c.key;
    EXPECT_EQ(Key2Key_Action(key_code, c.shift), c.action) << c.name;
    EXPECT_EQ(key_code, c.key_after) << c.name;
  }
}

TEST(Alignment, CodesReadBackToTheSameSide) {
  for (const T_Alignment v : all_values<T_Alignment>())
    EXPECT_EQ(Text2Alignment(Alignment2Text(v)), v) << enum_name(v);
  EXPECT_EQ(Alignment2Text(taRightJustify), "R");
  EXPECT_EQ(Alignment2Text(taCenter), "C");
  // Small letters are not accepted: c does not center but falls back to taLeftJustify, like
  // unknown and empty text.
  check_reads<T_Alignment>({{"X", taLeftJustify}, {"", taLeftJustify}, {"c", taLeftJustify}}, Text2Alignment);
}

}  // namespace
}  // namespace vdo
