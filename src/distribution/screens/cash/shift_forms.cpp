// The cashier-shift screens (see shift_forms.h).
#include "distribution/screens/cash/shift_forms.h"

#include <algorithm>
#include <string_view>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/record_reads.h"
#include "distribution/network/shifts.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo::embedded {
// Runs the cashier-shift screens: one defines a shift and its users, two open and close it, one
// searches. On the opening and closing screens a typed number goes through SHIFT_IDValidate to a
// check function, which fills a T_Shift_Row that Show_Shift puts into the controls.
// O_PFrmProp1DoIt then reads the controls again and passes them to Open_Shift or Close_Shift, so
// the controls themselves carry the data between the two steps. Handlers are found by name through
// each class's Form_Handlers table, and Register_Shift_Screens ties each screen name to its
// definition and class.
extern const std::string_view distr_b_ds_shift_json;
extern const std::string_view distr_p_ds_open_shift_json;
extern const std::string_view distr_p_ds_close_shift_json;
extern const std::string_view distr_s_ds_shift_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// The cast gives null both for a name the form does not have and for a control of another type, so
// callers test the result before using it.
O_Control* control_of(U_Abs_form& form, const char* name) { return dynamic_cast<O_Control*>(form.Get_Control(name)); }

void set_text(U_Abs_form& form, const char* name, const std::string& text) {
  if (O_Control* c = control_of(form, name)) c->SetAsText(text);
}
void set_date(U_Abs_form& form, const char* name, const std::string& date) {
  O_Control* c = control_of(form, name);
  if (c == nullptr) return;
  // A date never set shows blank.
  if (date.empty()) c->SetAsText("");
  else c->SetAsDate(date);
}
// An absent control and a blank one both give an empty string, so a caller's one test for empty
// covers the two cases.
std::string text_of(U_Abs_form& form, const char* name) {
  O_Control* c = control_of(form, name);
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

}  // namespace

// ---- The definition --------------------------------------------------------------------------

void TB_DS_SHIFT::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("Bonus_Grid");
  grid->SetTable_Info_Name("DS_SHIFT_USERS_TBL");
  grid->SetRow_Key_Col_Id("USER_NO");
  // The name column is display only: its text is written by USER_NO_Valid, in both languages, when
  // the user number is validated.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "م", "No", true, CONTROL_IS_DISPLAYED, 50},
      {"USER_NO", IS_EDIT, "USER_NO", nullptr, "رقم المستخدم", "User No", true, CONTROL_IS_EDITED, 130},
      {"USER_NAME", IS_TEXT_EDIT, "", nullptr, "إسم المستخدم", "User Name", false, CONTROL_IS_DISPLAYED, 330},
  });
  O_Column* user = grid->get_column_by_id("USER_NO");
  user->SetDict_ID("S_USER");
  user->SetNo_Duplication(kLogicTrue);
  // The lambda holds a raw pointer to this form, so the column must not call it once the form is
  // gone.
  user->SetOn_Valid([this](O_Column* col, int row, T_Logic& ok) { USER_NO_Valid(col, row, ok); });
  Place_Editor_Grid(*this, grid, 12, 240, 560, 200);
  // Set last: until this line USER_NO_Valid finds a null f_grid and returns without checking
  // anything.
  f_grid = grid;
}

const O_Form_Handlers& TB_DS_SHIFT::Form_Handlers() const {
  // Built on the first call and shared by all instances, which works because the entries are
  // member pointers and hold no object. USER_NO_Valid is not listed because Create attaches it to
  // its column directly.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("SHIFT_IDValidate", &TB_DS_SHIFT::SHIFT_IDValidate);
    t.Add("INIT_DATEPreValidate", &TB_DS_SHIFT::INIT_DATEPreValidate);
    return t;
  }();
  return table;
}

void TB_DS_SHIFT::SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK) { (void)Sender, (void)OK; }

