// The item balance screen (see item_qty_query.h).
#include "distribution/screens/stock/item_qty_query.h"

#include <string_view>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "forms/definitions/form_classes.h"
#include "forms/definitions/screen_definition.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"

namespace vdo::embedded {
// Shows how much of one item each store holds, batch by batch, in a display-only grid.
// Registration ties the class name to its embedded definition; Open_Item_Qty_Form then creates the
// screen, starts it, puts the item into ITEM_ID and validates it, and that validation runs the
// balance query. An item typed by the user takes the same path through ITEM_IDValidate and
// Fill_Balance_Grid. The grid pointer set in Create is the shared state, so Create has to come
// before a fill can show anything.
extern const std::string_view distr_p_st_item_query_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

constexpr const char* kClass = "TP_ST_ITEM_Qty_Query";
constexpr const char* kStore_Id_Col = "Store_Id_Col";
constexpr const char* kStore_Col = "Store_Col";
constexpr const char* kBatch_Col = "Batch_Col";
constexpr const char* kValid_Qty_Col = "Valid_Qty_Col";

// The item's quantity per store and batch; ITEM_PARAM is the item.
const TStringList kBalance_Query = {
    "SELECT TRANS.ITEM_ID,TRANS.BATCH_ID,HEAD.STORE_ID",
    "       ,SUM(VOU_SIGN*TRANS.QTY*TRANS.PACK_UNITS) As ITEM_QTY",
    "       ,MAX(B.ANAME) AS STORE_ANAME , MAX(B.LNAME) AS STORE_LNAME",
    "       ,MAX(A.COSTING) As COSTING_METHOD",
    "FROM &ST_ITEM_TBL A",
    "     ,&ST_Stores_Tbl B",
    "      ,&ST_Trans_Headers_Tbl HEAD",
    "     ,&ST_Trans_Details_Tbl TRANS",
    "WHERE",
    "      ( A.ITEM_ID = :ITEM_PARAM )",
    " AND ( HEAD.STORE_ID = B.STORE_ID )",
    " AND ( TRANS.ITEM_ID = A.ITEM_ID )",
    " AND ( TRANS.VOU_ID = HEAD.VOU_ID )",
    " AND ( TRANS.TRANS_TYPE = HEAD.TRANS_TYPE)",
    "GROUP BY TRANS.ITEM_ID,HEAD.STORE_ID,TRANS.BATCH_ID",
    "ORDER BY TRANS.ITEM_ID,HEAD.STORE_ID,TRANS.BATCH_ID",
};

// A null dict leaves the column without a dictionary entry, as for the store name. Display mode is
// set here for all four columns; Create hides the batch afterwards.
O_Column* add_column(O_Grid& grid, const char* id, T_Control_Type type, const char* dict, const char* arabic,
                     const char* latin, int width) {
  O_Column* column = grid.Add_column(id, type);
  if (dict != nullptr) column->SetDict_ID(dict);
  column->SetSaved(kLogicFalse);
  column->Caption().Assign(Utf8_To_Cp1256(arabic), latin);
  column->SetCol_Width(width);
  column->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  return column;
}

}  // namespace

void TP_ST_ITEM_Qty_Query::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("BALANCE_GRID");
  grid->SetBounds(12, 88, 576, 300);
  add_column(*grid, kStore_Id_Col, IS_EDIT, "ST_STORE", "رقم المخزن", "Store Id", 80);
  add_column(*grid, kStore_Col, IS_TEXT_EDIT, nullptr, "إسم المخزن", "Store Name", 200);
  add_column(*grid, kBatch_Col, IS_EDIT, "ST_BATCH", "التشغيلة", "Batch", 110);
  add_column(*grid, kValid_Qty_Col, IS_NUM_EDIT, "ST_QTY", "الكمية المتاحة", "Valid", 100);
  grid->Loaded();
  grid->get_column_by_id(kBatch_Col)->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  // The grid's number is one past the controls registered so far: with 2 of them it becomes number
  // 3.
  Register_Control(grid, static_cast<int>(Get_Controls().size()) + 1);
  f_grid = grid;
}

const O_Form_Handlers& TP_ST_ITEM_Qty_Query::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("ITEM_IDValidate", &TP_ST_ITEM_Qty_Query::ITEM_IDValidate);
    return t;
  }();
  return table;
}

