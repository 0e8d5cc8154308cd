// Writing the shown record into the database and taking it out again: the
// master row, the rows of the screen's extra master tables, the grid rows,
// a new record's automatic number, and the matching deletes.
//
// Every routine here runs inside the session transaction of the save cycle
// (save_cycle.cpp) or of the delete action, which shows the messages and
// commits or rolls back. A failure ends the write at once and leaves its
// number as the session's error number, which also stops every later
// statement of the transaction; nothing here asks the user anything or
// runs schema statements.
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "forms/engine/data_form.h"
#include "grids/columns/column.h"
#include "grids/grid/custom_grid.h"
#include "session/captions.h"

namespace vdo {

namespace {

// The control as a data control of the header: not a grid, not a column.
O_Control* Header_Control(O_CustomControl* control) {
  if (dynamic_cast<O_Custom_Grid*>(control) != nullptr || dynamic_cast<O_Column*>(control) != nullptr) return nullptr;
  return dynamic_cast<O_Control*>(control);
}

// "1" when the table's declaration names the column.
bool Table_Declares(const O_Table_Info* table, const std::string& column) {
  if (table == nullptr) return false;
  const Table_Schema* schema = Find_Table_Schema(table->Name());
  if (schema == nullptr) return false;
  for (const Schema_Column& declared : schema->columns)
    if (declared.name == column) return true;
  return false;
}

// A copy of each field of `from` that `into` lacks.
void Add_Missing(O_Flds& into, const O_Flds& from) {
  for (int i = 0; i < from.count(); ++i)
    if (const O_Fld* fld = from.Get(i); fld != nullptr && into.Fld_Is_Exist(fld->Name()) == nullptr)
      into.Add_Fld(fld->Name(), fld->Value());
}

}  // namespace

// ---------------------------------------------------------------------------
// One write

int O_Form::Save_Master_Rec() {
  const std::string session = Getsession_id();
  int r = Saved_Data_Empty();
  if (r == 0) {
    r = Save_Form2Disk();
    if (r == 0) {
      Add_Form_Data2Menu();
      Add_Form_Data2Dict();
    }
  }
  if (const int err = Get_Session_Error_No(session); err != 0) r = err;
  else if (r != 0) Set_Session_Error_No(session, kErr_Rollback);
  F_Op_Error = r;
  return r;
}

int O_Form::Save_Form2Disk() {
  const int r = Save_Header_Data();
  return r == 0 ? Save_Grids_Data() : r;
}

// ---------------------------------------------------------------------------
// The header

int O_Form::Save_Header_Data() {
  const std::string session = Getsession_id();
  const std::string module = GetOwner_Module_Id();
  Adjust_Extra_Master_Tables();
  O_Table_Info* master = Master_Table_Info();
  std::unique_ptr<O_Flds> K = Form_Key_Flds();
  O_Flds A;
  O_Flds L;
  O_Control* C = nullptr;
  int r = 0;
  Copy_Form2Table_Flds(A, L, nullptr);
  if (A.count() > 0 || L.count() > 0) {
    Add_Missing(A, *K);
    Add_Missing(A, L);
    if (Table_Declares(master, "IS_TEMPLATE")) A.Add_Logic_Fld("IS_TEMPLATE", F_Is_Template);
    DoSaved_Flds_Event(A);
    set_approve_flds(A);
    if (F_RecExist == kLogicTrue) {
      if (f_update_by_key == kLogicTrue || F_Record_Key.empty()) r = Update_Table_Info_Recs(session, master, K.get(), A);
      else r = Update_Table_Info_Rec_By_Serial(session, master, A, F_Record_Key);
    } else {
      if (F_Not_Main_Dict_Form != kLogicTrue) C = Key_Control();
      // Stations numbering this table take turns from the numbering to
      // the insert, so that they are not given one code.
      const bool drawn = C != nullptr && C->Empty_Data() == kLogicTrue && C->Auto_Number() == kLogicTrue;
      std::unique_ptr<Auto_Number_Turn> turn;
      if (drawn) turn = std::make_unique<Auto_Number_Turn>(session, master);
      r = Fill_Auto_Number_Controls();
      if (r == 0 && Key_Is_Used() == kLogicTrue) {
        // A key typed by hand that names a stored record.
        if (C != nullptr) C->Init_Data();
        r = kErr_Cannot_Generate_Key;
      }
      if (r == 0) {
        if (A.Fld_Is_Exist("S_SERIAL") == nullptr) A.Add_Text_Fld("S_SERIAL", Get_Session_Unique_Id(session));
        F_Record_Key = A.AsText("S_SERIAL");
        r = Insert_Header_Row(A, C, drawn);
      }
    }
    if (r == 0) Record_Info2Params(A);
  }
  if (r == 0) {
    // The key fields after a number was drawn.
    const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
    for (O_Table_Info* table : Extra_Master_Tables_Info()) {
      if (Get_Session_Error_No(session) != 0) break;
      A.clear_data();
      L.clear_data();
      Copy_Form2Table_Flds(A, L, table);
      if (A.count() == 0 && L.count() == 0) continue;
      Add_Missing(A, *keys);
      Add_Missing(A, L);
      if (Table_Declares(table, "IS_TEMPLATE")) A.Add_Logic_Fld("IS_TEMPLATE", F_Is_Template);
      if (C != nullptr && !C->GetFld_Name_Arab().empty()) A.put_text(C->GetFld_Name_Arab(), C->AsText());
      r = Save_Table_Info_Rec(session, module, table, keys.get(), A);
      if (r != 0) break;
    }
  }
  if (r != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, r);
  if (r == 0) r = Get_Session_Error_No(session);
  return r;
}

void O_Form::Copy_Form2Table_Flds(O_Flds& AFlds, O_Flds& LFlds, O_Table_Info* Tbl_Info) {
  O_Table_Info* master = Master_Table_Info();
  const T_Language language = GetLanguage();
  for (O_CustomControl* custom : std::vector<O_CustomControl*>(Get_Controls())) {
    O_Control* control = Header_Control(custom);
    if (control == nullptr || !control->F_Saved2Disk) continue;
    const std::string arab = control->GetFld_Name_Arab();
    if (arab.empty()) continue;
    const bool other = control->Other_Table() == kLogicTrue;
    if (Tbl_Info == nullptr || Tbl_Info == master) {
      if (other) continue;
    } else if (!other || control->GetTable_Info() != Tbl_Info) {
      continue;
    }
    const std::string master_arab = control->GetMaster_FldName_Arab();
    const std::string master_latin = control->GetMaster_FldName_Latin();
    if (arab == "S_PARAM" && (!master_arab.empty() || !master_latin.empty())) {
      const std::string text = control->AsText();
      if (!master_arab.empty()) AFlds.put_text_param("S_PARAM", master_arab, text);
      if (!control->Single() && !master_latin.empty()) LFlds.put_text_param("S_PARAM", master_latin, text);
      continue;
    }
    control->DoScreen2Buffer();
    const std::string latin = control->GetFld_Name_Latin();
    if (!control->Single() && latin != arab) {
      if (AFlds.Fld_Is_Exist(arab) == nullptr) AFlds.Add_Fld(arab, control->Get_Buffer(ARABIC));
      if (!latin.empty() && LFlds.Fld_Is_Exist(latin) == nullptr) LFlds.Add_Fld(latin, control->Get_Buffer(LATIN));
    } else if (AFlds.Fld_Is_Exist(arab) == nullptr) {
      AFlds.Add_Fld(arab, control->Get_Buffer(language));
    }
  }
  if (Tbl_Info != nullptr) Add_Table_Key_Flds(Getsession_id(), Tbl_Info, AFlds);
  Adjust_Saved_Flds(AFlds);
}

void O_Form::Adjust_Saved_Flds(O_Flds& AFlds) {
  O_Dict* dict = FDict_ID.empty() ? nullptr : get_dict(FDict_ID);
  if (dict == nullptr || dict->Status != dtBasic) return;
  O_Table_Info* master = Master_Table_Info();
  if (master == nullptr || dict->Master_Table_Info() != master) return;
  const std::string& detailed = dict->Detailed_Fld_Name;
  const std::string& level = dict->Level_Fld_name;
  if (dict->Auto_Number() == kLogicTrue) {
    if (!detailed.empty()) AFlds.put_logic(detailed, kLogicTrue);
    if (!level.empty()) AFlds.put_text(level, "1");
    return;
  }
  if (!detailed.empty() && AFlds.Fld_Is_Exist(detailed) == nullptr) AFlds.Add_Logic_Fld(detailed, kLogicTrue);
  if (!level.empty() && AFlds.Fld_Is_Exist(level) == nullptr) AFlds.Add_Text_Fld(level, "1");
}

// ---------------------------------------------------------------------------
// Grids

int O_Form::Save_Grids_Data() {
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control))
      if (const int r = Save_Grid_Data(grid); r != 0) return r;
  return 0;
}

