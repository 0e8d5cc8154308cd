// Dictionary loading and saving: lookup by id, the rows of the dictionary
// tables, segments, and the screens declared before their entries.
#include "data/dict_load.h"

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "core/param_list.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "data/session_records.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict_list.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/query_tables.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "data/table_info_load.h"

namespace vdo {
namespace {

// Company rows live in S_DICT_TBL and are saved under COMP_ID and DICT_ID. System rows live in
// S_SYS_DICT_TBL, saved under DICT_ID alone with company "NO". Segment rows are saved under
// module, company, dictionary and related dictionary.
constexpr const char* kDict_Table = "S_DICT_TBL";
constexpr const char* kSys_Dict_Table = "S_SYS_DICT_TBL";
constexpr const char* kSegment_Table = "S_EXTRA_DATA_CONFIG_TBL";
// Bounds the 1-based columns LEVEL1 to LEVEL9 and DICT_LEVEL1 to DICT_LEVEL9. Reading and writing
// both loop up to it, so a change has to match the table columns and the size of Rec_Levels.
constexpr int kLevel_Columns = 9;

// The six flags of the general properties, in their positional order.
struct Flag_Prop {
  // Serves as the parameter name in the name=value forms; the positional form does not use it and
  // goes by the place in the array.
  const char* name;
  T_Logic O_Dict::*flag;
};
// The order is part of a stored format: Text2Gen_Prop gives character i of an old text to entry i
// of this array, so "010000" turns on Force_Text alone. Reordering or inserting here would change
// the meaning of texts already saved.
constexpr Flag_Prop kFlag_Props[] = {
    {"PREFIX", &O_Dict::Use_System_Prefix}, {"FORCE_TEXT", &O_Dict::Force_Text},
    {"DISTR", &O_Dict::Distr_Is_forced},    {"COLUMN", &O_Dict::Distr_Is_column},
    {"ALTER", &O_Dict::Has_Alternate},      {"TRANS", &O_Dict::Save_Dict_Trans},
};

// The width counts while the prefix kind is dupUser. For another kind 0 is written, so a width
// left over in the entry does not reach the saved parameters.
int user_width(const O_Dict& entry) { return entry.user_prefix == dupUser ? entry.user_prefix_width : 0; }

// The value of a parameter line whose name is exactly the id; `found` tells
// whether there is one.
std::string exact_param(const o_param_list& params, const char* id, bool& found) {
  // `found` separates a parameter that is present but empty from one that is absent, as both
  // return an empty text. Callers that keep the old value on absence must test it.
  found = params.is_exist(id);
  return found ? params.get_param_exact_text(id) : std::string();
}

// Reads the flags, USER and DATA_SEC_TYPE common to both forms.
void read_shared_props(O_Dict& entry, const o_param_list& params) {
  bool found = false;
  // Assigns each of the six flags, so a missing parameter turns its flag off. The writers rely on
  // this, since they write a line just for the flags that are on.
  for (const Flag_Prop& prop : kFlag_Props)
    entry.*prop.flag = Text2Logic(exact_param(params, prop.name, found)) == kLogicTrue ? kLogicTrue : kLogicFalse;
  const std::string sec = exact_param(params, "DATA_SEC_TYPE", found);
  // Unlike the flags, an absent DATA_SEC_TYPE leaves the entry's present value alone.
  if (found) entry.User_Secured_Access_Type = Text2Int(sec);
}

std::string session_comp(const std::string& session_id) { return Get_Session_Comp_Id(session_id); }

// The catalogue entry of the entry's master table, when none is held and a
// table is named.
void resolve_table_info(const std::string& session_id, O_Dict& entry) {
  // A catalogue entry already held is kept. Otherwise the table info name is tried first and the
  // master table id second. When the catalogue has no match the entry stays unresolved, and the
  // next call looks again.
  if (entry.Master_Table_Info() != nullptr) return;
  std::string name = entry.master_Table_Info_Name();
  if (Is_Empty_Text(name)) name = entry.Master_Table_Id();
  if (Is_Empty_Text(name)) return;
  if (O_Table_Info* info = Find_Module_Table_Info(session_id, entry.Module_Id, name))
    entry.SetMaster_Table_Info(info);
}

// The common columns of a row into the entry. `disk` keeps the rules of
// the dictionary tables (a module entry keeps its key names, name columns,
// screens and master table); otherwise the rules of the exchange form.
void read_common_columns(O_Dict& entry, const O_Flds& row, bool disk) {
  // Needs both a dictionary-table row and an entry that came from a module. For such an entry the
  // row still changes captions, widths and formats, but the two blocks guarded by this flag are
  // skipped.
  const bool keep_module = disk && entry.is_module_assigned() == kLogicTrue;
  auto text = [&row](const char* name) { return row.get_text(name); };

  // A row of the dictionary tables does not rename the entry: it may have been found by the raw
  // id, and the entry has to keep the id it is filed under in its list.
  if (!disk) entry.SetId(Trim_Upper(text("DICT_ID")));
  entry.Module_Id = text("MODULE_ID");
  // Overwrites the company with the row's, which is "NO" for a system row. Get_Comp_Dict and
  // Load_Comp_Dict_Row therefore set Comp_Id again after reading.
  entry.Comp_Id = text("COMP_ID");
  // Names and captions are replaced by non-empty texts alone, so a row without them keeps what the
  // entry got earlier, for example from its module entry.
  if (const std::string v = text("OBJ_ANAME"); !v.empty()) entry.Obj_Name().SetAText(v);
  if (const std::string v = text("OBJ_LNAME"); !v.empty()) entry.Obj_Name().SetLText(v);
  if (const std::string v = text("ACAPTION"); !v.empty()) entry.Caption().SetAText(v);
  if (const std::string v = text("LCAPTION"); !v.empty()) entry.Caption().SetLText(v);
  entry.Ctrl_Type = Letter2Control_Type(text("CTRL_TYPE"));

  if (!keep_module) {
    const std::string master = Trim_Text(text("MASTER_TBL"));
    if (!master.empty()) {
      // One column holds two kinds of reference, told apart by length: up to 6 characters is a
      // master table id, 7 or more a table info name. "S_DICT_TBL", with 10 characters, would be
      // taken as a table info name.
      if (Text_Length(master) < 7) {
        // The exchange form fills in a missing id but does not replace one the entry has.
        if (disk || Is_Empty_Text(entry.Master_Table_Id())) entry.SetMaster_Table_Id(master);
      } else {
        entry.Setmaster_Table_Info_Name(master);
      }
    }
  }

  // AUTO_TYPE carries either a format type ("S" or "D") or an auto-number type. It must be applied
  // before MAIN_DICT, whose target depends on Format_Type. With "S" or "D" the entry's Auto_Type
  // is left as it was; other texts reset Format_Type to ftNone.
  const std::string auto_type = Trim_Text(text("AUTO_TYPE"));
  if (auto_type == "S" || auto_type == "D") {
    entry.Format_Type = Text2Format_Type(auto_type);
  } else {
    entry.Format_Type = ftNone;
    entry.Auto_Type = Text2Auto_Number_Type(auto_type);
  }
  // MAIN_DICT names the owner for a dictionary format and the master otherwise. The field not
  // chosen keeps its former value. copy_dict2common_Flds makes the same choice when writing.
  if (entry.Format_Type == ftDictionary)
    entry.Owner_Dict_Id = text("MAIN_DICT");
  else
    entry.Master_Dict_Id = text("MAIN_DICT");

  O_Format& format = entry.Format();
  format.SetPrefix(Trim_Text(text("AUTO_PRE")));
  format.SetPostfix(Trim_Text(text("AUTO_POST")));
  entry.Start_Number = text("START_NUM");
  // An auto-numbered entry pads with zeros whatever PAD_ZERO says; the column decides just for the
  // others. Hence this comes after AUTO_TYPE has been applied.
  format.SetPad_Zero(entry.Auto_Number() == kLogicTrue ? kLogicTrue : row.get_logic("PAD_ZERO"));
  entry.SetDB_Type(Text2DB_Type(text("DB_TYPE")));
  entry.Must_Has_Father = row.get_logic("HAS_FATHER");
  format.SetSeparator(text("SEPARATOR"));

  if (!keep_module) {
    entry.SetFld_Names_Arab(text("AFLD_NAME"));
    entry.SetFld_Names_Latin(text("LFLD_NAME"));
    // Company rows made by copy_dict2disk_Flds do not carry these two columns, while system rows
    // do, so an empty text must not wipe names read from the system row. In the exchange form
    // copy_flds2client_dict reads them.
    if (disk) {
      if (const std::string v = text("NAME_AFLD_NAME"); !v.empty()) entry.Name_AFld_Name = v;
      if (const std::string v = text("NAME_LFLD_NAME"); !v.empty()) entry.Name_LFld_Name = v;
    }
    // A search screen already set wins in both forms. The form screen differs: a dictionary-table
    // row replaces it, even with an empty text, while the exchange form fills it just when it is
    // empty.
    if (entry.Search_id.empty()) entry.Search_id = text("SEARCH_ID");
    if (disk || entry.Form_id.empty()) entry.Form_id = text("FORM_ID");
  }
  // Despite the column's name, this is the id of the prefix entry. It is stored here as a text;
  // Get_Dict_By_Id turns it into a link later.
  if (const std::string v = text("TRANS_TBLS"); !v.empty()) entry.Prefix_Dict_Id = v;
  entry.SetData_Type(Letter2Data_Type(text("DATA_TYPE")));
  entry.SetCtrl_Mode(Text2Ctrl_Mode(text("CTRL_MODE")));
  if (const std::string v = text("INIT_VALID"); !v.empty()) entry.Init_Value().SetAsText(v);
  entry.Dict_Visible = row.get_logic("VISIBLE");
  entry.Max_Width = row.get_int("MAX_WIDTH");

  O_Levels& levels = format.Levels();
  // Cleared first so that levels of an earlier row or of the module entry do not linger. The same
  // 1-based n serves both arrays: n = 3 reads LEVEL3 and DICT_LEVEL3 into place 3.
  levels.Clear();
  for (int n = 1; n <= kLevel_Columns; ++n) {
    levels.Put(n, row.get_int("LEVEL" + std::to_string(n)));
    levels.Rec_Levels[n].Dict_Id = text(("DICT_LEVEL" + std::to_string(n)).c_str());
  }
  format.SetLength(row.get_int("WIDTH"));
  format.SetDec(row.get_int("DECIMALS"));
  format.SetEdit_Format(text("EDIT_MASK"));

  if (disk) {
    // Exact letters count here: "B" or "V", anything else means no status.
    entry.Status = Text2Dict_Status(text("STATUS"));
  } else {
    const std::string status = Trim_Upper(text("STATUS"));
    // The exchange form is looser: the upper-cased text is judged by its first letter, so
    // "voucher" gives dtVoucher, any other non-empty text dtBasic and an empty one dtNoStatus.
    entry.Status = status.empty() ? dtNoStatus : status[0] == 'V' ? dtVoucher : dtBasic;
  }
  // S_PARAM has precedence; SHOW_MASK is read when the memo has no lines. The writer fills
  // SHOW_MASK in that same case, so the two columns do not compete.
  if (!params2Gen_Prop(entry, row.AsMemo("S_PARAM"))) Text2Gen_Prop(entry, text("SHOW_MASK"));
}

// ---- The ids of the dictionary table, for one company at a time.
struct Disk_Ids_State {
  // Tells "read, and the company has no rows" from "not read yet", which an empty id list could
  // not show.
  bool loaded = false;
  // The company whose ids Disk_Dict_Ids() holds at present. The list and this state must change
  // together.
  std::string comp_id;
};

Disk_Ids_State& disk_ids_state() {
  static Disk_Ids_State state;
  return state;
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts of the row

std::string Dict_Status2Text(T_Dict_Status status) {
  switch (status) {
    case dtBasic: return "B";
    case dtVoucher: return "V";
    default: return "";
  }
}

// Case-sensitive and untrimmed; unknown texts become dtNoStatus, which Dict_Status2Text writes
// back as an empty text.
T_Dict_Status Text2Dict_Status(const std::string& text) {
  if (text == "B") return dtBasic;
  if (text == "V") return dtVoucher;
  return dtNoStatus;
}

// Writes the S_PARAM lines that params2Gen_Prop reads. Flags that are off, empty field names and a
// zero security type are left out, while APPROVE_TYPE and USER are added for each entry. An entry
// without a user prefix gets USER 0.
TStringList Gen_Prop2params(const O_Dict& entry) {
  o_param_list params;
  for (const Flag_Prop& prop : kFlag_Props)
    if (entry.*prop.flag == kLogicTrue) params.add_param_text(prop.name, "1");
  if (!entry.mobile_Fld_Name.empty()) params.add_param_text("MOBILE", entry.mobile_Fld_Name);
  if (!entry.email_Fld_Name.empty()) params.add_param_text("EMAIL", entry.email_Fld_Name);
  if (entry.User_Secured_Access_Type > 0) params.add_param_int("DATA_SEC_TYPE", entry.User_Secured_Access_Type);
  params.add_param_text("APPROVE_TYPE", Dict_Approve_Type2Text(entry.approve_type));
  params.add_param_int("USER", user_width(entry));
  return params.param2ini();
}

bool params2Gen_Prop(O_Dict& entry, const TStringList& lines) {
  // False tells the caller that there were no parameters and nothing was changed, so that it can
  // fall back on SHOW_MASK.
  if (lines.empty()) return false;
  o_param_list params;
  params.ini2param(lines);
  read_shared_props(entry, params);
  bool found = false;
  const std::string trans = exact_param(params, "TRANS", found);
  if (found) entry.max_close_Level = Text2Int(trans);
  // The two field names and the approve type are assigned even when their lines are missing, so a
  // memo without MOBILE clears the mobile field name.
  entry.mobile_Fld_Name = exact_param(params, "MOBILE", found);
  entry.email_Fld_Name = exact_param(params, "EMAIL", found);
  entry.approve_type = Text2Dict_Approve_Type(exact_param(params, "APPROVE_TYPE", found));
  const std::string user = exact_param(params, "USER", found);
  if (found) {
    entry.user_prefix_width = Text2Int(user);
    // A positive width switches the user prefix on. USER 0 sets the width to 0 but leaves
    // user_prefix as it stands, whereas params_text2Gen_Prop resets it to dupNone.
    if (entry.user_prefix_width > 0) entry.user_prefix = dupUser;
  }
  return true;
}

// The one-text form, which params_text2Gen_Prop reads back. It carries the flags, the user width
// and the security type; the mobile and e-mail fields and the approve type exist in the memo form
// alone.
std::string Gen_Prop2param_text(const O_Dict& entry) {
  o_param_list params;
  for (const Flag_Prop& prop : kFlag_Props)
    if (entry.*prop.flag == kLogicTrue) params.add_param_text(prop.name, "1");
  params.add_param_int("USER", user_width(entry));
  if (entry.User_Secured_Access_Type > 0) params.add_param_int("DATA_SEC_TYPE", entry.User_Secured_Access_Type);
  return params.param2text();
}

std::string Gen_Prop2Text(const O_Dict& entry) { return Gen_Prop2param_text(entry); }

bool params_text2Gen_Prop(O_Dict& entry, const std::string& text) {
  // An equals sign marks the name=value form. Without one the text is positional, and false sends
  // Text2Gen_Prop on to read it that way with the entry untouched.
  if (text.find('=') == std::string::npos) return false;
  o_param_list params;
  params.text2param(text);
  read_shared_props(entry, params);
  bool found = false;
  const std::string user = exact_param(params, "USER", found);
  if (found) entry.user_prefix_width = Text2Int(user);
  // The prefix kind follows the width on each call, also when USER was absent and the width is the
  // entry's old one.
  entry.user_prefix = entry.user_prefix_width > 0 ? dupUser : dupNone;
  return true;
}

void Text2Gen_Prop(O_Dict& entry, const std::string& text) {
  if (params_text2Gen_Prop(entry, text)) return;
  // Positional form: characters 1 to 6 are the flags in kFlag_Props order, and anything but '0'
  // means on. A shorter text leaves the remaining flags as they were.
  for (std::size_t i = 0; i < std::size(kFlag_Props) && i < text.size(); ++i)
    entry.*kFlag_Props[i].flag = text[i] != '0' ? kLogicTrue : kLogicFalse;
  // Character 7 is the user-prefix switch and character 8 its width, a single digit. "10000014"
  // turns on PREFIX, turns off the other five flags, sets dupUser and gives width 4.
  if (text.size() >= 7 && Text2Int(text.substr(6, 1)) == 1) entry.user_prefix = dupUser;
  if (text.size() >= 8) entry.user_prefix_width = Text2Int(text.substr(7, 1));
}

// ---------------------------------------------------------------------------
// Rows of the dictionary tables

void copy_dict2common_Flds(const O_Dict& entry, const std::string& module_id, const std::string& comp_id,
                           O_Flds& flds) {
  // The counterpart of read_common_columns: a column added or changed here needs the matching
  // change there. Module and company come as arguments and not from the entry, so one entry can be
  // written for another company or as a system row.
  const O_Format& format = entry.Format();
  flds.Add_Text_Fld("DICT_ID", entry.Id());
  flds.Add_Text_Fld("MODULE_ID", module_id);
  flds.Add_Text_Fld("COMP_ID", comp_id);
  flds.Add_Text_Fld("OBJ_ANAME", entry.Obj_Name().AText());
  flds.Add_Text_Fld("OBJ_LNAME", entry.Obj_Name().LText());
  flds.Add_Text_Fld("ACAPTION", entry.Caption().AText());
  flds.Add_Text_Fld("LCAPTION", entry.Caption().LText());
  flds.Add_Text_Fld("CTRL_TYPE", Control_Type2Letter(entry.Ctrl_Type));
  flds.Add_Text_Fld("MASTER_TBL", entry.master_Table_Info_Name());
  flds.Add_Text_Fld("MAIN_DICT", entry.Format_Type == ftDictionary ? entry.Owner_Dict_Id : entry.Master_Dict_Id);
  // The format type takes the column when it has a text; the auto-number type is written just when
  // it has none. Reading tells the two apart by "S" and "D".
  std::string auto_type = Format_Type2Text(entry.Format_Type);
  if (auto_type.empty()) auto_type = Auto_Number_Type2Text(entry.Auto_Type);
  flds.Add_Text_Fld("AUTO_TYPE", auto_type);
  // Derived from the entry for the benefit of the row; read_common_columns does not read it back.
  flds.Add_Num_Fld("AUTO_NUM", entry.Auto_Number() == kLogicTrue ? 1 : 0);
  flds.Add_Text_Fld("AUTO_PRE", format.Prefix());
  flds.Add_Text_Fld("AUTO_POST", format.Postfix());
  flds.Add_Num_Fld("START_NUM", Text2Num(entry.Start_Number));
  flds.Add_Logic_Fld("PAD_ZERO", format.Pad_Zero());
  flds.Add_Text_Fld("DB_TYPE", DB_Type2Text(entry.DB_Type()));
  flds.Add_Logic_Fld("HAS_FATHER", entry.Must_Has_Father);
  flds.Add_Text_Fld("SEPARATOR", format.Separator());
  flds.Add_Text_Fld("AFLD_NAME", entry.Fld_Names_Arab());
  flds.Add_Text_Fld("LFLD_NAME", entry.Fld_Names_Latin());
  flds.Add_Text_Fld("TRANS_TBLS", entry.Prefix_Dict_Id);
  flds.Add_Text_Fld("DATA_TYPE", Data_Type2Letter(entry.Data_Type()));
  flds.Add_Text_Fld("CTRL_MODE", Ctrl_Mode2Text(entry.Ctrl_Mode()));
  flds.Add_Text_Fld("INIT_VALID", entry.Init_Value().AsText());
  flds.Add_Text_Fld("SEARCH_ID", entry.Search_id);
  flds.Add_Text_Fld("FORM_ID", entry.Form_id);
  flds.Add_Logic_Fld("VISIBLE", entry.Dict_Visible);
  flds.Add_Num_Fld("MAX_WIDTH", entry.Max_Width);
  flds.Add_Num_Fld("WIDTH", format.Length());
  flds.Add_Num_Fld("DECIMALS", format.Dec());
  flds.Add_Text_Fld("EDIT_MASK", format.Edit_Format());
  flds.Add_Text_Fld("STATUS", Dict_Status2Text(entry.Status));
  const TStringList params = Gen_Prop2params(entry);
  flds.Add_Memo_Fld("S_PARAM", &params);
  // Filled in place of the memo, not beside it, in keeping with the order in which the reader
  // tries the two columns.
  flds.Add_Text_Fld("SHOW_MASK", params.empty() ? Gen_Prop2Text(entry) : std::string());
  for (int n = 1; n <= kLevel_Columns; ++n) {
    flds.Add_Text_Fld("DICT_LEVEL" + std::to_string(n), format.Levels().Rec_Levels[n].Dict_Id);
    flds.Add_Num_Fld("LEVEL" + std::to_string(n), format.Levels().Get(n));
  }
}

std::unique_ptr<O_Flds> copy_dict2disk_Flds(const O_Dict& entry, const std::string& module_id,
                                            const std::string& comp_id) {
  auto flds = std::make_unique<O_Flds>();
  copy_dict2common_Flds(entry, module_id, comp_id, *flds);
  return flds;
}

std::unique_ptr<O_Flds> copy_dict2sys_disk_Flds(const O_Dict& entry, const std::string& module_id) {
  // Company "NO" marks the row as belonging to no company, as in the module list. The name columns
  // are added because the common set lacks them.
  std::unique_ptr<O_Flds> flds = copy_dict2disk_Flds(entry, module_id, "NO");
  flds->Add_Text_Fld("NAME_AFLD_NAME", entry.Name_AFld_Name);
  flds->Add_Text_Fld("NAME_LFLD_NAME", entry.Name_LFld_Name);
  flds->Add_Logic_Fld("IS_DISTRIBUTE", entry.is_distr);
  return flds;
}

void copy_disk_flds2dict(O_Dict& entry, const O_Flds& row) {
  // The columns come first, since the captions set at the end are worked out from an entry that
  // already holds the row's texts. Segments, table info and the master entry are left to
  // Disk_Flds2Dict.
  read_common_columns(entry, row, true);
  entry.add_load_from_disk_status();
  entry.loaded = kLogicTrue;
  entry.Set_Dict_Captions();
}

std::unique_ptr<O_Flds> copy_dict2Flds(const O_Dict& entry) {
  auto flds = std::make_unique<O_Flds>();
  // The exchange form keeps the entry's own module and company, where the table forms take them
  // from the caller.
  copy_dict2common_Flds(entry, entry.Module_Id, entry.Comp_Id, *flds);
  flds->Add_Text_Fld("NAME_AFLD_NAME", entry.Name_AFld_Name);
  flds->Add_Text_Fld("NAME_LFLD_NAME", entry.Name_LFld_Name);
  flds->Add_Text_Fld("DETAILED_FLD_NAME", entry.Detailed_Fld_Name);
  flds->Add_Text_Fld("LEVEL_FLD_NAME", entry.Level_Fld_name);
  flds->Add_Text_Fld("DATE_FLD_NAME", entry.Date_Fld_Name);
  flds->Add_Text_Fld("EMAIL_FLD_NAME", entry.email_Fld_Name);
  flds->Add_Text_Fld("MOBILE_FLD_NAME", entry.mobile_Fld_Name);
  flds->Add_Text_Fld("CLASS_ID", entry.Class_id);
  flds->Add_Text_Fld("MASTER_TABLE_INFO_NAME", entry.master_Table_Info_Name());
  flds->Add_Logic_Fld("IS_DISTRIBUTE", entry.Use_For_Distribute);
  return flds;
}

void copy_flds2dict(O_Dict& entry, const O_Flds& flds) { read_common_columns(entry, flds, false); }

void copy_flds2client_dict(O_Dict& entry, const O_Flds& flds) {
  // Must run first. It may set the e-mail and mobile field names from S_PARAM, and the dedicated
  // columns below then replace them, even with empty texts.
  copy_flds2dict(entry, flds);
  if (const std::string v = flds.get_text("NAME_AFLD_NAME"); !v.empty()) entry.Name_AFld_Name = v;
  if (const std::string v = flds.get_text("NAME_LFLD_NAME"); !v.empty()) entry.Name_LFld_Name = v;
  entry.Detailed_Fld_Name = flds.get_text("DETAILED_FLD_NAME");
  entry.Level_Fld_name = flds.get_text("LEVEL_FLD_NAME");
  entry.Date_Fld_Name = flds.get_text("DATE_FLD_NAME");
  entry.email_Fld_Name = flds.get_text("EMAIL_FLD_NAME");
  entry.mobile_Fld_Name = flds.get_text("MOBILE_FLD_NAME");
  entry.is_distr = flds.get_logic("IS_DISTRIBUTE");
  // Run last, as these work on the captions and names just read.
  entry.lang_captions();
  entry.lang_obj_names();
}

// ---------------------------------------------------------------------------
// A session's loaded entries

namespace {

// The cached entry filed under its identifier form ("ITEM-X" finds
// "ITEM_X"); null when the id is that form already or nothing is filed.
O_Dict* cached_by_identifier(o_comp_dict_lists& lists, const std::string& Comp_Id, const std::string& Dict_Id) {
  const std::string id = Upper_Text(Trim_Text(Dict_Id));
  const std::string identifier = Identifier_Text(id);
  // When the id already equals its identifier form, the caller's exact lookup has covered it and a
  // second search would be wasted.
  return identifier != id ? lists.get_comp_dict(Comp_Id, identifier) : nullptr;
}

}  // namespace

// Looks among the loaded entries and does not build one or read a table. The exact id is tried
// before the identifier form. Null for an empty id or a session without lists.
O_Dict* Find_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, const std::string& Dict_Id) {
  o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id);
  if (lists == nullptr || Is_Empty_Text(Dict_Id)) return nullptr;
  if (O_Dict* found = lists->get_comp_dict(Comp_Id, Dict_Id)) return found;
  return cached_by_identifier(*lists, Comp_Id, Dict_Id);
}

namespace {

// The S_SYS_DICT_TBL row of the id, else of the raw id, into the entry.
int load_sys_dict(const std::string& session_id, O_Dict& entry) {
  O_Flds keys;
  keys.Add_Text_Fld("DICT_ID", entry.Id());
  O_Flds row;
  int rc = Get_Table_Rec(session_id, kSys_Dict_Table, &keys, &row, "");
  // The raw spelling is tried just when the first read answered "no row" and the spellings differ.
  // Another error code is returned as it is, so that the caller does not take a failed read for an
  // absent entry.
  if (rc == kErr_No_Data && entry.raw_Id() != entry.Id()) {
    keys.put_text("DICT_ID", entry.raw_Id());
    rc = Get_Table_Rec(session_id, kSys_Dict_Table, &keys, &row, "");
  }
  if (rc == 0) Disk_Flds2Dict(entry, row);
  return rc;
}

}  // namespace

// Tries the cached entry, then the cached identifier form, then the missing mark, and builds the
// entry only after these. A module entry is the base when there is one, otherwise the system row;
// the company's row is laid over it, so company values win. The returned pointer belongs to the
// session's list, and null means that no source filled the entry.
O_Dict* Get_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, const std::string& Dict_Id) {
  o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id);
  if (lists == nullptr || Is_Empty_Text(Dict_Id)) return nullptr;
  const O_Dict* module_entry = Get_Module_Dict_List().Get_By_Id(Dict_Id);
  if (O_Dict* found = lists->get_comp_dict(Comp_Id, Dict_Id)) {
    // Covers an entry cached before its module was registered. It is refilled in place, so
    // pointers already handed out stay valid. The company row is read again because Assign has
    // just put the module's values over it; without such a row the module's values stand.
    if (found->is_module_assigned() == kLogicFalse && module_entry != nullptr && module_entry != found) {
      found->Assign(*module_entry);
      Load_Dict_From_Disk(session_id, Comp_Id, *found);
      found->Comp_Id = Comp_Id;
    }
    return found;
  }
  if (O_Dict* found = cached_by_identifier(*lists, Comp_Id, Dict_Id)) return found;
  // An id found nowhere before stays unknown: the dictionary tables are
  // read once per id, as for the entries found (a module registered since
  // brings its entry, which counts).
  if (module_entry == nullptr && lists->is_marked_missing(Comp_Id, Dict_Id)) return nullptr;

  // Cached before it is built, so that a lookup of the same id during the
  // build (an entry naming itself, or two naming each other, as master)
  // finds it instead of building it again.
  auto made = std::make_shared<O_Dict>();
  // The id must be set before the entry is added, since the list files it under that id.
  made->SetId(Dict_Id);
  made->Comp_Id = Comp_Id;
  made->session_id = session_id;
  O_Dict* entry = lists->add_comp_dict(Comp_Id, made);
  // The list hands back another entry when the id, as set on the new one, was already filed. That
  // entry wins and the new one is dropped.
  if (entry != made.get()) return entry;

  bool filled = false;
  // Whether every table read answered that no row holds the id (a failed
  // read is tried again next time).
  bool absent = true;
  if (module_entry != nullptr) {
    // A copy, so that the company row read next changes this company's entry and not the shared
    // module entry.
    entry->Assign(*module_entry);
    filled = true;
    // Asking the cached id list first saves a table read for module entries the company has not
    // customised.
    if (Is_Disk_Dict_Id(session_id, entry->Id())) Load_Dict_From_Disk(session_id, Comp_Id, *entry);
  } else {
    // The system table is asked just for ids that are not user defined. For a user-defined id
    // `absent` stays true here and the company table alone decides.
    if (entry->Is_Dict_User_Defined() == kLogicFalse) {
      const int rc = load_sys_dict(session_id, *entry);
      filled = rc == 0;
      absent = rc == kErr_No_Data;
    }
    // Read after the system row so that its columns replace the system ones. Either row is enough
    // to count the entry as filled.
    const int rc = Load_Dict_From_Disk(session_id, Comp_Id, *entry);
    if (rc == 0) filled = true;
    // Both reads must report no row. If the system table has none but this read fails with another
    // code, the id is not marked missing and the next lookup tries again.
    absent = absent && rc == kErr_No_Data;
  }
  if (!filled) {
    // Takes the unfilled entry out of the list again; left there, later lookups would return it as
    // if it had been found. `made` keeps it alive until this function returns.
    lists->remove_comp_dict(Comp_Id, entry);
    if (absent) lists->mark_missing(Comp_Id, Dict_Id);
    return nullptr;
  }
  // A company copy belongs to its company, whatever row filled it.
  entry->Comp_Id = Comp_Id;
  // A variant takes the extra field names of its master entry of the same
  // company.
  if (!Is_Empty_Text(entry->Master_Dict_Id) && Upper_Text(Trim_Text(entry->Master_Dict_Id)) != entry->Id()) {
    // The recursion ends because entries are listed before they are built. If A names B as master
    // and B names A, building B finds A already listed and takes it as it stands.
    if (const O_Dict* master = Get_Comp_Dict(session_id, Comp_Id, entry->Master_Dict_Id);
        master != nullptr && master != entry)
      entry->Assign_extra_data_from(*master);
  }
  return entry;
}

