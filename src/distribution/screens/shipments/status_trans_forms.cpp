// The shipment status screens' frame (see status_trans_forms.h).
#include "distribution/screens/shipments/status_trans_forms.h"

#include <memory>
#include <utility>

#include "controls/base/control.h"
#include "core/decimal.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/dict_codes.h"
#include "distribution/documents/ship_payment.h"
#include "distribution/screens/shipments/ret_dlv_common.h"
#include "distribution/screens/shipments/ret_select_form.h"
#include "distribution/shipments/ship_delivery.h"
#include "distribution/shipments/ship_returns.h"
#include "distribution/shipments/ship_status_docs.h"
#include "forms/editors/editor_kit.h"
#include "forms/screens/screen_class.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"
#include "session/message_boxes.h"

namespace vdo {

// Runs the shipment status documents through one form class, whose differences come from a row of
// this table, read as f_member. Create builds the grid and wires its events; codes enter by
// typing, by the fill buttons or from a stored document, and f_loading turns the entry checks off
// while rows are loaded. Before a save or delete, the stored shipments and receiver are read into
// f_stored and f_stored_receiver; afterwards Move_Shipments hands them to Move_Step_Document with
// the grid's rows. The "before" handler must therefore run first. The entries are positional, so a
// flag put out of order still compiles.
const std::vector<Ship_Status_Member>& Ship_Status_Members() {
  using S = Ship_Step;
  // class, dictionary, step,
  //   search / search_not, search VOID "0", search VOID at all,
  //   valid / valid_not, valid VOID, by receiver,
  //   fill, fill by receiver, fill checked,
  //   receiver, must exist, view only, Fill Ret., Total Paid, programs, short grid, not held, remarks kept
  static const std::vector<Ship_Status_Member> table = {
      {"TT_DS_SHIPMENT_CANCEL", "DS_SHIPMENT_CANCEL", S::cancel,
       {}, {"9", "4"}, false, true,
       {}, {"9", "4"}, true, false,
       {}, false, false,
       false, false, false, false, false, false, false, false, false},
      {"TT_DS_SHIPMENT_BR_RCV", "DS_SHIPMENT_BR_RCV", S::branch_receive,
       {"3"}, {}, true, true,
       {"3"}, {}, true, false,
       {"3"}, false, true,
       false, false, false, false, false, false, false, false, false},
      {"TT_DS_SHIPMENT_BR_DLV", "DS_SHIPMENT_BR_DLV", S::branch_deliver,
       {"701", "704"}, {}, true, true,
       {"701", "704"}, {}, true, false,
       {"701"}, false, true,
       true, false, false, true, false, false, false, false, true},
      {"TT_DS_SHIPMENT_BR_RET_DLV", "DS_SHIPMENT_BR_RET", S::branch_return,
       {"702"}, {}, false, false,
       {"702"}, {}, false, true,
       {"702"}, true, false,
       true, true, true, false, false, false, true, false, true},
      {"TT_DS_SHIPMENT_BR_PAY", "DS_SHIPMENT_BR_PAY", S::branch_pay,
       {"702", "704"}, {}, true, true,
       {"702", "704"}, {}, true, false,
       {"702"}, false, true,
       true, false, false, false, true, false, false, false, true},
      {"TT_DS_SHIPMENT_BR_OUT", "DS_SHIPMENT_BR_OUT", S::branch_out,
       {"704"}, {}, false, false,
       {"704"}, {}, false, false,
       {"704"}, false, false,
       true, true, true, false, false, false, true, false, true},
      {"TT_DS_SHIPMENT_BR_BACK", "DS_SHIPMENT_BR_BACK", S::branch_back,
       {"705"}, {}, false, false,
       {"705"}, {}, false, true,
       {"705"}, false, false,
       true, false, true, false, false, true, true, false, true},
      {"TT_DS_SHIPMENT_HELD", "DS_SHIP_HELD", S::hold,
       {}, {"3"}, false, true,
       {}, {"3"}, true, false,
       {}, false, false,
       false, false, false, false, false, false, false, true, false},
      {"TT_DS_SHIPMENT_UNHELD", "DS_SHIP_UNHELD", S::release,
       {}, {}, false, true,
       {}, {}, false, false,
       {}, false, false,
       false, false, false, false, false, false, false, false, false},
  };
  return table;
}

// Exact, case-sensitive match. The pointer leads into the static table, which is never changed
// after it is built, so callers may keep it; an unknown name gives null.
const Ship_Status_Member* Find_Ship_Status_Member(const std::string& class_name) {
  for (const Ship_Status_Member& m : Ship_Status_Members())
    if (class_name == m.class_name) return &m;
  return nullptr;
}

namespace {

constexpr const char* kCode = "DS_SHIPMENT";

// `column` is one of the statuses, or (none given) none of `not_in`: bound
// as ##<name>_1 ..., or as literals when `binds` is null.
std::string status_condition(const TStringList& in, const TStringList& not_in, const char* name, O_Flds* binds) {
  std::string out;
  // `not_in` counts only when `in` is empty; if both were filled, the exclusions would be ignored.
  const TStringList& list = in.empty() ? not_in : in;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string value;
    if (binds != nullptr) {
      const std::string param = std::string(name) + "_" + std::to_string(i + 1);
      binds->Add_Text_Fld(param, list[i]);
      value = "##" + param;
    } else {
      // Without `binds` the value goes into the text itself: {"9", "4"} as `not_in` gives
      // (A.SHIPMENT_STATUS <> "9" And A.SHIPMENT_STATUS <> "4").
      value = "\"" + list[i] + "\"";
    }
    // Wanted statuses are joined with Or and excluded ones with And. Exclusions joined with Or
    // would let every status through, since any status differs from at least one of two values.
    if (!out.empty()) out += in.empty() ? " And " : " Or ";
    out += std::string("A.SHIPMENT_STATUS ") + (in.empty() ? "<> " : "= ") + value;
  }
  // The parentheses keep an Or list together when add_condition appends more with And. Two empty
  // lists, as on the release screen, give an empty text, which add_condition treats as no
  // condition.
  return out.empty() ? out : "(" + out + ")";
}

// Adds no parentheses of its own, so a condition containing Or must arrive already enclosed, or
// the And would bind to its last part only.
void add_condition(std::string& where, const std::string& condition) {
  if (condition.empty()) return;
  where += where.empty() ? condition : " And " + condition;
}

}  // namespace

