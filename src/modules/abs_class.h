// The business-object base: what every business object (master records,
// vouchers, parameter objects and the detail objects inside them) shares.
//
// A business object works in one session. It owns its components: the
// typed properties (modules/properties.h) declared in its class's
// definition or made at run time. Its property list binds each header
// property to the data dictionary of the session's company; the object
// converts between its properties and field lists, finds its table and
// dictionary, and runs the initialise and swap cycle. Loading and saving
// belong to the classes derived from it.
//
// A business class's definition is one JSON file compiled into the program
// (the definition form of modules/definition.h):
//   {"Dict_Id": "ITEM", "Table_Info": "ST_ITEM_TBL", "Form_Id": ...,
//    "Search_Id": ..., "Connect2Form": "1",
//    "Components": [{"Class": "O_Property", "Name": "Code", ...}, ...]}
// The class hands it out through `Stored_Definition`. Handler names in it
// (a property's "init_event", a header property's "OnChange") bind to
// member functions through the class's
// handler table, looked up from the most derived class up to the base; a
// name no table holds fails the creation with the file and key.
//
// Creation has a fixed order: `Before_Create_Class`, the definition read,
// handlers bound, `After_Create_Class` (which binds the properties to
// their dictionaries and initialises them). Classes register by name
// through explicit calls (`Register_Class`) and are made by name with
// `Create_Class`.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/events.h"
#include "core/field_list.h"
#include "core/obj_list.h"
#include "core/stream.h"
#include "modules/definition.h"
#include "modules/prop_list.h"
#include "modules/properties.h"

namespace vdo {

class O_Abs_Class;
class O_Dict;
class O_Table_Info;

// A handler that adds fields to a field list.
using t_Flds_Event = std::function<void(O_Flds& Flds)>;

// ---------------------------------------------------------------------------
// Handler tables

// The handlers one class offers to definitions, by name, with the table of
// its base class behind it. A handler takes the object and the arguments
// of its kind (a value for `init_event`, ...).
class O_Class_Handlers {
 public:
  explicit O_Class_Handlers(const O_Class_Handlers* base = nullptr) : f_base(base) {}

  // A member function of the class C as the handler `name`.
  template <class C, typename... Args>
  void Add(const std::string& name, void (C::*method)(Args...)) {
    f_handlers[name] = std::function<void(O_Abs_Class&, Args...)>(
        [method](O_Abs_Class& object, Args... args) { (static_cast<C&>(object).*method)(args...); });
  }

  // The handler `name` of the kind (Args...) bound to the object: this
  // table first, then its bases'; empty when none has it.
  template <typename... Args>
  std::function<void(Args...)> Find(O_Abs_Class& object, std::string_view name) const {
    for (const O_Class_Handlers* table = this; table != nullptr; table = table->f_base) {
      const auto found = table->f_handlers.find(name);
      if (found == table->f_handlers.end()) continue;
      const auto* handler = std::any_cast<std::function<void(O_Abs_Class&, Args...)>>(&found->second);
      if (handler == nullptr) continue;
      return [handler = *handler, &object](Args... args) { handler(object, args...); };
    }
    return {};
  }

 private:
  const O_Class_Handlers* f_base;
  std::map<std::string, std::any, std::less<>> f_handlers;
};

// Where a class's definition comes from: the file name that load errors
// name, and the text compiled in. An empty text means no definition.
struct T_Definition_Source {
  std::string_view file;
  std::string_view text;
};

// ---------------------------------------------------------------------------
// O_Abs_Class

// Also an `O_Object`, so that a compound object lists business objects
// among its sub-objects: `Class_Type` and `Class_Struct` are the object's
// own; the functions `Module_Id` and `Comp_Id` below answer for the object
// (the `O_Object` fields of those names are the sub-object metadata).
class O_Abs_Class : public O_Component_Owner, public O_Object {
 public:
  O_Abs_Class() = default;
  ~O_Abs_Class() override = default;

  // The registered class name.
  virtual const char* Class_Name() const { return "O_Abs_Class"; }
  // The class's definition; none for this base.
  virtual T_Definition_Source Stored_Definition() const { return {}; }
  // The class's handler table; derived classes that offer handlers return
  // their own, built on their base's.
  virtual const O_Class_Handlers& Handlers() const;

