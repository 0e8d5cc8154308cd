// Dictionary entries: the description of one coded entity of the system
// (customers, items, accounts, vouchers, user-defined lists).
//
// An `O_Dict` says how the entity's codes look (its `O_Format`), which
// table holds its master rows and which columns form its key, how codes and
// names are captioned in both languages, how new codes are numbered, which
// screens edit and search it, which events validate and adjust a typed
// code, and which codes the current user may not use. Screens, controls,
// grids, reports and business objects ask an entry for its key fields,
// filters, column names and screens.
//
// Ids. The id given is kept upper-cased as the raw id; the id proper is the
// raw id with every character other than a letter, a digit or "_" made "_".
// Company "NO" marks an entry bound to no company; module "00" an entry
// common to all modules. Ids beginning with "DICT_" are entries created by
// users; their key carries the company.
//
// Key columns. The Arabic-named and Latin-named key lists end with the code
// column; the lines before it are fixed key columns, whose values the
// entry's `Init_Value` holds ";"-separated.
//
// Conditions returned here are neutral SQL (double-quoted literals, see
// data/query.h); every value put into one is written as a literal with its
// double quotes doubled, so it stays one literal on every engine.
//
// Ownership. An entry owns its format, texts, lists, values and permission
// record. It never owns its catalogue entry (the catalogue does) nor its
// prefix entry (a dictionary list does). Entries themselves are shared by
// the dictionary lists that hold them (data/dict_list.h) and live as long
// as one of them does.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/code_format.h"
#include "core/enums.h"
#include "core/field_list.h"
#include "core/language_texts.h"
#include "core/lines.h"
#include "core/obj_list.h"
#include "core/types.h"
#include "core/value.h"
#include "data/dict_fields.h"
#include "data/table_info.h"

namespace vdo {

class O_Dict;

// ---------------------------------------------------------------------------
// Permission letters of a user on an entity.

// Items 1 to 20; items 1 to 7 are indexed by T_Perm_Type.
inline constexpr int kPerm_Item_Count = 20;
// The item that holds the control letter: "E" edit, "H" hidden, "R" read
// only.
inline constexpr int kPerm_Ctrl_Item = 20;

class O_Access_Perm {
 public:
  // Every item "0".
  O_Access_Perm() { Init_Perm(); }

  const std::string& Comp_Id() const { return F_Comp_Id; }
  void SetComp_Id(const std::string& v) { F_Comp_Id = v; }
  const std::string& User_Id() const { return F_User_Id; }
  void SetUser_Id(const std::string& v) { F_User_Id = v; }

  // Sets every item to "0".
  void Init_Perm();
  // The item 1 to 20; "0" for any other index.
  char Get_Perm_Item(int Index) const;
  // Writes the item 1 to 20; any other index is ignored.
  void Set_Perm_Item(int Index, char P);
  // Copies the 20 items.
  void Assign(const O_Access_Perm& P) { F_Perm = P.F_Perm; }

  // The items that are not "0", in item order, without separator.
  std::string PermAsText() const;
  // Each letter of the text sets its item to itself: A add (1), U update
  // (2), D delete (3), C display (4), P print (5), Z customise reports (7),
  // E, H and R the control item (20). Other characters are ignored; items
  // whose letters do not occur keep their values.
  void SetPermAsText(const std::string& text);

 private:
  std::array<char, kPerm_Item_Count> F_Perm{};
  std::string F_Comp_Id;
  std::string F_User_Id;
};

// One row of the dictionary-permission table: an entity and the letters.
class O_Dict_Perm {
 public:
  O_Access_Perm& Access_Perm() { return F_Access_Perm; }
  const O_Access_Perm& Access_Perm() const { return F_Access_Perm; }
  const std::string& Dict_Id() const { return F_Dict_Id; }
  void SetDict_Id(const std::string& v) { F_Dict_Id = v; }

