// The basic business object: creation, loads, the save with its automatic
// numbering and operation log, the update of chosen columns and the delete.
#include "modules/basic_class.h"

#include <memory>
#include <utility>

#include "core/codec.h"
#include "core/globals.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/auto_number.h"
#include "data/dict.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "data/statements.h"
#include "data/table_info.h"
#include "session/trans_log.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Creation and identity

int O_Abs_Basic_Class::Create(std::string& error) {
  const int rc = O_Abs_Class::Create(error);
  // The session id and op_error are set whatever rc says, so they are in place even after the base
  // creation has failed.
  Store_Session_Id(Default_Session_Id());
  op_error = 0;
  return rc;
}

void O_Abs_Basic_Class::Read_Settings(Def_Object& top) {
  O_Abs_Class::Read_Settings(top);
  // Only texts are stored here. Bind_Handlers resolves the four handlers and checks the two
  // property names; After_Create_Class then sets ID_Prop and Date_prop.
  top.text("ID_Prop", f_id_prop_name);
  top.text("Date_prop", f_date_prop_name);
  top.text("Before_Save", f_before_save_name);
  top.text("After_Save", f_after_save_name);
  top.text("Before_Delete", f_before_delete_name);
  top.text("After_Delete", f_after_delete_name);
}

void O_Abs_Basic_Class::Bind_Handlers(Def_Object& top, int first) {
  O_Abs_Class::Bind_Handlers(top, first);
  const O_Class_Handlers& handlers = Handlers();
  // Each row ties a definition key to the stored name and to the event member it fills, by
  // address, so the loop below writes straight into the object. A further event needs a row here
  // and a read in Read_Settings.
  const std::pair<const char*, std::pair<const std::string*, t_logic_event*>> events[] = {
      {"Before_Save", {&f_before_save_name, &Before_Save}},
      {"After_Save", {&f_after_save_name, &After_Save}},
      {"Before_Delete", {&f_before_delete_name, &Before_Delete}},
      {"After_Delete", {&f_after_delete_name, &After_Delete}},
  };
  for (const auto& [key, event] : events) {
    const std::string& name = *event.first;
    // A handler is optional: without a name the event stays as it is, and the Do_ methods and the
    // delete test it before calling.
    if (name.empty()) continue;
    *event.second = handlers.Find<T_Logic&>(*this, name);
    if (!*event.second) top.fail(key, "no handler \"" + name + "\" in class " + Class_Name());
  }
  // The code and date properties must be components the definition made.
  if (!f_id_prop_name.empty() && Get_Prop(f_id_prop_name) == nullptr && component_named(f_id_prop_name) == nullptr)
    top.fail("ID_Prop", "no property \"" + f_id_prop_name + "\"");
  if (!f_date_prop_name.empty() && Get_Prop(f_date_prop_name) == nullptr &&
      component_named(f_date_prop_name) == nullptr)
    top.fail("Date_prop", "no property \"" + f_date_prop_name + "\"");
}

// The second way Bind_Handlers accepts a property name, tried when Get_Prop does not find it. Only
// the name asked for is trimmed and upper-cased here, as the component supplies Upper_Name().
O_Abs_Property* O_Abs_Basic_Class::component_named(const std::string& name) const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* prop = dynamic_cast<O_Property*>(Components(i)); prop != nullptr && prop->Upper_Name() == Trim_Upper(name))
      return prop;
  return nullptr;
}

void O_Abs_Basic_Class::After_Create_Class() {
  O_Abs_Class::After_Create_Class();
  Class_Type = MASTER_CLASS;
  Rec_Exist = kLogicFalse;
  Trans_Tables.clear();
  // ID_Prop may stay null, and its users test for that: such an object gets no automatic number
  // and its log entries carry no DICT_ID or DICT_VAL.
  if (!f_id_prop_name.empty()) ID_Prop = Get_Prop(f_id_prop_name);
  if (!f_date_prop_name.empty()) Date_prop = Get_Prop(f_date_prop_name);
}