// Returns the entry the list holds, which is not the given one when the id was filed before.
// Callers should go on with the returned pointer. Null when the session has no lists or no entry
// is given.
O_Dict* Add_Comp_Dict(const std::string& session_id, const std::string& Comp_Id, std::shared_ptr<O_Dict> entry) {
  o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id);
  if (lists == nullptr || !entry) return nullptr;
  return lists->add_comp_dict(Comp_Id, std::move(entry));
}

O_Dict* Add_Session_Dict(const std::string& session_id, std::shared_ptr<O_Dict> entry) {
  return Add_Comp_Dict(session_id, session_comp(session_id), std::move(entry));
}

// Uses the session's company at the time of the call and may read the dictionary tables, as
// Get_Comp_Dict does.
O_Dict* Get_Session_Dict(const std::string& session_id, const std::string& Dict_Id) {
  return Get_Comp_Dict(session_id, session_comp(session_id), Dict_Id);
}

// ---------------------------------------------------------------------------
// Lookup

namespace {

// Entries whose prefix entry is being looked up, innermost last.
std::vector<const O_Dict*>& resolving_prefixes() {
  // Works as a stack for the recursion in Get_Dict_By_Id: an entry found here is already being
  // resolved by an outer call.
  static std::vector<const O_Dict*> entries;
  return entries;
}

// True when the prefix chain starting at `prefix` reaches `entry`.
bool leads_back(const O_Dict* prefix, const O_Dict* entry) {
  // The walk stops after 1000 steps. A chain that has not ended by then is reported as leading
  // back, so a loop that does not pass through `entry` is refused too. A chain ending in null
  // gives false.
  for (int steps = 0; prefix != nullptr && steps < 1000; ++steps, prefix = prefix->Prefix_Dict())
    if (prefix == entry) return true;
  return prefix != nullptr;
}

}  // namespace