 private:
  O_Access_Perm F_Access_Perm;
  std::string F_Dict_Id;
};

// ---------------------------------------------------------------------------
// The entry.

// Whether codes carry the user's id.
enum T_dict_user_prefix_type : std::uint8_t { dupNone, dupUser };
template <>
struct enum_info<T_dict_user_prefix_type> {
  static constexpr std::string_view joined_names = "dupNone, dupUser";
};

// How an entry was filled: by `Assign`, from a module entry, from the
// dictionary table.
struct T_dict_assign_status_set {
  bool assigned = false;
  bool module_assigned = false;
  bool load_from_disk = false;
};

// Validation of a value: the entry, the value, and the result ("1" on
// entry; the handler may set "0").
using T_Dict_Validate_Event = std::function<void(O_Dict& dict, const std::string& value, T_Logic& result)>;
// Search filter of a table alias: the handler may change the filter.
using T_Search_Filter_Event = std::function<void(const std::string& alias, std::string& filter)>;
// Normalisation of a typed code, in place.
using T_Adjust_Text_Event = std::function<void(std::string& text)>;

// The value as a double-quoted literal of the neutral SQL form, every double
// quote inside doubled.
std::string dict_sql_literal(const std::string& value);

// Whether a column name taken from a dictionary entry (its key columns,
// filter fields) may stand in SQL text: not empty, and only letters, digits
// and "_" (`Is_Identifier_Text`).
bool Is_Dict_Column_Name(const std::string& name);
// What a dictionary filter becomes when a column it would name is not such a
// name: a condition that matches no row, so that a damaged entry shows
// nothing rather than every row.
inline constexpr const char* kDict_No_Row_Condition = "1 = 0";

// The settings of an entry that a module's definition item declares and
// every copy from a module entry takes, all together: the definition items
// (modules/dict_items.h) and the entries derive from this, and each copy is
// one assignment of it, so a setting added here reaches every copy.
struct O_Dict_Settings {
  T_Dict_Status Status = dtBasic;
  T_Logic Dict_Visible = kLogicFalse;
  T_Auto_Number_Type Auto_Type = atNoAuto;
  std::string Start_Number;
  std::string Search_id;  // the search screen
  std::string Form_id;    // the editing screen
  std::string Class_id;
  T_Logic Must_Has_Father = kLogicFalse;
  std::string Master_Dict_Id;  // entry whose definition this one follows
  int Max_Width = 0;
  std::string Name_AFld_Name;  // master-table columns of a code's names
  std::string Name_LFld_Name;
};

class O_Dict : public O_Dict_Settings {
 public:
  // Status dtBasic, control mode unknown, no numbering, format type ftNone,
  // company "NO", an empty text init value and default value, length check
  // and prefix for automatic numbers "1", no user prefix (width 4), every
  // other flag "0", every text empty, no catalogue entry, all 20 permission
  // items "0".
  O_Dict();
  ~O_Dict();
  O_Dict(const O_Dict&) = delete;
  O_Dict& operator=(const O_Dict&) = delete;

  // ---- Names
  // The declared name; writing it also sets the id from the upper-cased name.
  const std::string& Name() const { return F_Name; }
  void SetName(const std::string& name);
  const std::string& Id() const { return FId; }
  // Stores the upper-cased value as the raw id and its cleaned form as id.
  void SetId(const std::string& value);
  const std::string& raw_Id() const { return F_raw_Id; }

  // ---- Format, captions and entity names
  // The owned format (it is never replaced).
  O_Format& Format() { return FFormat; }
  const O_Format& Format() const { return FFormat; }
  O_Text& Caption() { return FCaption; }
  const O_Text& Caption() const { return FCaption; }
  // Copies both texts.
  void SetCaption(const O_Text& v) { FCaption.Assign(v.AText(), v.LText()); }
  O_Text& Obj_Name() { return FObj_Name; }
  const O_Text& Obj_Name() const { return FObj_Name; }
  // The language lists, first brought up to date with each non-empty text
  // of the caption / entity name (first language, then second).
  o_language_text_list& lang_captions();
  o_language_text_list& lang_obj_names();
  // Copy the list, then set each non-empty first- and second-language text
  // into the caption / entity name.
  void Setlang_captions(const o_language_text_list& v);
  void Setlang_obj_names(const o_language_text_list& v);
  o_list_language_text_list& lang_flds_list() { return f_lang_flds_list; }
  void Setlang_flds_list(const o_list_language_text_list& v) { f_lang_flds_list.assign_from(v); }

