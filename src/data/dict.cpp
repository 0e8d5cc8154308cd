// Dictionary entries: ids, captions, key fields, filters, screens, events
// and the copying of one entry into another.
#include "data/dict.h"

#include <algorithm>

#include "core/number.h"
#include "core/session_info.h"
#include "core/err_log.h"
#include "data/session_records.h"
#include "core/sql_text.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Permissions

namespace {

// The item a permission letter sets; 0 for any other character.
int perm_item_of_letter(char letter) {
  // E, H and R share one item, so setting one of them replaces the others. Only upper-case letters
  // are known; a lower-case one gives 0 and is skipped by SetPermAsText.
  switch (letter) {
    case 'A': return 1;
    case 'U': return 2;
    case 'D': return 3;
    case 'C': return 4;
    case 'P': return 5;
    case 'Z': return 7;
    case 'E':
    case 'H':
    case 'R': return kPerm_Ctrl_Item;
    default: return 0;
  }
}

}  // namespace

// An unset item holds the character '0', not a zero byte; PermAsText leaves out items by that same
// character.
void O_Access_Perm::Init_Perm() { F_Perm.fill('0'); }

// Items are counted from 1 and the array from 0. An index outside 1 to kPerm_Item_Count reads as
// unset instead of reaching past the array.
char O_Access_Perm::Get_Perm_Item(int Index) const {
  if (Index < 1 || Index > kPerm_Item_Count) return '0';
  return F_Perm[Index - 1];
}

// An index out of range is dropped without a sign to the caller.
void O_Access_Perm::Set_Perm_Item(int Index, char P) {
  if (Index < 1 || Index > kPerm_Item_Count) return;
  F_Perm[Index - 1] = P;
}

// The letters come out in item order, not in the order they were set: "DA" read by SetPermAsText
// into cleared items is written back as "AD".
std::string O_Access_Perm::PermAsText() const {
  std::string text;
  for (char item : F_Perm)
    if (item != '0') text += item;
  return text;
}

// Letters are added to what is already set; nothing is cleared first, so call Init_Perm before
// this to replace the permissions. Of several letters for one item the last wins: "HR" leaves R.
void O_Access_Perm::SetPermAsText(const std::string& text) {
  for (char letter : text)
    if (int item = perm_item_of_letter(letter); item != 0) Set_Perm_Item(item, letter);
}

// ---------------------------------------------------------------------------
// Literals

std::string dict_sql_literal(const std::string& value) { return Sql_Literal(value); }

// An empty name is refused here before the character test, so an entry without a key column can't
// pass as having a usable one.
bool Is_Dict_Column_Name(const std::string& name) { return !name.empty() && Is_Identifier_Text(name); }

// ---------------------------------------------------------------------------
// O_Dict: names, lists and properties

O_Dict::O_Dict() { F_Perm.Init_Perm(); }

O_Dict::~O_Dict() = default;

// The id follows from the name, so a later SetName also replaces an id set by SetId. F_Name keeps
// the case as given, while the id is upper-cased.
void O_Dict::SetName(const std::string& name) {
  SetId(Upper_Text(name));
  F_Name = name;
}

// Two forms are kept: F_raw_Id is the upper-cased text and FId its identifier form, used for
// screen names and the "DICT_" test. The copying methods pass the raw form on, so that FId is
// derived again from the same source.
void O_Dict::SetId(const std::string& value) {
  F_raw_Id = Upper_Text(value);
  FId = Identifier_Text(F_raw_Id);
}

namespace {

// Copies each non-empty text of the pair into the language list.
void texts_into_list(const O_Text& text, o_language_text_list& list) {
  // An empty text is passed over, so it can't wipe a text the list already has for that language.
  if (!text.AText().empty()) list.set_language_text(ARABIC, text.AText());
  if (!text.LText().empty()) list.set_language_text(LATIN, text.LText());
}

// Copies each non-empty first- and second-language text of the list into
// the pair.
void list_into_texts(const o_language_text_list& list, O_Text& text) {
  const std::string a = list.get_language_text(ARABIC);
  const std::string l = list.get_language_text(LATIN);
  if (!a.empty()) text.SetAText(a);
  if (!l.empty()) text.SetLText(l);
}

// Names that are blank after trimming stay in the list. Key_Flds pairs names with initial values
// by position, so dropping one would shift the rest.
TStringList split_names(const std::string& text) {
  TStringList names = Split_By_Semicolon(text);
  for (std::string& name : names) name = Trim_Text(name);
  return names;
}

// back() on an empty list is undefined, hence the test; an entry without columns gives an empty
// name.
std::string last_line(const TStringList& list) { return list.empty() ? std::string() : list.back(); }

}  // namespace

