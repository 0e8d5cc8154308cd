// Saving a screen's contents under a save id and putting them back, and the
// list boxes' rows (see saved_contents.h for the rows).
#include "forms/engine/saved_contents.h"

#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/base/qt_text.h"
#include "controls/edits/list_box.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/statements.h"
#include "data/transactions.h"
#include "forms/engine/data_form.h"
#include "grids/grid/custom_grid.h"
#include "grids/tools/grid_values.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Stores what a screen shows as rows of one table under a save id, and puts those rows back.
// Saving opens a session transaction, replaces the control rows, and passes grids and list boxes
// to their own savers, whose rows go under the form name instead of the component name. Loading
// puts the control texts back first, then fills grids and list boxes by separate queries.
// Replacing means delete, then insert, so both must stay in one transaction. The source of save
// ids is a replaceable object shared by the whole program.
constexpr const char* kValues_Table = "S_FORM_VALUES_TBL";
// Marks the control rows. The list box rows written here set no REC_OWNER, so replacing or reading
// the control rows is kept apart from them.
constexpr const char* kControl_Owner = "C";

O_Saved_Key_Questions g_default_questions;
// Not owned: nothing here deletes it, so the object must stay alive until another, or null, is put
// in its place.
O_Saved_Key_Questions* g_questions = nullptr;

std::string component_name(const QObject* object) { return From_QString(object->objectName()); }

// The conditions naming one list box's rows.
void list_box_keys(const std::string& session_id, const std::string& form_name, const std::string& save_id,
                   const O_PreListBox& box, O_Flds& keys) {
  // The delete, the inserts and the select all take their keys from here, so a change reaches all
  // three; the select's Where text must then name the same fields.
  keys.Add_Text_Fld("COMP_NO", Get_Session_Comp_Id(session_id));
  keys.Add_Text_Fld("FORM_NAME", form_name);
  keys.Add_Text_Fld("KEY_VAL", save_id);
  keys.Add_Text_Fld("GRID_NAME", component_name(&box));
}

// The deletes and inserts of one list box; the first failing status.
int write_list_box(const std::string& session_id, const std::string& form_name, const std::string& save_id,
                   O_PreListBox& box) {
  // The old rows go first, so a list that has become shorter leaves no surplus items behind. An
  // empty list ends up with no rows at all, and loading it later leaves the items as they are.
  O_Flds keys;
  list_box_keys(session_id, form_name, save_id, box, keys);
  if (const int rc = Delete_Table_Recs(session_id, kValues_Table, &keys, ""); rc != 0) return rc;
  const std::string module_id = box.Owner_Module_Id();
  for (int i = 0; i < box.Items_Count(); ++i) {
    // The fixed width makes text order equal item order: "0002" sorts before "0010", while "2"
    // would sort after "10".
    const std::string row_no = Int2Text4(i);
    const struct {
      const char* name;
      std::string a, l;
    } rows[] = {{"_BUFFER", box.Get_Buffer_Item(i), box.Get_Buffer_Latin_Item(i)},
                {"_TEXT", box.Get_AItem(i), box.Get_LItem(i)}};
    // Both rows of an item share its ROW_NO and differ in CTRL_NAME, so a list of 3 items gives 6
    // rows.
    for (const auto& row : rows) {
      O_Flds rec;
      rec.Add_Flds(keys);
      rec.Add_Text_Fld("ROW_NO", row_no);
      rec.Add_Text_Fld("CTRL_NAME", row.name);
      rec.Add_Text_Fld("CTRL_AVAL", row.a);
      rec.Add_Text_Fld("CTRL_LVAL", row.l);
      if (const int rc = Add_Table_Rec(session_id, module_id, kValues_Table, rec); rc != 0) return rc;
    }
  }
  return 0;
}