  // ---- Key columns
  TStringList& AFld_Name_List() { return F_AFld_Name_List; }
  const TStringList& AFld_Name_List() const { return F_AFld_Name_List; }
  TStringList& LFld_Name_List() { return F_LFld_Name_List; }
  const TStringList& LFld_Name_List() const { return F_LFld_Name_List; }
  // The list joined with ";" (empty lines skipped); the writer replaces the
  // list by the text split at ";" (items trimmed).
  std::string Fld_Names_Arab() const;
  void SetFld_Names_Arab(const std::string& v);
  std::string Fld_Names_Latin() const;
  void SetFld_Names_Latin(const std::string& v);
  // The code column: the last line of the list; "" for an empty list.
  std::string AFld_Name() const;
  std::string LFld_Name() const;

  // ---- Modes, numbering and values
  // The stored mode; when it is unknown, hidden for the control letter "H",
  // displayed for "R", else unknown.
  T_Control_Mode Ctrl_Mode() const;
  void SetCtrl_Mode(T_Control_Mode v) { FMode = v; }
  // "1" for the four automatic numbering types (follows Auto_Type).
  T_Logic Auto_Number() const;
  // The data type of the init value; the writer sets it on the init value
  // and on the format.
  T_Data_Type Data_Type() const { return F_Init_Value.Data_Type(); }
  void SetData_Type(T_Data_Type v);
  O_Value& Init_Value() { return F_Init_Value; }
  const O_Value& Init_Value() const { return F_Init_Value; }
  O_Value& Dict_Default_Value() { return F_Dict_Default_Value; }
  const O_Value& Dict_Default_Value() const { return F_Dict_Default_Value; }
  O_Access_Perm& Dict_Perm() { return F_Perm; }
  const O_Access_Perm& Dict_Perm() const { return F_Perm; }
  O_Dict_Fields_List& Dict_Fields_List() { return F_Dict_Fields_List; }
  bool dont_adjust_text() const { return FFormat.dont_adjust_text(); }
  void Setdont_adjust_text(bool v) { FFormat.Setdont_adjust_text(v); }

  // ---- Master table
  // The catalogue entry held (not owned); setting one also remembers its
  // name.
  O_Table_Info* Master_Table_Info() const { return F_Table_Info; }
  O_Table_Info* Table_Info() const { return F_Table_Info; }
  void SetMaster_Table_Info(O_Table_Info* v);
  // The stored name; when it is empty and an entry is held, that entry's
  // name (then also stored).
  std::string master_Table_Info_Name() const;
  void Setmaster_Table_Info_Name(const std::string& v) { F_Table_Info_Name = v; }
  // The stored id; when it is empty and an entry is held, that entry's id.
  std::string Master_Table_Id() const;
  void SetMaster_Table_Id(const std::string& v) { F_Master_Table_Id = v; }
  // The held entry's DB type, else the stored one.
  T_DB_TYPE DB_Type() const;
  void SetDB_Type(T_DB_TYPE v) { F_DB_Type = v; }

  // ---- Screens
  // Lines "module,screen": another editing / search screen per module. For
  // an IS_LIST entry the form lines hold its items (language;value;text).
  TStringList& Modules_Forms() { return F_Modules_Forms; }
  const TStringList& Modules_Forms() const { return F_Modules_Forms; }
  void SetModules_Forms(const TStringList& v) { F_Modules_Forms = v; }
  TStringList& Modules_Search_Forms() { return F_Modules_Search_Forms; }
  const TStringList& Modules_Search_Forms() const { return F_Modules_Search_Forms; }
  void SetModules_Search_Forms(const TStringList& v) { F_Modules_Search_Forms = v; }
  // Append "module,screen" unless a line holding "module," (any case) is
  // there.
  void Add_Module_Form(const std::string& Module_Id, const std::string& Form_name);
  void Add_Module_Search_Form(const std::string& Module_Id, const std::string& Form_name);
  // The editing screen for the module: Form_id, replaced by the screen of
  // the first form line holding "module," (any case) when that line has
  // one; when still empty and a catalogue entry is held, "B_" + Id for
  // dtBasic, "T_" + Id for dtVoucher.
  std::string Module_Form_Id(const std::string& Module_Id) const;
  // The same over the search lines from Search_id; "S_" + Id as the last
  // resort when a catalogue entry is held.
  std::string Module_Search_Form_Id(const std::string& Module_Id) const;