// The pair is written into the list on each call. A change made through the returned reference to
// the Arabic or Latin text is therefore undone by the next call when the pair has a text for that
// language; Setlang_captions changes both places.
o_language_text_list& O_Dict::lang_captions() {
  texts_into_list(FCaption, f_lang_captions);
  return f_lang_captions;
}

o_language_text_list& O_Dict::lang_obj_names() {
  texts_into_list(FObj_Name, F_lang_Obj_Names);
  return F_lang_Obj_Names;
}

// The pair is brought into line at once, except for a language that is empty in the list: there
// the pair keeps its old text, and the next lang_captions() puts it back into the list.
void O_Dict::Setlang_captions(const o_language_text_list& v) {
  f_lang_captions.assign_from(v);
  list_into_texts(f_lang_captions, FCaption);
}

void O_Dict::Setlang_obj_names(const o_language_text_list& v) {
  F_lang_Obj_Names.assign_from(v);
  list_into_texts(F_lang_Obj_Names, FObj_Name);
}

std::string O_Dict::Fld_Names_Arab() const { return Join_By_Semicolon(F_AFld_Name_List); }
void O_Dict::SetFld_Names_Arab(const std::string& v) { F_AFld_Name_List = split_names(v); }
std::string O_Dict::Fld_Names_Latin() const { return Join_By_Semicolon(F_LFld_Name_List); }
void O_Dict::SetFld_Names_Latin(const std::string& v) { F_LFld_Name_List = split_names(v); }
// The last name in the list is the entry's own code column; the names before it are the columns it
// depends on. Key_Flds and Dict_Filter rely on this order.
std::string O_Dict::AFld_Name() const { return last_line(F_AFld_Name_List); }
std::string O_Dict::LFld_Name() const { return last_line(F_LFld_Name_List); }

// An explicit mode wins over the permission letter. Of the letters sharing the control item only H
// and R decide a mode; E, like an unset item, leaves it unknown.
T_Control_Mode O_Dict::Ctrl_Mode() const {
  if (FMode != CONTROL_IS_UNKNOWN) return FMode;
  switch (F_Perm.Get_Perm_Item(kPerm_Ctrl_Item)) {
    case 'H': return CONTROL_IS_HIDDEN;
    case 'R': return CONTROL_IS_DISPLAYED;
    default: return CONTROL_IS_UNKNOWN;
  }
}

// Worked out from Auto_Type on each call, so the stored field can't go stale when Auto_Type is
// changed directly.
T_Logic O_Dict::Auto_Number() const {
  F_Auto_Number = Is_Auto_Number(Auto_Type);
  return F_Auto_Number;
}

// The initial value and the format must have the same type, so both are set together.
void O_Dict::SetData_Type(T_Data_Type v) {
  F_Init_Value.SetData_Type(v);
  FFormat.Setdata_type(v);
}

// The table is referred to, not owned. Null drops the reference but keeps the last known name,
// which master_Table_Info_Name can still return.
void O_Dict::SetMaster_Table_Info(O_Table_Info* v) {
  F_Table_Info = v;
  if (v != nullptr) F_Table_Info_Name = v->Name();
}

// The name is taken from the table on first need and then kept. A name that is already stored wins
// over the table's own.
std::string O_Dict::master_Table_Info_Name() const {
  if (F_Table_Info_Name.empty() && F_Table_Info != nullptr) F_Table_Info_Name = F_Table_Info->Name();
  return F_Table_Info_Name;
}

// A stored id wins. Unlike the name, an id taken from the table isn't stored, so it is asked for
// again each time.
std::string O_Dict::Master_Table_Id() const {
  if (F_Master_Table_Id.empty() && F_Table_Info != nullptr) return F_Table_Info->Table_Id();
  return F_Master_Table_Id;
}

T_DB_TYPE O_Dict::DB_Type() const { return F_Table_Info != nullptr ? F_Table_Info->DB_Type() : F_DB_Type; }

// An explicit name comes first, then the distribution column when is_distr is true, then the
// entry's own code column.
std::string O_Dict::Trans_Fld_Name() const {
  if (!F_Trans_Fld_Name.empty()) return F_Trans_Fld_Name;
  return is_distr == kLogicTrue ? Distr_Fld_name() : AFld_Name();
}

// Only the pointer is kept, so the prefix entry has to outlive its use here.
void O_Dict::SetPrefix_Dict(O_Dict* v) {
  F_Prefix_Dict = v;
  if (v != nullptr) FFormat.SetPrefix_Format(&v->Format());
}

