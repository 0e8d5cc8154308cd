// Validating foreign codes, report and range controls and grid cells
// against their dictionaries, and filling the controls and cells that
// follow a validated code (slave controls, related columns).
//
// Every read binds its values; a caller's filter and the dictionary's own
// filters are neutral SQL conditions whose literals are quoted.
//
// A held code is replaced by its alternate, which is validated in turn;
// slave controls may have slaves of their own. Both recursions stop after
// kMax_Chain steps, so alternates or slaves that name each other in a ring
// end with the held message or with the fills made so far.
#include <memory>
#include <string>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "core/code_format.h"
#include "core/field_list.h"
#include "core/status.h"
#include "core/text.h"
#include "data/access_filter.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "forms/engine/data_form.h"
#include "forms/engine/dict_code_rules.h"
#include "grids/columns/column.h"
#include "grids/columns/column_list.h"
#include "grids/grid/custom_grid.h"

namespace vdo {

namespace {

constexpr int kMax_Chain = 16;

// The two conditions joined by " and "; either alone when the other is
// blank.
std::string and_join(const std::string& first, const std::string& second) {
  // A blank part is dropped, not joined, because "() and (x)" is no valid condition. When both
  // parts are present, the parentheses keep an OR inside one from reaching into the other.
  if (Is_Empty_Text(first)) return second;
  if (Is_Empty_Text(second)) return first;
  return "(" + first + ") and (" + second + ")";
}

// Counts the depth of a recursion for its scope.
class Depth_Guard {
 public:
  // The counter is raised even for the call that turns out too deep, and the destructor lowers it
  // on each way out, so early returns need no bookkeeping.
  explicit Depth_Guard(int& depth) : depth_(depth) { ++depth_; }
  ~Depth_Guard() { --depth_; }
  Depth_Guard(const Depth_Guard&) = delete;
  Depth_Guard& operator=(const Depth_Guard&) = delete;
  // The test is strict: calls at depth 1 to 16 run, and the one at depth 17 is turned away.
  bool too_deep() const { return depth_ > kMax_Chain; }