std::string O_Abs_Basic_Class::Get_Class_Dict_Id() const {
  // The object's own dictionary wins; the code property's serves only when that text is empty.
  if (Is_Empty_Text(Dict_Id) && ID_Prop != nullptr) return ID_Prop->Dict_Id();
  return Dict_Id;
}

std::string O_Abs_Basic_Class::owner_form_name() const {
  // A name set explicitly wins over the owner's. When the result is empty, Log_Operation leaves
  // out the whole "From:" text.
  if (F_owner_form_name.empty() && Owner != nullptr) return Owner->Name();
  return F_owner_form_name;
}

void O_Abs_Basic_Class::Init_Data() {
  O_Abs_Class::Init_Data();
  // number_code works only while Rec_Exist is kLogicFalse, so without this reset an object emptied
  // after a load could not be numbered as a new record.
  Rec_Exist = kLogicFalse;
}

void O_Abs_Basic_Class::Init_Rec_Info() {
  O_Abs_Class::Init_Rec_Info();
  Rec_Exist = kLogicFalse;
}

// ---------------------------------------------------------------------------
// Properties by id or column

std::string O_Abs_Basic_Class::get_prop_astext(std::string_view prop_id) const {
  const O_Abs_Property* prop = Get_Prop(prop_id);
  // An unknown id reads as an empty text, so a caller cannot tell it from an empty property.
  return prop != nullptr ? prop->AsText() : "";
}

std::string O_Abs_Basic_Class::get_fld_name_astext(std::string_view fld_name) const {
  const O_Abs_Property* prop = Properties.Get_By_Fld_Name(fld_name);
  return prop != nullptr ? prop->AsText() : "";
}

void O_Abs_Basic_Class::set_prop_astext(std::string_view prop_id, const std::string& v) {
  if (O_Abs_Property* prop = Get_Prop(prop_id)) prop->SetAsText(v);
}

void O_Abs_Basic_Class::Set_Key_Prop(std::string_view Prop_Id, int Key_Order) {
  if (O_Abs_Property* prop = Get_Prop(Prop_Id)) prop->Key_order = Key_Order;
}

void O_Abs_Basic_Class::Set_Signature(std::string_view Prop_Id, std::unique_ptr<O_Value> Signature) {
  O_Abs_Property* prop = Get_Prop(Prop_Id);
  // An unknown id or a null Signature changes neither the value nor the flag. The parameter owns
  // the signature, which is freed on return.
  if (prop == nullptr || !Signature) return;
  prop->Value().Assign(Signature.get());
  prop->Is_Signature = kLogicTrue;
}

// ---------------------------------------------------------------------------
// Loads and existence

T_Logic O_Abs_Basic_Class::Flds_Is_Exist(const O_Flds& Keys, T_Logic /*Match_Exact*/) {
  const O_Table_Info* table = Table_Info();
  // No target row is passed, as only the result code matters: anything but 0, or no table, counts
  // as absent. The answer is also left in Rec_Exist, which number_code, Del_From_Disk and
  // Log_Operation read, so a mere check changes the object's state.
  Rec_Exist = table != nullptr && Get_Table_Info_Rec(session_id(), table, &Keys, nullptr, "") == 0 ? kLogicTrue
                                                                                                   : kLogicFalse;
  return Rec_Exist;
}

T_Logic O_Abs_Basic_Class::Key_Is_Exist() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  return Flds_Is_Exist(*keys, kLogicTrue);
}

T_Logic O_Abs_Basic_Class::Disk2Class_By_filter(const O_Flds& Keys, const std::string& filter) {
  T_Logic found = kLogicFalse;
  if (const O_Table_Info* table = Table_Info()) {
    O_Flds row;
    // The record is read into a local row and copied only on success; a miss leaves the property
    // values alone but still sets Rec_Exist to kLogicFalse.
    if (Get_Table_Info_Rec(session_id(), table, &Keys, &row, filter) == 0) {
      found = kLogicTrue;
      Copy_Flds2Class(row);
      Init_Swap_Data();
    }
  }
  Rec_Exist = found;
  return found;
}