void TB_DS_SHIFT::INIT_DATEPreValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  O_Control* last = control_of(*this, "LAST_OPEN_DATE");
  const std::string opened = last != nullptr ? Trim_Text(last->GetAsDate()) : std::string();
  // A blank date and the zero date both mean the shift was never opened, and so does an absent
  // control. With LAST_OPEN_DATE 0000-00-00 the change is allowed; with 2024-03-05 it is refused.
  // OK is set in both cases, whatever it held before.
  OK = opened.empty() || opened == "0000-00-00" ? kLogicTrue : kLogicFalse;
}

void TB_DS_SHIFT::USER_NO_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  (void)Col;
  if (f_grid == nullptr) return;
  const std::string user = Trim_Text(f_grid->Get_astext("USER_NO", Row_No));
  // An emptied number is not an error: both names are cleared, so the former user's name does not
  // stay beside it, and OK is left as it came.
  if (user.empty()) {
    f_grid->Set_atext("USER_NAME", Row_No, "");
    f_grid->Set_ltext("USER_NAME", Row_No, "");
    return;
  }
  // The key has two parts, so a USER_ID that exists only under another OBJ_TYPE is refused as
  // unknown.
  O_Flds keys;
  keys.Add_Text_Fld("OBJ_TYPE", "U");
  keys.Add_Text_Fld("USER_ID", user);
  O_Flds row;
  if (const int rc = Get_Table_Rec(Getsession_id(), "S_USER_TBL", &keys, &row, ""); rc != 0) {
    // Only the missing row is turned into the code-not-in-master error; other read failures are
    // reported under their own status.
    OK = Execute_Error(rc == kErr_No_Data ? kErr_Code_Not_In_Master : rc);
    return;
  }
  f_grid->Set_atext("USER_NAME", Row_No, row.AsText("ANAME"));
  f_grid->Set_ltext("USER_NAME", Row_No, row.AsText("LNAME"));
}

// ---- Opening and closing ---------------------------------------------------------------------

void T_Shift_Process_Form::Show_Shift(const T_Shift_Row& row) {
  // Both language values are filled before Buffer2Screen, which then has the text of whichever
  // language the control is showing.
  if (O_Control* name = control_of(*this, "NAME")) {
    name->GetAValue()->SetAsText(row.aname);
    name->GetLValue()->SetAsText(row.lname);
    name->Buffer2Screen(name->GetLanguage());
  }
  // Anything but "1", a blank included, becomes "0", so these two controls receive one of two
  // values even when the row's field is empty.
  set_text(*this, "HELD", row.held == "1" ? "1" : "0");
  set_text(*this, "SHIFT_STATUS", row.status == "1" ? "1" : "0");
  // An empty date clears the control, so a date of the shift shown before does not remain.
  set_date(*this, "INIT_DATE", row.init_date);
  set_date(*this, "LAST_OPEN_DATE", row.last_open_date);
}

const O_Form_Handlers& TP_DS_OPEN_SHIFT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("SHIFT_IDValidate", &TP_DS_OPEN_SHIFT::SHIFT_IDValidate);
    t.Add("O_PFrmProp1DoIt", &TP_DS_OPEN_SHIFT::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_DS_OPEN_SHIFT::SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string id = text_of(*this, "SHIFT_ID");
  if (id.empty()) return;
  T_Shift_Row row;
  std::string open_date;
  // One call gives both the verdict and the data: on success row and open_date are filled for the
  // lines below. On failure the method returns before Show_Shift, so a refused shift's row is not
  // shown.
  const int rc = Check_Shift_Opening(Getsession_id(), id, Main_Data().Today_Date, row, open_date);
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  Show_Shift(row);
  // This is the date O_PFrmProp1DoIt reads back and opens the shift on, so it must be in the
  // control before the process runs.
  set_date(*this, "OPEN_DATE", open_date);
}

void TP_DS_OPEN_SHIFT::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  O_Control* date = control_of(*this, "OPEN_DATE");
  // An absent date control passes an empty date. The status goes to SetOp_error only when it is
  // not 0, so success leaves the form's error state untouched.
  const int rc = Open_Shift(Getsession_id(), text_of(*this, "SHIFT_ID"), date != nullptr ? date->GetAsDate() : "");
  if (rc != 0) SetOp_error(rc);
}

