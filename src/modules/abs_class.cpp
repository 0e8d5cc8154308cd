// The business-object base: creation from the class definition, the
// property list and its dictionary binding, table and identity, the field
// list conversions, the initialise and swap cycle, and the class registry.
#include "modules/abs_class.h"

#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "data/table_names.h"

namespace vdo {

// ---------------------------------------------------------------------------
// Creation

const O_Class_Handlers& O_Abs_Class::Own_Handlers() {
  // Made at the first call and kept until the program ends, so the table of a derived class can
  // point to it as its base whatever the order of initialisation. It has no base itself, which
  // ends the search in Find.
  static const O_Class_Handlers table;
  return table;
}

const O_Class_Handlers& O_Abs_Class::Handlers() const { return Own_Handlers(); }

int O_Abs_Class::Create(std::string& error) {
  Before_Create_Class();
  const T_Definition_Source source = Stored_Definition();
  // The settings are read before After_Create_Class because Dict_Id and the table name decide,
  // through Comp_Id, which company's dictionary Load_Props binds to. When the reading fails,
  // After_Create_Class does not run and no property gets listed by it.
  if (!source.text.empty()) {
    const int rc = Read_Definition(source.file, source.text,
                                   [this](Def_Object& top) {
                                     // Components made before the reading keep their places below
                                     // `first`, so Bind_Handlers touches only those of the
                                     // definition.
                                     const int first = ComponentCount();
                                     Read_Settings(top);
                                     Read_Components(top, "Components", *this);
                                     Bind_Handlers(top, first);
                                   },
                                   error);
    if (rc != 0) return rc;
  }
  After_Create_Class();
  return 0;
}

int O_Abs_Class::CreateNew() {
  Before_Create_Class();
  After_Create_Class();
  return 0;
}

int O_Abs_Class::create_session_class(const std::string& s_id, std::string& error) {
  // Has to come before Create: binding the properties looks up company and dictionary through
  // session_id().
  Setsession_id(s_id);
  const int rc = Create(error);
  // A creation that falls back to the default session (the basic classes'
  // does) hands the object back to the session it is made for.
  if (rc == 0 && !s_id.empty() && session_id() != s_id) Setsession_id(s_id);
  return rc;
}

void O_Abs_Class::Before_Create_Class() {
  Use_Distr = kLogicFalse;
  F_Owner_Module_Id.clear();
  F_Serial_Module_Id.clear();
}

void O_Abs_Class::After_Create_Class() {
  Rec_Owner = "U";
  Class_Struct = COMPOUND_STRUCT;
  Class_Type = MASTER_CLASS;
  // Comes last, after the owner mark and the class kind are set. A derived class that adds
  // components in its own override must do so before calling this one, or list them through Add
  // itself.
  Load_Props();
}

void O_Abs_Class::Read_Settings(Def_Object& top) {
  top.text("Dict_Id", Dict_Id);
  // Without the key, a table name set earlier stays in force.
  if (top.has("Table_Info")) {
    std::string name;
    top.text("Table_Info", name);
    table_Info_name = name;
  }
  top.text("Form_Id", Form_Id);
  top.text("Search_Id", Search_Id);
  top.logic("Connect2Form", Connect2Form);
}

void O_Abs_Class::Bind_Handlers(Def_Object& top, int first) {
  const O_Class_Handlers& handlers = Handlers();
  for (int i = first; i < ComponentCount(); ++i) {
    // The index in the key counts from the definition's first component, not the object's: with
    // `first` 2, component 3 is reported as "Components[1].".
    const std::string at = "Components[" + std::to_string(i - first) + "].";
    Components(i)->Bind_Names(*this, top, at);
    if (auto* single = dynamic_cast<O_Property*>(Components(i)); single != nullptr && !single->OnChange_name.empty()) {
      // Find matches the argument types as well as the name, since it casts the stored std::any to
      // the exact function type. A handler registered with other arguments therefore counts as
      // missing. The bound function holds a reference to this object, so it must not be called
      // after the object is gone.
      auto handler = handlers.Find<O_Persistent*>(*this, single->OnChange_name);
      if (!handler)
        top.fail(at + "OnChange", std::string("no handler \"") + single->OnChange_name + "\" in class " + Class_Name());
      else
        single->SetOnChange(std::move(handler));
    }
    auto* prop = dynamic_cast<O_Abs_Property*>(Components(i));
    if (prop == nullptr || prop->init_event_name.empty()) continue;
    // An init_event takes the value to fill, hence the O_Value& kind. It is bound before
    // After_Create_Class runs, so it is in place when loading from the dictionary initialises the
    // property.
    prop->init_event = handlers.Find<O_Value&>(*this, prop->init_event_name);
    if (!prop->init_event)
      top.fail(at + "init_event", std::string("no handler \"") + prop->init_event_name + "\" in class " + Class_Name());
  }
  // Each description links the columns naming it; a column still unlinked
  // names a description the definition does not hold.
  for (int i = first; i < ComponentCount(); ++i) {
    // A second pass is needed because a description may stand after the columns that name it; only
    // when all components have had Bind_Names is a missing link an error.
    auto* column = dynamic_cast<O_Detail_Property*>(Components(i));
    if (column != nullptr && !column->Detailed_Attributes_name.empty() && column->Detailed_Attributes() == nullptr)
      top.fail("Components[" + std::to_string(i - first) + "].Detailed_Attributes",
               "no detail description \"" + column->Detailed_Attributes_name + "\"");
  }
}

// ---------------------------------------------------------------------------
// Session, identity, table and dictionary

void O_Abs_Class::Setsession_id(const std::string& v) {
  // Only the id changes here. Properties already bound are not bound again by this method, so
  // Create sets the session first.
  if (v == F_session_id) return;
  F_session_id = v;
  if (after_assign_session) after_assign_session(this);
}

std::string O_Abs_Class::Owner_Module_Id() const {
  // A stored id wins over the table's module. With no table either, the blank stored id is
  // returned.
  if (Is_Empty_Text(F_Owner_Module_Id)) {
    if (const O_Table_Info* table = Table_Info()) return table->GetModule_Id();
  }
  return F_Owner_Module_Id;
}

std::string O_Abs_Class::Serial_Module_Id() const {
  return F_Serial_Module_Id.empty() ? Owner_Module_Id() : F_Serial_Module_Id;
}

std::string O_Abs_Class::Module_Id() const {
  // The other way round from Owner_Module_Id: the table wins here. With a table of module "ST" and
  // a stored id "GL", this answers "ST" and Owner_Module_Id answers "GL".
  if (const O_Table_Info* table = Table_Info()) return table->GetModule_Id();
  return Owner_Module_Id();
}

std::string O_Abs_Class::Comp_Id() const { return Get_Table_Comp_Id(session_id(), Table_Info()); }

O_Table_Info* O_Abs_Class::Table_Info() const {
  // A table set through SetTable_Info stays in force even after the session changes. The two
  // lookups below run at each call and use the current session.
  if (F_Table_Info != nullptr) return F_Table_Info;
  if (Not_Empty_Text(table_Info_name))
    if (O_Table_Info* table = Get_Table_Info(session_id(), Trim_Text(table_Info_name))) return table;
  // Also reached when the catalogue has no table of the given name, so an unknown name falls back
  // to the dictionary's master table.
  const std::string dict_id = Get_Class_Dict_Id();
  if (dict_id.empty()) return nullptr;
  const O_Dict* dict = get_dict(dict_id);
  return dict != nullptr ? dict->Master_Table_Info() : nullptr;
}

void O_Abs_Class::SetTable_Info(O_Table_Info* v) {
  // Null removes the stored table but leaves table_Info_name, so Table_Info goes on finding a
  // table by that name.
  F_Table_Info = v;
  if (v != nullptr) table_Info_name = v->Name();
}

O_Dict* O_Abs_Class::get_dict(const std::string& d_id) const { return Get_Dict_By_Id(session_id(), d_id); }

// ---------------------------------------------------------------------------
// Properties

void O_Abs_Class::Load_Props() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* prop = dynamic_cast<O_Property*>(Components(i))) Add(*prop);
}

