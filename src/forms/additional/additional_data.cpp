// The additional-data sub-form; see additional_data.h.
#include "forms/additional/additional_data.h"

#include <algorithm>
#include <memory>

#include "controls/base/control.h"
#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/edits/memo.h"
#include "controls/edits/number_edit.h"
#include "core/codec.h"
#include "core/sql_text.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/field_map.h"
#include "data/query.h"
#include "data/table_info.h"
#include "forms/toolbars/tool_bars.h"
#include "session/sys_params.h"

namespace vdo {
namespace {

// Creates input controls at run time from dictionary, configuration and catalogue rows, and moves
// them between the sub-form's own area, a tab page and the parent screen. A rebuild frees the old
// controls, makes the configured ones, then the user-added display fields, and finally lets the
// parent embed the result. New controls pass through Place, which positions them at the
// F_Left/F_Top cursor, registers them and records them in f_made. That record is what the lookup,
// take-back, freeing and adjusting methods work from. Create has to run first, because it makes
// the client area the controls stand on.
constexpr int kTop = 15;
constexpr int kLeft = 10;
constexpr int kCaption_Width = 100;
constexpr int kHeight = 20;
constexpr int kMemo_Height = 60;
constexpr int kName_Width = 180;
constexpr int kColumn_Step = 300;

// The common setup of a control made here: name and id, a left-to-right
// start (positions are given left to right and mirrored by the language
// switch), the session of the form.
template <class T>
T* Make(QWidget* parent, const std::string& name) {
  auto* control = new T(parent);
  control->SetName(name);
  control->SetID(name);
  control->SetLanguage(LATIN);
  return control;
}

// The control's parameter of that id when it has one, else the fallback.
int Fixed_Or(const O_Control* control, const char* id, int fallback) {
  return control->is_param_exist(id) ? control->get_param_int(id) : fallback;
}

}  // namespace

TAdditional_Data::TAdditional_Data() = default;

TAdditional_Data::~TAdditional_Data() {
  // Controls may be standing on the parent's page or on the parent itself. Bringing them home
  // makes them children of the client area again, so Qt destroys them with this form instead of
  // leaving them on the parent with callbacks into a dead object.
  Take_Back_Controls();
  if (auto* parent = dynamic_cast<U_Abs_form*>(Form_Parent())) parent->Remove_Sub_Form(this);
}

void TAdditional_Data::Create(QWidget* owner) {
  Register_Additional_Screens();
  // A definition name set before Create is kept; this one is only the default.
  if (Definition_Name().empty()) Set_Definition_Name("TADDITIONAL_DATA");
  SetSystem_Form(kLogicTrue);
  Setno_ctrl_attr(true);
  Setno_bareed(true);
  Setno_form_security(true);
  O_Form::Create(owner);
  F_Additional_tab = nullptr;
  SetPanel(new O_Basic_ToolBar(this));
  // The controls' area below the bar: the definition's size is its size.
  const int bar = Panel() != nullptr ? Panel()->height() : 0;
  f_client = new QWidget(this);
  f_client->setObjectName("ADDITIONAL_CLIENT");
  // Uses the height before the bar is added, so this must precede the resize below. With a
  // definition 300 high and a bar of 30, the client area starts at 30 and is 300 high, and the
  // form becomes 330.
  f_client->setGeometry(0, bar, width(), height());
  resize(width(), height() + bar);
  f_has_name_Ctrl = kLogicFalse;
}

// Falls back to the form itself while there is no client area, as before Create, so callers always
// get a widget to use as parent.
QWidget* TAdditional_Data::Client() const { return f_client != nullptr ? f_client.data() : const_cast<TAdditional_Data*>(this); }

// Widens the form and its client area together; both heights stay, so the room taken by the bar is
// unchanged.
void TAdditional_Data::Set_Client_Width(int width) {
  resize(width, height());
  if (f_client != nullptr) f_client->resize(width, f_client->height());
}

void TAdditional_Data::SetDict_ID(const std::string& id) {
  if (id != O_MedForm::Dict_ID()) O_Form::SetDict_ID(id);
}

void TAdditional_Data::Close_BtnClick(QObject* Sender) {
  (void)Sender;
  close();
}

O_Form* TAdditional_Data::Parent_O_Form() const { return dynamic_cast<O_Form*>(Form_Parent()); }

// Each control is followed by its name display. The entries are QPointers, so a control destroyed
// elsewhere reads as null and is left out. The result is a separate vector, which lets callers
// delete or reparent controls while looping over it.
std::vector<O_Control*> TAdditional_Data::Extra_Controls() const {
  std::vector<O_Control*> list;
  for (const Made& made : f_made) {
    if (made.control) list.push_back(made.control);
    if (made.name_display) list.push_back(made.name_display);
  }
  return list;
}

O_Control* TAdditional_Data::Name_Display(const O_Control* control) const {
  for (const Made& made : f_made)
    if (made.control == control) return made.name_display;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Building

void TAdditional_Data::add_additional_ctrls() {
  // The language is taken over before building because Place gives each new control the sub-form's
  // language.
  if (O_Form* parent = Parent_O_Form(); parent != nullptr && parent->GetLanguage() != GetLanguage())
    Set_Lang(parent->GetLanguage());
  F_Top = kTop;
  F_Left = kLeft;
  // On a first build there is nothing to free, and the release event is not raised either.
  if (!f_made.empty()) Free_Extra_Controls();
  // Configured controls come before user-added ones, since a display field may name one of them as
  // its base control and Add_Display_Ctrl searches those already made.
  Add_Configured_Ctrls();
  Add_User_Added_Ctrls();
  // Load_Sub_Form_Layout: the parent's sub-form layout is applied here.
  O_Form* parent = Parent_O_Form();
  // With no controls the form is neither started nor embedded. After a rebuild that removed the
  // last field, the parent has already been told to let go through the release event.
  if (Extra_ControlCount() == 0) {
    if (parent != nullptr) parent->Hide_Button("SYS_BTN_EXTRA_DATA");
    return;
  }
  Start_Form(this);
  if (f_embed_event) f_embed_event();
  // Columns are opened by height alone, so the width is checked once at the end. With F_Left at
  // 310 and a client 640 wide, 310 + 360 = 670 does not fit and the width becomes 690.
  if (F_Left + 360 > Client()->width()) Set_Client_Width(F_Left + 380);
  Adjust_Slave_Ctrls();
}

void TAdditional_Data::Free_Extra_Controls() {
  // The parent must drop its references while the controls still exist; only then are they taken
  // back and deleted.
  if (f_release_event) f_release_event();
  Take_Back_Controls();
  for (O_Control* control : Extra_Controls()) delete control;
  f_made.clear();
  F_Ctrl_Order = 0;
}

// Only controls that stand elsewhere are moved. Qt hides a widget whose parent changes, so a later
// placement has to show them again, as both adjust methods do.
void TAdditional_Data::Take_Back_Controls() {
  for (O_Control* control : Extra_Controls())
    if (control->parentWidget() != Client()) control->setParent(Client());
}

void TAdditional_Data::Add_Configured_Ctrls() {
  const std::string dict_id = Upper_Text(O_MedForm::Dict_ID());
  if (dict_id.empty()) return;
  F_Ctrl_Order = 0;
  // This test also guards the alternate id: a dictionary that has one but no extra-data
  // definitions gets no control for it.
  if (Has_Extra_Data(dict_id) != kLogicTrue) return;
  Add_Alternate_Id();
  // The company and the dictionary are bound. Rows come in their COUNTER
  // order, so the layout is the same on every engine.
  O_Query query;
  query.Query_Flds().Add_Text_Fld("XD_COMP", Comp_Id());
  query.Query_Flds().Add_Text_Fld("XD_DICT", dict_id);
  query.Query_Flds().Add_Text_Fld("XD_ADD", "1");
  query.SetSQL({"Select A.*", "From &S_EXTRA_DATA_CONFIG_TBL A", "Where A.COMP_ID = ##XD_COMP",
                "And A.DICT_ID = ##XD_DICT", "And A.OBJ_ADD = ##XD_ADD", "Order By A.COUNTER, A.RELATED_DICT"});
  if (query.Open_Query(Getsession_id()) != 0) return;
  for (; !query.Eof(); query.Next()) {
    O_Flds row;
    for (const char* name : {"RELATED_DICT", "SHOW_TYPE", "AUTO_SERIAL", "OBJ_ADD", "OBJ_SEGMENT"})
      row.Add_Text_Fld(name, query.AsText_trim(name));
    Add_Configured_Ctrl(row);
    // Counts rows, not controls: a row whose related dictionary is unknown still takes a number.
    // An alternate id and three rows end at 4, three rows alone at 3.
    ++F_Ctrl_Order;
  }
}

// Adds nothing when the dictionary is unknown or has no alternate id. The control is bound to the
// screen's own dictionary but stored under the field name S_ALTERNATE_ID.
void TAdditional_Data::Add_Alternate_Id() {
  O_Dict* dict = get_dict(O_MedForm::Dict_ID());
  if (dict == nullptr || dict->Has_Alternate == kLogicFalse) return;
  F_Ctrl_Order = 1;
  auto* edit = Make<O_EDIT>(Client(), "S_ALTERNATE_ID");
  edit->SetDict_ID(dict->Id());
  edit->Load_From_Dict();
  edit->SetButton_Visible(!dict->Search_id.empty());
  edit->SetEdit_Width(180);
  edit->SetCaption_Width(kCaption_Width);
  edit->resize(180 + kCaption_Width, kHeight);
  // Set before Add_Name_Display is called, which derives the name display's caption from this one.
  edit->Caption().Assign(Utf8_To_Cp1256("الرقم البديل"), "Alternate ID");
  edit->SetFld_Name_Arab("S_ALTERNATE_ID");
  edit->SetFld_Name_Latin("S_ALTERNATE_ID");
  edit->SetSaved2Disk(true);
  Bind_Code_Events(edit);
  edit->Loaded();
  Place(edit, Add_Name_Display(edit));
}

O_Control* TAdditional_Data::Add_Configured_Ctrl(const O_Flds& row) {
  const std::string related = Upper_Text(row.get_text("RELATED_DICT"));
  O_Dict* dict = get_dict(related);
  if (dict == nullptr) return nullptr;
  const std::string name = "DA_" + related;
  // TEXT takes precedence over the data type: a related dictionary of dates or numbers is then
  // shown as a list too.
  const bool list = Upper_Text(Trim_Text(row.get_text("SHOW_TYPE"))) == "TEXT";
  O_Control* control = nullptr;
  int height = kHeight;
  if (list) {
    control = Make<O_ComboBox>(Client(), name);
  } else {
    switch (dict->Data_Type()) {
      case IS_DATE: control = Make<O_Date_EDIT>(Client(), name); break;
      case IS_NUMBER: control = Make<O_Num_EDIT>(Client(), name); break;
      case IS_MEMO:
        control = Make<O_MEMO>(Client(), name);
        height = kMemo_Height;
        break;
      case IS_LOGIC: control = Make<O_CHECKBOX>(Client(), name); break;
      default: {
        auto* edit = Make<O_EDIT>(Client(), name);
        edit->SetButton_Visible(!dict->Search_id.empty());
        control = edit;
      }
    }
  }
  // Gives a default width only to edits that came without a positive one.
  if (auto* edit = dynamic_cast<O_PreEDIT*>(control); edit != nullptr && edit->GetEdit_Width() <= 0)
    edit->SetEdit_Width(120);
  control->SetDict_ID(related);
  control->Load_From_Dict();
  control->SetFld_Name_Arab(name);
  control->SetFld_Name_Latin(name);
  control->SetSizeInChar(dict->Format().Length());
  control->SetSaved2Disk(true);
  control->SetCaption_Width(kCaption_Width);
  // The control's width covers caption and edit part: an edit width of 120 makes it 120 + 100 =
  // 220 wide. The name display is later placed from this total.
  control->resize(control->GetEdit_Width() + kCaption_Width, height);
  // The dictionary's caption fills in only when both languages are empty; a caption present in one
  // language is left alone.
  if (control->Caption().AText().empty() && control->Caption().LText().empty())
    control->Caption().Assign(dict->Caption().AText(), dict->Caption().LText());
  // Current and original mode are both set, so neither still describes an editable field.
  if (row.get_logic("OBJ_SEGMENT") == kLogicTrue) {
    control->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
    control->SetCtrl_Org_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
  }
  control->Loaded();
  if (list) Fill_Text_List(control);
  else Bind_Code_Events(control);
  // Only code edits (O_EDIT) get a name display; for the other kinds Place receives null.
  O_Control* name_display = dynamic_cast<O_EDIT*>(control) != nullptr ? Add_Name_Display(control) : nullptr;
  Place(control, name_display);
  return control;
}

void TAdditional_Data::Bind_Code_Events(O_Control* control) {
  O_Dict* dict = control->GetDictionary();
  if (dict == nullptr) return;
  // In a dictionary with more than one level, only rows marked as detailed can be chosen.
  if (dict->max_levels() > 1) control->SetSQL_Where("DETAILED = " + Sql_Literal("1"));
  // Leaves ok as it came in when the value has not changed or the dictionary has no master table
  // to look in; otherwise the foreign key check decides it. The callback holds this form's
  // pointer, so the control must not outlive the form, which is why the destructor takes the
  // controls back.
  control->SetOnValidate([this](O_PreControl* sender, T_Logic& ok) {
    auto* edit = dynamic_cast<O_PreEDIT*>(sender);
    auto* data = dynamic_cast<O_Control*>(sender);
    if (edit == nullptr || data == nullptr || data->Is_Value_Changed() != kLogicTrue) return;
    O_Dict* entry = data->GetDictionary();
    if (entry == nullptr || entry->Master_Table_Info() == nullptr) return;
    ok = Execute_Error(Valid_Foreign_Id(data, kLogicFalse, nullptr));
  });
  // The company is read each time the filter is asked for, not once at binding.
  control->Setvalid_Filter_Event([this](O_PreControl* sender) {
    if (auto* data = dynamic_cast<O_CustomControl*>(sender)) data->SetValid_Filter("COMP_ID = " + Sql_Literal(Comp_Id()));
  });
}

// Makes a disabled, unsaved text control tied to its master by control name. One name column in
// the dictionary, for either language, is enough; with neither, the result is null and the caller
// places the master alone.
O_Control* TAdditional_Data::Add_Name_Display(O_Control* control) {
  O_Dict* dict = control->GetDictionary();
  if (dict == nullptr || (dict->Name_AFld_Name.empty() && dict->Name_LFld_Name.empty())) return nullptr;
  auto* name = Make<O_Text_EDIT>(Client(), control->Ctrl_Name() + "_NAME");
  name->setProperty("Tag", kName_Display_Tag);
  name->SetSingle_Value(kLogicFalse);
  name->SetCaption_Width(0);
  name->SetEdit_Width(kName_Width);
  name->resize(kName_Width, kHeight);
  name->Caption().Assign(Utf8_To_Cp1256("وصف ") + control->Caption().AText(), control->Caption().LText() + " Descr.");
  name->SetExternal_Ctrl(true);
  name->SetExternal_Ctrl_Type(ectName);
  name->SetSaved2Disk(false);
  name->SetMaster_Ctrl_ID(control->Ctrl_Name());
  name->Loaded();
  name->Disable_Org_Ctrl();
  f_has_name_Ctrl = kLogicTrue;
  return name;
}

void TAdditional_Data::Add_User_Added_Ctrls() {
  O_Form* parent = Parent_O_Form();
  if (parent == nullptr) return;
  // The user's additions are filed under the screen's name with a suffix: a parent named ORDERS is
  // looked up as ORDERS__ADD.
  const std::string form_name = Upper_Text(parent->Form_Name()) + "__ADD";
  if (Has_Extra_Data(form_name) != kLogicTrue) return;
  O_Query query;
  query.Query_Flds().Add_Text_Fld("XD_COMP", Comp_Id());
  query.Query_Flds().Add_Text_Fld("XD_FORM", form_name);
  query.Query_Flds().Add_Text_Fld("XD_NO", "NO");
  // The first table says which field was added beside which control, the second describes that
  // field. They meet on the dictionary id (CTRL_AVAL) and the field name (KEY_VAL).
  query.SetSQL({"Select A.CTRL_NAME,A.CTRL_LVAL,B.*", "From &S_FORM_VALUES_TBL A", ",&S_DICT_TABLE_FIELDS_TBL B",
                "Where A.CTRL_AVAL=B.DICT_ID", "And A.KEY_VAL = B.AFLD_NAME", "And A.COMP_NO = ##XD_COMP",
                "And A.FORM_NAME = ##XD_FORM", "And B.GRID_ALIAS = ##XD_NO", "Order By A.CTRL_LVAL"});
  if (query.Open_Query(Getsession_id()) != 0) return;
  // A screen control counts as handled only under its own name (not when
  // its name is part of another one).
  TStringList handled;
  for (; !query.Eof(); query.Next()) {
    const std::string ctrl_name = Upper_Text(query.AsText_trim("CTRL_NAME"));
    // The first row in CTRL_LVAL order wins: of two rows for CUST_ID, the second makes no control
    // even if it names another field.
    if (std::find(handled.begin(), handled.end(), ctrl_name) != handled.end()) continue;
    handled.push_back(ctrl_name);
    O_Flds row;
    row.Add_Text_Fld("CTRL_NAME", ctrl_name);
    for (const char* field : {"AFLD_NAME", "LFLD_NAME", "DATA_TYPE", "ANAME", "LNAME", "MASTER_DICT_ID"})
      row.Add_Text_Fld(field, query.AsText_trim(field));
    Add_Display_Ctrl(row);
  }
}

O_Control* TAdditional_Data::Add_Display_Ctrl(const O_Flds& row) {
  O_Form* parent = Parent_O_Form();
  const std::string ctrl_name = row.get_text("CTRL_NAME");
  const std::string afld = Upper_Text(row.get_text("AFLD_NAME"));
  const std::string lfld = Upper_Text(row.get_text("LFLD_NAME"));
  O_CustomControl* base = parent != nullptr ? parent->Get_Control(ctrl_name) : nullptr;
  // The parent's controls are searched first, then those made here, so a configured field such as
  // DA_CITY can also serve as the base.
  if (base == nullptr)
    for (O_Control* made : Extra_Controls())
      if (made->Ctrl_Name() == ctrl_name) base = made;
  const std::string name = Upper_Text(ctrl_name + "_" + lfld);
  // Control CUST_ID with field CITY gives CUST_ID_CITY. If the screen already has a control of
  // that name, nothing is made, which avoids two controls answering to one name.
  if (parent != nullptr && parent->Get_Control(name) != nullptr) return nullptr;
  O_Control* control = nullptr;
  switch (Letter2Data_Type(row.get_text("DATA_TYPE"))) {
    case IS_TEXT:
      // Different columns for the two languages mean two values, so the text control is switched
      // off single value; one shared column gets a code edit.
      if (afld != lfld) {
        auto* text = Make<O_Text_EDIT>(Client(), name);
        text->SetSingle_Value(kLogicFalse);
        control = text;
      } else {
        control = Make<O_EDIT>(Client(), name);
      }
      break;
    case IS_NUMBER: control = Make<O_Num_EDIT>(Client(), name); break;
    case IS_MEMO: control = Make<O_MEMO>(Client(), name); break;
    case IS_DATE: control = Make<O_Date_EDIT>(Client(), name); break;
    case IS_LOGIC: control = Make<O_CHECKBOX>(Client(), name); break;
    default: control = Make<O_EDIT>(Client(), name);
  }
  // The width the new control came with becomes its edit part, and the caption is added to it: 120
  // grows to 220.
  const int edit_width = control->width();
  control->SetEdit_Width(edit_width);
  control->SetCaption_Width(kCaption_Width);
  control->resize(edit_width + kCaption_Width, kHeight);
  // With a base control the caption names both, as in Customer/City; without one the field's own
  // name stands alone.
  if (base != nullptr)
    control->Caption().Assign(base->Caption().AText() + "/" + row.get_text("ANAME"),
                              base->Caption().LText() + "/" + row.get_text("LNAME"));
  else
    control->Caption().Assign(row.get_text("ANAME"), row.get_text("LNAME"));
  control->SetExternal_Ctrl(true);
  control->SetExternal_Ctrl_Type(ectName);
  control->SetMaster_Ctrl_ID(ctrl_name);
  const std::string master_dict = row.get_text("MASTER_DICT_ID");
  control->SetDict_ID(master_dict);
  control->SetFld_Name_Arab(afld);
  control->SetFld_Name_Latin(afld);
  O_Dict* dict = master_dict.empty() ? nullptr : get_dict(master_dict);
  // A field without a known master dictionary has no format to take a length from, so 200
  // characters are allowed.
  control->SetSizeInChar(dict != nullptr ? dict->Format().Length() : 200);
  control->SetSaved2Disk(false);
  control->Loaded();
  control->Disable_Org_Ctrl();
  O_Control* name_display = dynamic_cast<O_EDIT*>(control) != nullptr ? Add_Name_Display(control) : nullptr;
  Place(control, name_display);
  return control;
}

// Builds its query from the related dictionary. Table and column names cannot be bound as
// parameters, so the column names must pass Is_Dict_Column_Name before they enter the text; values
// go in as parameters. If the code or a name column fails, the list is left as it was.
void TAdditional_Data::Fill_Text_List(O_Control* control) {
  auto* combo = dynamic_cast<O_PreComboBox*>(control);
  O_Dict* dict = control->GetDictionary();
  if (combo == nullptr || dict == nullptr || dict->AFld_Name().empty()) return;
  const std::string table = dict->master_Table_Info_Name();
  if (table.empty() || !Is_Dict_Column_Name(dict->AFld_Name())) return;
  const std::string code = dict->AFld_Name();
  // Missing name columns fall back step by step: Latin to Arabic, Arabic to the code. A dictionary
  // with only CITY_ID therefore shows the code as its own description.
  const std::string aname = dict->Name_AFld_Name.empty() ? code : dict->Name_AFld_Name;
  const std::string lname = dict->Name_LFld_Name.empty() ? aname : dict->Name_LFld_Name;
  if (!Is_Dict_Column_Name(aname) || !Is_Dict_Column_Name(lname)) return;
  O_Query query;
  query.Query_Flds().Add_Text_Fld("XD_COMP", Comp_Id());
  TStringList sql = {"Select A." + code + " as XD_CODE, A." + aname + " as XD_ANAME, A." + lname + " as XD_LNAME",
                     "From &" + table + " A", "Where A.COMP_ID = ##XD_COMP"};
  // The fixed key fields in front of the code, with their values.
  if (const std::unique_ptr<O_Flds> keys = dict->Key_Flds(""); keys && keys->count() > 1) {
    // Stops before the last key, which is the code being listed. For keys COMP_ID, GROUP_ID and
    // ITEM_ID, the first is skipped because the company is already bound, GROUP_ID adds a
    // condition on XD_K1, and ITEM_ID is not reached.
    for (int i = 0; i + 1 < keys->count(); ++i) {
      const std::string field = Upper_Text(keys->Get(i)->Name());
      if (field == "COMP_ID" || !Is_Dict_Column_Name(field)) continue;
      const std::string param = "XD_K" + std::to_string(i);
      query.Query_Flds().Add_Text_Fld(param, keys->Get(i)->AsText());
      sql.push_back("And A." + field + " = ##" + param);
    }
  }
  sql.push_back("Order By A." + code);
  query.SetSQL(sql);
  // Cleared before the query is opened, so a failed query leaves an empty list rather than old
  // items.
  combo->clear_Lists();
  if (query.Open_Query(Getsession_id()) == 0)
    for (; !query.Eof(); query.Next()) {
      const std::string value = query.AsText_trim("XD_CODE");
      combo->Add_raw_Item(value, value, query.AsText_trim("XD_ANAME"), query.AsText_trim("XD_LNAME"));
    }
  combo->Refresh_Lists();
}

// ---------------------------------------------------------------------------
// Placing

void TAdditional_Data::Place(O_Control* control, O_Control* name_display) {
  // Moved while the control is still left to right; the language is set further down, after the
  // name display has been placed too.
  control->move(F_Left, F_Top);
  Register_Control(control, static_cast<int>(Get_Controls().size()) + 1);
  if (name_display != nullptr) {
    name_display->move(F_Left + control->width() + 5, F_Top);
    Register_Control(name_display, static_cast<int>(Get_Controls().size()) + 1);
  }
  for (O_Control* c : {control, name_display})
    if (c != nullptr) {
      c->SetLanguage(GetLanguage());
      c->show();
    }
  f_made.push_back({control, name_display});
  Advance(control->height());
}

// Moves the cursor down, or to the top of the next column. In a client 300 high, controls of 20
// take tops 15, 40 and so on to 265; the next top would be 290, and 290 + 20 passes 300, so the
// twelfth control starts at top 15, left 310.
void TAdditional_Data::Advance(int height) {
  F_Top += height + 5;
  if (F_Top + height > Client()->height()) {
    F_Top = kTop;
    F_Left += kColumn_Step;
  }
}

// Needs the page from SetAdditional_tab and does nothing without it. It can be repeated, since
// positions are worked out afresh from f_made and not from the building cursor.
void TAdditional_Data::adjust_tab_controls() {
  QWidget* page = F_Additional_tab;
  if (page == nullptr) return;
  if (O_Form* parent = Parent_O_Form()) Set_Lang(parent->GetLanguage());
  int top = kTop;
  int left = kLeft;
  for (const Made& made : f_made) {
    O_Control* control = made.control;
    if (control == nullptr) continue;
    control->setParent(page);
    // Back to left to right before moving, because the coordinates count from the left; setting
    // the shown language afterwards mirrors them.
    control->SetLanguage(LATIN);
    control->move(Fixed_Or(control, "PARAM_FIXED_LEFT", left), Fixed_Or(control, "PARAM_FIXED_TOP", top));
    if (O_Control* name = made.name_display) {
      name->setParent(page);
      name->SetLanguage(LATIN);
      // Taken from where the control really stands, so a name display follows a control with a
      // fixed position.
      name->move(control->x() + control->width() + 5, control->y());
      name->SetLanguage(GetLanguage());
      name->show();
    }
    // Must come after the name display is placed, which relies on the control's left-to-right
    // position.
    control->SetLanguage(GetLanguage());
    control->show();
    // Rows are 20 apart here whatever the control's height, and a fixed control uses up a row too.
    // A page 300 high holds 14 rows, with tops 15 to 275.
    top += 20;
    if (top + 20 > page->height()) {
      top = kTop;
      left += kColumn_Step;
    }
  }
}

void TAdditional_Data::adjust_to_form() {
  O_Form* parent = Parent_O_Form();
  if (parent == nullptr) return;
  Set_Lang(parent->GetLanguage());
  // The lowest bottom of the parent's own data controls.
  int top = 0;
  // Controls made here may already stand on the parent from an earlier call; leaving them out
  // keeps them from pushing the block further down each time.
  const std::vector<O_Control*> mine = Extra_Controls();
  for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisibleTo(parent) && dynamic_cast<O_Control*>(child) != nullptr &&
        std::find(mine.begin(), mine.end(), child) == mine.end())
      top = std::max(top, child->y() + child->height());
  // If the lowest control ends at 240, the first row starts at 250 and the next at 275.
  top += 10;
  const bool rtl = Get_Language_Direction(GetLanguage()) == 0;
  for (const Made& made : f_made) {
    O_Control* control = made.control;
    if (control == nullptr) continue;
    control->setParent(parent);
    control->SetLanguage(LATIN);
    control->move(Fixed_Or(control, "PARAM_FIXED_LEFT", 10), Fixed_Or(control, "PARAM_FIXED_TOP", top));
    control->SetLanguage(GetLanguage());
    control->show();
    if (O_Control* name = made.name_display) {
      // Placed directly in the shown language, beside its master.
      name->setParent(parent);
      name->SetLanguage(GetLanguage());
      // The control has already been mirrored, so its x is the shown one. Right to left, a control
      // at 400 puts a name display 180 wide at 400 - 180 - 5 = 215, on its left.
      const int left = rtl ? control->x() - name->width() - 5 : control->x() + control->width() + 5;
      name->move(Fixed_Or(name, "PARAM_FIXED_LEFT", left), Fixed_Or(name, "PARAM_FIXED_TOP", control->y()));
      name->show();
    }
    top += 25;
  }
  // The parent only grows. Two rows from 250 leave top at 300, so a parent lower than 320 is
  // raised to 320.
  if (parent->height() < top + 20) parent->resize(parent->width(), top + 20);
}

}  // namespace vdo
