// `TO_Template_Form` ("O_TEMPLATE_FORM"): the template dialog of a
// data-entry screen. A record is a template when its IS_TEMPLATE column is
// "1"; the screen keeps the flag (`Is_Template`), which the engine writes
// at the next save and reads back when it loads a record.
//
// Choices (`Template_Type`, by position):
//   0 "Save As Template"    the screen's flag "1" (written at the next save)
//   1 "Unsave Template"     the screen's flag "0"
//   2 "Load from Template"  the template record of the key typed in ID
//                           is loaded into the screen as a new record
//   3 "Load General"        the same with any record
// Opening preselects 0 on a template record, 1 otherwise. ID (the
// parent's last key control's dictionary) is enabled for 2 and 3 only; a
// key that is not a template refuses choice 2 with -1106.
//
// Loading (OK with 2 or 3): the parent's `Load_From_Template` is "1" while
// its key control takes the text and is validated (which loads the
// record without the checks of an existing record); on success the key is
// reset, the screen becomes a new record in its initial mode, its POSTED,
// HELD and VOID controls are reset, the after-template-load event runs
// and the flag becomes "0". `Load_From_Template` is "0" again at the end
// of OK in every case, so later key validations keep their checks.
#pragma once

#include <QPointer>
#include <string>

#include "forms/engine/data_form.h"

namespace vdo {

class O_Control;
class O_EDIT;
class o_radiogroupbox;

class TO_Template_Form : public O_Form {
 public:
  TO_Template_Form();
  ~TO_Template_Form() override;

  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Handlers
  void O_IFFrmProp1StartForm(QObject* Sender);
  void Template_TypeChangeValue(O_PreControl* Sender);
  void IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void IDValidate(O_PreControl* Sender, T_Logic& Ok);
  void OK_BtnClick(QObject* Sender);
  void O_UserBtn2Click(QObject* Sender);

  // The screen the dialog works for (its form parent); null.
  O_Form* Parent_Form() const { return dynamic_cast<O_Form*>(Form_Parent()); }
  // The parent's last key control; null when it has none.
  O_Control* Parent_Key_Control() const { return f_key_control; }
  o_radiogroupbox* Template_Type();
  O_EDIT* ID();
  // The chosen position; -1 for none.
  int Choice();

 protected:
  void After_Create_Form() override;

 private:
  // The parent's controls of POSTED, HELD and VOID back to their initial
  // values.
  void Reset_Record_Flags(O_Form& parent);

  QPointer<O_Control> f_key_control;
};

}  // namespace vdo