void O_Abs_Class::Add(O_Abs_Property& Prop) {
  // Runs before the listing and does not depend on it, so calling Add again for a listed property
  // loads its dictionary again without listing it twice.
  Load_Prop_From_Dict(Prop);
  Properties.Add(&Prop);
}

O_Abs_Property* O_Abs_Class::Add(std::unique_ptr<O_Abs_Property> Prop) {
  // The components take ownership first, and the property list then keeps a plain pointer. If the
  // name is already listed, the new property is still owned, bound and returned, but Get_Prop goes
  // on finding the earlier one.
  auto* prop = static_cast<O_Abs_Property*>(Add_Component(std::move(Prop)));
  Add(*prop);
  return prop;
}

O_Abs_Property* O_Abs_Class::Add_prop(const std::string& Prop_name, T_Property_Type Prop_Type,
                                      const std::string& fld_name) {
  if (O_Abs_Property* listed = Properties.Get(Prop_name)) return listed;
  auto prop = std::make_unique<O_Property>();
  // Name, type and column are set before Add, which binds the property and lists it by its name.
  prop->SetName(Prop_name);
  prop->SetProp_Type(Prop_Type);
  prop->SetFld_Name(fld_name);
  return Add(std::move(prop));
}

void O_Abs_Class::Load_Prop_From_Dict(O_Abs_Property& Prop) {
  const std::string comp_id = Comp_Id();
  // Leaving here skips Load_From_Dict altogether, so the property is not initialised either. A
  // dictionary that is merely not found does not stop the call: null is passed on.
  if (comp_id.empty() || Prop.Dict_Id().empty()) return;
  Prop.Load_From_Dict(Get_Comp_Dict_With_Table(session_id(), comp_id, Prop.Dict_Id()));
}

