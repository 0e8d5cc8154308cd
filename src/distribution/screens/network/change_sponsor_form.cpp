// The change-sponsor run (see change_sponsor_form.h).
#include "distribution/screens/network/change_sponsor_form.h"

#include <map>
#include <string>
#include <string_view>

#include "controls/base/control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "distribution/network/network_progress.h"
#include "distribution/network/network_queries.h"
#include "distribution/network/sponsor_change.h"
#include "distribution/network/subtree_move.h"
#include "distribution/screens/network/progress_captions.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "forms/utilities/dialog_buttons.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

namespace embedded {
// Runs sponsor changes from an editable grid whose rows come from stored requests or from typing.
// Typing a key validates it and fills the companion columns from that key's record; later steps
// read those cells, the hidden internal codes included. The process walks the rows in order, hands
// each real change to Carry_Out_Sponsor_Request and stops at the first nonzero status. It leaves
// the row's text in f_refusal, from which Execute_Error builds the message.
extern const std::string_view distr_p_ds_change_sponsor_json;
}  // namespace embedded

namespace {

constexpr const char* kRequest_Table = "DS_CHANGE_SPONSOR_REQUEST_TBL";

}  // namespace

void TP_DS_CHANGE_SPONSOR::Create(QWidget* owner) {
  O_PForm::Create(owner);
  auto* grid = new O_Grid(this);
  grid->SetName("DISTR_GRID");
  grid->SetTable_Info_Name(kRequest_Table);
  grid->SetRow_Key_Col_Id("DISTR_ID_COL");
  const T_Control_Mode E = CONTROL_IS_EDITED, D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_HIDDEN;
  // DISTR_COUNT_COL names no table field, since this screen computes its value. Some columns share
  // a field, such as DISTR_LEVEL in three of them; the master column set below tells whose record
  // each one shows.
  Add_Editor_Columns(grid, {
      {"COUNTER", IS_COUNTER_COLUMN, "", nullptr, "م", "No", false, D, 40},
      {"DISTR_ID_COL", IS_EDIT, "DISTR_ID", nullptr, "رقم العضو", "Distr Id", true, E, 90},
      {"DISTR_ID_COL_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم العضو", "Distr Name", false, D, 150},
      {"DISTR_LEVEL", IS_NUM_EDIT, "DISTR_LEVEL", nullptr, "المستوى", "Level", false, D, 55},
      {"DISTR_COUNT_COL", IS_NUM_EDIT, "", nullptr, "عدد الأعضاء", "Distr Count", false, D, 80},
      {"DISTR_ICODE_COL", IS_EDIT, "ICODE", nullptr, "الكود الداخلي", "ICode", false, H, 60},
      {"DISTR_SPONSOR_ID_COL", IS_EDIT, "SPONSOR_ID", nullptr, "الراعي الحالي", "Sponsor Id", false, D, 90},
      {"DISTR_SPONSOR_ID_COL_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الراعي الحالي", "Sponsor Name", false, D,
       140},
      {"DISTR_SPONSOR_LEVEL", IS_NUM_EDIT, "DISTR_LEVEL", nullptr, "المستوى", "Level", false, D, 55},
      {"NEW_SPONSOR_ID_COL", IS_EDIT, "NEW_SPONSOR_ID", nullptr, "الراعي الجديد", "New Sponsor", true, E, 90},
      {"NEW_SPONSOR_ID_COL_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الراعي الجديد", "New Sponsor Name", false, D,
       140},
      {"NEW_SPONSOR_LEVEL", IS_NUM_EDIT, "DISTR_LEVEL", nullptr, "المستوى", "Level", false, D, 55},
      {"NEW_SPONSOR_ICODE_COL", IS_EDIT, "ICODE", nullptr, "كود الراعي", "Sponsor ICode", false, H, 60},
      {"DS_CHANGE_SPONSOR_REQUEST", IS_EDIT, "DS_CHANGE_SPONSOR_REQUEST", nullptr, "الطلب", "Request", true, H, 80},
  });
  // Each shown companion is read with the grid's rows (one statement
  // joining the distributor, his sponsor and the new sponsor) and again
  // from its key's record when a key is typed.
  const std::pair<const char*, const char*> companions[] = {
      {"DISTR_ID_COL_NAME", "DISTR_ID_COL"},
      {"DISTR_LEVEL", "DISTR_ID_COL"},
      {"DISTR_ICODE_COL", "DISTR_ID_COL"},
      {"DISTR_SPONSOR_ID_COL", "DISTR_ID_COL"},
      {"DISTR_SPONSOR_ID_COL_NAME", "DISTR_SPONSOR_ID_COL"},
      {"DISTR_SPONSOR_LEVEL", "DISTR_SPONSOR_ID_COL"},
      {"NEW_SPONSOR_ID_COL_NAME", "NEW_SPONSOR_ID_COL"},
      {"NEW_SPONSOR_LEVEL", "NEW_SPONSOR_ID_COL"},
      {"NEW_SPONSOR_ICODE_COL", "NEW_SPONSOR_ID_COL"},
  };
  // The masters form a chain: DISTR_ID_COL fills DISTR_SPONSOR_ID_COL, which is itself the master
  // of the sponsor's name and level. A typed distributor therefore needs two fills, the second
  // made by show_sponsor.
  for (const auto& [id, master] : companions) {
    O_Column* column = grid->get_column_by_id(id);
    column->SetMaster_Col_Id(master);
    column->SetExternal_Ctrl(true);
  }
  for (const char* id : {"DISTR_ID_COL", "DISTR_SPONSOR_ID_COL", "NEW_SPONSOR_ID_COL"})
    grid->get_column_by_id(id)->SetDict_ID("DS_DISTR");
  grid->get_column_by_id("DS_CHANGE_SPONSOR_REQUEST")->SetDict_ID("DS_CHANGE_SPONSOR_REQUEST");
  // One row per distributor, so that a run does not hold two competing new sponsors for him.
  grid->get_column_by_id("DISTR_ID_COL")->SetNo_Duplication(kLogicTrue);
  for (const char* id : {"DISTR_LEVEL", "DISTR_COUNT_COL", "DISTR_SPONSOR_LEVEL", "NEW_SPONSOR_LEVEL"})
    grid->get_column_by_id(id)->SetDecimals(0);
  grid->get_column_by_id("DISTR_ID_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    DISTR_ID_COL_Valid(c, r, ok);
  });
  grid->get_column_by_id("NEW_SPONSOR_ID_COL")->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) {
    NEW_SPONSOR_ID_COL_Valid(c, r, ok);
  });
  grid->SetKey_Flds_Event([this](O_Flds* flds) { distr_GridKey_Flds_Event(flds); });
  // Retrieved rows get their down-line sizes together here, while a typed row gets its own through
  // count_downline.
  grid->SetAfter_Retrieve([this](O_Custom_Grid*, T_Logic&) { show_request_downlines(); });
  Place_Editor_Grid(*this, grid, 12, 88, 976, 388);
  // Comes after the dictionary ids are set above, because the columns load from them.
  for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
  // The event lambdas above reach the grid through f_grid, so it must be set before the first of
  // them fires.
  f_grid = grid;
}