// The base form is created first, then the grid, its columns and its events. The member decides
// the optional columns and buttons; f_grid is set only near the end, so the handlers that use it
// cannot run before that.
void TT_Ship_Status_Form::Create(QWidget* owner) {
  O_DEForm::Create(owner);
  constexpr T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  constexpr T_Control_Mode hidden = CONTROL_IS_HIDDEN;
  auto* grid = new O_Grid(this);
  grid->SetName("GRID");
  grid->SetTable_Info_Name("DS_SHIPMENT_TRANS_DETAIL_TBL");
  std::vector<Editor_Column> columns = {
      {"COUNTER", IS_COUNTER_COLUMN, "COUNTER", nullptr, "رقم المستوى", "Level ID", true, shown, 80},
      {"DS_SHIPMENT", IS_EDIT, "DS_SHIPMENT", nullptr, "الشحنة", "Shipment", true, CONTROL_IS_EDITED, 120},
      {"SHIPMENT_DATE", IS_DATE_EDIT, "DOC_DATE", nullptr, "التاريخ", "Date", false, shown, 90},
      {"SHIPMENT_DLV_DATE", IS_DATE_EDIT, "DLV_DATE", nullptr, "تاريخ الإستلام", "Receive Date", false, shown, 90},
      {"DISTR_ID", IS_EDIT, "DISTR_ID", nullptr, "الموزع", "Distr ID", false, shown, 100},
      {"SHIPMENT_STATUS", IS_EDIT, "SHIPMENT_STATUS", nullptr, "الحالة", "Status", false, hidden, 50},
      {"SHIP_BR_RECEIVER", IS_EDIT, "BR_RECEIVER", nullptr, "مستلم الفرع", "Branch Receiver", false, hidden, 60},
      {"SHIPMENT_AMOUNT", IS_NUM_EDIT, "SHIPMENT_AMOUNT", nullptr, "قيمة المســتند", "ORG. BALANCE", false, shown,
       110},
  };
  // Each id in `follow` and `summed` must name a column in `columns`. The optional blocks below
  // extend the lists together for that reason.
  std::vector<const char*> follow = {"SHIPMENT_DATE", "SHIPMENT_DLV_DATE", "DISTR_ID", "SHIPMENT_STATUS",
                                     "SHIP_BR_RECEIVER", "SHIPMENT_AMOUNT"};
  std::vector<const char*> summed = {"SHIPMENT_AMOUNT"};
  if (!f_member.short_grid) {
    columns.insert(columns.end(), {
        {"NO_OF_PACKING", IS_NUM_EDIT, "NO_OF_PACKING", nullptr, "عدد الكراتين", "No. Of Packing", false,
         f_member.total_paid ? hidden : shown, 100},
        {"DISTR_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم الموزع", "Distr Name", false, hidden, 150},
        {"TELEPHONE", IS_EDIT, "TELEPHONE", nullptr, "الهاتف", "Telephone", false, hidden, 90},
        {"DS_SHIPMENT_PLACE", IS_EDIT, "DS_SHIPMENT_PLACE", nullptr, "المكان", "Place", false, hidden, 60},
        {"DS_SHIPMENT_PLACE_NAME", IS_TEXT_EDIT, "ANAME", "LNAME", "اسم المكان", "Place Name", false, hidden, 120},
        {"ADDRESS_NOTES", IS_TEXT_EDIT, "ADDRESS_NOTES", nullptr, "ملاحظات العنوان", "Address Notes", false, hidden,
         120},
        {"AREA_NOTES", IS_TEXT_EDIT, "AREA_NOTES", nullptr, "ملاحظات المنطقة", "Area Notes", false, hidden, 120},
        {"PHONE_NOTES", IS_TEXT_EDIT, "PHONE_NOTES", nullptr, "ملاحظات الهاتف", "Phone Notes", false, hidden, 100},
        {"SHIPMENT_NOTES", IS_TEXT_EDIT, "ANAME", "LNAME", "ملاحظات الشحنة", "Shipment Notes", false, hidden, 120},
        {"DS_SHIPMENT_ZONE", IS_EDIT, "DS_SHIPMENT_ZONE", nullptr, "المنطقة", "Zone", false, hidden, 60},
    });
    // DISTR_NAME, TELEPHONE and DS_SHIPMENT_PLACE_NAME are absent here: they are tied further down
    // to DISTR_ID and DS_SHIPMENT_PLACE as their master columns.
    follow.insert(follow.end(), {"NO_OF_PACKING", "DS_SHIPMENT_PLACE", "ADDRESS_NOTES", "AREA_NOTES", "PHONE_NOTES",
                                 "SHIPMENT_NOTES", "DS_SHIPMENT_ZONE"});
    summed.push_back("NO_OF_PACKING");
  }
  if (f_member.programs) {
    // These columns name no dictionary field. Their numbers come from Fill_Program_Counts, after
    // the rows have been filled, and not from the shipment record.
    columns.insert(columns.end(), {
        {"PROGRAMS_COUNT", IS_NUM_EDIT, "", nullptr, "عدد البرامج 1", "Prog  1", false, shown, 80},
        {"PROGRAMS_COUNT2", IS_NUM_EDIT, "", nullptr, "عدد برامج 2", "Prog. 2", false, shown, 80},
        {"PROGRAMS_COUNT3", IS_NUM_EDIT, "", nullptr, "عدد برامج 3", "Prog. 3", false, shown, 80},
        {"PROGRAMS_COUNT4", IS_NUM_EDIT, "", nullptr, "عدد برامج 4", "Prog. 4", false, shown, 80},
    });
    summed.insert(summed.end(), {"PROGRAMS_COUNT", "PROGRAMS_COUNT2", "PROGRAMS_COUNT3", "PROGRAMS_COUNT4"});
  }
  // The release screen's rows to leave held.
  if (f_member.step == Ship_Step::release)
    columns.push_back({"REMOVE_COL", IS_CHECK, "", nullptr, "إلغاء", "Remove", false, CONTROL_IS_EDITED, 60});
  // The columns have to be in the grid before Setup_Shipment_Columns and the get_column_by_id
  // calls below look them up by id; those results are used without a null test.
  Add_Editor_Columns(grid, columns);
  Setup_Shipment_Columns(*grid, follow, summed);
  if (!f_member.short_grid) {
    const struct {
      const char* master;
      const char* dict;
      std::vector<const char*> shown;
    } masters[] = {{"DISTR_ID", "DS_DISTR", {"DISTR_NAME", "TELEPHONE"}},
                   {"DS_SHIPMENT_PLACE", "DS_SHIPMENT_PLACE", {"DS_SHIPMENT_PLACE_NAME"}}};
    for (const auto& m : masters) {
      O_Column* master = grid->get_column_by_id(m.master);
      master->SetDict_ID(m.dict);
      master->force_Load_From_Dict();
      for (const char* id : m.shown) grid->get_column_by_id(id)->SetMaster_Col_Id(m.master);
    }
  }
  O_Column* code = grid->get_column_by_id(kCode);
  code->SetValidate_On_Change_Only(kLogicTrue);
  code->SetOn_Valid([this](O_Column* c, int r, T_Logic& ok) { DS_SHIPMENT_Valid(c, r, ok); });
  // Two separate filters are wired: the search filter decides what the search offers, with bound
  // values, and the entry filter decides what a typed code may be. Their status lists are separate
  // in the member table, so a changed rule usually has to be changed in both.
  code->SetSearch_Query_Filter_Event(
      [this](O_PreControl* s, O_Flds& f) { DS_SHIPMENTSearch_Query_Filter_Event(s, f); });
  code->Setvalid_Filter_Event([this](O_PreControl* s) { DS_SHIPMENTvalid_Filter_Event(s); });
  // None of the columns above holds the document's date, so it is added here to the fields saved
  // from the grid.
  grid->SetSaved_Flds_Event([this](O_Flds* f) {
    if (auto* date = dynamic_cast<O_Control*>(Get_Control("TRANS_DATE"))) f->put_date("TRANS_DATE", date->GetAsText());
  });
  // A stored document's rows: its shipments, each row filled from the
  // shipment record whatever the shipment's state now.
  grid->SetOn_Retrieve([this](O_Custom_Grid*, T_Logic& ok) {
    TStringList codes;
    if (Shipment_Trans_Shipments(Getsession_id(), f_member.dict, text_of(f_member.dict), codes) != 0) {
      ok = kLogicFalse;
      return;
    }
    // Add_Rows raises f_loading, which empties the entry filter and skips Check_Row. A stored
    // shipment may have left the status the step asks for, and would otherwise be refused when its
    // own document is opened.
    Add_Rows(codes);
  });
  // The programs screen needs 32 more units above the grid. The bottom edge stays at 600: top 212
  // leaves a height of 388, top 180 a height of 420, and the buttons sit at 178 or 146.
  const int top = f_member.programs ? 212 : 180;
  Place_Editor_Grid(*this, grid, 12, top, 866, 600 - top);
  f_grid = grid;
  const int buttons = top - 34;
  if (!f_member.fill.empty())
    Make_Form_Button(*this, this, "Fill_Btn", "مل&ئ البيانات", "&Fill Data", 748, buttons, 130,
                     [this](QObject* s) { Fill_BtnClick(s); });
  // This button and the programs button share position 608, so a member should not set both
  // fill_ret and programs; no row of the table does.
  if (f_member.fill_ret)
    Make_Form_Button(*this, this, "Fill_RET_Btn", "ملئ بيانات المرتجع", "Fill Ret. Data", 608, buttons, 130,
                     [this](QObject* s) { Fill_RET_BtnClick(s); });
  // Shown as the screen has it; nothing on this screen answers it.
  if (f_member.programs)
    Make_Form_Button(*this, this, "Load_Programs_Btn", "تحميل البرامج", "Load Programs", 608, buttons, 130,
                     [](QObject*) {});
}