void O_Abs_Class::Load_Dict_From_Main_Prop(const std::string& Main_Dict_Id, O_Abs_Property& Key_Prop,
                                           const std::string& Dict_Post_Fix) {
  std::string name = Trim_Upper(Main_Dict_Id);
  if (!Dict_Post_Fix.empty()) {
    // "ITEM" with the postfix "UNIT" looks for "ITEM-UNIT" and, if the session has none, settles
    // for "ITEM_UNIT". The second name is not checked, so the property may end up with an id that
    // has no dictionary.
    name = Trim_Upper(Main_Dict_Id + "-" + Dict_Post_Fix);
    if (get_dict(name) == nullptr) name = Trim_Upper(Main_Dict_Id + "_" + Dict_Post_Fix);
  }
  // Already bound to this dictionary: neither the binding nor the value is touched, so repeated
  // calls cost little.
  if (name == Key_Prop.Dict_Id()) return;
  // Loading from a dictionary initialises the property, so a value present is carried over as text
  // and set again afterwards.
  const bool keep = Key_Prop.Empty_Data() == kLogicFalse;
  const std::string text = keep ? Key_Prop.AsText() : std::string();
  Key_Prop.SetDict_Id(name);
  Load_Prop_From_Dict(Key_Prop);
  if (keep) Key_Prop.SetAsText(text);
}

int O_Abs_Class::Prop_Order(std::string_view Prop_Id) const {
  for (int i = 0; i < Properties.count(); ++i)
    if (compare_no_case(Properties.Get_Prop(i)->Name(), Prop_Id) == 0) return i;
  return -1;
}

T_Logic O_Abs_Class::Empty_Prop(std::string_view Prop_Id) const {
  // A missing property reads as empty, so a caller that must tell the two apart has to use
  // Get_Prop.
  O_Abs_Property* prop = Properties.Get(Prop_Id);
  return prop == nullptr ? kLogicTrue : prop->Empty_Data();
}