  // ---- Other columns
  // The stored column; when empty, Distr_Fld_name for a distribution entry
  // (is_distr "1"), else AFld_Name.
  std::string Trans_Fld_Name() const;
  void SetTrans_Fld_Name(const std::string& v) { F_Trans_Fld_Name = v; }
  // "DA_" + Id: the column holding this entity's code in additional-data
  // and distribution records (two names).
  std::string ADD_Fld_name() const { return "DA_" + FId; }
  std::string Distr_Fld_name() const { return ADD_Fld_name(); }

  // ---- Prefix entry (not owned). Setting one makes its format the prefix
  // format of this entry's format.
  O_Dict* Prefix_Dict() const { return F_Prefix_Dict; }
  void SetPrefix_Dict(O_Dict* v);

  // ---- User-defined entries
  // "1" when the id begins with "DICT_".
  T_Logic Is_Dict_User_Defined() const;
  // "DICT_" + id.
  static std::string User_Dict_Id(const std::string& id) { return "DICT_" + id; }

  // ---- Captions
  // When the session's S_USE_CAPTION_TEXT is not "0": the caption texts
  // from the caption table under Caption_Id, the entity-name texts under
  // Caption_Obj_Id (the current texts as defaults), each only when its key
  // is not empty.
  void Set_Dict_Captions();

  // ---- Key fields and filters
  // A new list: nothing without key columns; otherwise the fixed key
  // columns with the init values (only when there is exactly one value per
  // fixed column), then the code column holding Last_Text; for a
  // user-defined entry a text field COMP_ID holding Comp_Id in front.
  std::unique_ptr<O_Flds> Key_Flds(const std::string& Last_Text) const;
  // Whether every name of the list may stand in SQL text
  // (`Is_Dict_Column_Name`); when one may not, an entry in the session's
  // error log names it and the entry.
  bool Check_Column_Names(const O_Flds& flds) const;
  // Key_Flds("") after passing it to Filter_Flds_Event when that is set.
  std::unique_ptr<O_Flds> Added_Flds() const;
  // Appends the Added_Flds to the list when there are any.
  void Add_Added_Flds(O_Flds& To_Flds) const;
  // System_Prefix when Use_System_Prefix is "1", else "".
  std::string Get_dict_System_Prefix() const;
  // alias + code column + ' Like "prefix%"' when Use_System_Prefix is "1",
  // the prefix is not empty and the session's _ADD_SITE_FLD is "0"; else
  // "". A non-empty alias without "." gets one. A prefix holding "%", "_"
  // or "!" has them escaped by "!" and the condition ends ' ESCAPE "!"'.
  // kDict_No_Row_Condition in place of the condition when the code column
  // is not a name (`Check_Column_Names`).
  std::string Get_dict_Prefix_Filter(const std::string& Alias) const;
  // The condition that keeps a search of the master table within this
  // entity: the fixed key columns that have values (and the filter fields
  // of Filter_Flds_Event, in front) as alias.column = "value" joined by
  // " AND ", then (Disable_Prefix "0") the prefix filter after " And ",
  // then Extra_Filter after " and " (always, also alone), the whole put
  // between parentheses. Empty when nothing applies. "(" +
  // kDict_No_Row_Condition + ")" when a column it would name is not a name.
  std::string Dict_Filter(const std::string& Table_Alias, T_Logic Disable_Prefix) const;
  // Dict_Filter followed by alias.column = "value" for every field of
  // Key_Flds(Last_Key), the code column and empty values included, all
  // joined by " AND "; "(" + kDict_No_Row_Condition + ")" as Dict_Filter.
  std::string Dict_Valid_Filter(const std::string& Last_Key, const std::string& Table_Alias,
                                T_Logic Disable_Prefix) const;