const O_Form_Handlers& TT_Ship_Status_Form::Form_Handlers() const {
  // Built once and shared by all instances, since it holds member pointers and no form. The
  // strings are lookup keys and must keep their spelling even if a method is renamed.
  static const O_Form_Handlers table = [] {
    using F = TT_Ship_Status_Form;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("TRANS_TYPEInitData", &F::TRANS_TYPEInitData);
    t.Add("DS_SHIPMENT_CANCELValidate", &F::DS_SHIPMENT_CANCELValidate);
    t.Add("DS_SHIPMENT_BR_RCVValidate", &F::DS_SHIPMENT_BR_RCVValidate);
    t.Add("DS_SHIPMENT_BR_DLVValidate", &F::DS_SHIPMENT_BR_DLVValidate);
    t.Add("DS_SHIPMENT_RET_DLVValidate", &F::DS_SHIPMENT_RET_DLVValidate);
    t.Add("DS_SHIPMENT_BR_PAIDValidate", &F::DS_SHIPMENT_BR_PAIDValidate);
    t.Add("DS_SHIPMENT_BR_OUTValidate", &F::DS_SHIPMENT_BR_OUTValidate);
    t.Add("DS_SHIPMENT_BR_BACKValidate", &F::DS_SHIPMENT_BR_BACKValidate);
    t.Add("DS_SHIP_HELDValidate", &F::DS_SHIP_HELDValidate);
    t.Add("DS_SHIP_UNHELDValidate", &F::DS_SHIP_UNHELDValidate);
    t.Add("RECEIVERValidate", &F::RECEIVERValidate);
    t.Add("PROGRAM_ITEMInitData", &F::PROGRAM_ITEMInitData);
    t.Add("PROGRAM_ITEM2InitData", &F::PROGRAM_ITEM2InitData);
    t.Add("PROGRAM_ITEM3InitData", &F::PROGRAM_ITEM3InitData);
    t.Add("PROGRAM_ITEM4InitData", &F::PROGRAM_ITEM4InitData);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1Before_Delete", &F::O_DEFrmProp1Before_Delete);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("O_PFrmProp1After_Commit", &F::O_PFrmProp1After_Commit);
    return t;
  }();
  return table;
}