  // ---- Creation (each answers 0, or the load error's status with the
  // ---- message in `error`; a failed object is not to be used)
  // `Before_Create_Class`, the definition read and its handlers bound,
  // `After_Create_Class`.
  virtual int Create(std::string& error);
  // The same without a definition.
  int CreateNew();
  // Sets the session, then `Create`: the session is in force while the
  // properties are bound, and the object made belongs to it (a given id
  // is set again when the creation left another).
  virtual int create_session_class(const std::string& s_id, std::string& error);
  // Use_Distr "0"; the module ids cleared.
  virtual void Before_Create_Class();
  // Rec_Owner "U"; COMPOUND_STRUCT and MASTER_CLASS; `Load_Props`.
  virtual void After_Create_Class();

  // ---- Session
  virtual const std::string& session_id() const { return F_session_id; }
  // A different id is stored and then announced to `after_assign_session`;
  // the same id changes nothing.
  virtual void Setsession_id(const std::string& v);

  // ---- Identity, table and dictionary
  // The stored id; when it is blank and a table is known, the table's
  // module.
  virtual std::string Owner_Module_Id() const;
  void SetOwner_Module_Id(const std::string& v) { F_Owner_Module_Id = v; }
  // The stored id; when empty, `Owner_Module_Id`.
  std::string Serial_Module_Id() const;
  void SetSerial_Module_Id(const std::string& v) { F_Serial_Module_Id = v; }
  // The table's module when a table is known, else `Owner_Module_Id`.
  std::string Module_Id() const;
  // The company of the table for the session, or without a table the
  // session's company.
  std::string Comp_Id() const;
  virtual std::string Get_Class_Dict_Id() const { return Dict_Id; }
  // The stored table; else the catalogue entry named `table_Info_name`;
  // else the master table of the class dictionary. Not stored.
  O_Table_Info* Table_Info() const;
  // Stores the table and, when there is one, its name.
  void SetTable_Info(O_Table_Info* v);
  // The session's dictionary entry of the id; null when none.
  O_Dict* get_dict(const std::string& d_id) const;

  void Set_Owner_IS_System() { Rec_Owner = "S"; }
  void Set_Owner_IS_Other() { Rec_Owner = "O"; }
  void Set_rec_is_closed() { Rec_Owner = "C"; }
  void clear_Owner() { Rec_Owner.clear(); }

  // ---- Properties
  // Every header property (`O_Property`, not column properties) among the
  // components, in component order, through `Add`.
  virtual void Load_Props();
  // Binds the property to its dictionary (`Load_Prop_From_Dict`) and lists
  // it unless it, or a property of its name, is listed. The property is
  // one of this object's components, or outlives the object.
  void Add(O_Abs_Property& Prop);
  // Takes the property among the components, then `Add`.
  O_Abs_Property* Add(std::unique_ptr<O_Abs_Property> Prop);
  // The listed property of that name (nothing changes, whatever type is
  // asked); else a new `O_Property` of the object with its type and column
  // set through their writers, then `Add`.
  O_Abs_Property* Add_prop(const std::string& Prop_name, T_Property_Type Prop_Type, const std::string& fld_name);
  // With a company and a dictionary id: the property's `Load_From_Dict`
  // with that company's dictionary (null when none, which still
  // initialises it).
  void Load_Prop_From_Dict(O_Abs_Property& Prop);
  // Binds the key property to the dictionary Main_Dict_Id + "-" + postfix
  // (when the session has none, Main_Dict_Id + "_" + postfix; without a
  // postfix Main_Dict_Id), keeping a non-empty text across the re-binding.
  void Load_Dict_From_Main_Prop(const std::string& Main_Dict_Id, O_Abs_Property& Key_Prop,
                                const std::string& Dict_Post_Fix);
  virtual void Load_Dict_For_Main_Prop(O_Abs_Property& /*Prop*/) {}
  O_Abs_Property* Get_Prop(std::string_view Prop_Id) const { return Properties.Get(Prop_Id); }
  int Prop_Count() const { return Properties.count(); }
  // The index of the first property whose name equals the id ignoring case
  // (no trimming); -1 when none.
  int Prop_Order(std::string_view Prop_Id) const;
  // "1" when there is no such property, else its `Empty_Data`.
  T_Logic Empty_Prop(std::string_view Prop_Id) const;
  // The first property of that key position; null when none.
  O_Abs_Property* Get_Key_Prop(int Prop_Key_Order) const;