const O_Form_Handlers& TP_DS_CHANGE_SPONSOR::Form_Handlers() const {
  // Built once, on the first call, and shared by all instances of the screen; it holds member
  // pointers and no object state.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_CHANGE_SPONSOR;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("O_PFrmProp1DoIt", &F::O_PFrmProp1DoIt);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

T_Logic TP_DS_CHANGE_SPONSOR::Execute_Error(int Error_No) {
  // Only the status the run stopped with is told with the row's text. While f_refusal.status is 0,
  // as before the first run, the base class handles every number.
  if (Error_No == 0 || Error_No != f_refusal.status) return O_PForm::Execute_Error(Error_No);
  if (in_hidden_state()) return kLogicFalse;
  return Show_Error_No_Extra(GetLanguage(), Error_No, f_refusal.atext, f_refusal.ltext);
}

void TP_DS_CHANGE_SPONSOR::O_PFrmProp1StartForm(QObject*) {
  Add_Dialog_Button(this, "Fill_Btn", Utf8_To_Cp1256("تحميل من الطلبات"), "Fill From Request", 12, 48,
                    [this] { Fill_BtnClick(); });
}

void TP_DS_CHANGE_SPONSOR::distr_GridKey_Flds_Event(O_Flds* Flds) {
  Flds->Add_Text_Fld("STATUS", "10");
  Flds->Add_Text_Fld("VOID", "0");
}

void TP_DS_CHANGE_SPONSOR::Fill_BtnClick() {
  if (const int rc = Fill_Grid(f_grid); rc != 0) Execute_Error(rc);
}

void TP_DS_CHANGE_SPONSOR::show_request_downlines() {
  std::map<std::string, int> counts;
  // A failed count leaves the cells as they are and shows no message; the sizes are for display
  // and the process does not read them.
  if (Count_Open_Request_Downlines(Getsession_id(), counts) != 0) return;
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    if (f_grid->Empty_Cell("DISTR_ID_COL", row) == kLogicTrue) continue;
    const auto found = counts.find(Trim_Text(f_grid->Get_astext("DISTR_ID_COL", row)));
    // A distributor missing from the map gets 0: with a map of 100 to 7, the rows of 100 and 200
    // show 7 and 0.
    f_grid->Set_astext("DISTR_COUNT_COL", row, std::to_string(found != counts.end() ? found->second : 0));
  }
}

