// The three dictionary search screens; see dict_search_screens.h.
#include "shell/dictionaries/dict_search_screens.h"

#include <string_view>

#include "core/codec.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"

namespace vdo {

namespace embedded {
extern const std::string_view shell_search_dict_type_json;
extern const std::string_view shell_search_dict_val_json;
extern const std::string_view shell_search_data_collect_json;
}  // namespace embedded

namespace {

// The id doubles as the field name, so it must name a field that the grid's select returns.
O_Column* Add_Code_Column(O_Query_Search_Grid& grid, const char* id, const std::string& atext,
                          const std::string& ltext) {
  O_Column* column = grid.Add_column(id, IS_EDIT);
  column->SetFld_Name(id);
  column->Caption().Assign(atext, ltext);
  column->SetCol_Width(130);
  return column;
}

// Whatever the id, the two languages are read from the fields ANAME and LNAME, so a select behind
// this column has to return both names.
O_Column* Add_Name_Column(O_Query_Search_Grid& grid, const char* id) {
  O_Column* column = grid.Add_column(id, IS_TEXT_EDIT);
  column->SetFld_Name_Arab("ANAME");
  column->SetFld_Name_Latin("LNAME");
  column->Caption().Assign(Utf8_To_Cp1256("الإسم "), "Name ");
  column->SetCol_Width(260);
  return column;
}

// The grid as wide as its columns, centred.
void Fit_Grid(O_Query_Search_Form& form, O_Query_Search_Grid& grid) {
  grid.Loaded();
  int width = 0;
  for (int i = 0; i < grid.columncount(); ++i) width += grid.get_column(i)->Col_Width();
  // The 24 is added to the summed column widths: with 130 and 260 the grid is 414 wide, and in a
  // form of 800 it starts at (800 - 414) / 2 = 193. A form narrower than the grid gives a negative
  // offset, which becomes 0.
  grid.resize(width + 24, grid.height());
  grid.move(std::max(0, (form.width() - grid.width()) / 2), grid.y());
  form.Fit_Rows();
}

// A condition on a filter field, when the opening screen put it there.
void Bind_Filter_Field(O_Query_Search_Grid& grid, const char* field) {
  // A field the opening screen did not supply gets no condition, since its ## parameter would have
  // nothing to take its value from.
  if (grid.Control_Filter_Flds().Fld_By_Name(field) == nullptr) return;
  const std::string line = std::string("A.") + field + " = ##" + field;
  // Activation may come again on the same grid, so a condition already there is not repeated. Both
  // spellings are compared because the first condition is stored without AND and the later ones
  // with it.
  for (const std::string& existing : grid.SQL_Where_Extra())
    if (existing == line || existing == "AND " + line) return;
  grid.SQL_Where_Extra().push_back(grid.SQL_Where_Extra().empty() ? line : "AND " + line);
}

}  // namespace

// ---- Types --------------------------------------------------------------------------------------

void TS_DICT_TYPE_FORM::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  std::string atext = Utf8_To_Cp1256("رقم نوع العنصر");
  std::string ltext = "Dict. Type ID";
  // The dictionary's caption replaces the default for each language separately, so an empty Arabic
  // or Latin text keeps the default of that language.
  if (O_Dict* dict = Get_Dict_By_Id(Getsession_id(), "S_DICT_TYPE")) {
    if (!dict->Caption().AText().empty()) atext = dict->Caption().AText();
    if (!dict->Caption().LText().empty()) ltext = dict->Caption().LText();
  }
  Add_Code_Column(*grid, "DICT_TYPE_ID", atext, ltext);
  Add_Name_Column(*grid, "NAME");
  grid->SetRow_Key_Col_Id("DICT_TYPE_ID");
  Fit_Grid(*this, *grid);
}

int TS_DICT_TYPE_FORM::Activate_Form() {
  // The condition is added before the base activation, so that it is already in place when that
  // runs.
  if (O_Query_Search_Grid* grid = Search_grid()) Bind_Filter_Field(*grid, "COMP_ID");
  return O_Query_Search_Form::Activate_Form();
}

// ---- Codes ---------------------------------------------------------------------------------------