std::string TT_Ship_Status_Form::text_of(const char* name) {
  auto* c = dynamic_cast<O_Control*>(Get_Control(name));
  // A control that is missing, or is not an O_Control, reads as empty text, so callers cannot tell
  // it from an empty one.
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

// A receiver code as the machine compares it: "" for the dictionary's
// rendering of an empty code, which an empty control shows and saves.
std::string TT_Ship_Status_Form::receiver_code(const std::string& text) {
  // Both sides are trimmed, so padding does not matter. Without this step an empty receiver would
  // appear as the dictionary's rendering and never equal the empty BR_RECEIVER of a shipment.
  const std::string code = Trim_Text(text);
  return code == Trim_Text(Adjust_Dict_Code_Text(Getsession_id(), "DS_SHIPMENT_RECEIVER")) ? std::string() : code;
}

// The search filter, Check_Row, the fill and the move all take the receiver from here, so they
// compare the same normalised code. Members without a receiver get the empty text.
std::string TT_Ship_Status_Form::Receiver() { return f_member.receiver ? receiver_code(text_of("RECEIVER")) : ""; }

void TT_Ship_Status_Form::O_DEFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  if (!f_member.programs) {
    if (auto* number = dynamic_cast<O_Control*>(Get_Control(f_member.dict))) number->SetTable_Letter("A");
    return;
  }
  Name_Program_Columns(*this, *f_grid);
}

