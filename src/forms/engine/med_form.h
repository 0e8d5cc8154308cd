// `O_MedForm`: the screen bound to one dictionary entry (`Dict_ID`) and one
// master table, between the screen base `o_preForm` and the data-entry
// engine `O_Form`. It knows the key controls of the record, the further
// tables written beside the master table, the working periods of the
// screen's module, and runs the attribute and layout steps of activation.
//
// Creation: the screen base's steps; the footer panel; the defaults below;
// then the first `O_IFFrmProp` of the screen gives `Dict_ID`, the master
// table entry, its name (the name wins when both are set) and Use_Distr.
//
// Activation (`Activate_Form`): screen centre; the user's control
// attributes reloaded; empty title texts from the dictionary's object
// names; the screen base's activation (its result is the answer); the
// layout file, and when it answers 0 the attributes applied again so they
// win over it; the database lists reloaded; the pop-up items built.
//
// Key controls: a control is a key control when its `Tbl_Key_Order` is
// above 0; several may share an order. Without any, the first control
// bound to the screen's dictionary is the only one. The key control is the
// last of them (the highest order, the later in control order among
// equals).
//
// The steps that belong to the attribute, layout and pop-up work are
// virtual hooks answering "nothing there" here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/base/control_lists.h"
#include "core/enums.h"
#include "core/status.h"
#include "core/types.h"
#include "forms/base/pre_form.h"

namespace vdo {

class O_Control;
class O_Data_Table;
class O_Table_Info;
class TO_Periods;

class O_MedForm : public o_preForm {
 public:
  O_MedForm();
  ~O_MedForm() override;

  void Create(QWidget* owner) override;

  // ---- Dictionary and master table
  virtual const std::string& Dict_ID() const { return FDict_ID; }
  virtual void SetDict_ID(const std::string& id) { FDict_ID = id; }
  virtual O_Table_Info* Master_Table_Info() { return F_Master_Table_Info; }
  // Stores the entry; a non-null entry's name becomes Master_Table_Info_name.
  virtual void SetMaster_Table_Info(O_Table_Info* info);
  const std::string& Master_Table_Info_name() const { return F_Master_Table_Info_name; }
  void SetMaster_Table_Info_name(const std::string& name) { F_Master_Table_Info_name = name; }
  // The catalogue entry named by Master_Table_Info_name; null for a blank
  // or unknown name.
  virtual O_Table_Info* Find_Master_Table_Info();

  // ---- Attributes, in the order of the class's slots (form_attributes.cpp)
  // The screen's form attributes: printing after a save, the print
  // question, the printer and the transaction log, from the rows of the
  // session's company for the user, all users ("NO") and this machine
  // (REC_OWNER "1"); the last row read wins (machine rows after user rows,
  // among equals the lower user id). Nothing for a system form, with
  // f_no_ctrl_attr, for a screen not listed as having rows, or without the
  // table.
  virtual void Load_Form_Attributes(const std::string& form_name);
  // Unless a system form: the user's control attributes read anew (the
  // table emptied or made) and every row applied.
  virtual void Reload_Ctrls_Attr();
  // The control-attributes pop-up item (administrators only; it opens the
  // control-attributes editor).
  virtual void Add_Ctrl_Attr_Menu();
  // The user's control attributes: read when absent, then every row
  // applied.
  virtual void Load_Ctrls_Attr();
  // The row of the control's component name, when the table holds one.
  void Load_ACtrl_Attr(O_CustomControl* Ctrl);
  // One attribute row (the table's row Row_No): a button, page or pop-up
  // item of type IS_BUTTON / IS_PAGE / IS_MENU is hidden ("H") or disabled
  // ("D"); any other row goes to the data control or grid column of its
  // name (`Set_User_Attributes`), and a control that now logs its changes
  // turns Save_changes from ctNone to ctSelected.
  void Apply_Ctrl_Attr_Row(int Row_No);
  // The menu-item rows applied to the pop-up once it is built.
  void Apply_Menu_Attrs();
  // The dictionaries of the screen's controls as rows of S_CTRL_ATTR_TBL
  // under the key control's dictionary id; 0, or the first failed insert.
  int Save_Form_Dict_Ctrls();
  // The control-attributes editor (class "TCTRLS_ATTRIBUTES_FORM") for
  // this screen, modal, freed after; nothing when it is not registered.
  virtual void Show_Ctrls_Attributes();
  // The screen's layout file (forms/layout/form_layout.cpp): 0 when one
  // was applied, -1 without one.
  virtual int Apply_Layout_File();