const O_Form_Handlers& TS_DICT_VAL_FORM::Form_Handlers() const {
  // The table is built on the first call and shared by every instance of the screen.
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DICT_VAL_FORM::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DICT_VAL_FORM::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  Add_Code_Column(*grid, "DICT_VAL_ID", Utf8_To_Cp1256("الرقم"), "Code");
  Add_Name_Column(*grid, "CTRL_NAME");
  grid->SetRow_Key_Col_Id("DICT_VAL_ID");
  Fit_Grid(*this, *grid);
}

int TS_DICT_VAL_FORM::Activate_Form() {
  // The type's dictionary before the grid loads.
  O_IFFrmProp1StartForm(this);
  if (O_Query_Search_Grid* grid = Search_grid()) {
    // With both fields present the lines become "A.COMP_ID = ##COMP_ID" and "AND A.DICT_TYPE_ID =
    // ##DICT_TYPE_ID". With the type alone, its line comes first and has no AND.
    Bind_Filter_Field(*grid, "COMP_ID");
    Bind_Filter_Field(*grid, "DICT_TYPE_ID");
  }
  return O_Query_Search_Form::Activate_Form();
}

// Runs as a named handler and also directly from Activate_Form, so it has to bear being repeated:
// it only sets the same values again.
void TS_DICT_VAL_FORM::O_IFFrmProp1StartForm(QObject*) {
  O_Query_Search_Grid* grid = Search_grid();
  O_Column* code = grid != nullptr ? grid->get_column_by_id("DICT_VAL_ID") : nullptr;
  if (code == nullptr) return;
  // The letter is the table alias that the filter conditions use too. It is set even when no
  // opening control gives a dictionary.
  code->SetTable_Letter("A");
  if (Parent_Control() == nullptr || Parent_Control()->GetDict_ID().empty()) return;
  const std::string dict_id = Parent_Control()->GetDict_ID();
  SetDict_ID(dict_id);
  code->SetDict_ID(dict_id);
  // The load comes after SetDict_ID because it works from the dictionary id the column holds by
  // then.
  code->Load_From_Dict();
}

// ---- Data collection ---------------------------------------------------------------------------------

void TS_S_DATA_COLLECT::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  O_Column* code = Add_Code_Column(*grid, "S_DATA_COLLECT", Utf8_To_Cp1256("رقم المستخدم"), "User Id");
  code->SetDict_ID("S_DATA_COLLECT");
  O_Column* name = Add_Name_Column(*grid, "DATA_COLLECT_NAME");
  name->SetCaption_Id("S_NAME");
  // The grid is told not to build its own select, as the grouped one below is given whole.
  grid->SetBuild_SQL(kLogicFalse);
  // Grouping gives one row per code. The two MAX calls work independently, so the Arabic and Latin
  // names of a code can come from different rows. The aliases ANAME and LNAME must stay, because
  // the name column reads those fields. The where line compares the code with itself, which holds
  // for every code except a null one.
  grid->SQL_Main() = {"select A.S_DATA_COLLECT", "        ,MAX(A.ANAME) as ANAME,MAX(A.LNAME) as LNAME",
                      "        ,MAX(A.S_SERIAL) as S_SERIALS_SERIAL", "from &S_DATA_COLLECT_TBL A",
                      "where A.S_DATA_COLLECT=A.S_DATA_COLLECT", "group By A.S_DATA_COLLECT"};
  Fit_Grid(*this, *grid);
}

// Each screen's definition and class are tied by the same name, which has to match in both calls.
void Register_Dict_Search_Screens() {
  Register_Screen_Definition("TS_DICT_TYPE_FORM", "search_dict_type.json", embedded::shell_search_dict_type_json);
  Register_Screen_Definition("TS_DICT_VAL_FORM", "search_dict_val.json", embedded::shell_search_dict_val_json);
  Register_Screen_Definition("TS_S_DATA_COLLECT", "search_data_collect.json",
                             embedded::shell_search_data_collect_json);
  Register_Screen_Class<TS_DICT_TYPE_FORM>("TS_DICT_TYPE_FORM");
  Register_Screen_Class<TS_DICT_VAL_FORM>("TS_DICT_VAL_FORM");
  Register_Screen_Class<TS_S_DATA_COLLECT>("TS_S_DATA_COLLECT");
}

}  // namespace vdo
