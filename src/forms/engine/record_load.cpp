// The data-entry engine loading a record into its controls and grids, and
// clearing the screen back to a new record: the snapshot of the loaded
// record, swap values, control modes, the data-entry buttons, the printed
// image of the screen and the changed-by-another-user check.
//
// State while loading: foLoadFromDisk is in the form state exactly while a
// record is copied into the controls; foClear while the form is cleared.
// After a load: `RecExist` "1", swap values equal to the loaded values,
// `DataChanged` "0", the current-record list holds the record. After a
// clear: `RecExist` "0", no current record, controls at their initial
// values and modes, the first page of each page control shown.
//
// Clearing never touches the program-wide save flag `DB_On_Progress`: the
// save cycle owns it, and a clear run from a handler while another screen
// saves must not let a second save start.
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QStackedWidget>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/base/control.h"
#include "controls/base/control_lists.h"
#include "controls/panels/page_control.h"
#include "controls/services/screen.h"
#include "core/status.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/record_reads.h"
#include "forms/base/form_prop.h"
#include "forms/engine/data_form.h"
#include "grids/grid/custom_grid.h"
#include "grids/grid/table_grid.h"
#include "session/sys_params.h"

namespace vdo {

namespace {

// Keeps an operation in the form state for a scope.
class Op_Scope {
 public:
  Op_Scope(o_Abs_form& form, T_Form_Operation op) : form_(form), op_(op) { form_.Add_Form_State(op_); }
  ~Op_Scope() { form_.Remove_Form_State(op_); }
  Op_Scope(const Op_Scope&) = delete;
  Op_Scope& operator=(const Op_Scope&) = delete;