const O_Form_Handlers& TP_DS_CLOSE_SHIFT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("SHIFT_IDValidate", &TP_DS_CLOSE_SHIFT::SHIFT_IDValidate);
    t.Add("O_PFrmProp1DoIt", &TP_DS_CLOSE_SHIFT::O_PFrmProp1DoIt);
    return t;
  }();
  return table;
}

void TP_DS_CLOSE_SHIFT::SHIFT_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)Sender;
  const std::string id = text_of(*this, "SHIFT_ID");
  if (id.empty()) return;
  T_Shift_Row row;
  // Works like the opening check but takes no date and returns none, since closing needs only the
  // number.
  const int rc = Check_Shift_Closing(Getsession_id(), id, row);
  if (rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  Show_Shift(row);
}

void TP_DS_CLOSE_SHIFT::O_PFrmProp1DoIt(QObject* Sender) {
  (void)Sender;
  const int rc = Close_Shift(Getsession_id(), text_of(*this, "SHIFT_ID"));
  if (rc != 0) SetOp_error(rc);
}

// ---- The search screen -----------------------------------------------------------------------

void TS_DS_SHIFT::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  const auto add = [this](const char* id, T_Control_Type type, const char* atext, const char* ltext, int width) {
    return Add_Search_Column(id, type, atext, ltext, width);
  };
  O_Column* id = add("SHIFT_ID", IS_EDIT, "رقم الوردية", "Shift No", 100);
  id->SetFld_Name("SHIFT_ID");
  id->SetDict_ID("DS_SHIFT");
  O_Column* name = add("NAME", IS_TEXT_EDIT, "الإسم", "Name", 240);
  name->SetFld_Name_Arab("ANAME");
  name->SetFld_Name_Latin("LNAME");
  O_Column* date = add("LAST_OPEN_DATE", IS_DATE_EDIT, "آخر فتح", "Last Open Date", 130);
  date->SetFld_Name("LAST_OPEN_DATE");
  O_Column* status = add("SHIFT_STATUS", IS_TEXT_EDIT, "الحالة", "Status", 90);
  status->SetFld_Name("SHIFT_STATUS");
  // The status in words, as the opening screen's radio names it.
  status->SetOn_Display([grid](O_Column* column, int row, O_Value& value) {
    // Rows past the last record have no status; without this test their blank value would read as
    // closed.
    if (row > grid->Last_Visible_Record()) return;
    const bool open = Trim_Text(value.AsText()) == "1";
    // The Arabic word is converted from UTF-8 to code page 1256 before it enters the value; the
    // English words are plain ASCII and need no conversion.
    if (column->GetLanguage() == ARABIC) value.SetAsText(Utf8_To_Cp1256(open ? "مفتوحة" : "مغلقة"));
    else value.SetAsText(open ? "Opened" : "Closed");
  });
  grid->SetRow_Key_Col_Id("SHIFT_ID");
  Fit_Search_Grid();
}

int TS_DS_SHIFT::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

void Register_Shift_Screens() {
  Register_Forms_Control_Classes();
  Register_Screen_Definition("TB_DS_SHIFT", "b_ds_shift.json", embedded::distr_b_ds_shift_json);
  Register_Screen_Definition("TP_DS_OPEN_SHIFT", "p_ds_open_shift.json", embedded::distr_p_ds_open_shift_json);
  Register_Screen_Definition("TP_DS_CLOSE_SHIFT", "p_ds_close_shift.json", embedded::distr_p_ds_close_shift_json);
  Register_Screen_Definition("TS_DS_SHIFT", "s_ds_shift.json", embedded::distr_s_ds_shift_json);
  // Each name must be spelled exactly as in its Register_Screen_Definition call above, since the
  // name is all that joins a class to its definition.
  Register_Screen_Class<TB_DS_SHIFT>("TB_DS_SHIFT");
  Register_Screen_Class<TP_DS_OPEN_SHIFT>("TP_DS_OPEN_SHIFT");
  Register_Screen_Class<TP_DS_CLOSE_SHIFT>("TP_DS_CLOSE_SHIFT");
  Register_Screen_Class<TS_DS_SHIFT>("TS_DS_SHIFT");
}

}  // namespace vdo
