// The default search screen of a dictionary entry (see default_search.h).
#include "forms/search/default_search.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/codec.h"
#include "core/data_table.h"
#include "core/language_texts.h"
#include "core/number.h"
#include "session/sys_params.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/sys_table_utils.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/tools/grid_values.h"

namespace vdo::embedded {
extern const std::string_view forms_default_search_json;
}  // namespace vdo::embedded

namespace vdo {

namespace {

constexpr const char* kClass = "TO_DEFAULT_SEARCH";
constexpr int kDefined_Width = 80;
constexpr int kNew_Width = 90;
// Room kept on each side of the grid.
constexpr int kSide_Room = 8;

void Register_Definition() {
  static const bool registered = [] {
    Register_Screen_Definition(kClass, "default_search.json", embedded::forms_default_search_json);
    return true;
  }();
  (void)registered;
}

void hide_column(O_Column* column) {
  if (column != nullptr) column->SetStart_Mode(CONTROL_IS_HIDDEN);
}

// The field set to the text, added when missing.
void set_fld(O_Flds& flds, const std::string& name, const std::string& text) {
  if (O_Fld* fld = flds.Fld_By_Name(name)) fld->SetAsText(text);
  else flds.Add_Text_Fld(name, text);
}

// The language-field columns of the entry, when it has stored rows for
// them: true when they replaced the five standard columns.
bool Load_Lang_Columns(const std::string& session_id, O_Dict& dict, O_Query_Search_Grid& grid) {
  o_list_language_text_list& fields = dict.lang_flds_list();
  const o_list_language_text* first = fields.get_list_language(Get_First_Language());
  if (first == nullptr || first->count() == 0) return false;
  const o_list_language_text* second = fields.get_list_language(Get_Second_Language());
  O_Data_Table rows;
  // The dictionary id is a bound value of the reader.
  if (Load_Dict_Table_Fields(session_id, dict.Id(), "", "A.GRID_ALIAS = 'NO'", rows) != 0) return false;
  if (rows.Rows_Count() == 0) return false;
  for (int i = 0; i < grid.columncount(); ++i) hide_column(grid.get_column(i));
  const TStringList& names = first->texts();
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::unique_ptr<O_Flds> column;
    for (int r = 0; r < rows.Rows_Count() && column == nullptr; ++r) {
      std::unique_ptr<O_Flds> row = rows.Row_As_Flds(r);
      if (row != nullptr && row->get_text("AFLD_NAME") == names[i]) column = std::move(row);
    }
    if (column != nullptr) {
      set_fld(*column, "WIDTH", Num2Text(kDefined_Width));
      set_fld(*column, "DICT_ID", "");
    } else {
      column = std::make_unique<O_Flds>();
      column->Add_Text_Fld("DICT_ID", dict.Id());
      column->Add_Text_Fld("CTRL_NAME", "SEARCH_COL_" + std::to_string(i + 1));
      column->Add_Text_Fld("AFLD_NAME", names[i]);
      if (second != nullptr && static_cast<int>(i) < second->count())
        column->Add_Text_Fld("LFLD_NAME", second->get_text(static_cast<int>(i)));
      column->Add_Num_Fld("WIDTH", kNew_Width);
    }
    Add_Grid_Column_From_Flds(&grid, "", *column);
  }
  return true;
}

}  // namespace

void TO_Default_Search::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  grid->SetName("QUERY_SEARCH_GRID");
  O_Column* code = grid->Add_column("ID_CODE", IS_EDIT);
  code->SetCol_Width(120);
  O_Column* name = grid->Add_column("ID_NAME", IS_TEXT_EDIT);
  name->Caption().Assign(Utf8_To_Cp1256("الإســـــم/الوصف"), "Name/Descr.");
  name->SetCol_Width(240);
  O_Column* date = grid->Add_column("DATE_FLD", IS_DATE_EDIT);
  date->Caption().Assign(Utf8_To_Cp1256("التاريخ"), "Date");
  O_Column* detail = grid->Add_column("DETAILD", IS_COMBO);
  detail->Caption().Assign(Utf8_To_Cp1256("تفصيلي"), "Detailed");
  if (auto* combo = dynamic_cast<O_Combo_Column*>(detail)) {
    combo->Add_Item("0", "0", Utf8_To_Cp1256("إجمالي"), "Summary");
    combo->Add_Item("1", "1", Utf8_To_Cp1256("تفصيلي"), "Detailed");
  }
  O_Column* level = grid->Add_column("ID_LEVEL", IS_EDIT);
  level->Caption().Assign(Utf8_To_Cp1256("المستوى"), "Level");
  level->SetCol_Width(60);
  grid->SetRow_Key_Col_Id("ID_CODE");
}