// The control rows of the screen and save id are replaced, and each grid's
// and list box's rows, in tab order; the first failing status.
int write_form_contents(O_Form& form, const std::string& save_id) {
  const std::string session_id = form.Getsession_id();
  // Two names are in play: the control rows use the upper-case component name, grids and list
  // boxes use Form_Name. Loading has to use the same split or it finds nothing.
  const std::string screen = Upper_Text(component_name(&form));
  const std::string form_name = form.Form_Name();
  O_Flds keys;
  keys.Add_Text_Fld("COMP_NO", form.Comp_Id());
  keys.Add_Text_Fld("FORM_NAME", screen);
  keys.Add_Text_Fld("KEY_VAL", save_id);
  keys.Add_Text_Fld("REC_OWNER", kControl_Owner);
  // REC_OWNER limits this delete to the control rows. Grids and list boxes clear their own rows
  // when their turn comes in the loop.
  if (const int rc = Delete_Table_Recs(session_id, kValues_Table, &keys, ""); rc != 0) return rc;
  const std::string module_id = form.GetOwner_Module_Id();
  // Sorting must come before the list is taken, because the index in that list is stored as
  // REC_ORDER and decides the order of loading.
  form.Sort_Controls();
  const std::vector<O_CustomControl*> controls = form.Get_Controls();
  // Grids and list boxes use up an index too, so REC_ORDER may have gaps: an edit, a grid and an
  // edit store "0000" and "0002" for the two edits.
  for (std::size_t order = 0; order < controls.size(); ++order) {
    O_CustomControl* control = controls[order];
    int rc = 0;
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) {
      rc = Save_Grid_Values(form_name, save_id, grid);
    } else if (auto* box = dynamic_cast<O_PreListBox*>(control)) {
      rc = Save_ListBox_Values(form_name, save_id, box);
    } else {
      std::string a;
      std::string l;
      Get_Saved_Texts(control, a, l);
      O_Flds rec;
      rec.Add_Flds(keys);
      rec.Add_Text_Fld("GRID_NAME", "");
      rec.Add_Text_Fld("ROW_NO", Int2Text4(0));
      rec.Add_Text_Fld("CTRL_NAME", Upper_Text(component_name(control)));
      rec.Add_Text_Fld("REC_ORDER", Int2Text4(static_cast<int>(order)));
      rec.Add_Text_Fld("CTRL_AVAL", a);
      rec.Add_Text_Fld("CTRL_LVAL", l);
      rc = Add_Table_Rec(session_id, module_id, kValues_Table, rec);
    }
    // Stopping here leaves the set half written; the caller's transaction has to undo it.
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

O_Saved_Key_Questions& Saved_Key_Questions() { return g_questions != nullptr ? *g_questions : g_default_questions; }

// The returned pointer lets a caller put the former questions back when it is done. Null comes
// back when the program's own were in force.
O_Saved_Key_Questions* Set_Saved_Key_Questions(O_Saved_Key_Questions* questions) {
  O_Saved_Key_Questions* previous = g_questions;
  g_questions = questions;
  return previous;
}

// ---- Control texts ------------------------------------------------------------------

void Get_Saved_Texts(O_CustomControl* control, std::string& AVal, std::string& LVal) {
  // Cleared first, so that a null control or one without a value gives empty texts and not what
  // the caller's strings held before.
  AVal.clear();
  LVal.clear();
  if (control == nullptr) return;
  auto* med = dynamic_cast<O_MedControl*>(control);
  if (med == nullptr) {
    if (O_Value* value = control->GetasValue()) AVal = LVal = value->AsText();
    return;
  }
  // Brings the screen's contents into the buffer before the values are read from it.
  med->DoScreen2Buffer();
  if (med->Single()) {
    AVal = LVal = med->GetLValue()->AsText();
  } else {
    AVal = med->GetAValue()->AsText();
    LVal = med->GetLValue()->AsText();
  }
}

void Put_Saved_Texts(O_CustomControl* control, const std::string& AVal, const std::string& LVal) {
  if (control == nullptr) return;
  auto* med = dynamic_cast<O_MedControl*>(control);
  if (med == nullptr) {
    if (O_Value* value = control->GetasValue()) value->SetAsText(AVal);
  } else if (med->Single()) {
    // The second text is not needed here, since a single-valued control was stored with the same
    // text in both columns.
    med->GetLValue()->SetAsText(AVal);
  } else {
    med->GetAValue()->SetAsText(AVal);
    med->GetLValue()->SetAsText(LVal);
  }
  // The values were set in the buffer, so the screen has to be redrawn from it before validation
  // runs on the control.
  if (med != nullptr) med->DoBuffer2Screen(med->GetLanguage());
  control->DoValidate();
}

// ---- List boxes ---------------------------------------------------------------------

int Save_ListBox_Values(const std::string& Form_Name, const std::string& Save_Id, O_PreListBox* ListBox) {
  if (ListBox == nullptr) return 0;
  const std::string session_id = ListBox->session_id();
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session_id);
    return rc;
  }
  int rc = write_list_box(session_id, Form_Name, Save_Id, *ListBox);
  // An error number already set is kept, as it came from nearer the failure. Otherwise the status
  // is recorded before the transaction ends, so that the end rolls back.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  // The write's own failure takes precedence; when the write went well, a failure to end the
  // transaction is still reported.
  return rc != 0 ? rc : ended;
}