void TP_DS_CHANGE_SPONSOR::count_downline(int row) {
  // Counts by the internal code in the hidden column, so DISTR_ICODE_COL must already hold the
  // code of this row's distributor.
  const std::string icode = Trim_Text(f_grid->Get_astext("DISTR_ICODE_COL", row));
  f_grid->Set_astext("DISTR_COUNT_COL", row, std::to_string(Count_Downline(Getsession_id(), icode)));
}

void TP_DS_CHANGE_SPONSOR::show_sponsor(int row) {
  // Without a sponsor there is no record to fill from, so a name and level left by an id typed
  // earlier in this row are cleared.
  if (f_grid->Empty_Cell("DISTR_SPONSOR_ID_COL", row) == kLogicTrue) {
    for (const char* id : {"DISTR_SPONSOR_ID_COL_NAME", "DISTR_SPONSOR_LEVEL"}) f_grid->Init_Cell(id, row);
    return;
  }
  f_grid->Fill_Columns_By_Master_Column(f_grid->get_column_by_id("DISTR_SPONSOR_ID_COL"), row);
}

void TP_DS_CHANGE_SPONSOR::DISTR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_grid->Empty_Cell("DISTR_ID_COL", Row_No) == kLogicTrue) return;
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr); rc != 0) {
    OK = Execute_Error(rc);
    return;
  }
  // The order matters: this fill sets the current sponsor's id and the internal code, which
  // show_sponsor and count_downline then read.
  f_grid->Fill_Columns_By_Master_Column(Col, Row_No);
  show_sponsor(Row_No);
  count_downline(Row_No);
}

int TP_DS_CHANGE_SPONSOR::Check_New_Sponsor_Row(int row) {
  const auto level = [&](const char* id) { return static_cast<int>(Text2Num(f_grid->Get_astext(id, row))); };
  const auto cell = [&](const char* id) { return Trim_Text(f_grid->Get_astext(id, row)); };
  // The current sponsor again is no move: the run skips the row.
  if (cell("NEW_SPONSOR_ID_COL") == cell("DISTR_SPONSOR_ID_COL")) return 0;
  // Takes everything from the row's cells, so the codes and levels of both distributors must have
  // been filled from their keys before this call.
  return Check_New_Sponsor(cell("DISTR_ID_COL"), cell("DISTR_ICODE_COL"), level("DISTR_LEVEL"),
                           cell("NEW_SPONSOR_ID_COL"), cell("NEW_SPONSOR_ICODE_COL"), level("NEW_SPONSOR_LEVEL"));
}