// The upper-case test is enough because SetId upper-cases the id. A true result makes Key_Flds put
// COMP_ID in front of the key.
T_Logic O_Dict::Is_Dict_User_Defined() const { return Bool2Logic(Copy_Text(FId, 1, 5) == "DICT_"); }

T_Logic O_Dict::is_assigned() const { return Bool2Logic(dict_assign_status.assigned); }
T_Logic O_Dict::is_module_assigned() const { return Bool2Logic(dict_assign_status.module_assigned); }
T_Logic O_Dict::is_load_from_disk() const { return Bool2Logic(dict_assign_status.load_from_disk); }

// Each code is held once, compared exactly and kept in order of first addition.
void O_Dict::add_user_secured_code(const std::string& secure_code) {
  if (std::find(F_User_Secured_Codes.begin(), F_User_Secured_Codes.end(), secure_code) ==
      F_User_Secured_Codes.end())
    F_User_Secured_Codes.push_back(secure_code);
}

// ---------------------------------------------------------------------------
// Screens

namespace {

// Appends "module,screen" unless a line holds "module," (any case).
void add_module_line(TStringList& lines, const std::string& module_id, const std::string& form_name) {
  // The comma is part of the search so that "GL" doesn't match a line starting "GLX,". The first
  // screen registered for a module stays; a later one is ignored.
  if (Find_Line_Containing(module_id + ",", lines) >= 0) return;
  lines.push_back(module_id + "," + form_name);
}

// The screen of the first line holding "module," (any case) when that line
// has a second part; `start` otherwise.
std::string module_screen(const TStringList& lines, const std::string& module_id, const std::string& start) {
  // With an empty module the search text would be a bare comma, which every "module,screen" line
  // contains, and the first line's screen would be returned.
  if (module_id.empty()) return start;
  const int at = Find_Line_Containing(module_id + ",", lines);
  if (at < 0) return start;
  // For "GL, B_ACC" the result is "B_ACC"; parts after the second are ignored.
  TStringList parts = Split_Delimited(lines[at], ',');
  return parts.size() > 1 ? Trim_Text(parts[1]) : start;
}

}  // namespace

void O_Dict::Add_Module_Form(const std::string& Module_Id, const std::string& Form_name) {
  add_module_line(F_Modules_Forms, Module_Id, Form_name);
}

void O_Dict::Add_Module_Search_Form(const std::string& Module_Id, const std::string& Form_name) {
  add_module_line(F_Modules_Search_Forms, Module_Id, Form_name);
}

// The module's own screen comes first, then Form_id, then a name made from the id: ACCOUNT gives
// "B_ACCOUNT" for dtBasic and "T_ACCOUNT" for dtVoucher. Without a table, or with another status,
// the result stays empty.
std::string O_Dict::Module_Form_Id(const std::string& Module_Id) const {
  std::string form = module_screen(F_Modules_Forms, Module_Id, Form_id);
  if (form.empty() && F_Table_Info != nullptr) {
    if (Status == dtBasic) form = "B_" + FId;
    if (Status == dtVoucher) form = "T_" + FId;
  }
  return form;
}

std::string O_Dict::Module_Search_Form_Id(const std::string& Module_Id) const {
  std::string form = module_screen(F_Modules_Search_Forms, Module_Id, Search_id);
  // A module line may have a blank second part, which module_screen returns as it is; the general
  // search screen is then tried before a name is made from the id.
  if (form.empty()) form = Search_id;
  if (form.empty() && F_Table_Info != nullptr) form = "S_" + FId;
  return form;
}

// ---------------------------------------------------------------------------
// Captions

void O_Dict::Set_Dict_Captions() {
  // The lookup uses this entry's own session and its caption ids and present texts. The copying
  // methods therefore call this only after copying those; called earlier, it would look up the old
  // ids or have its result overwritten.
  if (GetUse_Caption_Text(session_id) == kLogicFalse) return;
  if (!Caption_Id.empty())
    FCaption.Assign(Session_Records().Get_Caption_AText(Caption_Id, FCaption.AText()),
                    Session_Records().Get_Caption_LText(Caption_Id, FCaption.LText()));
  if (!Caption_Obj_Id.empty())
    FObj_Name.Assign(Session_Records().Get_Caption_AText(Caption_Obj_Id, FObj_Name.AText()),
                     Session_Records().Get_Caption_LText(Caption_Obj_Id, FObj_Name.LText()));
}

// ---------------------------------------------------------------------------
// Key fields and filters