void TT_Ship_Status_Form::TRANS_TYPEInitData(O_PreControl* Sender) {
  // The type is the member's dictionary id, for example DS_SHIPMENT_BR_RCV. The same text is
  // passed when the document's stored shipments and receiver are read and its rows deleted, so the
  // two must stay equal.
  if (auto* c = dynamic_cast<O_Control*>(Sender)) c->SetAsText(f_member.dict);
}

// Shared by all the number controls. It acts only when the number was accepted and the document
// exists; a new document keeps its buttons and its paid amount.
void TT_Ship_Status_Form::number_validate(T_Logic& OK) {
  if (OK != kLogicTrue || RecExist() != kLogicTrue) return;
  if (f_member.view_only) Set_Data_Entry_Buttons(kLogicFalse);
  // The paid amount is rebuilt from the rows: amounts of 100 and 50.5 put 150.5 into NET_VAL. A
  // row whose amount cannot be read is left out here, while O_DEFrmProp1Before_Save refuses the
  // save for it.
  if (f_member.total_paid) {
    Dec_Sum total;
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      Decimal amount;
      if (!Grid_Shipment(*f_grid, row).empty() && Text2Dec(f_grid->Get_astext("SHIPMENT_AMOUNT", row), amount) == 0)
        total.Add(amount);
    }
    if (auto* paid = dynamic_cast<O_Control*>(Get_Control("NET_VAL"))) {
      paid->SetAsText(Dec2Text(total.Total()));
      paid->Buffer2Screen(paid->GetLanguage());
    }
  }
}

// The handlers differ in name only, each being registered under its own key in Form_Handlers; a
// rule for one step belongs in the member table.
void TT_Ship_Status_Form::DS_SHIPMENT_CANCELValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_BR_RCVValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_BR_DLVValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_RET_DLVValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_BR_PAIDValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_BR_OUTValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIPMENT_BR_BACKValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIP_HELDValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }
void TT_Ship_Status_Form::DS_SHIP_UNHELDValidate(O_PreControl*, T_Logic& OK) { number_validate(OK); }

void TT_Ship_Status_Form::RECEIVERValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_CustomControl*>(Sender);
  auto* name = dynamic_cast<O_Control*>(Get_Control("RECEIVER_NAME_DISPLAY"));
  if (c == nullptr || OK != kLogicTrue) return;
  O_Flds rec;
  // An empty receiver is one: it lists the shipments whose BR_RECEIVER is
  // the empty text.
  const int rc = Receiver().empty() ? kErr_No_Data : Valid_Foreign_Id(c, kLogicTrue, &rec);
  // An unknown code is refused only where the member demands an existing receiver, as the branch
  // return and branch out screens do. Elsewhere it is kept and just shows no name. An empty
  // receiver is accepted on every screen.
  if (rc != 0 && f_member.receiver_must_exist && !Receiver().empty()) OK = Execute_Error(rc);
  if (name == nullptr) return;
  // Both languages are written, and blanked on failure, so the name of an earlier receiver cannot
  // stay beside a new code.
  name->GetAValue()->SetAsText(rc == 0 ? rec.AsText("ANAME") : "");
  name->GetLValue()->SetAsText(rc == 0 ? rec.AsText("LNAME") : "");
  name->Buffer2Screen(name->GetLanguage());
}

// The index counts from 0 while the control names count from 1 with the first left bare:
// PROGRAM_ITEM is 0 and PROGRAM_ITEM4 is 3.
void TT_Ship_Status_Form::PROGRAM_ITEMInitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 0); }
void TT_Ship_Status_Form::PROGRAM_ITEM2InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 1); }
void TT_Ship_Status_Form::PROGRAM_ITEM3InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 2); }
void TT_Ship_Status_Form::PROGRAM_ITEM4InitData(O_PreControl* Sender) { Init_Program_Item(*this, Sender, 3); }