int O_Form::Save_Grid_Data(O_Custom_Grid* grid) { return grid->Save_Grid(); }

// ---------------------------------------------------------------------------
// Automatic number

int O_Form::Fill_Auto_Number_Controls() {
  if (F_Not_Main_Dict_Form == kLogicTrue) return 0;
  O_Control* C = Key_Control();
  if (C == nullptr) return 0;
  int r = 0;
  if (C->Empty_Data() == kLogicTrue && C->Auto_Number() == kLogicTrue) {
    r = Draw_Auto_Number(C);
    if (r == 0 && Key_Is_Used() == kLogicTrue) {
      C->Init_Data();
      r = kErr_Cannot_Generate_Key;
    }
  }
  if (r == 0 && C->Empty_Data() == kLogicTrue) r = kErr_Empty_Key_Control;
  return r;
}

int O_Form::Draw_Auto_Number(O_Control* C) { return Draw_Number(C, ""); }

std::string O_Form::Number_Lead_Prefix(O_Dict* D) {
  std::string prefix = Get_Dict_System_Prefix(D);
  if (D == nullptr || D->Prefix_Dict_Id.empty()) return prefix;
  if (auto* control = dynamic_cast<O_Control*>(Get_Control_By_Dict(Comp_Id(), D->Prefix_Dict_Id, kLogicTrue))) {
    const std::string text = control->AsText();
    O_Format& format = control->GetFormat();
    if (format.Pad_Zero() != kLogicTrue || Text_Length(text) == format.Length()) prefix += text;
  }
  return prefix;
}