std::unique_ptr<O_Flds> O_Dict::Key_Flds(const std::string& Last_Text) const {
  // The order is the contract: COMP_ID first if present, then the parent columns, the entry's own
  // column last. The result is never null, but has no fields at all, not even COMP_ID, when there
  // are no columns.
  auto flds = std::make_unique<O_Flds>();
  if (F_AFld_Name_List.empty()) return flds;
  const std::string init = F_Init_Value.AsText();
  if (!init.empty()) {
    const TStringList values = Split_By_Semicolon(init);
    // The initial value must give one value for each column but the last. Columns "BRANCH;CODE"
    // with initial value "20" and Last_Text "105" give BRANCH=20, CODE=105. With any other number
    // of values the parent columns are left out altogether, as values can't be matched to names.
    if (F_AFld_Name_List.size() == values.size() + 1)
      for (std::size_t i = 0; i + 1 < F_AFld_Name_List.size(); ++i)
        flds->Add_Text_Fld(F_AFld_Name_List[i], values[i]);
  }
  flds->Add_Text_Fld(F_AFld_Name_List.back(), Last_Text);
  // Inserted in front, so that the last field is still the entry's own column.
  if (Is_Dict_User_Defined() == kLogicTrue) flds->Insert_text_Fld(0, "COMP_ID", Comp_Id);
  return flds;
}

// Values are quoted by dict_sql_literal, but column names go into the SQL as they are, and
// key_conditions doesn't test them. Run this on the fields before making conditions from them. It
// stops at and logs the first bad name; null fields are passed over, as they are in
// key_conditions.
bool O_Dict::Check_Column_Names(const O_Flds& flds) const {
  for (int i = 0; i < flds.count(); ++i) {
    const O_Fld* fld = flds.Get(i);
    if (fld == nullptr || Is_Dict_Column_Name(fld->Name())) continue;
    Add_Err_Log(session_id, "Dictionary " + Id() + ": the column name <" + fld->Name() +
                                "> is not a name; no SQL is made with it");
    return false;
  }
  return true;
}

// The handler gets the key fields already filled in, with an empty own code, and may change them.
// In Dict_Filter it gets an empty set instead.
std::unique_ptr<O_Flds> O_Dict::Added_Flds() const {
  std::unique_ptr<O_Flds> flds = Key_Flds("");
  if (Filter_Flds_Event) Filter_Flds_Event(*flds);
  return flds;
}

void O_Dict::Add_Added_Flds(O_Flds& To_Flds) const {
  std::unique_ptr<O_Flds> flds = Added_Flds();
  if (flds->count() > 0) To_Flds.Add_Flds(*flds);
}

// A stored System_Prefix counts only while Use_System_Prefix is true.
std::string O_Dict::Get_dict_System_Prefix() const {
  return Use_System_Prefix == kLogicTrue ? System_Prefix : std::string();
}

namespace {

// alias + column + ' Like "prefix%"'; the characters "%", "_" and "!" of
// the prefix escaped by "!" (with an ESCAPE clause) so that they match
// themselves.
std::string prefix_like_condition(const std::string& alias, const std::string& column, const std::string& prefix) {
  // For alias T, column CODE and prefix "10" the result is T.CODE Like "10%". The ESCAPE clause is
  // added only when the pattern really holds an escaped character, as in the prefix "A_".
  bool escaped = false;
  const std::string pattern = Like_Prefix_Pattern(prefix, &escaped);
  std::string condition = Add_Dot_If_None(alias) + column + " Like " + dict_sql_literal(pattern);
  if (escaped) condition += " ESCAPE \"!\"";
  return condition;
}

}  // namespace

std::string O_Dict::Get_dict_Prefix_Filter(const std::string& Alias) const {
  const std::string prefix = Get_dict_System_Prefix();
  // An empty result means that no prefix condition applies. That is also so when the session adds
  // a site field.
  if (Use_System_Prefix != kLogicTrue || prefix.empty() || GetAdd_Site_Field(session_id) != kLogicFalse)
    return "";
  O_Flds code;
  // The one-field set exists only to pass the column through Check_Column_Names, which logs a bad
  // name. A bad or empty name gives the no-row condition rather than an empty text, which would
  // widen the result to all rows.
  code.Add_Text_Fld(AFld_Name(), "");
  if (!Check_Column_Names(code)) return kDict_No_Row_Condition;
  return prefix_like_condition(Alias, AFld_Name(), prefix);
}