 private:
  o_Abs_form& form_;
  T_Form_Operation op_;
};

// The tab sheet holding the widget (the widget itself first) up to the
// form: its tab widget and index; index -1 when it sits on none.
struct Sheet_Place {
  QTabWidget* tabs = nullptr;
  int index = -1;
};

Sheet_Place sheet_of(QWidget* widget, const QWidget* form) {
  for (QWidget* w = widget; w != nullptr && w != form; w = w->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    if (stack == nullptr) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
      if (const int index = tabs->indexOf(w); index >= 0) return {tabs, index};
  }
  return {};
}

std::vector<O_CustomControl*> controls_of(const O_Form& form) { return form.Get_Controls(); }

}  // namespace

// ---------------------------------------------------------------------------
// Filling controls from a record

int O_Form::Copy_Flds2Form(const O_Flds& Flds) {
  Op_Scope loading(*this, foLoadFromDisk);
  const int header = Copy_Flds2Form_Header(Flds);
  const int grids = Fill_Grids();
  F_Parent_Module_Id = Flds.get_text("MODULE_ID");
  F_Parent_Comp_Id = Flds.get_text("COMP_ID");
  F_Is_Template = Flds.get_logic("IS_TEMPLATE");
  Refresh_Calc_Ctrls(0);
  F_Current_Flds = std::make_unique<O_Flds>();
  F_Current_Flds->Assign(Flds);
  SetDataChanged(kLogicFalse);
  return header != 0 ? header : grids;
}

int O_Form::Copy_Flds2Form_Header(const O_Flds& Flds) {
  Init_slave_controls();
  Record_Approve_Status(Flds);
  int result = 0;
  for (O_CustomControl* control : controls_of(*this)) {
    // An external control shows its master's record, except one saved with
    // this record: that one reads back what was saved (the related fill of
    // its master leaves saved controls alone while a record loads, so it
    // would otherwise stay empty and the next save would write it so).
    if (dynamic_cast<O_Custom_Grid*>(control) != nullptr || (control->F_External_Ctrl && !control->F_Saved2Disk))
      continue;
    auto* data = dynamic_cast<O_Control*>(control);
    if (data == nullptr) continue;
    if (const int e = Fill_Control_From_Flds(data, &Flds); e != 0) result = e;
  }
  for (O_CustomControl* control : controls_of(*this))
    if (auto* med = dynamic_cast<O_MedControl*>(control); med != nullptr && dynamic_cast<O_Custom_Grid*>(control) == nullptr)
      med->Init_Swap_Value();
  return result;
}

int O_Form::Fill_Control_From_Flds(O_Control* control, const O_Flds* Flds) {
  const int e = control->Fill_From_Flds(Flds);
  const int related = Related_Fill_Of(control);
  return e != 0 ? e : related;
}

int O_Form::Fill_Grids() {
  std::vector<O_Custom_Grid*> grids;
  get_form_grids(grids);
  for (O_Custom_Grid* grid : grids) {
    if (const int r = Fill_Grid(grid); r != 0) return r;
    grid->Init_Swap_Value();
  }
  return 0;
}

int O_Form::Fill_Grid(O_Custom_Grid* Grid) { return Grid != nullptr ? Grid->Retrieve_Grid() : 0; }

void O_Form::get_form_grids(std::vector<O_Custom_Grid*>& grids) {
  for (O_CustomControl* control : controls_of(*this))
    if (auto* grid = dynamic_cast<O_Custom_Grid*>(control)) grids.push_back(grid);
}

int O_Form::Copy_Disk2Form() {
  if (F_RecExist == kLogicFalse) return 0;
  O_Flds row;
  if (const int r = Get_Rec_By_Serial(Getsession_id(), Master_Table_Info(), F_Record_Key, &row); r != 0) return r;
  return Copy_Flds2Form(row);
}

int O_Form::Get_Master_Rec_By_Flds(const O_Flds& Flds, O_Flds& Row) {
  O_Table_Info* master = Master_Table_Info();
  if (master == nullptr) return kErr_No_Table;
  const int r = Get_Table_Info_Rec(Getsession_id(), master, &Flds, &Row, "");
  SetRecExist(r == 0 ? kLogicTrue : kLogicFalse);
  if (r != 0) return kErr_No_Data;
  F_Record_Key = Row.get_text("S_SERIAL");
  return 0;
}

int O_Form::Disk2Form_By_Flds(O_Flds& Flds) {
  O_Flds row;
  const int status = Get_Master_Rec_By_Flds(Flds, row);
  return status == 0 ? Copy_Disk2Form() : status;
}

int O_Form::Copy_Disk2Key_Controls(const O_Flds& Flds) {
  int result = 0;
  const std::unique_ptr<O_Controls> keys = Form_Key_Controls();
  for (int i = 0; i < keys->count(); ++i) {
    O_Control* key = keys->Get_Index(i);
    if (const int e = key->Fill_From_Flds(&Flds); e != 0) result = e;
    key->Clear_Old_Value();
    key->Init_Swap_Value();
  }
  return result;
}

void O_Form::Init_slave_controls() {
  for (O_CustomControl* control : controls_of(*this))
    if (!control->Master_Ctrl_ID().empty()) control->Init_Data();
}

// ---------------------------------------------------------------------------
// Swap values

void O_Form::Swap_Data() {
  for (O_CustomControl* control : controls_of(*this))
    if (auto* med = dynamic_cast<O_MedControl*>(control)) med->Swap();
}

void O_Form::Init_Swap_Data() {
  for (O_CustomControl* control : controls_of(*this))
    if (auto* med = dynamic_cast<O_MedControl*>(control)) med->Init_Swap_Value();
}

void O_Form::UnDo_Form() {
  for (O_CustomControl* control : controls_of(*this))
    if (auto* med = dynamic_cast<O_MedControl*>(control)) med->UnDo();
}

// ---------------------------------------------------------------------------
// Clearing

T_Logic O_Form::Do_Before_Clear_Form() {
  T_Logic ok = kLogicTrue;
  if (auto* prop = dynamic_cast<O_IFFrmProp*>(Form_Prop()); prop != nullptr && prop->F_Before_Clear_Form)
    prop->F_Before_Clear_Form(ok);
  return ok;
}

void O_Form::Do_Clear_Form(QObject* sender) {
  (void)sender;
  if (Do_Before_Clear_Form() == kLogicFalse) return;
  if (dynamic_cast<O_DEFrmProp*>(Form_Prop()) != nullptr && Confirm_Form_Data_Changed() != kLogicTrue) return;
  Op_Scope clearing(*this, foClear);
  clear_footer_panel_labels();
  Clear_Form();
  Edit_Buttons_Status();
  if (auto* prop = dynamic_cast<O_IFFrmProp*>(Form_Prop()); prop != nullptr && prop->F_Clear_Ev) prop->F_Clear_Ev(this);
}

void O_Form::Clear_Form() {
  // An open cell editor goes before the rows it shows: left, it would stay
  // drawn over the cleared grid with the last row's value.
  std::vector<O_Custom_Grid*> grids;
  get_form_grids(grids);
  for (O_Custom_Grid* grid : grids) grid->Close_Cell_Editor();
  Clear_Sub_Forms();
  Init_Form();
  if (isVisible()) {
    GoNextControlOf(nullptr, true);
    if (auto* pages = dynamic_cast<O_Page_Form*>(Get_Focused_Control())) {
      pages->setCurrentIndex(0);
      GoNextControlOf(nullptr, true);
    }
  }
  Settrans_dict_approve_type(f_org_dict_approve_type);
}

void O_Form::Clear_Sub_Forms() {
  for (U_Abs_form* sub : std::vector<U_Abs_form*>(Sub_Forms_List()))
    if (auto* form = dynamic_cast<O_Form*>(sub); form != nullptr && form != this) form->Do_Clear_Form(this);
}

void O_Form::Init_Form() {
  Setapprove_status(asnone);
  F_Is_Template = kLogicFalse;
  form_param_list().Clear();
  Init_Form_Mode();
  SetRecExist(kLogicFalse);
  Init_Pages();
  Clear_From_Control(-1, nullptr);
  Adjust_Main_Controls();
  Init_Swap_Data();
  SetDataChanged(kLogicFalse);
}

void O_Form::Init_Pages() {
  for (QTabWidget* tabs : findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (tabs->count() > 0) tabs->setCurrentIndex(0);
}

bool O_Form::Clears_Control(O_CustomControl* control, int Control_Order, QWidget* Parent_Page) {
  if (Get_Owner_Abs_Form(control) != this) return true;
  const Sheet_Place own = sheet_of(control, this);
  const bool before = Tab_Order_Of(control) < Control_Order;
  const Sheet_Place page = Parent_Page != nullptr ? sheet_of(Parent_Page, this) : Sheet_Place{};
  const bool page_is_sheet = page.index >= 0 && page.tabs->widget(page.index) == Parent_Page;
  if (page_is_sheet) {
    if (own.index < 0) return false;
    if (own.index != page.index) return own.index > page.index;
    return !before;
  }
  return own.index >= 0 || !before;
}

void O_Form::Clear_From_Control(int Control_Order, QWidget* Parent_Page) {
  for (O_CustomControl* control : controls_of(*this))
    if (Clears_Control(control, Control_Order, Parent_Page)) control->Init_Data();
}

void O_Form::Clear_Control(const std::string& Control_Id) { Init_Control(Control_Id); }

void O_Form::Init_Control(const std::string& Control_Id) {
  if (O_CustomControl* control = Get_Control(Control_Id)) control->Init_Data();
}

// ---------------------------------------------------------------------------
// Modes and buttons

void O_Form::Init_Form_Mode() {
  for (O_CustomControl* control : controls_of(*this)) control->Init_Mode();
  Set_Edit_Buttons_Status(kLogicTrue);
}

void O_Form::set_Controls_mode(T_Control_Mode ctrl_mode) {
  for (O_CustomControl* control : controls_of(*this)) control->SetCtrl_Mode(ctrl_mode);
}

void O_Form::set_Controls_org_mode(T_Control_Mode ctrl_mode) {
  for (O_CustomControl* control : controls_of(*this)) {
    control->SetCtrl_Org_Mode(ctrl_mode);
    control->Init_Mode();
  }
}

void O_Form::Make_Form_Displayed() {
  for (O_CustomControl* control : controls_of(*this)) {
    if (control->GetCtrl_Mode() == CONTROL_IS_HIDDEN) continue;
    if (dynamic_cast<O_Custom_Grid*>(control) != nullptr) control->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
    else control->Disable_Ctrl();
  }
  Set_Edit_Buttons_Status(kLogicFalse);
}

void O_Form::Make_Form_Hidden() { hide(); }

void O_Form::Set_Data_Entry_Buttons(T_Logic OnOff) {
  for (const char* id : {"SYS_BTN_SAVE", "SYS_BTN_MODIFY", "SYS_BTN_DELETE"}) Set_Button_Status(id, OnOff);
}

void O_Form::Set_Edit_Buttons_Status(T_Logic OnOff) {
  Set_Data_Entry_Buttons(OnOff);
  Set_Button_Status("SYS_BTN_CLEAR_FORM", OnOff);
}

T_Logic O_Form::Form_Keys_Empty() {
  for (int order = 1;; ++order) {
    O_Control* key = Get_Key_Control(order);
    if (key == nullptr) return kLogicFalse;
    if (key->Auto_Number() == kLogicTrue) continue;
    key->DoScreen2Buffer();
    if (key->Empty_Data() == kLogicTrue) return kLogicTrue;
  }
}

// ---------------------------------------------------------------------------
// Focus and printing

void O_Form::Go_TO_Control(QWidget* Control) {
  if (Control != nullptr) Control->setFocus(Qt::OtherFocusReason);
}

void O_Form::Go_Control_Id(const std::string& Control_Id) { Go_TO_Control(Get_Control(Control_Id)); }

int O_Form::Send_Form2Printer(QPrinter* printer) {
  std::unique_ptr<QPrinter> own;
  if (printer == nullptr) {
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer = own.get();
  }
  const QPixmap image = grab();
  if (image.isNull()) return -1;
  QPainter painter;
  if (!painter.begin(printer)) return -1;
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(page.topLeft(), size), image);
  painter.end();
  return 0;
}

// ---------------------------------------------------------------------------
// Changed by another user

std::unique_ptr<O_Flds> O_Form::Controls2Flds() {
  auto flds = std::make_unique<O_Flds>();
  const T_Language first = Get_First_Language();
  for (O_CustomControl* control : controls_of(*this)) {
    auto* basic = dynamic_cast<O_Basic_Control*>(control);
    if (basic == nullptr) continue;
    basic->DoScreen2Buffer();
    const std::string a_name = basic->GetFld_Name_Arab();
    if (!a_name.empty()) flds->Add_Fld(a_name, basic->Get_Buffer(first));
    if (!basic->Single()) {
      const std::string l_name = basic->GetFld_Name_Latin();
      if (!l_name.empty()) flds->Add_Fld(l_name, basic->GetLValue());
    }
  }
  return flds;
}

int O_Form::Check_Current_Record_Header() {
  if (F_RecExist != kLogicTrue) return 0;
  O_Flds disk;
  if (Get_Rec_By_Serial(Getsession_id(), Master_Table_Info(), F_Record_Key, &disk) != 0) return kErr_Rec_Changed;
  const std::unique_ptr<O_Flds> shown = Controls2Flds();
  for (int i = 0; i < shown->count(); ++i) {
    const O_Fld* fld = shown->Get(i);
    if (fld == nullptr) continue;
    const O_Fld* loaded = F_Current_Flds->Fld_Is_Exist(fld->Name());
    const O_Fld* now = disk.Fld_Is_Exist(fld->Name());
    if (loaded == nullptr || now == nullptr) continue;
    if (loaded->AsText() != now->AsText()) return kErr_Rec_Changed;
  }
  return 0;
}

int O_Form::Check_Current_Record() {
  if (const int header = Check_Current_Record_Header(); header != 0) return header;
  for (O_CustomControl* control : controls_of(*this))
    if (auto* grid = dynamic_cast<O_Grid*>(control))
      if (const int r = grid->Data_Table_Changed(); r != 0) return r;
  return 0;
}

}  // namespace vdo
