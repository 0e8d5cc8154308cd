// `TO_DICT_TYPE_FORM` ("O_DICT_TYPE_FORM"): the data-entry screen of the
// company's dictionary types (S_DICT_TYPE_TBL, dictionary "S_DICT_TYPE").
//
// Controls: the key DICT_TYPE_ID, the two names DICT_NAME, DATA_TYPE (the
// items of shell/dictionaries/type_dict.h) and DATA_SIZE (1 to 265, first
// 20, set by DATA_TYPE), and two hidden ones: IS_DICT and the object
// DICT_ID it offers.
//
// Key: the company is a key field in front of DICT_TYPE_ID, so that the
// shared system table is read, updated and kept apart per company with the
// company bound. An existing type with codes of its own keeps its delete
// button disabled (only its own codes count: the codes table is shared by
// every type).
//
// Save: after the row, inside the same transaction, the type's dictionary
// row and its menu row (written for a code type, deleted otherwise); a
// failure of either undoes the save. Delete: the dictionary row and the
// menu row go with the type; its codes stay. After the commit the session's
// dictionary and the running main menu follow.
#pragma once

#include <memory>
#include <string>

#include "core/field_list.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Dict;
class O_PreControl;
class o_main_menu;

class TO_DICT_TYPE_FORM : public O_DEForm {
 public:
  TO_DICT_TYPE_FORM();
  ~TO_DICT_TYPE_FORM() override;

  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers();

  // The company in front of the key.
  std::unique_ptr<O_Flds> Form_Key_Flds() override;
  // The session's dictionary and the running main menu follow a committed
  // save or delete.
  int DoAfter_Commit(int Err) override;

  // ---- Handlers of the definition
  void Valid_doc(O_PreControl* Sender, T_Logic& Ok);
  void DICT_TYPE_IDValid_Filter_Event(O_PreControl* Sender);
  void DICT_TYPE_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void IS_DICTChangeValue(O_PreControl* Sender);
  void DATA_TYPEChangeValue(O_PreControl* Sender);
  void DATA_SIZEValidate(O_PreControl* Sender, T_Logic& Ok);
  void DATA_SIZEInitData(O_PreControl* Sender);
  void O_DEFrmProp1After_Save(T_Logic& Ok);
  void O_DEFrmProp1After_Delete(T_Logic& Ok);

  // ---- Steps of the save and the delete (the rows; 0 or the status)
  std::string Type_Dict_Id() const;
  int Save_Type_Dict();
  int Save_Type_Menu();
  int Delete_Type_Dict();

  // The menu the type's item goes into after a commit; the active main menu
  // when none is set.
  void Set_Menu(o_main_menu* menu) { f_menu = menu; }

 private:
  // What the commit applies: the saved dictionary and the menu item.
  struct Pending {
    bool active = false;
    std::string type_id;
    bool code_type = false;
    std::shared_ptr<O_Dict> dict;
  };
  std::string Control_Text(const char* id);
  o_main_menu* Menu() const;

  Pending f_pending;
  o_main_menu* f_menu = nullptr;
};

}  // namespace vdo