// What the column's search offers, every value bound.
void TT_Ship_Status_Form::DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  // For the cancel screen the finished text is (A.SHIPMENT_STATUS <> ##SHIP_STATUS_1 And
  // A.SHIPMENT_STATUS <> ##SHIP_STATUS_2) And (A.VOID < ##SHIP_LIVE Or A.VOID Is Null), with "9",
  // "4" and "1" bound. Each ## name must match a field added to Flds.
  std::string where = status_condition(f_member.search, f_member.search_not, "SHIP_STATUS", &Flds);
  if (f_member.search_void) {
    // The two forms differ on null: the equality with "0" leaves out a shipment whose VOID is
    // null, the other form counts it as not void.
    if (f_member.search_void_zero) {
      Flds.Add_Text_Fld("SHIP_VOID", "0");
      add_condition(where, "A.VOID = ##SHIP_VOID");
    } else {
      Flds.Add_Text_Fld("SHIP_LIVE", "1");
      add_condition(where, "(A.VOID < ##SHIP_LIVE Or A.VOID Is Null)");
    }
  }
  if (f_member.not_held) {
    Flds.Add_Text_Fld("SHIP_NOT_HELD", "1");
    add_condition(where, "(A.HELD < ##SHIP_NOT_HELD Or A.HELD Is Null)");
  }
  // The release member has no status lists, so this condition and the one on VOID make up its
  // whole search filter.
  if (f_member.step == Ship_Step::release) {
    Flds.Add_Text_Fld("SHIP_HELD", "1");
    add_condition(where, "A.HELD = ##SHIP_HELD");
  }
  if (f_member.by_receiver) {
    // An empty receiver is bound as it is and finds the shipments whose BR_RECEIVER is the empty
    // text; it does not lift the restriction.
    Flds.Add_Text_Fld("SHIP_RECEIVER", Receiver());
    add_condition(where, "A.BR_RECEIVER = ##SHIP_RECEIVER");
  }
  control->SetSQL_Where(where);
}

// The entry condition: constant literals only; the receiver is compared
// with the filled cell (Check_Row), which a null BR_RECEIVER never equals.
void TT_Ship_Status_Form::DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender) {
  auto* control = dynamic_cast<O_CustomControl*>(Sender);
  if (control == nullptr) return;
  std::string where;
  // While rows are loaded the filter stays empty, and setting it below also replaces one left from
  // earlier typing.
  if (!f_loading) {
    where = status_condition(f_member.valid, f_member.valid_not, "", nullptr);
    if (f_member.valid_void) add_condition(where, "(A.VOID < \"1\" Or A.VOID Is Null)");
    if (f_member.not_held) add_condition(where, "(A.HELD < \"1\" Or A.HELD Is Null)");
    if (f_member.by_receiver) add_condition(where, "A.BR_RECEIVER Is Not Null");
  }
  control->SetValid_Filter(where);
}

// Returns the first refusal and shows nothing; the caller decides whether the row is cleared or
// kept. The receiver test reads the row's SHIP_BR_RECEIVER cell, so it means something only once
// the row holds the shipment's data, which is why it comes last.
int TT_Ship_Status_Form::Check_Row(O_Column* Col, int Row_No) {
  if (const int rc = Valid_Cell_Id(Col, Row_No, kLogicTrue, nullptr); rc != 0) return rc;
  if (f_grid->Duplicate_Columns_Values(kCode, Row_No) != 0) return kErr_Duplicated_Data;
  if (f_member.by_receiver && Trim_Text(f_grid->Get_astext("SHIP_BR_RECEIVER", Row_No)) != Receiver())
    return kDS_Other_Ship_Receiver;
  return 0;
}

void TT_Ship_Status_Form::DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK) {
  // Rows being loaded are not judged, and an emptied code is no error.
  if (f_loading || Grid_Shipment(*f_grid, Row_No).empty()) return;
  if (const int rc = Check_Row(Col, Row_No); rc != 0) {
    OK = Execute_Error(rc);
    // The whole row goes, not just the code, so that no date, status or amount of the refused
    // shipment remains to be summed or saved.
    f_grid->Clear_Row(Row_No);
  }
}

int TT_Ship_Status_Form::Fill_Row(int Row_No) {
  O_Column* code = f_grid->get_column_by_id(kCode);
  O_Flds rec;
  // The record is fetched by code alone, without the entry filter, so a row can be filled whatever
  // the shipment's status. On failure the row is left as it is and the caller removes it.
  if (const int rc = Get_Dict_Code_Rec(code->GetDictionary(), Grid_Shipment(*f_grid, Row_No), "", rec,
                                       code->Disable_Prefix());
      rc != 0)
    return rc;
  return Fill_Related_Cells(code, Row_No, &rec);
}

