// The dictionary registration component (see menu_links.h).
#include <memory>

#include "controls/base/control.h"
#include "controls/base/published.h"
#include "core/enums.h"
#include "core/number.h"
#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "forms/base/pre_form.h"
#include "forms/menu_links/menu_links.h"

namespace vdo {

namespace {

constexpr const char* kDict_Tbl = "S_DICT_TBL";

// The lambda keeps the member pointer, so one function serves all text properties. Its cast
// requires the control to be an O_Add_Dict, so these properties belong only in this class's table.
void text_field(O_Published& t, const char* name, std::string O_Add_Dict::*field) {
  t.Property(name, [field](O_abs_Control& c, Def_Object& o, std::string_view key) {
    o.text(key, static_cast<O_Add_Dict&>(c).*field);
  });
}

}  // namespace

// The component works through other controls of its form, so it stays hidden and takes no keyboard
// focus.
O_Add_Dict::O_Add_Dict(QWidget* parent) : O_abs_Control(parent) {
  setFocusPolicy(Qt::NoFocus);
  hide();
}

const O_Published& O_Add_Dict::Class_Published() {
  // Built on the first call and shared by all instances, with the base class table as its parent.
  static const O_Published table = [] {
    using C = O_Add_Dict;
    O_Published t(&O_abs_Control::Class_Published());
    text_field(t, "Ctrl_Dict_Id", &C::Ctrl_Dict_Id);
    text_field(t, "Ctrl_Dict_Name", &C::Ctrl_Dict_Name);
    text_field(t, "Main_Dict_Id", &C::Main_Dict_Id);
    text_field(t, "Ctrl_Pad_Zero", &C::Ctrl_Pad_Zero);
    text_field(t, "Ctrl_Auto_Type", &C::Ctrl_Auto_Type);
    text_field(t, "Ctrl_Auto_Num", &C::Ctrl_Auto_Num);
    text_field(t, "Ctrl_Auto_Prefix", &C::Ctrl_Auto_Prefix);
    text_field(t, "Ctrl_Auto_Postfix", &C::Ctrl_Auto_Postfix);
    text_field(t, "Ctrl_Start_Num", &C::Ctrl_Start_Num);
    text_field(t, "Ctrl_Num_Width", &C::Ctrl_Num_Width);
    return t;
  }();
  return table;
}

// Copies the linked controls' values into the entry. A link that yields no control leaves its
// attribute as it was, which for a new entry is what Add_Form_Data2Dict set up from the master.
void O_Add_Dict::Update_Dict(O_Dict& Dict) {
  o_preForm* form = Link_Owner_Form(this);
  if (form == nullptr) return;
  if (O_Control* name = Link_Control(*form, Ctrl_Dict_Name)) {
    Dict.Obj_Name().Assign(name->GetAText(), name->GetLText());
    Dict.Caption().Assign(name->GetAText(), name->GetLText());
  }
  if (O_Control* pad = Link_Control(*form, Ctrl_Pad_Zero)) Dict.Format().SetPad_Zero(pad->GetAsLogic());
  if (O_Control* type = Link_Control(*form, Ctrl_Auto_Type)) Dict.Auto_Type = Text2Auto_Number_Type(type->GetAText());
  if (O_Control* start = Link_Control(*form, Ctrl_Start_Num)) Dict.Start_Number = start->GetAText();
  if (O_Control* prefix = Link_Control(*form, Ctrl_Auto_Prefix)) Dict.Format().SetPrefix(prefix->GetAText());
  if (O_Control* postfix = Link_Control(*form, Ctrl_Auto_Postfix)) Dict.Format().SetPostfix(postfix->GetAText());
  if (O_Control* width = Link_Control(*form, Ctrl_Num_Width)) {
    Dict.Format().SetLength(width->GetAsInt());
    // Max_Width is read back from the format, so both follow the length the format holds.
    Dict.Max_Width = Dict.Format().Length();
  }
}

// Derives an entry from the master dictionary and the id control's text, saves it, and registers
// it if it is new. Without a form, an id control or a master dictionary it does nothing.
void O_Add_Dict::Add_Form_Data2Dict() {
  o_preForm* form = Link_Owner_Form(this);
  if (form == nullptr) return;
  O_Control* id = Link_Control(*form, Ctrl_Dict_Id);
  if (id == nullptr) return;
  const std::string session = form->Getsession_id();
  const std::string comp = form->Comp_Id();
  O_Dict* master = Get_Comp_Dict(session, comp, Main_Dict_Id);
  if (master == nullptr) return;
  const std::string value = id->GetAText();
  // Main_Dict_Id "PRICE" and the value "A1" give "PRICE-A1", the form that O_Form's per-value
  // dictionaries look for first.
  const std::string new_id = Compose_Key(Main_Dict_Id, value, kLogicFalse);

  // A second save of the record finds the entry its first save registered.
  std::shared_ptr<O_Dict> made;
  O_Dict* dict = Find_Comp_Dict(session, comp, new_id);
  if (dict == nullptr) {
    made = std::make_shared<O_Dict>();
    made->SetId(new_id);
    made->Assign(*master);
    dict = made.get();
  }
  dict->session_id = session;
  dict->Comp_Id = comp;
  dict->Master_Dict_Id = master->Id();
  // Set again after Assign, so the entry carries its own id whatever was copied from the master.
  dict->SetId(new_id);
  dict->Init_Value().SetAsText(value);
  Update_Dict(*dict);
  const int rc = Save_Dict2Disk(session, form->GetModule_Id(), *dict);
  if (rc != 0) {
    // An error already set in the session is kept; this code is stored only when there is none.
    if (Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
    return;
  }
  // Reached only after a successful save, so a new entry that could not be stored is not
  // registered. An entry that was found is already registered and was changed in place.
  if (made) Add_Comp_Dict(session, comp, made);
}

void O_Add_Dict::Delete_Form_Data_From_Dict() {
  o_preForm* form = Link_Owner_Form(this);
  if (form == nullptr) return;
  O_Control* id = Link_Control(*form, Ctrl_Dict_Id);
  if (id == nullptr) return;
  const std::string session = form->Getsession_id();
  // Module, company and dictionary id together form the key of the delete, so entries of other
  // modules or companies with the same id stay.
  O_Flds keys;
  keys.Add_Text_Fld("MODULE_ID", form->GetModule_Id());
  keys.Add_Text_Fld("COMP_ID", form->Comp_Id());
  // The id as the entry stored it (its identifier form).
  O_Dict entry;
  entry.SetId(Compose_Key(Main_Dict_Id, id->GetAText(), kLogicFalse));
  keys.Add_Text_Fld("DICT_ID", entry.Id());
  const int rc = Delete_Table_Recs(session, kDict_Tbl, &keys, "");
  if (rc != 0 && Get_Session_Error_No(session) == 0) Set_Session_Error_No(session, rc);
}

}  // namespace vdo