std::string O_Dict::key_conditions(const O_Flds& flds, const std::string& alias, bool skip_last,
                                   bool skip_empty) {
  // The names must have passed Check_Column_Names. With BRANCH=20 and an empty CODE, skipping last
  // and empty gives T.BRANCH = "20"; skipping neither adds AND T.CODE = "". An empty set gives an
  // empty text.
  const std::string prefix = Add_Dot_If_None(alias);
  std::string text;
  const int last = skip_last ? flds.count() - 1 : flds.count();
  for (int i = 0; i < last; ++i) {
    const O_Fld* fld = flds.Get(i);
    if (fld == nullptr) continue;
    const std::string value = fld->AsText();
    if (skip_empty && value.empty()) continue;
    // Tests the text made so far and not the index, because skipped fields would otherwise leave a
    // leading AND.
    if (!text.empty()) text += " AND ";
    text += prefix + fld->Name() + " = " + dict_sql_literal(value);
  }
  return text;
}

std::string O_Dict::Dict_Filter(const std::string& Table_Alias, T_Logic Disable_Prefix) const {
  // The own code is left empty, since this filter limits which rows belong to the entry, not which
  // one is meant.
  std::unique_ptr<O_Flds> flds = Key_Flds("");
  if (Filter_Flds_Event) {
    O_Flds added;
    Filter_Flds_Event(added);
    // The handler's fields go in front: key_conditions is told to skip the last field, which has
    // to remain the entry's own column.
    flds->Insert_Flds(0, added);
  }
  // One bad name turns the whole filter into the no-row condition. Leaving out just that column
  // would show rows the filter should exclude.
  if (!Check_Column_Names(*flds)) return std::string("(") + kDict_No_Row_Condition + ")";
  // Parent and handler fields without a value set no condition here.
  std::string filter = key_conditions(*flds, Table_Alias, true, true);
  // Only an explicit false applies the prefix; any other value leaves it off.
  if (Disable_Prefix == kLogicFalse) {
    const std::string prefix = Get_dict_Prefix_Filter(Table_Alias);
    // The no-row condition replaces what was collected so far.
    if (prefix == kDict_No_Row_Condition) return "(" + prefix + ")";
    if (!prefix.empty()) filter = filter.empty() ? prefix : filter + " And " + prefix;
  }
  // The entity's own condition holds also when nothing else applies.
  if (!Extra_Filter.empty()) filter = filter.empty() ? Extra_Filter : filter + " and " + Extra_Filter;
  // An empty filter stays empty instead of becoming "()", which isn't valid SQL; Dict_Valid_Filter
  // tests for it.
  if (filter.empty()) return filter;
  return "(" + filter + ")";
}

std::string O_Dict::Dict_Valid_Filter(const std::string& Last_Key, const std::string& Table_Alias,
                                      T_Logic Disable_Prefix) const {
  // Joins the entry's general filter with the exact key of one row. With BRANCH=20 and Last_Key
  // "105": (T.BRANCH = "20") AND T.BRANCH = "20" AND T.CODE = "105". The repeated parent condition
  // doesn't change the result.
  std::string filter = Dict_Filter(Table_Alias, Disable_Prefix);
  const std::unique_ptr<O_Flds> key = Key_Flds(Last_Key);
  if (!Check_Column_Names(*key)) return std::string("(") + kDict_No_Row_Condition + ")";
  // Nothing is skipped here: an empty Last_Key must be compared as an empty code, or every row of
  // the filter would count as a match.
  const std::string keys = key_conditions(*key, Table_Alias, false, false);
  if (keys.empty()) return filter;
  return filter.empty() ? keys : filter + " AND " + keys;
}

// ---------------------------------------------------------------------------
// Events

T_Logic O_Dict::DoValidate(const std::string& Value) {
  // Without a handler the value is accepted. A handler gets this entry and changes the result by
  // reference, so one that doesn't touch it also accepts.
  T_Logic result = kLogicTrue;
  if (Validate) Validate(*this, Value, result);
  return result;
}

T_Logic O_Dict::DoPreValidate(const std::string& Value) {
  T_Logic result = kLogicTrue;
  if (PreValidate) PreValidate(*this, Value, result);
  return result;
}

T_Logic O_Dict::DoSearch_Filter(const std::string& Table_Alias, std::string& Filter) const {
  // True tells that a handler ran, not that it changed the filter. Without one, Filter is left
  // untouched.
  if (!Search_Filter_Event) return kLogicFalse;
  Search_Filter_Event(Table_Alias, Filter);
  return kLogicTrue;
}