void TP_DS_CHANGE_SPONSOR::NEW_SPONSOR_ID_COL_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  if (f_grid->Empty_Cell("NEW_SPONSOR_ID_COL", Row_No) == kLogicTrue) return;
  int rc = Valid_Cell_Id(Col, Row_No, kLogicFalse, nullptr);
  // The check needs the new sponsor's code and level, so the companions are filled first. An
  // unknown id skips both steps and goes straight to the message.
  if (rc == 0) {
    f_grid->Fill_Columns_By_Master_Column(Col, Row_No);
    rc = Check_New_Sponsor_Row(Row_No);
  }
  if (rc != 0) OK = Execute_Error(rc);
}

void TP_DS_CHANGE_SPONSOR::O_PFrmProp1DoIt(QObject*) {
  // Dropped first, so that an error of this run is not told with the row of an earlier one.
  f_refusal = {};
  f_grid->delete_empty_rows();
  O_Caption_Progress progress(*this);
  O_Progress_Gate gate;
  const std::string session = Getsession_id();
  for (int row = 1; row <= f_grid->Row_Count(); ++row) {
    const auto cell = [&](const char* id) { return Trim_Text(f_grid->Get_astext(id, row)); };
    if (f_grid->Empty_Cell("DISTR_ID_COL", row) == kLogicTrue ||
        f_grid->Empty_Cell("NEW_SPONSOR_ID_COL", row) == kLogicTrue)
      continue;
    const std::string distr = cell("DISTR_ID_COL");
    const std::string sponsor = cell("NEW_SPONSOR_ID_COL");
    const std::string aname = f_grid->Get_atext("DISTR_ID_COL_NAME", row);
    const std::string lname = f_grid->Get_ltext("DISTR_ID_COL_NAME", row);
    // The gate limits how often the caption is redrawn; rows for which it is not due are still
    // processed.
    if (gate.Due()) progress.Show_Process_Caption2(Utf8_To_Cp1256("تغيير العضو ") + aname, "changing Distr " + lname);
    if (sponsor == cell("DISTR_SPONSOR_ID_COL")) continue;
    // Rows are carried out one after another in one session, so a later row meets the tree as the
    // earlier ones left it. If row 1 puts A under B and row 2 puts B under A, each can pass its
    // cell check, and the second is refused here.
    const int rc = Carry_Out_Sponsor_Request(session, cell("DS_CHANGE_SPONSOR_REQUEST"), distr, sponsor);
    if (rc == 0) continue;
    // The whole run rolls back; the message names the row it stopped at.
    const std::string where = std::to_string(row) + " : " + distr + " ";
    // For row 3, distributor 100 and Latin name X, the text is "  - line no : 3 : 100 X". It is
    // stored together with the status, because Execute_Error uses it only when the numbers match.
    f_refusal = {rc, Utf8_To_Cp1256("  - سطر رقم ") + where + aname, "  - line no : " + where + lname};
    SetOp_error(rc);
    break;
  }
  // Reached after a refusal too, since the loop breaks instead of returning, so the progress
  // display is closed either way.
  progress.End_Process();
}

void TP_DS_CHANGE_SPONSOR::O_PFrmProp1After_Commit(QObject*) {
  // Waits for the commit, so that the rows are not dropped before their moves are stored.
  f_grid->Init_Data();
  Show_Message_No(GetLanguage(), kMsg_Operation_Done);
}

void Register_Change_Sponsor_Screen() {
  Register_Screen<TP_DS_CHANGE_SPONSOR>("TP_DS_CHANGE_SPONSOR", "p_ds_change_sponsor.json",
                                        embedded::distr_p_ds_change_sponsor_json);
}

}  // namespace vdo
