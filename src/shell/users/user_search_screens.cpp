// The user and company search screens; see user_search_screens.h.
#include "shell/users/user_search_screens.h"

#include <algorithm>
#include <string_view>

#include "core/codec.h"
#include "core/enums.h"
#include "core/value.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"

namespace vdo {

namespace embedded {
// Sets up two lookup screens whose columns are added in code, while their definitions come from
// embedded JSON. Create adds the columns, names the key column and fits the grid; Activate_Form
// takes the definition's table before the base form activates. The registration function ties each
// definition to its class by a shared name.
extern const std::string_view shell_search_user_json;
extern const std::string_view shell_s_comp_json;
}  // namespace embedded

namespace {

// The column gets one field per language instead of the single field name that the id columns get.
O_Column* Add_Name_Column(O_Query_Search_Form& form) {
  O_Column* column = form.Add_Search_Column("NAME", IS_TEXT_EDIT, "إسم المستخدم", "User Name", 260);
  column->SetFld_Name_Arab("ANAME");
  column->SetFld_Name_Latin("LNAME");
  return column;
}

}  // namespace

// ---- Users and groups ----------------------------------------------------------------------

void TSEARCH_USER::Create(QWidget* owner) {
  SetSystem_Form(kLogicTrue);
  O_Query_Search_Form::Create(owner);
  O_Column* id = Add_Search_Column("USER_ID", IS_EDIT, "رقم المستخدم", "User Id", 130);
  id->SetFld_Name("USER_ID");
  id->SetDict_ID("S_USER");
  Add_Name_Column(*this);
  O_Column* type = Add_Search_Column("USER_TYPE", IS_EDIT, "نوع المستخدم", "User Type", 170);
  type->SetFld_Name("USER_TYPE");
  // The lambda keeps a bare pointer to this screen, so the column must not raise the event once
  // the screen is destroyed.
  type->SetOn_Display([this](O_Column* col, int row, O_Value& value) { DISP_USER_tYPE(col, row, value); });
  Search_grid()->SetRow_Key_Col_Id("USER_ID");
  Fit_Search_Grid();
}

int TSEARCH_USER::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

void TSEARCH_USER::DISP_USER_tYPE(O_Column* Col, int Row_No, O_Value& Result_Value) {
  (void)Col;
  O_Query_Search_Grid* grid = Search_grid();
  // Rows count from 1: with 3 records visible, rows 1 to 3 are translated, while 0 and 4 leave the
  // value untouched.
  if (grid == nullptr || Row_No < 1 || Row_No > grid->Last_Visible_Record()) return;
  // The value arrives as the stored letter and leaves as the name, so it must pass through here
  // only once.
  Result_Value.SetAsText(User_Type_Name(GetLanguage(), Letter2User_Type(Result_Value.AsText())));
}

// ---- Companies -----------------------------------------------------------------------------

void T_S_COMP::Create(QWidget* owner) {
  SetSystem_Form(kLogicTrue);
  O_Query_Search_Form::Create(owner);
  O_Column* id = Add_Search_Column("COMP_ID", IS_EDIT, "رقم الشركة", "Comp Id", 130);
  id->SetFld_Name("COMP_ID");
  Add_Name_Column(*this);
  Search_grid()->SetRow_Key_Col_Id("COMP_ID");
  Fit_Search_Grid();
}

int T_S_COMP::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

void Register_User_Search_Screens() {
  Register_Screen_Definition("TSEARCH_USER", "search_user.json", embedded::shell_search_user_json);
  Register_Screen_Definition("T_S_COMP", "s_comp.json", embedded::shell_s_comp_json);
  Register_Screen_Class<TSEARCH_USER>("TSEARCH_USER");
  Register_Screen_Class<T_S_COMP>("T_S_COMP");
}

}  // namespace vdo