  // ---- Activation and hooks of the screen base
  int Activate_Form() override;
  // The screen base's items, then the control-attributes item unless
  // f_no_ctrl_attr.
  void Add_Popup_Items() override;
  // Unless a system form: the base's hook, then the control attributes.
  void Adjust_Sub_Form_Controls(const std::vector<O_CustomControl*>& controls) override;

  // ---- Key controls
  TO_Periods* periods();
  T_Logic Is_Control_Key(const O_CustomControl* control) const;
  // A new list (the caller owns it) ordered by Tbl_Key_Order.
  std::unique_ptr<O_Controls> Form_Key_Controls();
  // The last of Form_Key_Controls; null.
  O_Control* Key_Control();

  // ---- Further tables and lists
  // Rebuilt from the controls (not grids) with Other_Table "1" and a table
  // entry other than the master table's, each entry once.
  void Adjust_Extra_Master_Tables();
  const std::vector<O_Table_Info*>& Extra_Master_Tables_Info() const { return F_Extra_Master_Tables_Info; }
  // Every database combo, and every database combo column of every grid,
  // reloads its items.
  void Reload_DB_Lists();

  // ---- Key checks of key validation (a message number, or 0)
  int Check_Father_Code(O_Control* Ctrl);
  int Check_System_Prefix(O_Control* Ctrl);
  // "1" when the shown record exists; the engine keeps it.
  virtual T_Logic RecExist() const { return kLogicFalse; }

  // ---- Settings
  T_Logic internal_process() const { return f_internal_process; }
  void Setinternal_process(T_Logic v) { f_internal_process = v; }
  t_change_type Save_changes() const { return F_Save_changes; }
  void SetSave_changes(t_change_type v) { F_Save_changes = v; }
  bool force_load_perm() const { return f_force_load_perm; }
  void Setforce_load_perm(bool v) { f_force_load_perm = v; }
  T_Form_Operation current_form_op() const { return f_current_form_op; }
  void Setcurrent_form_op(T_Form_Operation op) { f_current_form_op = op; }
  T_Logic update_by_key() const { return f_update_by_key; }
  void Setupdate_by_key(T_Logic v) { f_update_by_key = v; }
  bool no_ctrl_attr() const { return f_no_ctrl_attr; }
  void Setno_ctrl_attr(bool v) { f_no_ctrl_attr = v; }
  bool no_form_security() const { return f_no_form_security; }
  void Setno_form_security(bool v) { f_no_form_security = v; }
  bool no_bareed() const { return f_no_bareed; }
  void Setno_bareed(bool v) { f_no_bareed = v; }
  bool distr_is_loaded() const { return f_distr_is_loaded; }
  void Setdistr_is_loaded(bool v) { f_distr_is_loaded = v; }
  O_Data_Table* Ctrls_Attr_Table() const { return F_Ctrls_Attr_Table.get(); }

 protected:
  std::string FDict_ID;
  O_Table_Info* F_Master_Table_Info = nullptr;
  std::string F_Master_Table_Info_name;
  std::unique_ptr<O_Data_Table> F_Ctrls_Attr_Table;
  T_Logic f_internal_process = kLogicFalse;
  T_Logic F_Use_Distr = kLogicFalse;
  std::vector<O_Table_Info*> F_Extra_Master_Tables_Info;
  bool f_no_ctrl_attr = false;
  bool f_no_bareed = false;
  bool f_no_form_security = false;
  bool f_force_load_perm = false;
  bool f_distr_is_loaded = false;
  t_change_type F_Save_changes = ctNone;
  T_Logic f_update_by_key = kLogicFalse;
  T_Form_Operation f_current_form_op = foNone;
};

}  // namespace vdo