int TP_ST_ITEM_Qty_Query::Fill_Balance_Grid(const std::string& item_id) {
  if (f_grid == nullptr) return 0;
  // The old rows and the batch column go before the query opens, so a failing query cannot leave
  // another item's balance on view.
  f_grid->Delete_grid_data();
  O_Column* batch = f_grid->get_column_by_id(kBatch_Col);
  batch->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  O_Query query;
  query.SQL() = kBalance_Query;
  query.Params().Set_Text("ITEM_PARAM", item_id);
  const int rc = query.Open_Query(Getsession_id());
  // No data is a normal result: the loop is skipped and 0 is returned with the grid empty.
  if (rc != 0 && rc != kErr_No_Data) return rc;
  const bool latin = GetLanguage() == LATIN;
  for (bool first = true; rc == 0 && !query.Eof(); query.Next(), first = false) {
    // The costing method belongs to the item, so all rows of one item carry the same value and the
    // first is enough to decide.
    if (first && Text2Num(query.Stored_Text("COSTING_METHOD")) != 0) batch->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
    // An emptied grid may keep one empty row to type in.
    const bool reuse = f_grid->Row_Count() == 1 && Trim_Text(f_grid->Get_atext(kStore_Id_Col, 1)).empty();
    const int row = reuse ? 1 : f_grid->Add_Empty_Row();
    f_grid->Set_astext(kStore_Id_Col, row, query.Stored_Text("STORE_ID"));
    const std::string name = query.Stored_Text(latin ? "STORE_LNAME" : "STORE_ANAME");
    // The name was already picked by language, so both texts of the cell get the same one.
    f_grid->Set_atext(kStore_Col, row, name);
    f_grid->Set_ltext(kStore_Col, row, name);
    f_grid->Set_astext(kBatch_Col, row, query.Stored_Text("BATCH_ID"));
    // The sum is signed and counted in single units: a receipt of 10 packs of 12 and an issue of 3
    // such packs give 120 - 36 = 84.
    f_grid->Set_asnum(kValid_Qty_Col, row, query.AsNum("ITEM_QTY"));
  }
  query.Close();
  return 0;
}

void TP_ST_ITEM_Qty_Query::ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  const std::string item = Trim_Text(key->GetAsText());
  if (item.empty()) {
    Fill_Balance_Grid("");
    return;
  }
  int rc = Valid_Id(key);
  if (rc == 0 && RecExist() != kLogicTrue) rc = kErr_Code_Not_In_Master;
  if (rc == 0) rc = Fill_Balance_Grid(item);
  if (rc != 0) {
    // The grid is emptied on each refusal, so the previous item's quantities do not stand beside a
    // refused number.
    if (f_grid != nullptr) f_grid->Delete_grid_data();
    OK = Execute_Error(rc);
  }
}

std::unique_ptr<TP_ST_ITEM_Qty_Query> Open_Item_Qty_Form(const std::string& module_id, const std::string& item_id,
                                                          T_Language language) {
  std::unique_ptr<U_Abs_form> made = Create_Registered_Form(kClass, nullptr, Default_Session_Id());
  // The cast does not take ownership away from made: when the type does not fit, form is null and
  // made frees the object. When it fits, release must follow before anything else can return, or
  // both pointers would delete the same form.
  std::unique_ptr<TP_ST_ITEM_Qty_Query> form(dynamic_cast<TP_ST_ITEM_Qty_Query*>(made.get()));
  if (!form) return nullptr;
  made.release();
  form->SetOwner_Module_Id(module_id);
  form->Start_Form(form.get());
  // The language is set before ITEM_ID is validated because the fill picks the store name by
  // language.
  form->Set_Lang(language);
  if (O_CustomControl* key = form->Get_Control("ITEM_ID")) {
    if (auto* control = dynamic_cast<O_Control*>(key)) control->SetAsText(item_id);
    form->Validate_Control("ITEM_ID");
  }
  return form;
}

// The form is owned by this function's pointer and freed as soon as Show_Form returns, so the call
// has to stay modal.
void Show_Item_Qty_Form(const std::string& module_id, const std::string& item_id, T_Language language) {
  std::unique_ptr<TP_ST_ITEM_Qty_Query> form = Open_Item_Qty_Form(module_id, item_id, language);
  if (form) form->Show_Form(kLogicFalse, kLogicTrue);
}

void Register_Item_Qty_Query() {
  Register_Forms_Control_Classes();
  Register_Edit_Columns();
  Register_Screen_Definition(kClass, "p_st_item_query.json", embedded::distr_p_st_item_query_json);
  Register_Screen_Class<TP_ST_ITEM_Qty_Query>(kClass);
}

}  // namespace vdo