// Finds the entry with its table info and links its prefix entry on first use. Once the link is
// set, or when no prefix id is named, the entry is returned at once.
O_Dict* Get_Dict_By_Id(const std::string& session_id, const std::string& Dict_Id) {
  O_Dict* entry = Get_Comp_Dict_With_Table(session_id, session_comp(session_id), Dict_Id);
  if (entry == nullptr || entry->Prefix_Dict_Id.empty() || entry->Prefix_Dict() != nullptr) return entry;
  std::vector<const O_Dict*>& resolving = resolving_prefixes();
  // Ends the recursion when prefixes name each other; the outer call for this entry goes on with
  // the link.
  if (std::find(resolving.begin(), resolving.end(), entry) != resolving.end()) return entry;
  resolving.push_back(entry);
  O_Dict* prefix = Get_Dict_By_Id(session_id, entry->Prefix_Dict_Id);
  resolving.pop_back();
  // Refuses a link that would close a circle. If A and B name each other and A is asked for, B is
  // linked to A first; then the chain from B reaches A, so A gets no prefix link.
  if (prefix != nullptr && !leads_back(prefix, entry)) entry->SetPrefix_Dict(prefix);
  return entry;
}

O_Dict* Get_Comp_Dict_With_Table(const std::string& session_id, const std::string& Comp_Id,
                                 const std::string& Dict_Id) {
  if (Is_Empty_Text(Dict_Id)) return nullptr;
  O_Dict* entry = Get_Comp_Dict(session_id, Comp_Id, Dict_Id);
  if (entry == nullptr) {
    // Failed lookups are noted so that the message about an unknown id appears once per session
    // and not on each lookup.
    Record_Unknown_Dict(session_id, Dict_Id);
    return nullptr;
  }
  resolve_table_info(session_id, *entry);
  return entry;
}

