// Shipment rows of the return, picker and review screens (see
// ret_dlv_common.h).
#include "distribution/screens/shipments/ret_dlv_common.h"

#include <algorithm>
#include <utility>

#include "controls/panels/buttons.h"
#include "controls/base/control.h"
#include "core/codec.h"
#include "core/data_table.h"
#include "core/globals.h"
#include "core/text.h"
#include "distribution/core/sa_params.h"
#include "distribution/shipments/ship_items.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/engine/data_form.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

// Supplies the grid work shared by screens whose rows are shipments: column setup, reading the
// codes, adding rows from a list, and counting program items per shipment. The code in DS_SHIPMENT
// identifies a row throughout, and the other helpers get it through Grid_Shipment, so they agree
// on what an empty row is. Setup has to come first, since adding rows relies on the dictionary and
// the following columns set here. Ids passed in the two lists must exist in the grid; only
// SHIPMENT_AMOUNT may be absent.
void Setup_Shipment_Columns(O_Grid& grid, const std::vector<const char*>& shown,
                            const std::vector<const char*>& summed) {
  O_Column* code = grid.get_column_by_id("DS_SHIPMENT");
  code->SetDict_ID("DS_SHIPMENT");
  code->force_Load_From_Dict();
  grid.SetRow_Key_Col_Id("DS_SHIPMENT");
  for (const char* id : shown) grid.get_column_by_id(id)->SetMaster_Col_Id("DS_SHIPMENT");
  // Amounts in the shipment's two decimals.
  if (O_Column* amount = grid.get_column_by_id("SHIPMENT_AMOUNT")) amount->SetDecimals(2);
  for (const char* id : summed) {
    O_Column* column = grid.get_column_by_id(id);
    column->SetSummed(kLogicTrue);
    column->SetFooter_Draw(kLogicTrue);
    grid.SetFooter_Draw(kLogicTrue);
  }
}

std::string Grid_Shipment(O_Grid& grid, int row) {
  if (grid.Empty_Cell("DS_SHIPMENT", row) == kLogicTrue) return "";
  return Trim_Text(grid.Get_astext("DS_SHIPMENT", row));
}

TStringList Grid_Shipments(O_Grid& grid) {
  TStringList codes;
  for (int row = 1; row <= grid.Row_Count(); ++row)
    if (std::string code = Grid_Shipment(grid, row); !code.empty()) codes.push_back(std::move(code));
  return codes;
}

namespace {

// The three arrays run in parallel: index n is the same program in each. The first name has no
// digit, so index 1 means PROGRAMS_COUNT2, PROGRAM_ITEM2 and DS_PROGRAM_ITEM2. Reordering one
// array would put counts under the wrong caption.
const char* const kCount_Columns[] = {"PROGRAMS_COUNT", "PROGRAMS_COUNT2", "PROGRAMS_COUNT3", "PROGRAMS_COUNT4"};
const char* const kItem_Displays[] = {"PROGRAM_ITEM", "PROGRAM_ITEM2", "PROGRAM_ITEM3", "PROGRAM_ITEM4"};
const char* const kItem_Params[] = {"DS_PROGRAM_ITEM", "DS_PROGRAM_ITEM2", "DS_PROGRAM_ITEM3", "DS_PROGRAM_ITEM4"};

}  // namespace

void Init_Program_Item(O_Form& form, O_PreControl* display, int n) {
  auto* c = dynamic_cast<O_Control*>(display);
  if (c == nullptr || n < 0 || n > 3) return;
  const TC_SA_Params* params = Get_SA_Params();
  // Without parameters the display is emptied, and the lookup below is then skipped, as there is
  // no item to name.
  c->SetAsText(params != nullptr ? Trim_Text(params->Param_Text(kItem_Params[n])) : std::string());
  if (!Trim_Text(c->GetAsText()).empty()) {
    O_Flds rec;
    form.Valid_Foreign_Id(c, kLogicTrue, &rec);
  }
}