void TT_Ship_Status_Form::Add_Rows(const TStringList& codes) {
  // The earlier value is put back at the end instead of false, so a call made while loading is
  // already under way does not turn the checks on too soon.
  const bool loading = f_loading;
  f_loading = true;
  TStringList there = Grid_Shipments(*f_grid);
  for (const std::string& code : codes) {
    // `there` also grows with each row added, so a code repeated within `codes` is taken once:
    // with A in the grid, the list A, B, B adds a single B.
    if (std::find(there.begin(), there.end(), code) != there.end()) continue;
    // Rows count from 1, so Row_Count is also the last row's number. A trailing empty row is used
    // before a new one is added.
    int row = f_grid->Row_Count();
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext(kCode, row, code);
    if (Fill_Row(row) != 0) {
      // A shipment whose record cannot be read is dropped without a message, and the remaining
      // codes are still added.
      f_grid->Force_Delete_Row(row);
      continue;
    }
    there.push_back(code);
  }
  f_loading = loading;
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

void TT_Ship_Status_Form::Fill_BtnClick(QObject* Sender) {
  (void)Sender;
  if (f_member.fill.empty()) return;
  const std::string receiver = Receiver();
  TStringList codes;
  // The query runs before the grid is cleared, so a failed one leaves the user's rows in place. A
  // null pointer stands for no receiver condition, because an empty receiver is itself a value to
  // look for.
  if (Execute_Error(Shipments_In_Status(Getsession_id(), f_member.fill, f_member.fill_by_receiver ? &receiver : nullptr,
                                        codes)) != kLogicTrue)
    return;
  f_grid->Clear_grid_data(nullptr);
  f_grid->Remove_Empty_Rows();
  if (!Grid_Shipments(*f_grid).empty()) return;  // the clear was vetoed
  Add_Rows(codes);
  // Add_Rows skipped the entry checks, so members marked fill_checked run them here over the
  // filled rows, with f_loading back to its earlier value and the entry filter active again.
  if (f_member.fill_checked) {
    O_Column* code = f_grid->get_column_by_id(kCode);
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      if (Grid_Shipment(*f_grid, row).empty()) continue;
      // The first refusal shows and stops the check; the rows stay.
      if (const int rc = Check_Row(code, row); rc != 0) {
        Execute_Error(rc);
        break;
      }
    }
  }
  // Comes last because the counts are worked out for the shipments now in the grid.
  if (f_member.programs) Execute_Error(Fill_Program_Counts(Getsession_id(), *f_grid));
}

void TT_Ship_Status_Form::Fill_RET_BtnClick(QObject* Sender) {
  (void)Sender;
  TStringList codes;
  // When f_picker is set it supplies the codes in place of the selection form, given the same
  // receiver.
  if (f_picker) {
    codes = f_picker(Receiver());
  } else {
    std::unique_ptr<U_Abs_form> made = Create_Registered_Form("TDS_SHIPMENT_RET_SELECT", nullptr, Getsession_id());
    auto* picker = dynamic_cast<TDS_SHIPMENT_RET_SELECT*>(made.get());
    if (picker == nullptr) return;
    // The order matters: the branch flag is set before the form starts, and the receiver is put in
    // before fill_shipments builds the list. The selection is copied after Show_Form returns,
    // while `made` still owns the form.
    picker->for_branch = true;
    picker->Start_Form(picker);
    picker->Set_Lang(GetLanguage());
    if (auto* receiver = dynamic_cast<O_Control*>(picker->Get_Control("RECEIVER"))) receiver->SetAsText(Receiver());
    picker->fill_shipments();
    picker->Show_Form(kLogicFalse, kLogicTrue);
    codes = picker->selected_shipment_list;
  }
  // Each ticked code not listed yet takes a row and is checked as typed.
  for (const std::string& code : codes) {
    // Read afresh for each code, since a refused row is cleared again and must not count as
    // listed. That emptied row is then taken by the next code.
    const TStringList there = Grid_Shipments(*f_grid);
    if (std::find(there.begin(), there.end(), code) != there.end()) continue;
    int row = f_grid->Row_Count();
    if (row == 0 || !Grid_Shipment(*f_grid, row).empty()) row = f_grid->Add_Empty_Row();
    f_grid->Set_astext(kCode, row, code);
    // The result is not needed: the handler has already shown the refusal and cleared the row, and
    // Remove_Empty_Rows drops what is left. Unlike Add_Rows, this path does not raise f_loading,
    // so the entry checks apply.
    T_Logic ok = kLogicTrue;
    DS_SHIPMENT_Valid(f_grid->get_column_by_id(kCode), row, ok);
  }
  f_grid->Remove_Empty_Rows();
  f_grid->update();
}

void TT_Ship_Status_Form::refuse(int rc, T_Logic& OK) {
  // The session's error number refuses a save with the number itself, which
  // the save shows; a delete ends every refusal as a rollback, so its
  // reason is shown here.
  if (Running_State(foDelete) == kLogicTrue) {
    OK = Execute_Error(rc);
    return;
  }
  Set_Session_Error_No(Getsession_id(), rc);
}