// Stays within the loaded entries and does not record an id as unknown, but still completes the
// table info of an entry it finds.
O_Dict* Find_Comp_Dict_With_Table(const std::string& session_id, const std::string& Comp_Id,
                                  const std::string& Dict_Id) {
  O_Dict* entry = Find_Comp_Dict(session_id, Comp_Id, Dict_Id);
  if (entry != nullptr) resolve_table_info(session_id, *entry);
  return entry;
}

bool Is_Unknown_Dict_Recorded(const std::string& session_id, const std::string& Dict_Id) {
  const TStringList& ids = Unknown_Dict_Ids();
  // The same text that Record_Unknown_Dict stores. The id is upper-cased but not trimmed, so both
  // functions must go on building it alike.
  return std::find(ids.begin(), ids.end(), session_id + ";" + Upper_Text(Dict_Id)) != ids.end();
}

void Record_Unknown_Dict(const std::string& session_id, const std::string& Dict_Id) {
  if (Is_Unknown_Dict_Recorded(session_id, Dict_Id)) return;
  Unknown_Dict_Ids().push_back(session_id + ";" + Upper_Text(Dict_Id));
  if (Is_Silent() == kLogicFalse) Debug_Message("Dictionary not found: " + Dict_Id);
}

// Appends to the list without clearing it. A company without rows is a success with nothing added;
// other codes are passed on.
int Load_Disk_Dict_Ids(const std::string& session_id, TStringList& list) {
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", session_comp(session_id));
  O_Query query;
  const int rc = Open_Table_Select_By_Key_Flds(session_id, kDict_Table, &keys, nullptr, kLogicFalse, "", &query);
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  for (; !query.Eof(); query.Next()) list.push_back(query.AsText_trim("DICT_ID"));
  return 0;
}

