// Master business objects: details collected at creation, the save and
// delete frame, loads of header and details, the in-memory form.
#include "modules/master_class.h"

#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/db_info.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/session_trans.h"
#include "data/table_info.h"
#include "modules/dict_trans.h"
#include "modules/module_config.h"
#include "session/session.h"

namespace vdo {

// Popping from the back fixes the order of destruction, which a vector's own destructor does not
// promise. It runs while the basic part of the master still exists.
O_PreMaster_Class::~O_PreMaster_Class() {
  while (!Detail_List.empty()) Detail_List.pop_back();
}

// ---------------------------------------------------------------------------
// Creation

int O_PreMaster_Class::Create(std::string& error) {
  // A connection forced before creation is dropped here, so `set_force_db_info` belongs after
  // `Create`.
  force_db_info = nullptr;
  if (const int rc = O_Abs_Basic_Class::Create(error); rc != 0) return rc;
  Init_Data();
  return 0;
}

void O_PreMaster_Class::Read_Settings(Def_Object& top) {
  O_Abs_Basic_Class::Read_Settings(top);
  top.logic("Use_Distr", Use_Distr);
}

void O_PreMaster_Class::After_Create_Class() {
  // The basic step comes first because it collects the properties of the definition.
  // `Add_Distr_Props` skips names already present, so a property from the definition wins over a
  // generated one.
  O_Abs_Basic_Class::After_Create_Class();
  Class_Type = MASTER_DETAIL_CLASS;
  if (Use_Distr == kLogicTrue) {
    // A schema change: masters are created outside transactions.
    Add_Distr_Columns(session_id(), Table_Info());
    Add_Distr_Props();
  }
}

void O_PreMaster_Class::Load_Props() {
  Load_Details();
  O_Abs_Basic_Class::Load_Props();
}

void O_PreMaster_Class::Load_Details() {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* attr = dynamic_cast<O_Detailed_Attributes*>(Components(i));
    // The name check makes a second call harmless. It ignores case, so descriptions named "Items"
    // and "ITEMS" give one detail, the first.
    if (attr == nullptr || Detail_By_Id(attr->Name()) != nullptr) continue;
    Add_Detail(O_Abs_Detail_Class::Attach_New(*this, *attr));
  }
}

void O_PreMaster_Class::Add_Detail(std::unique_ptr<O_Abs_Detail_Class> Detail) {
  // A refused detail is destroyed on return, since the parameter owns it. A caller must not go on
  // using a raw pointer to it without looking it up again.
  if (Detail->Detail_Attr != nullptr && Detail_By_Id(Detail->Detail_Attr->Name()) != nullptr) return;
  Detail_List.push_back(std::move(Detail));
}

void O_PreMaster_Class::Add_Distr_Props() {
  // When the dictionaries cannot be loaded, the master is left without these properties and
  // creation still goes on.
  if (Load_Module_Distr_Dicts(session_id(), Module_Id()) != 0) return;
  const O_module_Dict_List& dicts = Distr_Dict_List();
  for (int i = 0; i < dicts.count(); ++i) {
    O_Dict* dict = dicts.Get_Item(i);
    const std::string id = Trim_Upper(dict->Id());
    // For a `TMaster_Class` and a dictionary id " cc " this gives the property
    // "TMASTER_CLASS_DA_CC" on column "DA_CC".
    const std::string name = Trim_Upper(std::string(Class_Name()) + "_DA_" + id);
    if (Get_Prop(name) != nullptr) continue;
    auto prop = std::make_unique<O_Property>();
    prop->SetName(name);
    prop->SetDict_Id(id);
    prop->SetFld_Name("DA_" + id);
    prop->Saved = kLogicTrue;
    Add(std::move(prop));
  }
}

O_Abs_Detail_Class* O_PreMaster_Class::Get_Detail_Class(int Index) const {
  // The check has to precede the cast, which would turn -1 into a huge index.
  if (Index < 0 || Index >= Detail_Count()) return nullptr;
  return Detail_List[static_cast<std::size_t>(Index)].get();
}