void TT_Ship_Status_Form::O_DEFrmProp1Before_Save(T_Logic& OK) {
  // This hook runs ahead of the removal of empty rows and of the empty-grid test, so both work on
  // the rows as it leaves them.
  Before_Save_Rows();
  f_grid->Remove_Empty_Rows();
  if (f_member.total_paid) {
    Dec_Sum amounts;
    for (int row = 1; row <= f_grid->Row_Count(); ++row) {
      Decimal amount;
      if (Grid_Shipment(*f_grid, row).empty()) continue;
      // An amount that cannot be read stops the save, since leaving it out would compare NET_VAL
      // with too small a total.
      if (Text2Dec(f_grid->Get_astext("SHIPMENT_AMOUNT", row), amount) != 0) return refuse(kErr_Invalid_Data, OK);
      amounts.Add(amount);
    }
    Decimal paid, difference;
    if (amounts.Status() != 0 || Text2Dec(text_of("NET_VAL"), paid) != 0) return refuse(kErr_Invalid_Data, OK);
    if (const int rc = Check_Payment_Difference(paid, amounts.Total(), Local_Amount_Decimals(), difference); rc != 0)
      return refuse(rc, OK);
  }
  if (Grid_Shipments(*f_grid).empty()) return refuse(kErr_Grid_Empty, OK);
  // What the stored document held, read inside the save's transaction.
  f_stored.clear();
  f_stored_receiver.clear();
  // A new document stops here with f_stored and f_stored_receiver empty, so nothing from an
  // earlier save reaches Move_Shipments.
  if (RecExist() != kLogicTrue) return;
  const std::string number = text_of(f_member.dict);
  // The stored shipments must be read before the rows are deleted below; afterwards there would be
  // nothing to tell the move which shipments the document used to hold.
  if (const int rc = Shipment_Trans_Shipments(Getsession_id(), f_member.dict, number, f_stored); rc != 0)
    return refuse(rc, OK);
  if (const int rc = Shipment_Trans_Receiver(Getsession_id(), f_member.dict, number, f_stored_receiver); rc != 0)
    return refuse(rc, OK);
  // Brought to the same form as Receiver(), so that an unchanged empty receiver does not look like
  // a different one.
  f_stored_receiver = receiver_code(f_stored_receiver);
  // The grid's rows were added, not read: the save writes them all again.
  if (const int rc = Delete_Shipment_Trans_Rows(Getsession_id(), f_member.dict, number); rc != 0)
    return refuse(rc, OK);
}

// Reads the shipments and the receiver while the document still exists; O_DEFrmProp1After_Delete
// can no longer get them from the database.
void TT_Ship_Status_Form::O_DEFrmProp1Before_Delete(T_Logic& OK) {
  f_stored.clear();
  f_stored_receiver.clear();
  const std::string number = text_of(f_member.dict);
  if (const int rc = Shipment_Trans_Shipments(Getsession_id(), f_member.dict, number, f_stored); rc != 0)
    return refuse(rc, OK);
  if (const int rc = Shipment_Trans_Receiver(Getsession_id(), f_member.dict, number, f_stored_receiver); rc != 0)
    return refuse(rc, OK);
  f_stored_receiver = receiver_code(f_stored_receiver);
}

// Carries out the step for a saved (true) or deleted (false) document. It relies on f_stored and
// f_stored_receiver from the matching "before" handler, and returns 0 or the error that must make
// the save or delete fail.
int TT_Ship_Status_Form::Move_Shipments(bool saved) {
  f_grid->Remove_Empty_Rows();
  Ship_Move_Request apply;
  apply.step = f_member.step;
  apply.receiver = Receiver();
  if (auto* remarks = dynamic_cast<O_Control*>(Get_Control("REMARKS"))) {
    // Text still on the screen is brought into the buffers first, as both language values are read
    // from there.
    remarks->DoScreen2Buffer();
    apply.aremarks = remarks->GetAValue()->AsText();
    apply.lremarks = remarks->GetLValue()->AsText();
  }
  std::vector<Ship_Move_Item> rows;
  for (int row = 1; row <= f_grid->Row_Count(); ++row)
    if (std::string code = Grid_Shipment(*f_grid, row); !code.empty())
      rows.push_back({code, Trim_Text(f_grid->Get_astext("SHIPMENT_STATUS", row)), "", ""});
  Ship_Refusal refused;
  const int rc =
      Move_Step_Document(Getsession_id(), apply, saved, f_stored, f_stored_receiver, rows, &refused);
  // The refusal's details were collected in `refused`, so the message is shown here and the
  // handlers only have to pass on the result.
  return Show_Ship_Move_Result(*this, rc, refused);
}

void TT_Ship_Status_Form::O_DEFrmProp1After_Save(T_Logic& OK) {
  if (const int rc = Move_Shipments(true); rc != 0) {
    OK = kLogicFalse;
    // An error number already set is kept, so the first reason is the one reported and a later
    // code does not hide it.
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

void TT_Ship_Status_Form::O_DEFrmProp1After_Delete(T_Logic& OK) {
  // Uses what O_DEFrmProp1Before_Delete stored; a failed move sets OK to false, so the document is
  // not removed while its shipments stay moved.
  if (const int rc = Move_Shipments(false); rc != 0) {
    OK = kLogicFalse;
    if (Get_Session_Error_No(Getsession_id()) == 0) Set_Session_Error_No(Getsession_id(), rc);
  }
}

// Cleared without the question of unsaved changes: the commit saved them.
void TT_Ship_Status_Form::O_PFrmProp1After_Commit(QObject* Sender) {
  (void)Sender;
  Clear_Form();
}

}  // namespace vdo