bool Is_Disk_Dict_Id(const std::string& session_id, const std::string& Dict_Id) {
  Disk_Ids_State& state = disk_ids_state();
  const std::string comp = session_comp(session_id);
  if (!state.loaded || state.comp_id != comp) {
    // Read into a local list first: when the read fails, the old ids and the company they belong
    // to still match, and the next call tries again. The failed call itself answers false.
    TStringList ids;
    if (Load_Disk_Dict_Ids(session_id, ids) != 0) return false;
    // One list serves the whole program, so a session of another company replaces it, and going
    // back to the first company reads it anew.
    Disk_Dict_Ids() = std::move(ids);
    state.loaded = true;
    state.comp_id = comp;
  }
  return Index_Of_No_Case(Trim_Text(Dict_Id), Disk_Dict_Ids()) >= 0;
}

void Forget_Disk_Dict_Ids() {
  // List and state are reset together. With the list alone emptied, `loaded` would still vouch for
  // it and the company would seem to have no rows.
  Disk_Dict_Ids().clear();
  disk_ids_state() = Disk_Ids_State{};
}

// ---------------------------------------------------------------------------
// Reading rows

int Load_Dict_From_Disk(const std::string& session_id, const std::string& Comp_Id, O_Dict& entry) {
  // Module entries carry company "NO" and have no company rows of their own, so an empty or "NO"
  // company means the session's.
  const std::string comp = Comp_Id.empty() || Comp_Id == "NO" ? session_comp(session_id) : Comp_Id;
  Sql_Lines cond;
  cond.lines.push_back("A.COMP_ID = :DL_COMP_ID");
  cond.params.push_back({"DL_COMP_ID", comp, IS_TEXT, false});
  if (entry.raw_Id() != entry.Id()) {
    // The row may be stored under either spelling of the id, so both are accepted when they
    // differ.
    cond.lines.push_back(" And (A.DICT_ID = :DL_DICT_ID OR A.DICT_ID = :DL_RAW_ID)");
    cond.params.push_back({"DL_RAW_ID", entry.raw_Id(), IS_TEXT, false});
  } else {
    cond.lines.push_back(" And A.DICT_ID = :DL_DICT_ID");
  }
  cond.params.push_back({"DL_DICT_ID", entry.Id(), IS_TEXT, false});
  O_Flds row;
  const int rc = Get_Table_Rec_By_Lines(session_id, kDict_Table, "", "", kLogicFalse, &cond, &row);
  // The entry is changed just when a row was read; after another code it stands as the caller left
  // it.
  if (rc == 0) Disk_Flds2Dict(entry, row);
  return rc;
}

