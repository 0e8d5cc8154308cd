// The basic business object: one row of one table (a code with its
// attributes, a voucher's header, a parameter record). It finds its row by
// its key fields, loads it into its properties, writes it back as an insert
// or an update, deletes it, numbers new codes automatically and writes an
// operation-log row for every successful add, modify and delete. Masters
// with detail rows derive from it and use it for their header row.
//
// Every read and write goes through the data layer (record reads,
// statement builders, automatic numbering) inside the caller's session
// transaction; nothing here opens or ends a transaction. A failed save sets
// the session's error number, so that the caller's transaction rolls back.
//
// The same object validates a code before it is used (it exists, is a
// detailed code, is not held, is open to the user), answers where a code
// stands in its format's hierarchy, and whether transactions of other
// tables (or sons in its own table) use it.
//
// Definitions publish, besides the base's settings:
//   "ID_Prop": name of the code property, "Date_prop": name of the date
//   property, "Before_Save", "After_Save", "Before_Delete", "After_Delete":
//   names of handlers of the class's handler table taking a `T_Logic&`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/enums.h"
#include "core/field_list.h"
#include "core/types.h"
#include "core/value.h"
#include "modules/abs_class.h"
#include "modules/class_events.h"
#include "modules/fld_trans.h"

namespace vdo {

class O_Abs_Basic_Class : public O_Abs_Class {
 public:
  O_Abs_Basic_Class() = default;
  ~O_Abs_Basic_Class() override = default;

  const char* Class_Name() const override { return "O_Abs_Basic_Class"; }
  // Masters answer true: they run the save and delete handlers around the
  // whole save themselves, so the header save here runs none.
  virtual bool Is_Master_Class() const { return false; }

  // ---- Creation
  // The base's creation, then the object works under the default session
  // (the properties were bound under the session given to
  // `create_session_class`); `op_error` 0.
  int Create(std::string& error) override;
  // The base's step; MASTER_CLASS; `Rec_Exist` "0"; the code and date
  // properties named in the definition resolved.
  void After_Create_Class() override;

  // ---- Identity
  // `Dict_Id`; when that is blank, the code property's dictionary id.
  std::string Get_Class_Dict_Id() const override;
  // The stored name; when empty, the name of `Owner`.
  std::string owner_form_name() const;
  void Setowner_form_name(const std::string& v) { F_owner_form_name = v; }

  // ---- Initialise
  void Init_Data() override;
  void Init_Rec_Info() override;

  // ---- Properties by id or column (nothing / empty when there is none)
  std::string get_prop_astext(std::string_view prop_id) const;
  std::string get_fld_name_astext(std::string_view fld_name) const;
  void set_prop_astext(std::string_view prop_id, const std::string& v);
  // The property's key position; nothing without such a property.
  void Set_Key_Prop(std::string_view Prop_Id, int Key_Order);
  // The property takes the value (its type included) and is marked as a
  // signature; nothing without such a property.
  void Set_Signature(std::string_view Prop_Id, std::unique_ptr<O_Value> Signature);

  // ---- Loading (each records `Rec_Exist`)
  // Deletes the row of the key fields when the key finds one; logs "15".
  // 0 when there is nothing to delete, and also when `Before_Delete`
  // vetoed: the caller cannot tell a vetoed delete from a done one.
  virtual int Del_From_Disk();
  // Numbers a new code, then updates the row the key fields find (by its
  // S_SERIAL) or inserts a new one, and logs "10" or "11". 0, -1054 when a
  // handler vetoed, kErr_Rec_Changed when the row to update is gone, or
  // the data layer's status; any failure sets the session's error number
  // and gives the object back the keys and code it had before
  // (`Save_State`), so that saving it again, in a new transaction, does the
  // whole save again. The extra saved fields are emptied in any case.
  virtual int Save2Disk();
  // `Disk2Class_By_Flds` of the key fields.
  virtual T_Logic Copy_Disk2Class();
  // Loads the row after the object's key in key order; `Rec_Exist` and the
  // swap values stay.
  virtual T_Logic Copy_Next2Class();
  // `Disk2Class_By_filter` with no condition (`Match_Exact` has no effect).
  virtual T_Logic Disk2Class_By_Flds(const O_Flds& Keys, T_Logic Match_Exact);
  // Loads the first row whose columns equal the fields and that meets the
  // condition when one is given; the loaded state becomes the reference.
  // A missing row leaves the properties as they were.
  virtual T_Logic Disk2Class_By_filter(const O_Flds& Keys, const std::string& filter);
  virtual T_Logic Disk2Class_By_Key();
  // See basic_class_checks.cpp.
  virtual int Valid_Class(T_Logic Class_Must_Detail, T_Logic Class_Must_Active, T_Logic Class_Must_Secured);
  virtual T_Logic Key_Is_Exist();
  virtual T_Logic Is_Father(std::string_view Id_Prop_text, const std::string& Id);
  virtual T_Logic Is_Ancestor(std::string_view Id_Prop_text, const std::string& Id);
  virtual T_Logic Has_Transaction();
  virtual int Is_Active();
  virtual int Get_Level();
  virtual T_Logic Get_Father_From_Disk(O_Abs_Basic_Class& Father_Class);