void Name_Program_Columns(O_Form& form, O_Grid& grid) {
  for (int n = 0; n < 4; ++n) {
    auto* item = dynamic_cast<O_Control*>(form.Get_Control(kItem_Displays[n]));
    if (item == nullptr) continue;
    if (Trim_Text(item->GetAsText()).empty()) Init_Program_Item(form, item, n);
    // Still empty after the attempt above means that no item is set for this program, so the
    // column keeps the caption it was created with.
    if (Trim_Text(item->GetAsText()).empty()) continue;
    O_Flds rec;
    if (form.Valid_Foreign_Id(item, kLogicTrue, &rec) != 0) continue;
    O_Column* column = grid.get_column_by_id(kCount_Columns[n]);
    if (column == nullptr) continue;
    // Each language is replaced on its own: an item with only an Arabic name changes that caption
    // and leaves the Latin one.
    if (const std::string a = Trim_Text(rec.AsText("ANAME")); !a.empty()) column->Caption().SetAText(a);
    if (const std::string l = Trim_Text(rec.AsText("LNAME")); !l.empty()) column->Caption().SetLText(l);
  }
  grid.update();
}

int Fill_Program_Counts(const std::string& session_id, O_Grid& grid) {
  O_Data_Table counts;
  // The query runs before a cell is touched, so on an error the grid keeps the counts it had.
  if (const int rc = Get_Program_Item_Counts(session_id, Grid_Shipments(grid), counts); rc != 0) return rc;
  for (int row = 1; row <= grid.Row_Count(); ++row) {
    const std::string code = Grid_Shipment(grid, row);
    // Clearing first leaves blanks, not old figures, for a shipment the query returned nothing
    // for. Grid rows start at 1 and rows of the data table at 0; column index 1 takes "QTY2".
    for (const char* column : kCount_Columns) grid.Set_astext(column, row, "");
    for (int at = 0; at < counts.Rows_Count(); ++at)
      if (!code.empty() && counts.Get_Cell_AsText("DS_SHIPMENT", at) == code)
        for (int i = 0; i < 4; ++i)
          grid.Set_astext(kCount_Columns[i], row, counts.Get_Cell_AsText("QTY" + std::to_string(i + 1), at));
  }
  grid.update();
  return 0;
}

void Add_Shipment_Rows(O_Form& form, O_Grid& grid, const TStringList& codes) {
  O_Column* column = grid.get_column_by_id("DS_SHIPMENT");
  // Must be paired with the Pop_Silent after the loop, so the loop body may skip a code but must
  // not return.
  Silent_On();
  for (const std::string& code : codes) {
    // The list is read again for every code, so a code that occurs twice in the input is also
    // added only once.
    const TStringList there = Grid_Shipments(grid);
    if (std::find(there.begin(), there.end(), code) != there.end()) continue;
    int row = grid.Row_Count();
    // With three rows of which the last is empty, row stays 3 and is reused; if the third is
    // filled, or the grid has no rows, a new one is appended.
    if (row == 0 || !Grid_Shipment(grid, row).empty()) row = grid.Add_Empty_Row();
    grid.Set_astext("DS_SHIPMENT", row, code);
    if (form.Valid_Cell_Id(column, row, kLogicTrue, nullptr) != 0) grid.Force_Delete_Row(row);
  }
  Pop_Silent();
  grid.Remove_Empty_Rows();
  grid.update();
}

O_UserBtn* Make_Form_Button(U_Abs_form& form, QWidget* parent, const char* name, const char* atext,
                            const char* ltext, int left, int top, int width, std::function<void(QObject*)> click) {
  auto* button = new O_UserBtn(parent);
  button->SetName(name);
  button->SetBtn_Id(name);
  // The Arabic text is a UTF-8 literal and is converted to code page 1256 for the caption; the
  // Latin text is passed as it is.
  button->Caption().Assign(Utf8_To_Cp1256(atext), ltext);
  button->setGeometry(left, top, width, 28);
  button->SetOnClick(std::move(click));
  button->SetFlat(false);
  button->SetLanguage(form.GetLanguage());
  return button;
}

int Show_Ship_Move_Result(O_Form& form, int rc, const Ship_Refusal& refused) {
  if (rc == 0) return 0;
  if (refused.status != 0 && !refused.shipment.empty()) {
    const std::string text = Ship_Refusal_Text(refused);
    Show_Message(form.GetLanguage(), text, text);
  } else {
    form.Execute_Error(rc);
  }
  // The message has been shown by now; the status goes back only so that the caller can stop, not
  // for showing it again.
  return rc;
}

}  // namespace vdo