 private:
  int& depth_;
};

// The counters are kept apart because a chain of alternates ends with an error, while a chain of
// slaves ends quietly with 0. They outlive single calls, which is how nested calls see each
// other's depth.
int g_alternate_depth = 0;
int g_slave_depth = 0;

// Whether `other` lies below `code` in the format (a son at any depth).
bool is_son(const O_Format& format, const std::string& code, const std::string& other) {
  const int level = format.Get_Level(code);
  // A code without a level has no sons, and a code at the same or a higher level cannot be one.
  if (level <= 0 || format.Get_Level(other) <= level) return false;
  return format.Level_Text(other, level) == format.Level_Text(code, level);
}

// The next row after the code in the dictionary's key order; 0 when found.
int next_code_row(const std::string& session, O_Dict* dict, O_Table_Info* master, const std::string& code,
                  O_Flds& next) {
  const std::unique_ptr<O_Flds> keys = dict->Key_Flds(code);
  // Without key fields there is no place to start from; the caller treats this error like the end
  // of the table.
  if (keys == nullptr || keys->count() == 0) return kErr_No_Data;
  return Get_Rec_By_Key_Compare(session, master, *keys, &next, ">", "", "");
}

}  // namespace

// ---------------------------------------------------------------------------
// Foreign codes

int O_Form::Valid_Foreign_Id(O_CustomControl* Sender, T_Logic Must_Exist, O_Flds* Tbl_Flds) {
  auto* control = dynamic_cast<O_Control*>(Sender);
  if (control == nullptr) return 0;
  return Valid_Foreign_Key_Id(control, Must_Exist, "", Tbl_Flds, kLogicTrue, kLogicFalse);
}

// Validates the code and then fills what depends on it. The result r gathers the first failure,
// and the later checks run only while it is 0, so their order decides which message the user sees.
// The slaves are filled only after the checks pass, so a refused code leaves them as they were.
int O_Form::Valid_Foreign_Key_Id(O_Control* Sender, T_Logic Must_Exist, const std::string& Filter, O_Flds* Tbl_Flds,
                                 T_Logic Use_Alternate, T_Logic Include_Summary) {
  if (Sender == nullptr) return 0;
  Depth_Guard depth(g_alternate_depth);
  if (depth.too_deep()) return kErr_Code_Marked_Held;
  // What the user typed must reach the buffer before the emptiness test and GetAsText read it.
  Sender->DoScreen2Buffer();
  const bool empty = Sender->Empty_Data() == kLogicTrue;
  // While the form is being created or started, an empty control is accepted even if a code is
  // required, and its slaves are not touched.
  if (empty && (Running_State(foCreate) == kLogicTrue || Running_State(foStart) == kLogicTrue)) return 0;
  // An optional control that was emptied is valid, but its slaves still show the old code's data,
  // so they are filled from null, which resets them.
  if (empty && Must_Exist != kLogicTrue) return Fill_Related_Controls(Sender, nullptr);
  // The event runs before Valid_Filter is read, so that a filter set by its handler takes part in
  // this validation.
  Sender->Do_Filter_Event();
  const std::string condition = and_join(Filter, Sender->Valid_Filter());
  const std::string code = Sender->GetAsText();
  const std::string session = Getsession_id();
  O_Dict* dict = Sender->GetDictionary();
  const bool prefix_rules = Sender->F_Disable_Prefix != kLogicTrue;
  int r = 0;
  O_Flds row;
  // Without a dictionary table no row is read and row stays empty; the test for a master table
  // below still applies.
  if (dict != nullptr && dict->Table_Info() != nullptr)
    r = Get_Dict_Code_Rec_Filtered(dict, code, condition, row, Sender->F_Disable_Prefix);
  if (r == 0) {
    if (Sender->GetMaster_Table_Info() == nullptr) r = kErr_No_Table;
    else if (prefix_rules) r = Check_Code_Prefix(code, dict);
  }
  if (r == 0 && row.Is_Not_Held_Rec() == kLogicFalse) {
    r = kErr_Code_Marked_Held;
    if (Use_Alternate == kLogicTrue && row.Fld_Is_Exist("S_ALTERNATE_ID") != nullptr) {
      const std::string alternate = row.get_text("S_ALTERNATE_ID");
      if (!Is_Empty_Text(alternate)) {
        // The alternate must be in the control before the call, because the nested validation
        // takes its code from there. If A is held and names B, then B passes through all checks
        // with the same arguments and its result is returned; nothing below runs for A.
        Sender->SetAsText(alternate);
        return Valid_Foreign_Key_Id(Sender, Must_Exist, Filter, Tbl_Flds, Use_Alternate, Include_Summary);
      }
      Sender->SetAsText(code);
    }
  }
  // Access is asked for the code that was read, so an alternate is checked under its own code in
  // the nested call.
  if (r == 0 && Check_Dict_Code_Access(session, code, Sender->GetDict_ID()) == kLogicFalse) r = kErr_Code_Secured;
  const bool multi_level = Sender->GetFormat().Max_levels() > 1;
  // Applies to controls that take detail codes only. A one-level format has no summary codes, so
  // the flag is not looked at there.
  if (r == 0 && Sender->f_detail_only == kLogicTrue && multi_level && row.get_logic("DETAILED") == kLogicFalse)
    r = kErr_Summary_Not_Allowed;
  // A summary code is refused unless the caller includes summaries, or the dictionary or the
  // control accepts transactions on them.
  if (r == 0 && Include_Summary == kLogicFalse && dict != nullptr && multi_level &&
      dict->Summery_Accept_Trans == kLogicFalse && Sender->f_Summary_Accept_Trans == kLogicFalse) {
    O_Flds next;
    if (next_code_row(session, dict, Sender->GetMaster_Table_Info(), code, next) == 0) {
      const std::string next_code = next.get_text(dict->AFld_Name());
      // One read is enough, because the next row in key order shows whether a son follows: "1-2"
      // followed by "1-2-1" is a summary code. If "1-3" follows instead, the DETAILED flag of the
      // row decides.
      if (is_son(Sender->GetFormat(), code, next_code) || row.get_logic("DETAILED") == kLogicFalse)
        r = kErr_Code_Summary;
    }
  }
  if (r == 0) {
    O_Flds copy;
    copy.Assign(row);
    // The control's own fields are set before the slaves are filled, so they already describe the
    // new code while the fills run.
    Sender->f_ctrl_flds.Assign(copy);
    r = Fill_Related_Controls(Sender, &copy);
    // The caller's fields and the form's fields are assigned even if a slave reported an error;
    // only the load rules below depend on the result of the fill.
    if (Tbl_Flds != nullptr) Tbl_Flds->Assign(copy);
    Fill_Distr_Form_Flds(copy);
  }
  if (r == 0) r = Apply_Ctrl_Load_Rules(Sender, row);
  return r;
}

// ---------------------------------------------------------------------------
// Report and range controls

int O_Form::Valid_Control_ID(O_Control* Sender, O_Flds& Tbl_Flds) {
  // A control without a dictionary has nothing to be checked against, so it passes and Tbl_Flds
  // stays as it came.
  if (Sender == nullptr || Sender->GetDictionary() == nullptr) return 0;
  Sender->Do_Filter_Event();
  const int r = Sender->get_ctrl_flds(Tbl_Flds);
  if (r != 0) return r;
  return Check_Dict_Code_Access(Getsession_id(), Sender->GetAsText(), Sender->GetDict_ID()) == kLogicFalse
             ? kErr_Code_Secured
             : 0;
}

int O_Form::Valid_Rep_Id(O_Control* Sender, T_Logic Must_Exist) {
  if (Sender == nullptr) return 0;
  Sender->DoScreen2Buffer();
  // An empty optional control stands for no limit or choice; only its slaves are reset.
  if (Sender->Empty_Data() == kLogicTrue && Must_Exist != kLogicTrue) return Fill_Related_Controls(Sender, nullptr);
  O_Flds row;
  const int r = Valid_Control_ID(Sender, row);
  // The slaves are filled from the row just read, so no second read is needed, and a refused code
  // leaves them unchanged.
  return r != 0 ? r : Fill_Related_Controls(Sender, &row);
}

// Serves the four range methods below: last picks the end of the table, detail restricts the
// search to detail codes. A code is supplied only when the control is empty and one is required;
// with the codes 1 to 9 stored, Valid_last_Id then puts 9 into the control.
int O_Form::Range_Id(O_Control* Sender, T_Logic Must_Exist, bool last, bool detail) {
  if (Sender == nullptr) return 0;
  O_Dict* dict = Sender->GetDictionary();
  // The branch without detail reads its key and its filter from the dictionary, so it cannot go on
  // without one; the detail branch can.
  if (dict == nullptr && !detail) return 0;
  Sender->DoScreen2Buffer();
  // A code that was typed is validated as it stands, and the first or last code plays no part.
  if (Sender->Empty_Data() != kLogicTrue) return Valid_Rep_Id(Sender, Must_Exist);
  if (Must_Exist != kLogicTrue) return Fill_Related_Controls(Sender, nullptr);
  O_Table_Info* master = Sender->GetMaster_Table_Info();
  if (master == nullptr) return kErr_No_Table;
  O_Flds row;
  int r = 0;
  if (detail) {
    // Without a dictionary the key list is empty but not null, as it is dereferenced below.
    const std::unique_ptr<O_Flds> keys = dict != nullptr ? dict->Key_Flds("") : std::make_unique<O_Flds>();
    // The condition is needed only where summary rows can exist, from two levels up; a one-level
    // table is searched whole.
    const std::string condition = Sender->GetFormat().Max_levels() >= 2 ? "DETAILED = \"1\"" : "";
    r = Move_Record_Query(nullptr, master, *keys, row, last ? mdLast : mdFirst, condition);
    if (r != 0) return r;
    Sender->Fill_From_Flds(&row);
  } else {
    std::string condition = Sender->Dict_Filter("");
    // Keeps the search to codes with the automatic-number prefix rule applied, unless the control
    // has switched that off. A blank filter on either side drops out in and_join.
    if (Sender->F_Disable_Prefix != kLogicTrue) condition = and_join(condition, Get_System_Prefix_Filter(dict, ""));
    const std::unique_ptr<O_Flds> keys = dict->Key_Flds("");
    r = Move_Record_Query(nullptr, master, *keys, row, last ? mdLast : mdFirst, condition);
    // When no row is found the status goes back at once, and the control and its slaves keep their
    // state.
    if (r != 0) return r;
    Sender->SetAsText(row.get_text(dict->AFld_Name()));
  }
  Sender->f_ctrl_flds.Assign(row);
  return Fill_Related_Controls(Sender, &row);
}

int O_Form::Valid_first_Id(O_CustomControl* Sender, T_Logic Must_Exist) {
  return Range_Id(dynamic_cast<O_Control*>(Sender), Must_Exist, false, false);
}

int O_Form::Valid_last_Id(O_CustomControl* Sender, T_Logic Must_Exist) {
  return Range_Id(dynamic_cast<O_Control*>(Sender), Must_Exist, true, false);
}

int O_Form::Get_first_Detail(O_Control* Sender, T_Logic Must_Exist) {
  return Range_Id(Sender, Must_Exist, false, true);
}

int O_Form::Get_last_Detail(O_Control* Sender, T_Logic Must_Exist) { return Range_Id(Sender, Must_Exist, true, true); }

// ---------------------------------------------------------------------------
// Grid cells

int O_Form::Valid_Cell_Id(O_CustomControl* Col, int Row_No, T_Logic Must_Exist, O_Flds* Tbl_Flds) {
  auto* column = dynamic_cast<O_Column*>(Col);
  if (column == nullptr) return 0;
  return Valid_Cell_Key_Id(column, Row_No, Must_Exist, "", Tbl_Flds, kLogicTrue, kLogicFalse);
}

int O_Form::Valid_Cell_Key_Id(O_Column* Col, int Row_No, T_Logic Must_Exist, const std::string& Filter,
                              O_Flds* Tbl_Flds, T_Logic Use_Alternate, T_Logic Include_Summary) {
  if (Col == nullptr || !Col->Valid_Row(Row_No)) return 0;
  Depth_Guard depth(g_alternate_depth);
  if (depth.too_deep()) return kErr_Code_Marked_Held;
  O_Custom_Grid* grid = Col->Parent_Grid();
  const std::string code = Col->Get_AsText(Row_No);
  // An empty cell is an error candidate only when a code is required and the row holds other data,
  // so a blank row at the end of a grid passes. The related cells are not reset here, unlike the
  // slaves of an emptied control.
  if (Col->Empty_Cell(Row_No) == kLogicTrue &&
      (Must_Exist != kLogicTrue || (grid != nullptr && grid->Empty_Row(Row_No) == kLogicTrue)))
    return 0;
  Col->Do_Filter_Event();
  const std::string condition = and_join(Filter, Col->Valid_Filter());
  // A column can use a different dictionary in each row, so the dictionary is asked for by cell in
  // that case.
  O_Dict* dict = Col->Multi_Dict() == kLogicTrue ? Col->Get_cell_Dict(Row_No) : Col->GetDictionary();
  const std::string session = Getsession_id();
  int r = 0;
  bool read = false;
  O_Flds row;
  if (dict != nullptr && dict->Table_Info() != nullptr) {
    r = Get_Dict_Code_Rec_Filtered(dict, code, condition, row, Col->F_Disable_Prefix);
    read = true;
  }
  O_Table_Info* master = Col->GetMaster_Table_Info();
  // Without a master table the result of the dictionary read, if there was one, is final: no
  // further checks are made and no related cells are filled.
  if (master == nullptr) return r;
  if (!read) {
    // A column without a dictionary table is looked up in its master table by the key values of
    // this row instead.
    const std::unique_ptr<O_Flds> keys = Col->Master_Flds(Row_No);
    r = Get_Table_Info_Rec(session, master, keys.get(), &row, condition);
  }
  if (r != 0) return r;
  O_Format& format = Col->Get_Cell_format(Row_No);
  if (Col->F_Disable_Prefix != kLogicTrue) r = Check_Code_Prefix(code, dict);
  if (r == 0 && row.Is_Not_Held_Rec() == kLogicFalse) {
    r = kErr_Code_Marked_Held;
    if (Use_Alternate == kLogicTrue && row.Fld_Is_Exist("S_ALTERNATE_ID") != nullptr) {
      const std::string alternate = row.get_text("S_ALTERNATE_ID");
      if (!Is_Empty_Text(alternate)) {
        // As with controls, the alternate goes into the cell first, because the nested call reads
        // the code from the cell.
        Col->Set_AsText(Row_No, alternate);
        return Valid_Cell_Key_Id(Col, Row_No, Must_Exist, Filter, Tbl_Flds, Use_Alternate, Include_Summary);
      }
      Col->Set_AsText(Row_No, code);
    }
    return r;
  }
  // A dictionary can name its own detail field; "DETAILED" is used when it names none or when
  // there is no dictionary.
  const std::string detailed_name =
      dict != nullptr && !dict->Detailed_Fld_Name.empty() ? dict->Detailed_Fld_Name : std::string("DETAILED");
  // Anything but "1" counts as summary here, so the two level tests below must also ask for a
  // multi-level format, or plain codes would be refused.
  const bool summary = row.get_logic(detailed_name) != kLogicTrue;
  if (r == 0 && Col->f_detail_only == kLogicTrue && format.Max_levels() > 1 && summary) r = kErr_Summary_Not_Allowed;
  if (r == 0 && Check_Dict_Code_Access(session, code, dict != nullptr ? dict->Id() : Col->GetDict_ID()) == kLogicFalse)
    r = kErr_Code_Secured;
  // Unlike the test for controls, this one trusts the flag in the row and does not read the next
  // row; the dictionary's own setting for summary codes is not consulted.
  if (r == 0 && Include_Summary == kLogicFalse && Col->f_Summary_Accept_Trans == kLogicFalse &&
      format.Max_levels() > 1 && summary)
    r = kErr_Code_Summary;
  if (r != 0) return r;
  O_Flds copy;
  copy.Assign(row);
  // The related cells are filled only now, after the checks have passed, so a refused code leaves
  // them alone.
  r = Fill_Related_Cells(Col, Row_No, &copy);
  if (Tbl_Flds != nullptr) Tbl_Flds->Assign(copy);
  return r;
}

int O_Form::Allow_Col_Data(O_Column* Current_Col, const std::string& Master_Column_Id, int Row_No) {
  if (Current_Col == nullptr || Current_Col->Parent_Grid() == nullptr) return 0;
  O_Column* master = Current_Col->Parent_Grid()->get_column_by_id(Master_Column_Id);
  if (master == nullptr || !master->Valid_Row(Row_No) || !Current_Col->Valid_Row(Row_No)) return 0;
  // Only data without its master is refused: a filled cell next to an empty master cell gives the
  // error, while two empty cells or a filled master pass.
  if (master->Empty_Cell(Row_No) == kLogicTrue && Current_Col->Empty_Cell(Row_No) != kLogicTrue)
    return kErr_Master_Column_Empty;
  return 0;
}

// ---------------------------------------------------------------------------
// Related controls and cells

int O_Form::Related_Fill_Of(O_Control* control) {
  auto* basic = dynamic_cast<O_Basic_Control*>(control);
  if (basic == nullptr) return 0;
  // A slave that has slaves of its own, or that loads fields, reads its row again by its new code
  // and passes it on, which carries the fill down the chain.
  if (!basic->Slave_Ctrls().empty() || basic->load_flds() == kLogicTrue) return Fill_Controls_By_Master_Control(basic);
  O_Dict* dict = basic->GetDictionary();
  if (dict == nullptr || dict->Table_Info() == nullptr || dict->Name_AFld_Name.empty()) return 0;
  if (basic->Empty_Data() == kLogicTrue || basic->GetMaster_Comp_Id().empty()) return 0;
  O_Flds row;
  // A code that cannot be read here is not reported as an error; the slave simply keeps what its
  // master gave it.
  if (Get_Dict_Code_Rec(dict, basic->GetAsText(), "", row, basic->F_Disable_Prefix) != 0) return 0;
  return Fill_Related_Controls(basic, &row);
}

// Fills each slave from the master's row and then, through Related_Fill_Of, whatever depends on
// that slave. Null or empty Flds means that the master has no code, and the slaves are reset.
int O_Form::Fill_Related_Controls(O_Control* MCont, const O_Flds* Flds) {
  if (MCont == nullptr) return 0;
  Depth_Guard depth(g_slave_depth);
  if (depth.too_deep()) return 0;
  // The hint is set before the cast, so controls that cannot have slaves get theirs too.
  MCont->Assign_Hint_from_Flds(Flds);
  auto* master = dynamic_cast<O_Basic_Control*>(MCont);
  if (master == nullptr) return 0;
  const bool loading = Running_State(foLoadFromDisk) == kLogicTrue;
  int result = 0;
  // The loop runs over a copy of the list, so nested fills cannot disturb it.
  for (const std::string& id : TStringList(master->Slave_Ctrls())) {
    auto* slave = dynamic_cast<O_Control*>(Get_Control(Upper_Text(Trim_Text(id))));
    // A name that finds no control, or the master itself, is passed over, which also cuts the
    // shortest possible ring.
    if (slave == nullptr || slave == MCont) continue;
    // While the form loads from disk, a slave saved there keeps its stored value and is not
    // overwritten from the master.
    if (slave->F_Saved2Disk && loading) continue;
    if (Flds == nullptr || Flds->count() == 0) slave->Init_Data();
    // An error does not stop the loop, so the remaining slaves are still filled; if several fail,
    // the last error is returned.
    if (const int e = slave->Fill_From_Flds(Flds, 1); e != 0) result = e;
    if (const int e = Related_Fill_Of(slave); e != 0) result = e;
  }
  return result;
}

int O_Form::Fill_Controls_By_Master_Control(O_Control* MCont) {
  if (MCont == nullptr) return 0;
  MCont->DoScreen2Buffer();
  O_Dict* dict = MCont->GetDictionary();
  // Without a code or a dictionary there is no row to fill from, so the slaves are reset.
  if (MCont->Empty_Data() == kLogicTrue || dict == nullptr) return Fill_Related_Controls(MCont, nullptr);
  MCont->Do_Filter_Event();
  O_Flds row;
  // A failed read is handled like an empty master: data of an earlier code must not stay beside a
  // code that was not found.
  if (Get_Dict_Code_Rec(dict, MCont->GetAsText(), MCont->Valid_Filter(), row, MCont->F_Disable_Prefix) != 0)
    return Fill_Related_Controls(MCont, nullptr);
  return Fill_Related_Controls(MCont, &row);
}

// Works in the opposite direction to the fills above: the slave looks up its master and fetches
// its own value, leaving the master's other slaves alone.
int O_Form::Fill_Slave_Control_By_Master_Control(O_Control* Cont) {
  if (Cont == nullptr) return 0;
  auto* master = dynamic_cast<O_Control*>(Get_Control(Upper_Text(Cont->Master_Ctrl_ID())));
  O_Flds row;
  // The tests run from left to right, so the read is reached only with a master that has both a
  // code and a dictionary. If one of them fails, the slave is reset and the result is 0.
  if (master == nullptr || master->Empty_Data() == kLogicTrue || master->GetDictionary() == nullptr ||
      Get_Dict_Code_Rec(master->GetDictionary(), master->GetAsText(), "", row, master->F_Disable_Prefix) != 0) {
    Cont->Init_Data();
    return 0;
  }
  const int r = Cont->Fill_From_Flds(&row, 1);
  master->Assign_Hint_from_Flds(&row);
  return r;
}

int O_Form::Fill_Slave_Column(O_Column* Col, int Row_No) {
  if (Col == nullptr || Col->Parent_Grid() == nullptr || Col->Master_Col_Id().empty()) return 0;
  O_Custom_Grid* grid = Col->Parent_Grid();
  O_Column* master = grid->get_column_by_id(Col->Master_Col_Id());
  if (master == nullptr || !Col->Valid_Row(Row_No)) return 0;
  O_Flds row;
  const std::unique_ptr<O_Flds> keys = master->Master_Flds(Row_No);
  // The master's row is read by its key values in this grid row; if that fails, the cell is
  // cleared so that it shows nothing left from another code.
  if (Get_Table_Info_Rec(Getsession_id(), master->GetMaster_Table_Info(), keys.get(), &row, "") != 0) {
    Col->Init_Cell(Row_No);
  } else {
    Col->Fill_From_Flds(Row_No, &row, 1);
  }
  // Runs after either branch, so that a form control tied to the cell follows a cleared value as
  // well as a filled one.
  grid->Display_Related_Form_Control(Col, Row_No);
  return 0;
}

// The grid's counterpart of Fill_Related_Controls. A filled column that has its own master table
// is validated, which leads back here for the columns that depend on it; the depth guard ends
// rings.
int O_Form::Fill_Related_Cells(O_Column* Sender, int Row_No, const O_Flds* Flds) {
  if (Sender == nullptr || Sender->Parent_Grid() == nullptr) return 0;
  Depth_Guard depth(g_slave_depth);
  if (depth.too_deep()) return 0;
  Sender->Assign_Hint_from_Flds(Row_No, Flds);
  O_Custom_Grid* grid = Sender->Parent_Grid();
  const std::string id = Upper_Text(Sender->ID());
  const std::string name = Upper_Text(Sender->objectName().toStdString());
  int result = 0;
  for (int i = 0; i < grid->Cols().Col_Count(); ++i) {
    O_Column* column = grid->Cols().Get_Item(i);
    if (column == nullptr || column == Sender) continue;
    const std::string master = Upper_Text(column->Master_Col_Id());
    // A column can name its master by id or by object name, and both are compared in upper case.
    // Columns without a master are skipped first, since an empty name could equal an empty id.
    if (master.empty() || (master != id && master != name)) continue;
    // The cell is cleared before it is filled, so an old value cannot survive when Flds is null or
    // lacks the field.
    column->Init_Cell(Row_No);
    column->Fill_From_Flds(Row_No, Flds);
    // The code is optional in this validation, so a related cell that was left empty raises no
    // error.
    if (column->GetMaster_Table_Info() != nullptr)
      result = Valid_Cell_Key_Id(column, Row_No, kLogicFalse, "", nullptr, kLogicTrue, kLogicFalse);
    grid->Display_Related_Form_Control(column, Row_No);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Client controls and columns shown in place of their main control

void O_Form::Validate_Main_Ctrl(O_PreControl* Sender, T_Logic& Ok) {
  auto* client = dynamic_cast<O_Control*>(Sender);
  auto* main = client != nullptr ? dynamic_cast<O_Control*>(client->Main_Control()) : nullptr;
  // Without a main control Ok keeps the value the caller gave it.
  if (main == nullptr) return;
  // The main control validates its own content, so the client's text has to be copied over first.
  main->SetAsText(client->GetAsText());
  Ok = main->DoValidate();
}

void O_Form::PreValidate_Main_Ctrl(O_PreControl* Sender, T_Logic& Ok) {
  auto* client = dynamic_cast<O_Control*>(Sender);
  auto* main = client != nullptr ? dynamic_cast<O_Control*>(client->Main_Control()) : nullptr;
  if (main == nullptr) return;
  // The copy is needed here too, as this step can run before Validate_Main_Ctrl has passed the
  // text on.
  main->SetAsText(client->GetAsText());
  Ok = main->DoPreValidate();
}

void O_Form::Validate_Main_Column(O_Column* Col, int Row_No, T_Logic& Ok) {
  auto* main = Col != nullptr ? dynamic_cast<O_Column*>(Col->Main_Control()) : nullptr;
  // The row must be valid in both columns, since it is read from one and written to the other;
  // otherwise Ok stays unchanged.
  if (main == nullptr || !main->Valid_Row(Row_No) || !Col->Valid_Row(Row_No)) return;
  main->Set_AsText(Row_No, Col->Get_AsText(Row_No));
  Ok = main->Validate_Cell(Row_No);
}

void O_Form::PreValidate_Main_Column(O_Column* Col, int Row_No, T_Logic& Ok) {
  auto* main = Col != nullptr ? dynamic_cast<O_Column*>(Col->Main_Control()) : nullptr;
  if (main == nullptr || !main->Valid_Row(Row_No) || !Col->Valid_Row(Row_No)) return;
  // The main cell takes the client's text even if the check that follows refuses it; the verdict
  // is handed back only through Ok.
  main->Set_AsText(Row_No, Col->Get_AsText(Row_No));
  Ok = main->PreValidate_Cell(Row_No);
}

}  // namespace vdo