O_Abs_Detail_Class* O_PreMaster_Class::Detail_By_Id(std::string_view Detail_Id) const {
  // Details without a description are passed over, so they can be reached by index but not by id.
  for (const auto& detail : Detail_List)
    if (detail->Detail_Attr != nullptr && compare_no_case(detail->Detail_Attr->Name(), Detail_Id) == 0)
      return detail.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Saving and deleting

int O_PreMaster_Class::in_frame(int (O_PreMaster_Class::*body)()) {
  // A value left by an earlier run would otherwise make the body refuse, or turn its success into
  // a failure below.
  op_error = 0;
  const std::string sid = session_id();
  // The local copy makes sure the transaction ends on the connection it began on, even if a
  // handler changes `force_db_info` during the body.
  O_DB_Info* forced = force_db_info;
  int result = 0;
  if (forced != nullptr) {
    // A save outside any session transaction starts afresh: the number an
    // earlier failed save left for its caller stops no statement of this one.
    if (Session_In_Transaction(sid) <= 0) Set_Session_Error_No(sid, 0);
    Set_Session_Force_DB_Info(sid, forced);
    result = forced->Start_Transaction();
  }
  // If the transaction could not be begun, the body is skipped, but the closing block below still
  // runs and takes the forced connection out of the session.
  if (result == 0) result = (this->*body)();
  // The body's own status wins over `op_error`: a body returning -1031 replaces whatever a handler
  // set. A body returning 0 with `op_error` at 7 makes the whole run return 7.
  if (result != 0)
    op_error = result;
  else if (op_error != 0)
    result = op_error;
  // A success leaves an earlier failure of the same transaction in place.
  if (op_error != 0) Set_Session_Error_No(sid, op_error);
  // The outcome must be in the session before this block, because `end_Transaction` chooses
  // between commit and rollback by that number.
  if (forced != nullptr) {
    // A commit that fails undoes the whole save: it is the save's failure.
    const int ended = forced->end_Transaction();
    // A run that had already failed keeps its first status, and the status of ending its
    // transaction is not reported.
    if (result == 0 && ended != 0) {
      result = op_error = ended;
      Set_Session_Error_No(sid, ended);
    }
    Clear_Session_Force_DB_Info(sid);
  }
  return result;
}

int O_PreMaster_Class::save_body() {
  // A handler may veto, or set `op_error` and let the save go on.
  if (Do_Before_Save() != kLogicTrue || op_error != 0) return kErr_Rollback;
  // The qualified call writes the header alone. A plain `Save2Disk` would reach this class's
  // override and enter the frame again.
  int rc = O_Abs_Basic_Class::Save2Disk();
  if (rc == 0) rc = Save_Details2Disk();
  // Here just an explicit `kLogicFalse` is a veto, whereas the before-save handler must answer
  // exactly `kLogicTrue`. An answer that is neither stops a save beforehand but not afterwards.
  if (rc == 0 && Do_After_Save() == kLogicFalse) rc = kErr_Rollback;
  if (rc == 0) rc = Save_Dicts_Trans();
  return rc;
}

int O_PreMaster_Class::delete_body() {
  // Starting from true lets the delete go on when there is no handler, or when the handler leaves
  // the verdict alone.
  T_Logic verdict = kLogicTrue;
  if (Before_Delete) Before_Delete(verdict);
  // An `op_error` set by the handler also stops the delete, but `in_frame` then replaces its value
  // with `kErr_Rollback`.
  if (verdict != kLogicTrue || op_error != 0) return kErr_Rollback;
  int rc = Del_Header_From_Disk();
  if (rc == 0) rc = Del_Detail_From_Disk();
  if (rc == 0 && After_Delete) {
    T_Logic after = kLogicTrue;
    After_Delete(after);
    if (after == kLogicFalse) rc = kErr_Rollback;
  }
  return rc;
}

int O_PreMaster_Class::Save2Disk() {
  // What the save gives header and rows goes when it fails: its
  // transaction rolls their rows back.
  const std::unique_ptr<Save_State> header = Keep_Save_State();
  // Taken before the frame starts, since the body is what hands out new keys. `rows[i]` belongs to
  // `Detail_List[i]`.
  std::vector<std::unique_ptr<O_Abs_Detail_Class::Save_State>> rows;
  for (const auto& detail : Detail_List) rows.push_back(detail->Keep_Save_State());
  const int rc = in_frame(&O_PreMaster_Class::save_body);
  if (rc != 0) {
    Restore_Save_State(*header);
    // Both bounds are tested so that the index stays valid if the number of details changed during
    // the save.
    for (std::size_t i = 0; i < Detail_List.size() && i < rows.size(); ++i)
      Detail_List[i]->Restore_Save_State(*rows[i]);
  }
  return rc;
}

int O_PreMaster_Class::Del_From_Disk() { return in_frame(&O_PreMaster_Class::delete_body); }

int O_PreMaster_Class::Save_Header2Disk() {
  // This runs outside `in_frame`: `op_error` is neither reset nor read, and the outcome is not put
  // into the session here. The caller has to act on the returned status.
  if (Do_Before_Save() != kLogicTrue) return kErr_Rollback;
  return O_Abs_Basic_Class::Save2Disk();
}

int O_PreMaster_Class::Save_Details2Disk() {
  for (const auto& detail : Detail_List)
    if (const int rc = detail->Save2Disk(); rc != 0) return rc;
  return 0;
}

int O_PreMaster_Class::Save_Dicts_Trans() {
  std::vector<O_Abs_Detail_Class*> details;
  for (const auto& detail : Detail_List) details.push_back(detail.get());
  // The `vdo::` prefix is needed because the member of the same name hides the free function. The
  // details are passed as borrowed pointers, and `Detail_List` stays their owner.
  return vdo::Save_Dicts_Trans(*this, ID_Prop, Date_prop, details);
}

int O_PreMaster_Class::Del_Detail_From_Disk() {
  for (const auto& detail : Detail_List)
    if (const int rc = detail->Del_From_Disk(); rc != 0) return rc;
  return 0;
}

// ---------------------------------------------------------------------------
// Loading

T_Logic O_PreMaster_Class::Disk2Class_By_filter(const O_Flds& Keys, const std::string& filter) {
  // Details are loaded by key fields, so the header must be found first. A false answer can
  // therefore also mean that the header was loaded but one detail was not.
  if (O_Abs_Basic_Class::Disk2Class_By_filter(Keys, filter) != kLogicTrue) return kLogicFalse;
  return Disk2Detail_Class_By_Key();
}

T_Logic O_PreMaster_Class::Disk2Detail_Class_By_Key() {
  for (const auto& detail : Detail_List)
    if (detail->Disk2Class_By_Key() != kLogicTrue) return kLogicFalse;
  return kLogicTrue;
}

// ---------------------------------------------------------------------------
// Initialise and swap

void O_PreMaster_Class::Init_Data() {
  O_Abs_Basic_Class::Init_Data();
  Rec_Exist = kLogicFalse;
  Init_Detail_Data();
}

void O_PreMaster_Class::Init_Detail_Data() {
  for (const auto& detail : Detail_List) detail->Init_Data();
}

void O_PreMaster_Class::Init_Rec_Info() {
  O_Abs_Basic_Class::Init_Rec_Info();
  for (const auto& detail : Detail_List) detail->Init_Rows_Info();
}

void O_PreMaster_Class::Swap_Data() {
  // Header and details have to swap together, otherwise the header of one record would stand
  // beside the rows of another.
  O_Abs_Basic_Class::Swap_Data();
  for (const auto& detail : Detail_List) detail->Swap_Data();
}

void O_PreMaster_Class::Init_Swap_Data() {
  O_Abs_Basic_Class::Init_Swap_Data();
  for (const auto& detail : Detail_List) detail->Init_Swap_Data();
}

// ---------------------------------------------------------------------------
// In-memory form

int O_PreMaster_Class::class2data(O_Flds& flds, o_data_table_list* tables) {
  copy_Class2Flds(kLogicTrue, flds);
  if (tables == nullptr) return 0;
  for (const auto& detail : Detail_List) {
    O_Data_Table* table = tables->get_data_table(detail->Class_Id);
    if (table == nullptr) {
      // The list receives a plain pointer while `f_made_tables` owns the table, so the list must
      // not use it after this master is gone.
      f_made_tables.push_back(std::make_unique<O_Data_Table>());
      table = f_made_tables.back().get();
      // The id is set before the table is listed, so that a later lookup, by another detail of the
      // same id or by `data2class`, can find it.
      table->SetId(detail->Class_Id);
      tables->add_data_table(table);
    }
    detail->detail2data_table(*table);
  }
  return 0;
}

int O_PreMaster_Class::data2class(const O_Flds& flds, const o_data_table_list* tables) {
  Copy_Flds2Class(flds);
  if (tables == nullptr) return 0;
  // A detail whose table is not in the list is left untouched, not emptied.
  for (const auto& detail : Detail_List)
    if (const O_Data_Table* table = tables->get_data_table(detail->Class_Id)) detail->data_table2detail(*table);
  return 0;
}

}  // namespace vdo