int Load_ListBox_Values(const std::string& Form_Name, const std::string& Save_Id, O_PreListBox* ListBox) {
  if (ListBox == nullptr) return 0;
  const std::string session_id = ListBox->session_id();
  O_Query query;
  list_box_keys(session_id, Form_Name, Save_Id, *ListBox, query.Query_Flds());
  // The order by ROW_NO matters because the item count is reset from the row being read. The two
  // rows of one item may come in either order.
  query.SetSQL({"Select A.*", std::string("From &") + kValues_Table + " A", "Where A.COMP_NO = ##COMP_NO",
                "And A.FORM_NAME = ##FORM_NAME", "And A.KEY_VAL = ##KEY_VAL", "And A.GRID_NAME = ##GRID_NAME",
                "Order By A.ROW_NO"});
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  bool any = false;
  for (; !query.Eof(); query.Next()) {
    const int at = Text2Int(query.AsText_trim("ROW_NO"));
    if (at < 0) continue;
    any = true;
    // Rows 0000, 0000, 0001, 0001 set the count to 1, 1, 2, 2. The list therefore ends at the last
    // stored item, and extra items it held before are cut off.
    ListBox->SetItems_Count(at + 1);
    const std::string a = query.Stored_Text("CTRL_AVAL");
    const std::string l = query.Stored_Text("CTRL_LVAL");
    if (query.AsText_trim("CTRL_NAME") == "_TEXT") {
      ListBox->Set_AItem(at, a);
      ListBox->Set_LItem(at, l);
    } else {
      ListBox->Set_Buffer_Item(at, a);
      ListBox->Set_Buffer_Latin_Item(at, l);
    }
  }
  if (any) {
    // The lists written item by item are shown once, whole.
    TStringList arabic = ListBox->GetItems_Arabic();
    TStringList latin = ListBox->GetItems_Latin();
    ListBox->SetItems_Arabic(arabic);
    ListBox->SetItems_Latin(latin);
  }
  // The loop tests just for the end of the rows, so a reading error shows up here. Items set
  // before it stay changed.
  return query.Read_Status();
}

// ---- The screen -----------------------------------------------------------------------

int O_Form::Save_Form_Contents(const std::string& Save_Id) {
  const std::string session_id = Getsession_id();
  std::string save_id = Save_Id;
  if (Trim_Text(save_id).empty()) save_id = Saved_Key_Questions().Ask_Rep_Config_Caption(session_id, GetLanguage());
  // A cancelled question returns 0 like a finished save, so the caller cannot tell the two apart
  // by the status.
  if (Trim_Text(save_id).empty()) return 0;
  if (const int rc = Start_Session_Trans(session_id); rc != 0) {
    // A nested level that could not start still ends, for the outer save.
    End_Session_Trans(session_id);
    return rc;
  }
  // The list boxes open their own transactions inside this one, so a failure in any of them also
  // fails the control rows.
  int rc = write_form_contents(*this, save_id);
  // A failed step fails the whole transaction: the previous set stays.
  if (rc != 0 && Get_Session_Error_No(session_id) == 0) Set_Session_Error_No(session_id, rc);
  const int ended = End_Session_Trans(session_id);
  if (rc == 0) rc = ended;
  // The two names are those the rows are stored under, and they are added only once the
  // transaction has ended well.
  if (rc == 0) {
    Add_Extra_Data_Obj(Upper_Text(component_name(this)));
    Add_Extra_Data_Obj(Form_Name());
  }
  return rc;
}

int O_Form::Load_Saved_Form_Contents(const std::string& Save_Id) {
  (void)Save_Id;
  const std::string session_id = Getsession_id();
  const std::string screen = Upper_Text(component_name(this));
  const std::string save_id = Saved_Key_Questions().Choose_Saved_Form_Key(session_id, screen, GetLanguage());
  if (Trim_Text(save_id).empty()) return 0;
  O_Query query;
  query.Query_Flds().Add_Text_Fld("COMP_NO", Comp_Id());
  query.Query_Flds().Add_Text_Fld("FORM_NAME", screen);
  query.Query_Flds().Add_Text_Fld("KEY_VAL", save_id);
  query.Query_Flds().Add_Text_Fld("REC_OWNER", kControl_Owner);
  // Validating a control can fill related ones. Going in tab order lets the stored text of a later
  // control replace what an earlier one filled in.
  query.SetSQL({"Select *", std::string("From &") + kValues_Table + " a", "Where COMP_NO = ##COMP_NO",
                "And FORM_NAME = ##FORM_NAME", "And KEY_VAL = ##KEY_VAL", "And REC_OWNER = ##REC_OWNER",
                "Order By REC_ORDER"});
  if (const int rc = query.Open_Query(session_id); rc != 0) return rc;
  for (; !query.Eof(); query.Next())
    Put_Saved_Texts(Get_Control(query.AsText_trim("CTRL_NAME")), query.Stored_Text("CTRL_AVAL"),
                    query.Stored_Text("CTRL_LVAL"));
  if (const int rc = query.Read_Status(); rc != 0) return rc;
  const std::string form_name = Form_Name();
  // Runs over a copy, so a change to the screen's control list during loading cannot upset the
  // loop. These contents go in after the plain controls were validated.
  for (O_CustomControl* control : std::vector<O_CustomControl*>(Get_Controls())) {
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) Load_Grid_Values(form_name, save_id, grid);
    else if (auto* box = dynamic_cast<O_PreListBox*>(control)) Load_ListBox_Values(form_name, save_id, box);
  }
  return 0;
}

}  // namespace vdo