  // ---- Events
  // The Validate / PreValidate result; "1" without handler.
  T_Logic DoValidate(const std::string& Value);
  T_Logic DoPreValidate(const std::string& Value);
  // "1" after calling Search_Filter_Event; "0" (filter untouched) without.
  T_Logic DoSearch_Filter(const std::string& Table_Alias, std::string& Filter) const;
  // Normalises a typed code; "1" only when Adjust_Text_Event did it.
  // Nothing ("0") for an automatically numbered entry when the text is
  // empty or the rendering of an empty code. Without handler, the default
  // adjustment (below), the text trimmed first when `trim` is set and the
  // format pads.
  T_Logic DoAdjust_Text(std::string& Text, bool trim = true);
  // The default adjustment: when the text begins with the format's prefix
  // (or the prefix is empty), the format pads with zeros, has at most one
  // level and the entry is not segmented, the text becomes the prefix
  // followed by the rest left-padded with "0" to the format length less
  // the prefix length. Otherwise the text stays. `trim` trims the text
  // first when the format pads.
  void Default_Adjust_Text(std::string& Text, bool trim);
  // "1" when a default code is set (catalogue entry held: not a zero text;
  // else not blank) and differs, as a value of the entry's type, from the
  // rendering of an empty code.
  T_Logic Has_Default_Value();
  // "" without user prefix; else the session user's id left-padded with
  // "0" to user_prefix_width, or its last user_prefix_width characters
  // when longer (unchanged for a width of 0 or less).
  std::string get_dict_user_prefix() const;

  // ---- Format
  int max_levels() const { return FFormat.Max_levels(); }
  void Add_Segment(std::unique_ptr<O_Segment> Seg) { FFormat.Segments().Add_Segment(std::move(Seg)); }
  // A new list with the configuration of the segment at that index
  // (RELATED_DICT, SHOW_TYPE, AUTO_SERIAL, OBJ_ADD); empty when there is no
  // such segment.
  std::unique_ptr<O_Flds> Segment2Flds(int Seg_Order) const;

  // ---- Secured codes of the current user
  TStringList& User_Secured_Codes() { return F_User_Secured_Codes; }
  const TStringList& User_Secured_Codes() const { return F_User_Secured_Codes; }
  void clear_user_secured_codes() { F_User_Secured_Codes.clear(); }
  // Adds the code once.
  void add_user_secured_code(const std::string& secure_code);

  // ---- How the entry was filled
  void add_assign_status() { dict_assign_status.assigned = true; }
  void add_assign_from_module_status() { dict_assign_status.module_assigned = true; }
  void add_load_from_disk_status() { dict_assign_status.load_from_disk = true; }
  T_Logic is_assigned() const;
  T_Logic is_module_assigned() const;
  T_Logic is_load_from_disk() const;

  // ---- Copying from another entry (see dict.cpp for what each takes)
  // The company copy of a module entry: Assign_From_Module_Dict, then the
  // definition proper. Sets the assigned flag.
  void Assign(const O_Dict& D);
  // From the module entry (its Extra_Filter included); sets the
  // assigned-from-module flag.
  void Assign_From_Module_Dict(const O_Dict& D);
  // From the entry this one follows (Master_Dict_Id): columns, screens,
  // master table and events.
  void Assign_From_main_Dict(const O_Dict& D);
  // From another company copy.
  void Assign_From_Comp_Dict(const O_Dict& D);
  // The detailed, level and date columns.
  void Assign_extra_data_from(const O_Dict& D);

  // ---- Settings read and written as they are (and those of
  // `O_Dict_Settings`)
  O_Dict_Settings& Settings() { return *this; }
  const O_Dict_Settings& Settings() const { return *this; }
  T_Dict_Validate_Event Validate;
  T_Dict_Validate_Event PreValidate;
  T_Search_Filter_Event Search_Filter_Event;
  T_Adjust_Text_Event Adjust_Text_Event;
  T_Flds_Event Filter_Flds_Event;
  T_Flds_Event Add_Flds_Event;
  T_dict_user_prefix_type user_prefix = dupNone;
  T_Control_Type Ctrl_Type = IS_NONE;
  T_Logic Use_System_Prefix = kLogicFalse;
  T_Logic Use_For_Distribute = kLogicFalse;
  std::string email_Fld_Name;
  std::string mobile_Fld_Name;
  std::string Date_Fld_Name;
  std::string Detailed_Fld_Name;
  std::string Level_Fld_name;
  std::string Caption_Id;
  std::string Caption_Obj_Id;
  std::string Extra_Filter;  // condition always added to Dict_Filter
  T_Logic prefix_for_auto_num = kLogicTrue;

