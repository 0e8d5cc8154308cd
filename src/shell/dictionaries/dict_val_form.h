// `TO_DICT_Val_Form` ("O_DICT_VAL_FORM"): the data-entry screen of the codes
// of one dictionary type, rows of the shared table S_DICT_VAL_TBL.
//
// The screen opens on the dictionary "S_DICT_VAL" and becomes the screen of
// one type as it starts: the type comes from the screen's dictionary id
// when that is already "DICT_" + type id, else from the form parameter
// "DICT_TYPE_ID;" + type id that the type's menu item carries. The screen's
// form id becomes "T_" + the type's dictionary id (its component name too
// when no open screen has that name), so two codes screens of two types
// live side by side; the screen and the key DICT_VAL_ID take the type's
// dictionary, whose key fields (the company and the type in front of the
// code) are bound in every read of the key.
//
// Controls: DICT_VAL_ID (key), ID_NAME, HOLDED, DETAILED and LEVEL, and the
// type shown in DICT_TYPE_ID and DICT_TYPE_NAME. A parent code (not
// detailed, in a format of several levels) cannot be held; a type of one
// level has every code detailed.
#pragma once

#include <string>

#include "core/field_list.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_PreControl;

class TO_DICT_Val_Form : public O_DEForm {
 public:
  TO_DICT_Val_Form();
  ~TO_DICT_Val_Form() override;

  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }
  static const O_Form_Handlers& Class_Handlers();

  // ---- Handlers of the definition
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& Ok);
  void Valid_Dc(O_PreControl* Sender, T_Logic& Ok);
  void DETAILEDInitData(O_PreControl* Sender);
  void DETAILEDChangeValue(O_PreControl* Sender);
  void DICT_TYPE_IDInitData(O_PreControl* Sender);
  void DICT_TYPE_NAMEInitData(O_PreControl* Sender);
  void ID_NAMEPreValidate(O_PreControl* Sender, T_Logic& Ok);
  void DICT_VAL_IDValid_Filter_Event(O_PreControl* Sender);
  void DICT_VAL_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  // The additional-data controls, when there are any, are fitted below the
  // screen's own controls (no page) and the button is hidden.
  void Insert_Extra_Controls2tab() override;

  const std::string& Init_Val() const { return F_Init_Val; }

 private:
  // Levels of the key's format.
  int Key_Levels();

  std::string F_Init_Val;  // the type id
  std::string f_type_aname;
  std::string f_type_lname;
  std::string Default_Val;
};

}  // namespace vdo