// The order matters: the columns set the format type that decides on segments, the table info name
// and the master id used below. The lookups run in entry.session_id, so that has to be set before
// the call.
void Disk_Flds2Dict(O_Dict& entry, const O_Flds& row) {
  copy_disk_flds2dict(entry, row);
  Load_Dict_Segments(entry);
  if (entry.Master_Table_Info() == nullptr && !Is_Empty_Text(entry.master_Table_Info_Name()))
    resolve_table_info(entry.session_id, entry);
  // An entry naming itself as master takes nothing over. Otherwise the master is looked up, which
  // may build it, and Assign_From_main_Dict runs after the row's own columns are in.
  if (!entry.Master_Dict_Id.empty() && Upper_Text(entry.Master_Dict_Id) != entry.Id()) {
    if (const O_Dict* main = Get_Dict_By_Id(entry.session_id, entry.Master_Dict_Id); main != nullptr && main != &entry)
      entry.Assign_From_main_Dict(*main);
  }
}

int Load_Module_Comp_Dicts(const std::string& session_id, const std::string& module_id,
                           const std::string& Comp_Id) {
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", module_id);
  keys.Add_Text_Fld("COMP_ID", Comp_Id);
  O_Query query;
  const int rc = Open_Table_Select_By_Key_Flds(session_id, kDict_Table, &keys, nullptr, kLogicFalse, "", &query);
  if (rc == kErr_No_Data) return 0;
  if (rc != 0) return rc;
  // Goes through the shared row loader, so entries already cached are refreshed in place and new
  // ones are added.
  for (; !query.Eof(); query.Next()) Load_Comp_Dict_Row(session_id, Comp_Id, *query.GetFlds());
  return 0;
}

void Load_Comp_Dict_Row(const std::string& session_id, const std::string& Comp_Id, const O_Flds& row) {
  o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id);
  const std::string dict_id = row.get_text("DICT_ID");
  if (lists == nullptr || Is_Empty_Text(dict_id)) return;
  O_Dict* entry = lists->get_comp_dict(Comp_Id, dict_id);
  std::shared_ptr<O_Dict> made;
  // A new entry is listed before its row is applied, so that lookups made while applying it can
  // find it. Its base is the module entry of its id or, failing that, the module entry named by
  // MAIN_DICT; the row then goes on top.
  if (entry == nullptr) {
    made = std::make_shared<O_Dict>();
    made->SetId(dict_id);
    made->Comp_Id = Comp_Id;
    made->session_id = session_id;
    entry = lists->add_comp_dict(Comp_Id, made);
    const O_module_Dict_List& modules = Get_Module_Dict_List();
    const O_Dict* module_entry = modules.Get_By_Id(dict_id);
    if (module_entry == nullptr && !Is_Empty_Text(row.get_text("MAIN_DICT")))
      module_entry = modules.Get_By_Id(row.get_text("MAIN_DICT"));
    if (module_entry != nullptr) entry->Assign(*module_entry);
  }
  Disk_Flds2Dict(*entry, row);
  // Restores the company asked for, since both the module copy and the row may have brought
  // another.
  entry->Comp_Id = Comp_Id;
}

