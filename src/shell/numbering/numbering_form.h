// What the dictionary definition screens share (the code-format screen,
// the voucher numbering screen and the properties screen): the module and
// dictionary lists they offer, reading and writing their controls by name
// (the dictionary's id, caption and forced-text flag among them),
// the prefix dictionary list read from a dictionary's entry screen, and the
// save that writes a copy of the dictionary and lets the session's entry
// take the saved definition over only after the commit.
//
// Save, as the process button runs it inside the session transaction:
//   the screen's checks -> a copy of the entry (dict_definition.h) filled by
//   `Form2Dict` -> `Save_Dict2Disk` of the copy -> the screen's own rows.
// A failure leaves its number as the process error, so that the transaction
// rolls back and the number is shown once. After the commit the session's
// entry takes the copy's definition and "Data is saved ." is shown, without
// number; after a rollback nothing of the copy is kept.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/enums.h"
#include "core/types.h"
#include "data/dict_list.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_ComboBox;
class O_Control;
class O_Dict;
class O_UserBtn;

class O_Numbering_Form : public O_PForm {
 public:
  O_Numbering_Form();
  ~O_Numbering_Form() override;

  // ---- Controls by name ("" / 0 / false / null for a missing control)
  O_Control* Ctrl(const std::string& name);
  O_ComboBox* Combo(const std::string& name);
  std::string Text(const std::string& name);
  int Int(const std::string& name);
  bool On(const std::string& name);
  void Put(const std::string& name, const std::string& text);
  void Put_Logic(const std::string& name, bool on) { Put(name, on ? "1" : "0"); }
  // The combo's selected value; "" without a selection.
  std::string Combo_Value(const std::string& name);
  // Selects the item of that value; false when there is none.
  bool Select_Value(const std::string& name, const std::string& value);
  // What every definition screen shows of its dictionary: the id
  // (DICT_ID_CTRL), the caption in both languages (DICT_CAPTION) and the
  // forced-text flag (FORCE_TEXT); the caption and the flag written back.
  void Put_Dict_Heading(const O_Dict& dict);
  void Take_Dict_Heading(O_Dict& dict);

  // ---- Lists
  // MODULES: the session's modules that are not consolidation modules
  // (value the id, texts the names); the first selected; disabled with at
  // most one.
  void Fill_Modules();
  // The module chosen; "" without one.
  std::string Chosen_Module() { return Combo_Value("MODULES"); }
  // F_Dict_List filled for the module (the screen's own rule), then
  // DICT_NAME refilled with its visible entries that are not hidden; the
  // first is selected and loaded.
  void Fill_Dict_Names(const std::string& module);
  // The screen's rule for its dictionary list.
  virtual void Fill_Dict_List(const std::string& module) = 0;
  // Loads the entry of the selected DICT_NAME (none: F_Dict null).
  virtual void Load_Selected_Dict() = 0;
  // The session company's entries extended with the module's and the
  // common ones they lack.
  std::unique_ptr<O_module_Dict_List> Module_Dicts_Of_Session(const std::string& module);
  // Puts the entry into F_Dict_List, replacing one of the same id.
  void Put_In_Dict_List(std::shared_ptr<O_Dict> entry);

  // ---- Prefix dictionary list
  // DICT_SELECTED reset to one empty item, then one item per control of
  // the entry screen of `dict` for the owner module whose dictionary is
  // set, is not `dict`, and whose dictionary exists and passes `accept`. The temporary screen is freed. False when
  // no screen could be made.
  bool Load_Prefix_Dicts(O_Dict* dict, const std::function<bool(O_Control*, O_Dict*)>& accept);
  // DICT_SELECTED's value while it has items; "" otherwise.
  std::string Selected_Prefix_Dict();

  // ---- Saving
  // The session's entry being edited; null before one is chosen.
  O_Dict* F_Dict = nullptr;
  O_module_Dict_List F_Dict_List;
  // Runs the whole save inside the process transaction; the number of a
  // refusal or failure (shown once by the transaction's end), 0 on success.
  int Save_Id_In_Trans();
  // The definition the last committed save wrote (null before).
  const O_Dict* Last_Saved() const { return f_last_saved.get(); }

  // Handlers every screen binds.
  void O_DEFrmProp1StartForm(QObject* sender);
  void ModulesChangeValue(O_PreControl* sender);
  void Dict_Name_Change_Value(O_PreControl* sender);
  void Save_Id(QObject* sender);

  // The screen's buttons (drawn controls, not data controls of the
  // definition).
  O_UserBtn* Button(const std::string& id);

 protected:
  // A button at the position (left-to-right coordinates; a right-to-left
  // language mirrors it with the screen).
  O_UserBtn* Add_Button(QWidget* parent, const std::string& id, const std::string& atext, const std::string& ltext,
                        int left, int top, int width, std::function<void()> click);
  // The screen's checks before anything is written: 0 or the number.
  virtual int Check_Before_Save() { return 0; }
  // Copies the controls into the entry.
  virtual void Form2Dict(O_Dict& dict) = 0;
  // Writes what the screen keeps beside the dictionary row (after it was
  // written): 0 or the status.
  virtual int Save_Own_Rows(O_Dict& saved) { return (void)saved, 0; }
  // Runs after every save attempt that reached the write, committed or not.
  virtual void After_Write() {}
  // Whether stored codes refuse the save (-1124): a screen that changes
  // the code format answers true.
  virtual bool Codes_Lock_Definition() const { return true; }
  // After the commit, once the session's entry took the definition over:
  // what the screen does outside the transaction. 0, or a number shown
  // after "Data is saved .".
  virtual int After_Saved(O_Dict& live, const O_Dict& saved) { return (void)live, (void)saved, 0; }
  int DoAfter_Commit(int Err) override;
  int DoAfter_db_trans() override;

 private:
  std::shared_ptr<O_Dict> f_pending;     // written, not yet committed
  std::shared_ptr<O_Dict> f_last_saved;  // taken over after the commit
  bool f_wrote = false;
};

}  // namespace vdo