T_Logic O_Dict::DoAdjust_Text(std::string& Text, bool trim) {
  // A blank code on an auto-numbered entry, or the format's own form of a blank, is left alone;
  // padding would turn it into a code of zeros that looks entered.
  if (Auto_Number() == kLogicTrue && (Text.empty() || Text == FFormat.Adjust_Format_Text(""))) return kLogicFalse;
  if (Adjust_Text_Event) {
    Adjust_Text_Event(Text);
    return kLogicTrue;
  }
  // The result is false although the text may have been padded: true is kept for a handler having
  // done the work.
  Default_Adjust_Text(Text, trim);
  return kLogicFalse;
}

void O_Dict::Default_Adjust_Text(std::string& Text, bool trim) {
  // With prefix "C" and length 6, "C12" has 5 places after the prefix and becomes "C00012". An
  // empty text with no prefix becomes all zeros.
  if (FFormat.Pad_Zero() != kLogicTrue) return;
  if (trim) Text = Trim_Text(Text);
  const std::string& prefix = FFormat.Prefix();
  const bool has_prefix = prefix.empty() || Text.compare(0, prefix.size(), prefix) == 0;
  // A text lacking the prefix is left as typed, and this test also keeps the substr below within
  // the text. Codes with levels or segments are left out because the padding treats everything
  // after the prefix as one number.
  if (!has_prefix || FFormat.Max_levels() > 1 || Format_Type == ftSegmented) return;
  const int width = FFormat.Length() - Text_Length(prefix);
  Text = prefix + Pad_Left(Text.substr(prefix.size()), '0', width);
}

T_Logic O_Dict::Has_Default_Value() {
  const std::string text = F_Dict_Default_Value.AsText();
  // For an entry with a table a default of zero counts as none; without a table zero is a real
  // value and only an empty text counts as none.
  const bool set = F_Table_Info != nullptr ? Not_Zero_Text(text) : Not_Empty_Text(text);
  if (!set) return kLogicFalse;
  // Both sides are read as the entry's data type, so values are compared and not spellings. A
  // default equal to what the format makes of an empty text isn't a default.
  O_Value value(Data_Type());
  O_Value empty(Data_Type());
  value.SetAsText(text);
  empty.SetAsText(FFormat.Adjust_Format_Text(""));
  return Not_Logic(value.Is_Equal(empty));
}

std::string O_Dict::get_dict_user_prefix() const {
  if (user_prefix == dupNone) return "";
  const std::string user = Get_Session_User_Id(session_id);
  // A width of zero or less means the whole user id. With width 4, "7" becomes "0007" and "12345"
  // is cut to its last four, "2345".
  const int width = user_prefix_width;
  if (width <= 0) return user;
  const int length = Text_Length(user);
  if (length < width) return Pad_Left(user, '0', width);
  if (length > width) return user.substr(length - width);
  return user;
}

std::unique_ptr<O_Flds> O_Dict::Segment2Flds(int Seg_Order) const {
  auto flds = std::make_unique<O_Flds>();
  const O_Segment* segment = FFormat.Segments().Get_Segment(Seg_Order);
  // An order without a segment gives an empty set, not null.
  if (segment == nullptr) return flds;
  flds->Add_Text_Fld("RELATED_DICT", segment->Related_Dict());
  flds->Add_Text_Fld("SHOW_TYPE", segment->Show_Type());
  flds->Add_Logic_Fld("AUTO_SERIAL", segment->Auto_Serial());
  flds->Add_Logic_Fld("OBJ_ADD", segment->Is_Additional());
  return flds;
}

// ---------------------------------------------------------------------------
// Copying

void O_Dict::copy_format(const O_Format& from) {
  // Assign, Assign_From_Module_Dict and Assign_From_Comp_Dict all copy the format through here, so
  // a format part added here reaches all three.
  FFormat.Assign(from);
  FFormat.Setdata_type(from.data_type());
  FFormat.Segments().Assign(from.Segments());
  FFormat.Setdont_adjust_text(from.dont_adjust_text());
}