void Flds2Segment(const O_Flds& row, O_Segment& segment) {
  const std::string related = row.get_text("RELATED_DICT");
  // The related dictionary's id doubles as the segment's id. It is also part of the save key, so a
  // dictionary has one row for each related dictionary.
  segment.SetSegment_Id(related);
  segment.SetRelated_Dict(related);
  segment.SetShow_Type(row.get_text("SHOW_TYPE"));
  segment.SetAuto_Serial(row.get_logic("AUTO_SERIAL"));
  segment.SetIs_Additional(row.get_logic("OBJ_ADD"));
  segment.SetIs_Segment(row.get_logic("OBJ_SEGMENT"));
}

int Load_Dict_Segments(O_Dict& entry) {
  // Segments are read once per entry and for segmented formats alone; a repeated call returns 0
  // and leaves them as they are.
  if (entry.Format_Type != ftSegmented || entry.segments_is_loaded) return 0;
  entry.Format().Segments().Clear_data();
  // Returns without setting segments_is_loaded, so a later call asks again in case extra data has
  // been set up meanwhile.
  if (Has_Extra_Data(entry.Id()) == kLogicFalse) return 0;
  O_Flds values;
  values.Add_Text_Fld("SG_COMP_ID", entry.Comp_Id);
  values.Add_Text_Fld("SG_DICT_ID", entry.Id());
  // COUNTER holds the place that Save_Dict_Segments numbered from 1, so ordering by it restores
  // the sequence of the segments.
  const TStringList lines = {
      "Select A.*", std::string("From &") + kSegment_Table + " A",
      "Where (COMP_ID = ##SG_COMP_ID)  And  (DICT_ID = ##SG_DICT_ID) And (OBJ_SEGMENT = \"1\")",
      "Order By A.COUNTER"};
  O_Data_Table rows;
  const int rc = Load_Sql2Data_Table_Flds(entry.session_id, lines, &values, rows);
  if (rc != 0) return rc;
  // Set before the rows are added, because adding one looks up its related dictionary and may lead
  // back to this entry. A failed read returns earlier, leaving the flag off so that the load can
  // be repeated.
  entry.segments_is_loaded = true;
  for (int r = 0; r < rows.Rows_Count(); ++r) Add_Dict_Segment_Row(entry, *rows.Row_As_Flds(r));
  return 0;
}

void Add_Dict_Segment_Row(O_Dict& entry, const O_Flds& row) {
  auto segment = std::make_unique<O_Segment>();
  Flds2Segment(row, *segment);
  O_Dict* related = Get_Dict_By_Id(entry.session_id, segment->Related_Dict());
  // A segment whose dictionary cannot be found is dropped, and the segments after it move up.
  if (related == nullptr) return;
  // The related entry needs its own segments before its format is handed to this segment on the
  // next line.
  if (related->Format_Type == ftSegmented) Load_Dict_Segments(*related);
  segment->SetDict_Format(related->Format());
  segment->SetFld_Name(related->ADD_Fld_name());
  entry.Add_Segment(std::move(segment));
}

// ---------------------------------------------------------------------------
// Writing rows

namespace {

// A row written may hold an id looked up in vain before.
void forget_missing_dicts(const std::string& session_id) {
  // Clears the marks of this session's lists for all its companies, not just for the id written.
  if (o_comp_dict_lists* lists = Session_Records().Get_Session_Dict_Lists(session_id)) lists->forget_missing();
}

}  // namespace

int Save_Dict2Disk(const std::string& session_id, const std::string& module_id, O_Dict& entry) {
  // The entry's own session decides the company; the session passed in is used when the entry has
  // none.
  const std::string comp = session_comp(entry.session_id.empty() ? session_id : entry.session_id);
  std::unique_ptr<O_Flds> data = copy_dict2disk_Flds(entry, module_id, comp);
  O_Flds keys;
  keys.Add_Text_Fld("COMP_ID", comp);
  keys.Add_Text_Fld("DICT_ID", entry.Id());
  const int rc = Save_Table_Rec(session_id, module_id, kDict_Table, &keys, *data);
  if (rc != 0) return rc;
  // Done after a successful save alone, as a failed one brings no new id.
  forget_missing_dicts(session_id);
  Disk_Ids_State& state = disk_ids_state();
  // Keeps the cached ids in step without another read, provided they are this company's. Otherwise
  // nothing is added, and Is_Disk_Dict_Id reads the list when it is next needed.
  if (state.loaded && state.comp_id == comp && Index_Of_No_Case(entry.Id(), Disk_Dict_Ids()) < 0)
    Disk_Dict_Ids().push_back(entry.Id());
  // The dictionary row is already saved at this point, so an error code from here concerns its
  // segments.
  return Save_Dict_Segments(module_id, entry);
}

int Save_Dict_Segments(const std::string& module_id, O_Dict& entry) {
  const std::string& session_id = entry.session_id;
  const std::string comp = session_comp(session_id);
  int rc = 0;
  const int count = entry.Format().Segments().Count();
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<O_Flds> data = entry.Segment2Flds(i);
    data->Add_Logic_Fld("OBJ_SEGMENT", kLogicTrue);
    // Numbers the rows from 1 in segment order; Load_Dict_Segments sorts by this column.
    data->Add_Num_Fld("COUNTER", i + 1);
    O_Flds keys;
    keys.Add_Text_Fld("MODULE_ID", entry.Module_Id);
    keys.Add_Text_Fld("COMP_ID", comp);
    keys.Add_Text_Fld("DICT_ID", entry.Id());
    keys.Add_Text_Fld("RELATED_DICT", data->get_text("RELATED_DICT"));
    rc = Save_Table_Rec(session_id, module_id, kSegment_Table, &keys, *data);
  }
  if (count > 0 && rc == 0) Add_Extra_Data_Obj(entry.Id());
  return rc;
}

int Save_Sys_Dict2Disk(const std::string& session_id, const std::string& module_id, const O_Dict& entry) {
  std::unique_ptr<O_Flds> data = copy_dict2sys_disk_Flds(entry, module_id);
  Add_Std_Flds(session_id, module_id, *data);
  O_Flds keys;
  // Keyed by id alone, so there is one system row per dictionary, whichever module saves it.
  keys.Add_Text_Fld("DICT_ID", entry.Id());
  const int rc = Save_Table_Rec(session_id, module_id, kSys_Dict_Table, &keys, *data);
  if (rc == 0) forget_missing_dicts(session_id);
  return rc;
}

// Saves the module list's entries whose Module_Id matches exactly. The first failure ends the loop
// and returns its code; rows saved before it are not undone here.
int Save_Module_Sys_Dicts(const std::string& session_id, const std::string& module_id) {
  const O_module_Dict_List& modules = Get_Module_Dict_List();
  for (int i = 0; i < modules.count(); ++i)
    if (const O_Dict* entry = modules.Get_Item(i); entry != nullptr && entry->Module_Id == module_id)
      if (const int rc = Save_Sys_Dict2Disk(session_id, module_id, *entry); rc != 0) return rc;
  return 0;
}