void TO_Default_Search::Bind_To_Dict(O_Dict& dict) {
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  SetDict_ID(dict.Id());
  if (dict.Table_Info() != nullptr) SetMaster_Table_Info(dict.Table_Info());
  Title().Assign(dict.Obj_Name().AText(), dict.Obj_Name().LText());

  O_Column* code = grid->get_column_by_id("ID_CODE");
  code->SetFld_Name(dict.AFld_Name());
  code->Caption().Assign(dict.Caption().AText(), dict.Caption().LText());
  O_Column* name = grid->get_column_by_id("ID_NAME");
  name->SetFld_Name_Arab(dict.Name_AFld_Name);
  name->SetFld_Name_Latin(dict.Name_LFld_Name);
  if (dict.Status == dtBasic) {
    name->SetOrder(0);
    code->SetOrder(1);
  }
  O_Column* date = grid->get_column_by_id("DATE_FLD");
  if (!dict.Date_Fld_Name.empty()) date->SetFld_Name(dict.Date_Fld_Name);
  else hide_column(date);
  const bool levels = dict.Format().Max_levels() > 1;
  O_Column* detail = grid->get_column_by_id("DETAILD");
  if (levels && !dict.Detailed_Fld_Name.empty()) {
    // One stored flag for both languages: the combo holds one value.
    detail->SetFld_Name_Arab(dict.Detailed_Fld_Name);
    detail->SetFld_Name_Latin(dict.Detailed_Fld_Name);
    if (auto* combo = dynamic_cast<O_Combo_Column*>(detail)) combo->GetSingle_Value();
  } else {
    hide_column(detail);
  }
  O_Column* level = grid->get_column_by_id("ID_LEVEL");
  if (levels && !dict.Level_Fld_name.empty()) level->SetFld_Name(dict.Level_Fld_name);
  else hide_column(level);

  Load_Lang_Columns(Getsession_id(), dict, *grid);
  grid->Loaded();
  grid->Adjust_Grid();
  // The grid as wide as its shown columns with the lines between them plus
  // what is not client area (the vertical bar): each column keeps its
  // width whichever side the bar stands on, none cut at the edge and none
  // stretched. No wider than the screen (the columns scroll then); centred.
  const int bars = grid->width() - grid->Actual_Width();
  const int wanted = grid->Grid_Geometry().Total_Columns_Width() + bars;
  grid->resize(std::min(wanted, this->width() - 2 * kSide_Room), grid->height());
  grid->move(std::max(0, (this->width() - grid->width()) / 2), grid->y());
  Fit_Rows();
}

std::unique_ptr<TO_Default_Search> Create_Default_Search_Form(O_Dict* dict) {
  if (dict == nullptr) return nullptr;
  Register_Definition();
  auto form = std::make_unique<TO_Default_Search>();
  form->Set_Definition_Name(kClass);
  form->Create(nullptr);
  form->Setsession_id(dict->session_id.empty() ? Default_Session_Id() : dict->session_id);
  if (form->Load_Status() != 0) return nullptr;
  form->Bind_To_Dict(*dict);
  return form;
}

namespace {

// The search services with the default screen of this file: a screen by
// id is what the services registered before answer (the plain factory's
// none when there were none).
class Default_Search_Services : public O_Search_Screen_Factory {
 public:
  void Set_Before(O_Search_Screen_Factory* before) { f_before = before; }

  std::unique_ptr<O_Search_Screen> Create_Query_Search_Form(const std::string& session_id,
                                                           const std::string& form_id) override {
    if (f_before != nullptr) return f_before->Create_Query_Search_Form(session_id, form_id);
    return O_Search_Screen_Factory::Create_Query_Search_Form(session_id, form_id);
  }
  std::unique_ptr<O_Search_Screen> Build_Default_Search_Form(O_Dict* dict) override {
    if (dict == nullptr || dict->Table_Info() == nullptr) return nullptr;
    std::unique_ptr<TO_Default_Search> form = Create_Default_Search_Form(dict);
    if (form == nullptr) return nullptr;
    return std::make_unique<O_Search_Form_Handle>(std::move(form));
  }

 private:
  O_Search_Screen_Factory* f_before = nullptr;
};

}  // namespace

void Register_Default_Search_Form() {
  static Default_Search_Services services;
  Register_Definition();
  Register_Screen_Class<TO_Default_Search>(kClass);
  // Registered again, the services keep the ones they already stand on
  // (they would otherwise ask themselves).
  if (O_Search_Screen_Factory* before = Register_Search_Screens(&services); before != &services)
    services.Set_Before(before);
}

}  // namespace vdo