int O_Form::Draw_Number(O_Control* C, const std::string& taken) {
  O_Dict* D = C->GetDictionary();
  if (D == nullptr) return 0;
  const std::string session = Getsession_id();
  const std::string module = GetOwner_Module_Id();
  std::string date = Main_Data().Today_Date;
  if (O_Control* date_control = Get_Date_Ctrl()) {
    date_control->DoScreen2Buffer();
    date = date_control->AsDate();
  }
  const std::string prefix = Number_Lead_Prefix(D);
  std::string code;
  if (Get_Next_Auto_Number(session, module, D, date, prefix, code) != 0 || code.empty())
    return kErr_Cannot_Generate_Key;
  // A code another station stored after this one was numbered: the read may
  // still see the older state of the table, so the code after the taken
  // one is the least to take.
  if (!taken.empty()) {
    const std::string after = Next_Auto_Number_After(D, Auto_Number_Prefix(session, module, D, date, prefix), taken);
    const bool later = code.size() != after.size() ? code.size() > after.size() : code > after;
    if (!later) code = after;
  }
  C->SetAsText(code);
  return 0;
}

int O_Form::Insert_Header_Row(O_Flds& A, O_Control* C, bool drawn) {
  const std::string session = Getsession_id();
  const std::string module = GetOwner_Module_Id();
  O_Table_Info* master = Master_Table_Info();
  const std::string key_field = C != nullptr ? C->GetFld_Name_Arab() : std::string();
  if (!key_field.empty()) A.put_text(key_field, C->AsText());
  if (!drawn || key_field.empty()) return Insert_Table_Info_Rec(session, module, master, A);
  // Another station may store the drawn code first: its unique key refuses
  // the insert and the code after the taken one is tried. The last try is
  // an ordinary insert, whose refusal fails the save.
  for (int tries = 1;; ++tries) {
    if (tries == kNumbering_Tries) return Insert_Table_Info_Rec(session, module, master, A);
    int r = 0;
    {
      const Duplicate_Key_Expected duplicate_expected;
      r = Insert_Table_Info_Rec(session, module, master, A);
    }
    if (r != kErr_Code_Exists) return r;
    if (Draw_Number(C, C->AsText()) != 0) {
      C->Init_Data();
      return kErr_Cannot_Generate_Key;
    }
    A.put_text(key_field, C->AsText());
  }
}

T_Logic O_Form::Key_Is_Used() {
  O_Table_Info* master = Master_Table_Info();
  if (master == nullptr) return kLogicFalse;
  const std::unique_ptr<O_Flds> keys = Form_Key_Flds();
  if (keys->count() == 0) return kLogicFalse;
  O_Flds row;
  return Get_Table_Info_Rec(Getsession_id(), master, keys.get(), &row, "") == 0 && row.count() > 0 ? kLogicTrue
                                                                                                  : kLogicFalse;
}

// ---------------------------------------------------------------------------
// Deleting

int O_Form::Del_Master_Rec() {
  if (const int r = Delete_From_Disk(); r != 0) return r;
  Delete_Form_Data_From_Menu();
  Delete_Form_Data_From_Dict();
  return 0;
}

int O_Form::Delete_From_Disk() {
  const int r = Delete_Header_Data();
  return r == 0 ? Delete_Grids_Data() : r;
}

int O_Form::Delete_Header_Data() {
  O_Table_Info* master = Master_Table_Info();
  if (master == nullptr || F_RecExist != kLogicTrue) return 0;
  const std::string session = Getsession_id();
  const std::unique_ptr<O_Flds> K = Form_Key_Flds();
  Delete_Table_Info_Recs(session, master, K.get(), "");
  Adjust_Extra_Master_Tables();
  for (O_Table_Info* table : Extra_Master_Tables_Info()) Delete_Table_Info_Recs(session, table, K.get(), "");
  return 0;
}

int O_Form::Delete_Grids_Data() {
  int r = 0;
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls()))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) r = grid->Delete_Grid();
  return r;
}

T_Logic O_Form::Confirm_Delete() {
  if (F_RecExist != kLogicTrue && FAType == READ_WRITE_ACCESS) return kLogicFalse;
  return confirm_msg(Get_Caption_AText("S_CONFIRM_DEL", Utf8_To_Cp1256("هل أنت متأكد   ?")),
                     Get_Caption_LText("S_CONFIRM_DEL", "Are You Sure ?"));
}

}  // namespace vdo