int Register_Session_Dict(const std::string& session_id, const std::string& module_id,
                          std::shared_ptr<O_Dict> entry) {
  if (!entry) return 0;
  entry->Module_Id = module_id;
  entry->session_id = session_id;
  // This lookup can bring the entry in from the module list or the tables. An entry held already
  // is then updated in place, so pointers to it stay good and the given object is not listed. When
  // nothing is held, the given entry itself is listed.
  O_Dict* held = Get_Session_Dict(session_id, entry->Id());
  if (held != nullptr && held != entry.get())
    held->Assign(*entry);
  else if (held == nullptr)
    Add_Session_Dict(session_id, std::move(entry));
  return 0;
}

int Save_Dict_Def_Flds(const std::string& session_id, const std::string& module_id, const O_Flds& record) {
  const std::string dict_id = record.get_text("DICT_ID");
  // An id not found is also recorded as unknown by this lookup, even though the entry is created
  // right after.
  O_Dict* entry = Get_Dict_By_Id(session_id, dict_id);
  std::shared_ptr<O_Dict> made;
  if (entry == nullptr) {
    made = std::make_shared<O_Dict>();
    made->SetId(dict_id);
    made->Module_Id = module_id;
    made->Dict_Visible = kLogicTrue;
    // Passes a copy of the pointer, so `made` keeps the entry alive for the rest of this function.
    Register_Session_Dict(session_id, module_id, made);
    entry = made.get();
  }
  auto text = [&record](const char* name) { return record.get_text(name); };
  // From here on the record's values replace the entry's, empty ones included, for existing
  // entries too. The record therefore has to carry the full definition and not just the changes.
  entry->Master_Dict_Id = text("MASTER_DICT_ID");
  entry->SetFld_Names_Arab(text("AFLD_NAME"));
  entry->SetFld_Names_Latin(text("LFLD_NAME"));
  entry->Name_AFld_Name = text("NAME_AFLD_NAME");
  entry->Name_LFld_Name = text("NAME_LFLD_NAME");
  entry->Init_Value().SetAsText(text("INIT_VALUE"));
  entry->Form_id = text("FORM_ID");
  entry->Search_id = text("SEARCH_ID");
  entry->Setmaster_Table_Info_Name(text("TABLE_INFO_NAME"));
  entry->Date_Fld_Name = text("DATE_FLD_NAME");
  entry->Auto_Type = Text2Auto_Number_Type(text("AUTO_TYPE"));
  entry->Format().SetPad_Zero(record.get_logic("PAD_ZERO"));
  entry->Obj_Name().SetAText(text("ANAME"));
  // ANAME fills both the object name and the caption, as LNAME does for the Latin texts; the
  // record has no separate caption.
  entry->Caption().SetAText(text("ANAME"));
  entry->Obj_Name().SetLText(text("LNAME"));
  entry->Caption().SetLText(text("LNAME"));
  entry->Start_Number = text("START_NUM");
  entry->Format().SetPrefix(text("AUTO_PRE"));
  entry->Format().SetPostfix(text("AUTO_POST"));
  const int width = record.get_int("WIDTH");
  // WIDTH sets both the format's length and the maximum width.
  entry->Format().SetLength(width);
  entry->Max_Width = width;
  // Numeric codes here, unlike the letters of the STATUS column: 0 is basic, 1 is voucher, other
  // numbers mean no status.
  switch (record.get_int("DICT_STATUS")) {
    case 0: entry->Status = dtBasic; break;
    case 1: entry->Status = dtVoucher; break;
    default: entry->Status = dtNoStatus; break;
  }
  entry->prefix_for_auto_num = kLogicTrue;
  return Save_Dict2Disk(session_id, module_id, *entry);
}

// ---------------------------------------------------------------------------
// Screens declared for entries before the entries exist

bool Text2Dict_Module_Form_Rec(const std::string& text, T_Dict_Module_Form_Rec& rec) {
  const TStringList parts = Split_Delimited(text, ',');
  // Exactly three comma-separated parts are needed, in the order dictionary, module, form. "ITEM,
  // ST, ITEM_FRM" gives the three trimmed texts. With another count `rec` is left unchanged and
  // false returned.
  if (parts.size() != 3) return false;
  rec.Dict_Id = Trim_Text(parts[0]);
  rec.Module_Id = Trim_Text(parts[1]);
  rec.Form_Id = Trim_Text(parts[2]);
  return true;
}

T_Pending_Module_Forms& Pending_Module_Forms() {
  static T_Pending_Module_Forms forms;
  return forms;
}

void Apply_Module_Forms(const std::string& session_id) {
  const T_Pending_Module_Forms& pending = Pending_Module_Forms();
  T_Dict_Module_Form_Rec rec;
  // Runs from the last declared line to the first, whereas the search forms below go first to
  // last. Malformed lines and ids that are not found are skipped. The pending lists are not
  // emptied, so a second call applies them again.
  for (auto line = pending.Forms.rbegin(); line != pending.Forms.rend(); ++line)
    if (Text2Dict_Module_Form_Rec(*line, rec))
      if (O_Dict* entry = Get_Dict_By_Id(session_id, rec.Dict_Id)) entry->Add_Module_Form(rec.Module_Id, rec.Form_Id);
  for (const std::string& line : pending.Search_Forms)
    if (Text2Dict_Module_Form_Rec(line, rec))
      if (O_Dict* entry = Get_Dict_By_Id(session_id, rec.Dict_Id))
        entry->Add_Module_Search_Form(rec.Module_Id, rec.Form_Id);
}

// ---------------------------------------------------------------------------
// Key fields of catalogue tables

namespace {

T_Logic add_key_flds_of_table(const std::string& session_id, const O_Table_Info* info, O_Flds& flds,
                              bool stop_after_master_keys) {
  if (info == nullptr) return kLogicFalse;
  T_Logic result = kLogicFalse;
  // The table's own key fields come first, and an empty set does not count as a result.
  if (std::unique_ptr<O_Flds> keys = info->Get_Key_Flds(); keys->count() > 0) {
    flds.Add_Flds(*keys);
    result = kLogicTrue;
  }
  // The one difference between the two public functions: with the flag set, the dictionary's key
  // fields are a fallback for a table that has no keys of its own.
  if (result == kLogicTrue && stop_after_master_keys) return result;
  if (Is_Empty_Text(info->Dict_Id())) return result;
  if (const O_Dict* entry = Get_Dict_By_Id(session_id, info->Dict_Id())) {
    std::unique_ptr<O_Flds> keys = entry->Key_Flds("");
    flds.Add_Flds(*keys);
    result = Bool2Logic(keys->count() > 0);
  }
  return result;
}

}  // namespace

// Adds the table's own keys or, when it has none, those of its dictionary. False for a null table.
T_Logic Add_Table_Key_Flds(const std::string& session_id, const O_Table_Info* info, O_Flds& flds) {
  return add_key_flds_of_table(session_id, info, flds, true);
}

// Adds the table's own keys and then also those of its dictionary, when it names one that can be
// found.
T_Logic Add_All_Table_Key_Flds(const std::string& session_id, const O_Table_Info* info, O_Flds& flds) {
  return add_key_flds_of_table(session_id, info, flds, false);
}

}  // namespace vdo