  // ---- Properties and field lists
  // A new list of the key properties' columns in list order (not key
  // order), each key property whose dictionary's code spans several
  // columns putting that dictionary's key fields in front.
  virtual std::unique_ptr<O_Flds> Key_Flds() const;
  // Empties Flds, then adds (column, copy of value) of every property with
  // a column ("0") or of every saved property ("1"), and S_SERIAL holding
  // `Record_Key`.
  void Prop2Flds(T_Logic Including_Saved, O_Flds& Flds) const;
  // `Prop2Flds`, then the fields of every compound sub-object not yet
  // present.
  void copy_Class2Flds(T_Logic Including_Saved, O_Flds& Flds) const;
  // Record key and owner mark from S_SERIAL and REC_OWNER when present;
  // `Current_Flds` a copy of Flds; every property with a column in Flds
  // takes a copy of that field's value, its data type included.
  void Copy_Flds2Class(const O_Flds& Flds);
  // The value of that field of `Current_Flds`; null when there is none.
  O_Value* Current_Fld_Value(std::string_view Fld_name) const;
  // Calls `Saved_Flds_Event` with Flds when it is set.
  virtual void Add_Extra_Saved_Flds(O_Flds& Flds);

  // ---- Initialise and swap
  // Every property's `Init_Data`; `Saved_Flds` emptied; no record key.
  virtual void Init_Data();
  virtual void Init_Rec_Info() { Record_Key.clear(); }
  virtual void Swap_Data();
  // Every property's swap value takes its value.
  virtual void Init_Swap_Data();
  // "1" at the first property changed from its swap value; else "0".
  virtual T_Logic Swap_Data_Changed() const;

  // ---- Sub-objects
  int Object_Count() const { return Objects.count(); }
  // Null outside 0 .. Object_Count - 1.
  O_Object* Get_Object(int Index) const;
  // The first sub-object whose Class_Id equals the id exactly; null when
  // none.
  O_Object* Get(std::string_view Object_Id) const;

  // ---- Fields
  O_Prop_List Properties;
  O_List<O_Object> Objects;
  T_Language Language = ARABIC;
  std::string Dict_Id;
  std::string table_Info_name;
  std::string Record_Key;
  std::string Form_Id;
  std::string Search_Id;
  T_Logic Connect2Form = kLogicFalse;
  std::string Rec_Owner;
  O_Flds Current_Flds;
  T_Logic Use_Distr = kLogicFalse;
  O_Flds Saved_Flds;
  t_object_event after_assign_session;
  t_Flds_Event Saved_Flds_Event;

 protected:
  // The table of this base: no handlers.
  static const O_Class_Handlers& Own_Handlers();
  // Reads the class's published settings from the definition's top level;
  // derived classes read theirs and call this one.
  virtual void Read_Settings(Def_Object& top);
  // Binds the handler names of the components read from index `first` on
  // (the definition's components in order); fails the load on a name no
  // handler table holds.
  virtual void Bind_Handlers(Def_Object& top, int first);
  // Stores the session id without announcing it to `after_assign_session`.
  void Store_Session_Id(const std::string& v) { F_session_id = v; }

 private:
  std::string F_session_id;
  O_Table_Info* F_Table_Info = nullptr;  // not owned
  std::string F_Owner_Module_Id;
  std::string F_Serial_Module_Id;
};

// ---------------------------------------------------------------------------
// Classes by name

using T_Class_Factory = std::function<std::unique_ptr<O_Abs_Class>()>;

// Registers a business class; a later registration of a name replaces the
// earlier one.
void Register_Class(const std::string& class_name, T_Class_Factory factory);
bool Class_Exists(const std::string& class_name);
// A new object of the registered class created under the session
// (`create_session_class`). Null, with the reason in `error`, for a class
// not registered or a creation that failed.
std::unique_ptr<O_Abs_Class> Create_Class(const std::string& class_name, const std::string& s_id,
                                          std::string& error);

}  // namespace vdo