void O_Dict::Assign(const O_Dict& D) {
  add_assign_status();
  // Runs first, as a base: it keeps texts this entry already has, and the lines below then
  // overwrite some of what it left.
  Assign_From_Module_Dict(D);
  if (FId.empty()) SetId(D.F_raw_Id);
  Module_Id = D.Module_Id;
  copy_format(D.FFormat);
  // Replaces the caption even if this entry had its own, unlike the module copy. This also undoes
  // the caption lookup made there, so Set_Dict_Captions has to run again below.
  FCaption.Assign(D.FCaption.AText(), D.FCaption.LText());
  Ctrl_Type = D.Ctrl_Type;
  Format_Type = D.Format_Type;
  has_activation = D.has_activation;
  Summery_Accept_Trans = D.Summery_Accept_Trans;
  F_Init_Value.Assign(&D.F_Init_Value);
  F_User_Secured_Codes = D.F_User_Secured_Codes;
  User_Secured_Access_Type = D.User_Secured_Access_Type;
  Use_System_Prefix = D.Use_System_Prefix;
  System_Prefix = D.System_Prefix;
  Use_For_Distribute = D.Use_For_Distribute;
  Distr_Is_forced = D.Distr_Is_forced;
  Distr_Is_column = D.Distr_Is_column;
  Prefix_Dict_Id = D.Prefix_Dict_Id;
  Check_Length = D.Check_Length;
  prefix_for_auto_num = D.prefix_for_auto_num;
  // Read through the method, so an id known only from the source's table is stored here too. The
  // module copy takes just the stored field.
  F_Master_Table_Id = D.Master_Table_Id();
  F_Table_Info_Name = D.F_Table_Info != nullptr ? D.F_Table_Info->Name() : D.F_Table_Info_Name;
  F_Modules_Forms = D.F_Modules_Forms;
  F_Modules_Search_Forms = D.F_Modules_Search_Forms;
  Caption_Id = D.Caption_Id;
  Caption_Obj_Id = D.Caption_Obj_Id;
  Set_Dict_Captions();
  Save_Dict_Trans = D.Save_Dict_Trans;
  F_AFld_Name_List = D.F_AFld_Name_List;
  F_LFld_Name_List = D.F_LFld_Name_List;
  if (!D.Date_Fld_Name.empty()) Date_Fld_Name = D.Date_Fld_Name;
  Level_Fld_name = D.Level_Fld_name;
  Detailed_Fld_Name = D.Detailed_Fld_Name;
}

namespace {

// Each text of the pair only where this side's is empty.
void fill_empty_texts(O_Text& to, const O_Text& from) {
  // Each language is judged on its own: an entry with only an Arabic text keeps it and takes the
  // Latin one from the source.
  if (to.AText().empty()) to.SetAText(from.AText());
  if (to.LText().empty()) to.SetLText(from.LText());
}

}  // namespace

void O_Dict::Assign_From_Module_Dict(const O_Dict& D) {
  add_assign_from_module_status();
  // An id already set is kept, so a copy can stand under its own id.
  if (FId.empty()) SetId(D.F_raw_Id);
  fill_empty_texts(FObj_Name, D.FObj_Name);
  fill_empty_texts(FCaption, D.FCaption);
  f_lang_captions.assign_from(D.f_lang_captions);
  F_lang_Obj_Names.assign_from(D.F_lang_Obj_Names);
  f_lang_flds_list.assign_from(D.f_lang_flds_list);
  Settings() = D.Settings();
  Prefix_Dict_Id = D.Prefix_Dict_Id;
  FMode = D.FMode;
  Format_Type = D.Format_Type;
  F_Init_Value.Assign(&D.F_Init_Value);
  prefix_for_auto_num = D.prefix_for_auto_num;
  copy_format(D.FFormat);
  F_Trans_Fld_Name = D.F_Trans_Fld_Name;
  F_AFld_Name_List = D.F_AFld_Name_List;
  F_LFld_Name_List = D.F_LFld_Name_List;
  if (!D.Date_Fld_Name.empty()) Date_Fld_Name = D.Date_Fld_Name;
  Level_Fld_name = D.Level_Fld_name;
  Detailed_Fld_Name = D.Detailed_Fld_Name;
  F_Modules_Forms = D.F_Modules_Forms;
  F_Modules_Search_Forms = D.F_Modules_Search_Forms;
  Ctrl_Type = D.Ctrl_Type;
  Summery_Accept_Trans = D.Summery_Accept_Trans;
  // An empty name or id in the source doesn't erase the one here, whereas the table pointer below
  // is taken over even when null.
  if (!D.F_Table_Info_Name.empty()) F_Table_Info_Name = D.F_Table_Info_Name;
  if (!D.F_Master_Table_Id.empty()) F_Master_Table_Id = D.F_Master_Table_Id;
  // Both entries then refer to the same table object; no ownership passes.
  F_Table_Info = D.F_Table_Info;
  F_DB_Type = D.F_DB_Type;
  F_Perm.Assign(D.F_Perm);
  // A copied handler acts for the entry that runs it, since DoValidate and DoPreValidate pass
  // *this. Anything a handler captured is shared and must outlive both entries.
  Validate = D.Validate;
  PreValidate = D.PreValidate;
  Search_Filter_Event = D.Search_Filter_Event;
  Adjust_Text_Event = D.Adjust_Text_Event;
  Filter_Flds_Event = D.Filter_Flds_Event;
  Add_Flds_Event = D.Add_Flds_Event;
  // The entity's own condition goes with its filter fields: a company copy
  // without it would show the rows the entity excludes.
  Extra_Filter = D.Extra_Filter;
  F_User_Secured_Codes = D.F_User_Secured_Codes;
  User_Secured_Access_Type = D.User_Secured_Access_Type;
  Caption_Id = D.Caption_Id;
  Caption_Obj_Id = D.Caption_Obj_Id;
  Set_Dict_Captions();
}