O_Abs_Property* O_Abs_Class::Get_Key_Prop(int Prop_Key_Order) const {
  // Key positions start at 1. Asking for 0 would find the first property whose Key_order is 0,
  // which Key_Flds does not treat as a key.
  for (int i = 0; i < Properties.count(); ++i)
    if (Properties.Get_Prop(i)->Key_order == Prop_Key_Order) return Properties.Get_Prop(i);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Field lists

std::unique_ptr<O_Flds> O_Abs_Class::Key_Flds() const {
  auto flds = std::make_unique<O_Flds>();
  for (int i = 0; i < Properties.count(); ++i) {
    O_Abs_Property* prop = Properties.Get_Prop(i);
    if (prop->Key_order <= 0) continue;
    flds->Add_Fld(prop->Fld_Name(), &prop->Value());
    if (prop->Dict_Id().empty()) continue;
    const O_Dict* dict = get_dict(prop->Dict_Id());
    // A code held in one column is covered by the property's own field, so only dictionaries with
    // two or more columns add theirs.
    if (dict == nullptr || dict->AFld_Name_List().size() < 2) continue;
    // Each of the dictionary's key fields goes to the front in turn, so
    // the last of them ends up first.
    const std::unique_ptr<O_Flds> dict_flds = dict->Key_Flds(prop->AsText());
    for (int k = 0; k < dict_flds->count(); ++k) {
      const O_Fld* fld = dict_flds->Get(k);
      // With dictionary key fields A and B and the property's column P, the list goes from P to A,
      // P and then to B, A, P. Position 0 also puts them ahead of the key properties handled
      // before.
      if (fld != nullptr) flds->Insert_Fld(0, fld->Name(), *fld->Value());
    }
  }
  return flds;
}

void O_Abs_Class::Prop2Flds(T_Logic Including_Saved, O_Flds& Flds) const {
  Flds.clear_data();
  for (int i = 0; i < Properties.count(); ++i) {
    const O_Abs_Property* prop = Properties.Get_Prop(i);
    const bool taken = Including_Saved == kLogicFalse ? !prop->Fld_Name().empty() : prop->Saved == kLogicTrue;
    if (taken) Flds.Add_Fld(prop->Fld_Name(), &prop->Value());
  }
  // Carries the record key along with the values; Copy_Flds2Class reads S_SERIAL back into
  // Record_Key, so the two methods have to use the same name.
  Flds.Add_Text_Fld("S_SERIAL", Record_Key);
}

void O_Abs_Class::copy_Class2Flds(T_Logic Including_Saved, O_Flds& Flds) const {
  Flds.clear_data();
  Prop2Flds(Including_Saved, Flds);
  for (int i = 0; i < Objects.count(); ++i) {
    const auto* sub = dynamic_cast<const O_Abs_Class*>(Objects.get_obj(i));
    if (sub == nullptr || sub->Class_Struct != COMPOUND_STRUCT) continue;
    // The sub-object needs a list of its own because its conversion starts by emptying the list it
    // is given. As only fields not yet present are merged, the outer object's S_SERIAL and its
    // values for shared columns win. Sub-objects inside it are taken by the same call.
    O_Flds sub_flds;
    sub->copy_Class2Flds(Including_Saved, sub_flds);
    Flds.Add_Flds(sub_flds);
  }
}

void O_Abs_Class::Copy_Flds2Class(const O_Flds& Flds) {
  if (const O_Fld* serial = Flds.Fld_Is_Exist("S_SERIAL")) Record_Key = serial->AsText();
  // Keeps every field, also those no property has a column for; these are read through
  // Current_Fld_Value.
  Current_Flds.Assign(Flds);
  if (const O_Fld* owner = Flds.Fld_Is_Exist("REC_OWNER")) Rec_Owner = owner->AsText();
  for (int i = 0; i < Properties.count(); ++i) {
    O_Abs_Property* prop = Properties.Get_Prop(i);
    // A property whose column is absent from Flds keeps its old value. Call Init_Data first when
    // nothing of the former record may remain.
    if (prop->Fld_Name().empty()) continue;
    // The value object stays, so a change handler installed on it stays.
    if (const O_Fld* fld = Flds.Fld_Is_Exist(prop->Fld_Name())) prop->Value().Assign(fld->Value());
  }
}

O_Value* O_Abs_Class::Current_Fld_Value(std::string_view Fld_name) const {
  // The result points into Current_Flds, so it should not be kept across the next Copy_Flds2Class,
  // which refills that list.
  const O_Fld* fld = Current_Flds.Fld_Is_Exist(Fld_name);
  return fld != nullptr ? fld->Value() : nullptr;
}

void O_Abs_Class::Add_Extra_Saved_Flds(O_Flds& Flds) {
  // The test is needed because calling an empty std::function throws.
  if (Saved_Flds_Event) Saved_Flds_Event(Flds);
}

// ---------------------------------------------------------------------------
// Initialise and swap

void O_Abs_Class::Init_Data() {
  // Current_Flds and Rec_Owner are not reset here, so Current_Fld_Value can still answer from the
  // record last copied in.
  for (int i = 0; i < Properties.count(); ++i) Properties.Get_Prop(i)->Init_Data();
  Saved_Flds.clear_data();
  Record_Key.clear();
}

void O_Abs_Class::Swap_Data() {
  for (int i = 0; i < Properties.count(); ++i) Properties.Get_Prop(i)->Swap();
}

void O_Abs_Class::Init_Swap_Data() {
  // Sets the state that Swap_Data_Changed compares with, so it has to run after a record is filled
  // and before the changes that are to be noticed.
  for (int i = 0; i < Properties.count(); ++i) Properties.Get_Prop(i)->Init_Swap_Value();
}

T_Logic O_Abs_Class::Swap_Data_Changed() const {
  for (int i = 0; i < Properties.count(); ++i)
    if (Properties.Get_Prop(i)->Data_Changed_From_Swap() == kLogicTrue) return kLogicTrue;
  return kLogicFalse;
}

// ---------------------------------------------------------------------------
// Sub-objects

O_Object* O_Abs_Class::Get_Object(int Index) const {
  if (Index < 0 || Index >= Objects.count()) return nullptr;
  return Objects.get_obj(Index);
}

O_Object* O_Abs_Class::Get(std::string_view Object_Id) const {
  for (int i = 0; i < Objects.count(); ++i) {
    // Null entries are passed over. Unlike Prop_Order, the comparison minds upper and lower case.
    O_Object* object = Objects.get_obj(i);
    if (object != nullptr && object->Class_Id == Object_Id) return object;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

std::map<std::string, T_Class_Factory, std::less<>>& class_registry() {
  // A local static exists from the first call on, so classes can be registered even while other
  // global objects are still being constructed.
  static std::map<std::string, T_Class_Factory, std::less<>> classes;
  return classes;
}

}  // namespace

void Register_Class(const std::string& class_name, T_Class_Factory factory) {
  class_registry()[class_name] = std::move(factory);
}

bool Class_Exists(const std::string& class_name) { return class_registry().count(class_name) != 0; }

std::unique_ptr<O_Abs_Class> Create_Class(const std::string& class_name, const std::string& s_id,
                                          std::string& error) {
  const auto found = class_registry().find(class_name);
  if (found == class_registry().end()) {
    error = "unknown business class \"" + class_name + "\"";
    return nullptr;
  }
  // The factory has to return an object, as the result is used without a test. If the creation
  // fails, the half-made object is destroyed on return and `error` keeps the reason set by Create.
  std::unique_ptr<O_Abs_Class> object = found->second();
  if (object->create_session_class(s_id, error) != 0) return nullptr;
  return object;
}

}  // namespace vdo