T_Logic O_Abs_Basic_Class::Disk2Class_By_Flds(const O_Flds& Keys, T_Logic /*Match_Exact*/) {
  return Disk2Class_By_filter(Keys, "");
}

T_Logic O_Abs_Basic_Class::Disk2Class_By_Key() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  return Disk2Class_By_Flds(*keys, kLogicTrue);
}

T_Logic O_Abs_Basic_Class::Copy_Disk2Class() { return Disk2Class_By_Key(); }

T_Logic O_Abs_Basic_Class::Copy_Next2Class() {
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  O_Flds row;
  // The ">" asks for the record after the current key. On a non-zero result nothing is copied and
  // the object keeps its present values.
  if (Get_Rec_By_Key_Compare(session_id(), Table_Info(), *keys, &row, ">", "", "") != 0) return kLogicFalse;
  Copy_Flds2Class(row);
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Saving

T_Logic O_Abs_Basic_Class::Do_Before_Save() {
  T_Logic verdict = kLogicTrue;
  if (Before_Save) Before_Save(verdict);
  // Only kLogicFalse refuses. Whatever else a handler leaves in the verdict becomes kLogicTrue,
  // because callers compare with that value.
  return verdict == kLogicFalse ? kLogicFalse : kLogicTrue;
}

T_Logic O_Abs_Basic_Class::Do_After_Save() {
  T_Logic verdict = kLogicTrue;
  if (After_Save) After_Save(verdict);
  return verdict == kLogicFalse ? kLogicFalse : kLogicTrue;
}

void O_Abs_Basic_Class::get_saved_flds(O_Flds& saved_flds) {
  // Collects from the object's current state, so it must run after numbering, and again after each
  // renumbering: the code can appear among the properties and among the key fields. Saved_Flds
  // must still be filled here; Save2Disk clears it after the save.
  O_Flds part;
  copy_Class2Flds(kLogicTrue, part);
  saved_flds.Add_Flds(part);
  saved_flds.Add_Flds(*Key_Flds());
  O_Flds extra;
  Add_Extra_Saved_Flds(extra);
  saved_flds.Add_Flds(extra);
  saved_flds.Add_Text_Fld("REC_OWNER", Rec_Owner);
  saved_flds.Add_Flds(Saved_Flds);
}

int O_Abs_Basic_Class::Fill_Auto_Number_Props() { return number_code(""); }

// An empty `taken` asks for a first number, otherwise for one beyond that refused code. The result
// 0 covers both a new code and a case where no numbering applies; save_record tells them apart by
// looking at ID_Prop again.
int O_Abs_Basic_Class::number_code(const std::string& taken) {
  if (Rec_Exist != kLogicFalse || ID_Prop == nullptr) return 0;
  O_Dict* dict = ID_Prop->Dictionary;
  if (dict == nullptr || dict->Auto_Number() != kLogicTrue) return 0;
  // On a first numbering a code already filled in is kept. On a repeat ID_Prop still holds the
  // refused code, so the test must not stop the replacement.
  if (taken.empty() && ID_Prop->Empty_Data() != kLogicTrue) return 0;
  O_Table_Info* table = Table_Info();
  if (table == nullptr) return 0;
  const std::string date = Date_prop != nullptr ? Date_prop->AsDate() : "";

  std::string lead = Get_Dict_System_Prefix(dict);
  if (!dict->Prefix_Dict_Id.empty()) {
    for (int i = 0; i < Properties.count(); ++i) {
      O_Abs_Property* prop = Properties.Get_Prop(i);
      if (prop->Dict_Id() != dict->Prefix_Dict_Id) continue;
      const std::string text = prop->AsText();
      // A zero-padded prefix counts only at full length: with Length() 3, "007" joins the lead and
      // "7" does not. The search ends at the first property of that dictionary either way.
      if (prop->Format().Pad_Zero() != kLogicTrue || Text_Length(text) == prop->Format().Length()) lead += text;
      break;
    }
  }

  // The numbering scans the object's own table.
  O_Table_Info* const old_table = dict->Master_Table_Info();
  dict->SetMaster_Table_Info(table);
  std::string code;
  const std::string module = Owner_Module_Id();
  const int rc = Get_Next_Auto_Number(session_id(), module, dict, date, lead, code);
  // A code another station stored after this one was numbered: the read may
  // still see the older state of the table (its snapshot), so the code
  // after the taken one is the least to take.
  if (rc == 0 && !taken.empty() && !code.empty()) {
    const std::string after =
        Next_Auto_Number_After(dict, Auto_Number_Prefix(session_id(), module, dict, date, lead), taken);
    // Longer codes rank higher and equal lengths compare as text, because text order alone puts
    // "99" above "100". With taken "99", a stale code "99" and after "100", the sizes 2 and 3
    // differ, later is false and "100" is used.
    const bool later = code.size() != after.size() ? code.size() > after.size() : code > after;
    if (!later) code = after;
  }
  // Put back on a failed numbering too, as there is no return between the swap and this line.
  dict->SetMaster_Table_Info(old_table);
  if (rc == 0) ID_Prop->SetAsText(code);
  return rc;
}

std::unique_ptr<O_Abs_Basic_Class::Save_State> O_Abs_Basic_Class::Keep_Save_State() const {
  auto state = std::make_unique<Save_State>();
  state->record_key = Record_Key;
  state->rec_exist = Rec_Exist;
  if (ID_Prop != nullptr) {
    // The code gets a value object of its own, since numbering overwrites the one in the property.
    // Without ID_Prop it stays null, which Restore_Save_State tests.
    state->code = std::make_unique<O_Value>();
    state->code->Assign(&ID_Prop->Value());
  }
  return state;
}

void O_Abs_Basic_Class::Restore_Save_State(const Save_State& state) {
  Record_Key = state.record_key;
  Rec_Exist = state.rec_exist;
  if (ID_Prop != nullptr && state.code) ID_Prop->Value().Assign(state.code.get());
}

int O_Abs_Basic_Class::Save2Disk() {
  // Taken before the Before_Save handler and the numbering can change anything. It covers the
  // record key, Rec_Exist and the code only; other properties a handler changes are not put back.
  const std::unique_ptr<Save_State> before = Keep_Save_State();
  // This start value is the result when Before_Save refuses. A master class skips that handler
  // here and goes straight to save_record.
  int result = kErr_Rollback;
  if (Is_Master_Class() || Do_Before_Save() == kLogicTrue) result = save_record();
  // Cleared after success and failure alike, so fields added for one save do not enter the next.
  Saved_Flds.clear_data();
  if (result != 0) {
    // The caller's transaction must not commit a half-done save, and what
    // the save gave the object went with it.
    Restore_Save_State(*before);
    Set_Session_Error_No(session_id(), result);
  }
  return result;
}

int O_Abs_Basic_Class::save_record() {
  // Must be worked out before Fill_Auto_Number_Props, which fills the empty code.
  const bool numbered = Rec_Exist == kLogicFalse && ID_Prop != nullptr && ID_Prop->Empty_Data() == kLogicTrue;
  // Stations numbering this table take turns from the numbering to the
  // insert, so that they are not given one code; the turn is asked for in
  // the numbering's own statement.
  std::unique_ptr<Auto_Number_Turn> turn;
  if (numbered && ID_Prop->Dictionary != nullptr && ID_Prop->Dictionary->Auto_Number() == kLogicTrue)
    turn = std::make_unique<Auto_Number_Turn>(session_id(), Table_Info(), Auto_Number_Turn::Taken::with_numbering);
  int result = Fill_Auto_Number_Props();
  if (result != 0) return result;
  // True only if the numbering turned an empty code into a filled one. For a code "15" typed by
  // the user both flags are false, and Key_Is_Exist chooses between update and insert.
  const bool got_code = numbered && ID_Prop->Empty_Data() == kLogicFalse;

  O_Flds saved;
  get_saved_flds(saved);
  // A code just numbered belongs to a new record: a row holding it was
  // stored by another station meanwhile and must not be overwritten (the
  // insert is refused and numbered again instead).
  const T_Logic existed = got_code ? kLogicFalse : Key_Is_Exist();
  if (existed == kLogicTrue) {
    const O_Table_Info* table = Table_Info();
    if (Record_Key.empty()) {
      // Filled without a load: the row's own S_SERIAL finds it.
      const std::unique_ptr<O_Flds> keys = Key_Flds();
      O_Flds row;
      if (Get_Table_Info_Rec(session_id(), table, keys.get(), &row, "") == 0) Record_Key = row.AsText("S_SERIAL");
      // The key was found a moment ago, but this read gave no serial, so there is no row the
      // update could be tied to.
      if (Record_Key.empty()) return kErr_Rec_Changed;
      saved.put_text("S_SERIAL", Record_Key);
    }
    result = Update_Table_Info_Rec_By_Serial(session_id(), table, saved, Record_Key);
    // The update goes by serial, not by key. If the loaded row was deleted and another stored
    // under the same key, the old serial matches nothing, and the caller is told that the record
    // changed.
    if (result == kErr_No_Data) result = kErr_Rec_Changed;
  } else {
    result = insert_record(saved, got_code);
  }
  // Ends the turn as soon as the row is written, before the After_Save handler and the log, so
  // other stations do not wait for those. Earlier returns release it through the unique_ptr.
  turn.reset();
  if (result != 0) return result;

  if (!Is_Master_Class() && Do_After_Save() != kLogicTrue) {
    // The row is already written at this point; the error makes the caller roll back, and
    // Save2Disk restores the object.
    result = kErr_Rollback;
  } else {
    result = Log_Operation(existed == kLogicTrue ? foSaveModify : foSaveAdd);
  }
  // Set after Log_Operation, which passes Rec_Exist on as it stood before an insert. It is set on
  // failure as well, and Save2Disk then puts the old value back.
  Rec_Exist = kLogicTrue;
  return result;
}

int O_Abs_Basic_Class::insert_record(O_Flds& saved, bool numbered) {
  // One serial serves all tries; only the code changes between them.
  Record_Key = Get_Session_Unique_Id(session_id());
  saved.put_text("S_SERIAL", Record_Key);
  if (!numbered) return Add_Table_Info_Rec(session_id(), Owner_Module_Id(), Table_Info(), saved);
  // Another station may store the numbered code first: the insert is then
  // refused and the code after the taken one tried, until one is free. The
  // last try is an ordinary insert, whose refusal fails the save.
  for (int tries = 1;; ++tries) {
    // If kNumbering_Tries were 3, tries 1 and 2 would run with the duplicate expected and try 3
    // would be the ordinary insert.
    if (tries == kNumbering_Tries) return Add_Table_Info_Rec(session_id(), Owner_Module_Id(), Table_Info(), saved);
    int rc = 0;
    {
      // The inner block limits this object's life to the one insert, so the numbering below runs
      // without it.
      const Duplicate_Key_Expected duplicate_expected;
      rc = Add_Table_Info_Rec(session_id(), Owner_Module_Id(), Table_Info(), saved);
    }
    // Success leaves here too; only a code already stored leads to another round.
    if (rc != kErr_Code_Exists) return rc;
    rc = number_code(ID_Prop->AsText());
    if (rc != 0) return rc;
    // The collected fields still hold the refused code, so the set is built anew. Clearing also
    // removes S_SERIAL, which is why it is put in again.
    saved.clear_data();
    get_saved_flds(saved);
    saved.put_text("S_SERIAL", Record_Key);
  }
}

int O_Abs_Basic_Class::Update_Flds(const std::string& Prop_List) {
  O_Flds set;
  std::size_t start = 0;
  // The "<=" admits the last piece. For "A;B" the first pass ends at 1, the second starts at 2 and
  // ends at 3, and start 4 stops the loop. Empty pieces and unknown ids are skipped.
  while (start <= Prop_List.size()) {
    const std::size_t end = std::min(Prop_List.find(';', start), Prop_List.size());
    const std::string id = Trim_Text(std::string_view(Prop_List).substr(start, end - start));
    if (const O_Abs_Property* prop = id.empty() ? nullptr : Get_Prop(id))
      set.Add_Fld(prop->Fld_Name(), &prop->Value());
    start = end + 1;
  }
  // A missing record gives 0, the same as a successful update. Passing this test also proves that
  // Table_Info() gave a table, as Flds_Is_Exist answers kLogicFalse without one.
  if (Key_Is_Exist() != kLogicTrue) return 0;
  const O_Table_Info* table = Table_Info();
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  return Update_Table_Flds_Std(session_id(), table->Name(), keys.get(), "", set, nullptr, 0);
}

// ---------------------------------------------------------------------------
// Deleting

int O_Abs_Basic_Class::Del_From_Disk() {
  if (Key_Is_Exist() != kLogicTrue || Rec_Exist != kLogicTrue) return 0;
  T_Logic verdict = kLogicTrue;
  if (!Is_Master_Class() && Before_Delete) {
    Before_Delete(verdict);
    // A refusal by the handler returns 0, just like a record that does not exist; the caller
    // cannot tell these from a completed delete.
    if (verdict == kLogicFalse) return 0;
  }
  const std::unique_ptr<O_Flds> keys = Key_Flds();
  const int result = Delete_Table_Info_Recs(session_id(), Table_Info(), keys.get(), "");
  // Receives the same verdict variable. If the handler sets it to kLogicFalse, the log entry is
  // left out, but the returned result is still that of the delete.
  if (!Is_Master_Class() && After_Delete) After_Delete(verdict);
  if (verdict != kLogicFalse) Log_Operation(foDelete);
  return result;
}

// ---------------------------------------------------------------------------
// The operation log

int O_Abs_Basic_Class::Log_Operation(T_Form_Operation operation) {
  O_Flds flds;
  Add_Form_Name_Flds(session_id(), Get_Class_Dict_Id(), Utf8_To_Cp1256("داخلي "), "Internal", flds);
  Add_Form_Op_Flds(operation, Rec_Exist, flds);
  const std::string form = owner_form_name();
  if (!form.empty()) {
    // With form "ORDERS", key "12" and no operation, FORM_ANAME gets "-From:ORDERS -Key:12" added
    // to the name already there.
    std::string text = "From:" + form;
    if (!owner_form_key.empty()) text += " -Key:" + owner_form_key;
    if (owner_form_op != foNone) text += " -Op:" + Get_Form_Op_Name(Main_Data().Current_Language, owner_form_op);
    flds.put_text("FORM_ANAME", flds.AsText("FORM_ANAME") + "-" + text);
  }
  if (ID_Prop != nullptr) {
    flds.Add_Text_Fld("DICT_ID", ID_Prop->Dict_Id());
    flds.Add_Text_Fld("DICT_VAL", ID_Prop->AsText());
    // When the code is not the first part of the key, the part just before it is logged as its
    // type: with Key_order 2 that is the property Get_Key_Prop(1) finds.
    if (ID_Prop->Key_order > 1)
      if (const O_Abs_Property* type = Get_Key_Prop(ID_Prop->Key_order - 1))
        flds.Add_Text_Fld("DICT_VAL_TYPE", type->AsText());
  }
  flds.Add_Text_Fld("OP_CATEGORY", "0");
  // save_record returns this result as its own, so a log entry that cannot be written fails the
  // whole save.
  return Write_Trans_Log(session_id(), Owner_Module_Id(), flds);
}

}  // namespace vdo