  T_Logic is_distr = kLogicFalse;
  std::string session_id;
  T_Logic Has_Alternate = kLogicFalse;
  std::string navigation_filter;
  T_Logic has_activation = kLogicFalse;
  int max_close_Level = 0;
  bool segments_is_loaded = false;
  std::string Module_Id;
  std::string Comp_Id = "NO";
  std::string Owner_Dict_Id;
  // Relations between dictionaries (the start-up's S_OBJ_DEF_DETAIL_TBL
  // rows): the dictionary is the base of one, the detail of one, and as a
  // detail the ids of its bases.
  bool has_base_relation() const { return F_has_base_relation; }
  void Sethas_base_relation(bool value) { F_has_base_relation = value; }
  bool has_detail_relation() const { return F_has_detail_relation; }
  void Sethas_detail_relation(bool value) { F_has_detail_relation = value; }
  const TStringList& detail_relation_base_list() const { return F_detail_relation_base_list; }
  TStringList& detail_relation_base_list() { return F_detail_relation_base_list; }
  t_dict_approve_type approve_type = datNone;
  std::string Prefix_Dict_Id;
  T_Format_Type Format_Type = ftNone;
  T_Logic Summery_Accept_Trans = kLogicFalse;
  T_Logic Force_Default = kLogicFalse;
  T_Logic Force_Text = kLogicFalse;
  T_Logic Save_Dict_Trans = kLogicFalse;
  T_dict_assign_status_set dict_assign_status;
  int user_prefix_width = 4;
  T_Logic Distr_Is_forced = kLogicFalse;
  T_Logic Distr_Is_column = kLogicFalse;
  std::string System_Prefix;  // empty: the company's prefix
  T_Logic Check_Length = kLogicTrue;
  // 0: the secured codes are barred; 1: they are the only codes allowed.
  int User_Secured_Access_Type = 0;
  T_Logic loaded = kLogicFalse;

 private:
  // Format settings, level table, data type, segments and adjust flag.
  void copy_format(const O_Format& from);
  // Alias + column + " = " + literal for each field, joined by " AND ";
  // `skip_last` leaves the code column out, `skip_empty` empty values. The
  // caller checks the names first (`Check_Column_Names`).
  static std::string key_conditions(const O_Flds& flds, const std::string& alias, bool skip_last,
                                    bool skip_empty);

  bool F_has_base_relation = false;
  bool F_has_detail_relation = false;
  TStringList F_detail_relation_base_list;
  std::string F_Name;
  std::string FId;
  std::string F_raw_Id;
  O_Text FObj_Name;
  O_Access_Perm F_Perm;
  O_Format FFormat;
  O_Text FCaption;
  o_language_text_list f_lang_captions;
  o_language_text_list F_lang_Obj_Names;
  o_list_language_text_list f_lang_flds_list;
  TStringList F_AFld_Name_List;
  TStringList F_LFld_Name_List;
  T_Control_Mode FMode = CONTROL_IS_UNKNOWN;
  mutable std::string F_Table_Info_Name;
  O_Table_Info* F_Table_Info = nullptr;
  std::string F_Master_Table_Id;
  T_DB_TYPE F_DB_Type = LOC_DB_TYPE;
  mutable T_Logic F_Auto_Number = kLogicFalse;
  O_Value F_Init_Value{IS_TEXT};
  O_Value F_Dict_Default_Value{IS_TEXT};
  O_Dict_Fields_List F_Dict_Fields_List;
  TStringList F_Modules_Forms;
  TStringList F_Modules_Search_Forms;
  std::string F_Trans_Fld_Name;
  O_Dict* F_Prefix_Dict = nullptr;
  TStringList F_User_Secured_Codes;
};

}  // namespace vdo