// Takes over where the data lives and how it is handled: columns, screens, table and events. Id,
// captions, format, initial value and permissions stay as they are here.
void O_Dict::Assign_From_main_Dict(const O_Dict& D) {
  if (!D.Date_Fld_Name.empty()) Date_Fld_Name = D.Date_Fld_Name;
  Level_Fld_name = D.Level_Fld_name;
  Detailed_Fld_Name = D.Detailed_Fld_Name;
  F_AFld_Name_List = D.F_AFld_Name_List;
  F_LFld_Name_List = D.F_LFld_Name_List;
  Name_AFld_Name = D.Name_AFld_Name;
  Name_LFld_Name = D.Name_LFld_Name;
  Search_id = D.Search_id;
  Form_id = D.Form_id;
  Ctrl_Type = D.Ctrl_Type;
  prefix_for_auto_num = D.prefix_for_auto_num;
  // Copied even when empty; master_Table_Info_Name then fills it from the table pointer copied
  // below.
  F_Table_Info_Name = D.F_Table_Info_Name;
  if (!D.F_Master_Table_Id.empty()) F_Master_Table_Id = D.F_Master_Table_Id;
  F_Table_Info = D.F_Table_Info;
  F_DB_Type = D.F_DB_Type;
  Validate = D.Validate;
  PreValidate = D.PreValidate;
  Search_Filter_Event = D.Search_Filter_Event;
  Adjust_Text_Event = D.Adjust_Text_Event;
  Filter_Flds_Event = D.Filter_Flds_Event;
  Add_Flds_Event = D.Add_Flds_Event;
}

// Takes over identity, texts, format and numbering, but no column names or table, which this entry
// must get from another copy.
void O_Dict::Assign_From_Comp_Dict(const O_Dict& D) {
  if (FId.empty()) SetId(D.F_raw_Id);
  // Key_Flds writes this into COMP_ID for ids starting with "DICT_", so it decides which company's
  // rows the filters select.
  Comp_Id = D.Comp_Id;
  // Both texts replace the ones here, even with empty ones; the module copy only fills gaps.
  FObj_Name.Assign(D.FObj_Name.AText(), D.FObj_Name.LText());
  FCaption.Assign(D.FCaption.AText(), D.FCaption.LText());
  copy_format(D.FFormat);
  Prefix_Dict_Id = D.Prefix_Dict_Id;
  FMode = D.FMode;
  Dict_Visible = D.Dict_Visible;
  Auto_Type = D.Auto_Type;
  Format_Type = D.Format_Type;
  Start_Number = D.Start_Number;
  Status = D.Status;
  has_activation = D.has_activation;
  F_Init_Value.Assign(&D.F_Init_Value);
  Validate = D.Validate;
  PreValidate = D.PreValidate;
  Search_Filter_Event = D.Search_Filter_Event;
  Adjust_Text_Event = D.Adjust_Text_Event;
  Filter_Flds_Event = D.Filter_Flds_Event;
  Add_Flds_Event = D.Add_Flds_Event;
  Use_System_Prefix = D.Use_System_Prefix;
  System_Prefix = D.System_Prefix;
  Use_For_Distribute = D.Use_For_Distribute;
  Has_Alternate = D.Has_Alternate;
  F_User_Secured_Codes = D.F_User_Secured_Codes;
  User_Secured_Access_Type = D.User_Secured_Access_Type;
  Caption_Id = D.Caption_Id;
  Caption_Obj_Id = D.Caption_Obj_Id;
  Save_Dict_Trans = D.Save_Dict_Trans;
  prefix_for_auto_num = D.prefix_for_auto_num;
  Ctrl_Type = D.Ctrl_Type;
  Set_Dict_Captions();
}

void O_Dict::Assign_extra_data_from(const O_Dict& D) {
  Detailed_Fld_Name = D.Detailed_Fld_Name;
  Level_Fld_name = D.Level_Fld_name;
  // Copied even when empty, whereas the larger copying methods keep the present date column in
  // that case.
  Date_Fld_Name = D.Date_Fld_Name;
}

}  // namespace vdo