  // "1" when a row of the table has columns equal to the fields; nothing
  // is loaded (`Match_Exact` has no effect).
  T_Logic Flds_Is_Exist(const O_Flds& Keys, T_Logic Match_Exact);
  // The next code for a new record whose empty code property is bound to
  // an automatically numbered dictionary; a typed code stays. 0, or the
  // numbering's status.
  virtual int Fill_Auto_Number_Props();
  // Adds the saved properties' columns, S_SERIAL, the key columns, the
  // extra fields, REC_OWNER and `Saved_Flds`; a name already in the list
  // keeps its first value.
  void get_saved_flds(O_Flds& saved_flds);
  // "1" unless the handler is set and vetoes.
  T_Logic Do_Before_Save();
  T_Logic Do_After_Save();
  // Updates the columns of the ";"-separated property ids (ids that are no
  // property are left out) on the rows of the key fields. 0 without a row;
  // nothing is logged.
  int Update_Flds(const std::string& Prop_List);
  // Writes the operation-log row of the operation.
  int Log_Operation(T_Form_Operation operation);
  // The field transactions of the class dictionary, once (their company
  // set to the object's).
  void Load_Trans_Tables();

  // How many inserts a save of a numbered new code tries before a code that
  // other stations keep taking fails it.
  static constexpr int kNumbering_Tries = 20;

  // What a save gives the object from its row: its record key, whether the
  // row exists and the code the numbering gave. A failed save's transaction
  // rolls the row back, so the object must forget them.
  struct Save_State {
    std::string record_key;
    T_Logic rec_exist = kLogicFalse;
    std::unique_ptr<O_Value> code;  // null without a code property
  };
  std::unique_ptr<Save_State> Keep_Save_State() const;
  void Restore_Save_State(const Save_State& state);

  // ---- Fields
  int op_error = 0;
  O_Trans_Tables Trans_Tables;
  O_Abs_Property* Date_prop = nullptr;  // one of the object's properties, or none
  O_Abs_Property* ID_Prop = nullptr;    // one of the object's properties, or none
  T_Logic Rec_Exist = kLogicFalse;
  t_logic_event Before_Save;
  t_logic_event After_Save;
  t_logic_event Before_Delete;
  t_logic_event After_Delete;
  std::string owner_form_key;
  T_Form_Operation owner_form_op = foNone;
  // The screen or component that works the object; not owned.
  const O_Component* Owner = nullptr;

 protected:
  // The class's published settings: the base's, the code and date
  // property names.
  void Read_Settings(Def_Object& top) override;
  // The base's binding, then the save and delete handlers.
  void Bind_Handlers(Def_Object& top, int first) override;

 private:
  // Steps of `Save2Disk` after the before-save handler.
  int save_record();
  // Inserts the saved fields as a new row with a new S_SERIAL; a code the
  // numbering gave that another station stored meanwhile (one that numbers
  // without taking its turn, data/auto_number.h) is numbered again after
  // the taken one, up to kNumbering_Tries inserts in all.
  int insert_record(O_Flds& saved, bool numbered);
  // The numbering of `Fill_Auto_Number_Props`; with a taken code, a code
  // after it even when the table still reads as before.
  int number_code(const std::string& taken);
  // The header property among the components of that name; null when none.
  O_Abs_Property* component_named(const std::string& name) const;

  std::string F_owner_form_name;
  std::string f_id_prop_name;
  std::string f_date_prop_name;
  std::string f_before_save_name;
  std::string f_after_save_name;
  std::string f_before_delete_name;
  std::string f_after_delete_name;
};

}  // namespace vdo
