// Choosing and removing the saved contents of a screen: the dialog
// `TChoose_Save_ID` (screen "CHOOSE_REP_CONFIG") lists the distinct keys a
// table holds under a condition, and hands back the one chosen.
//
// The saved contents of a screen are the rows of S_FORM_VALUES_TBL of the
// session's company, the screen's name and the owner mark "C" (control
// rows); the key of a set is KEY_VAL. The condition and the delete bind
// the company, the screen's name and the key, so a key holding quotes
// names only its own rows.
//
// Dialog: on start nothing is chosen and the list is filled; a list of
// exactly one key chooses it at once (OK). OK on a non-empty list chooses
// the selected key (the first without a selection) and closes; Cancel
// closes choosing nothing; a double click on the list and the Enter key
// act as OK.
#pragma once

#include <string>

#include "core/enums.h"
#include "core/status.h"
#include "data/query.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_ListBox;
class O_Table_Info;

class TChoose_Save_ID : public O_Form {
 public:
  void KeysHandling(QObject* Sender, T_Virtual_Key& Key) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_IFFrmProp1StartForm(QObject* Sender);
  void OK_BtnClick();
  void O_UserBtn1Click();
  // The list's keys again from the table.
  void Fill_Items();

  O_ListBox* Items_List();
  std::string Save_Id;
  std::string Query_Filter;
  O_Query_Params Query_Params;  // the filter's bound values
  O_Table_Info* Table_Info = nullptr;
  std::string ID_Fld_Name = "KEY_VAL";
  std::string AName_Fld = "KEY_VAL";
  std::string LName_Fld = "KEY_VAL";
  T_Logic OK_Close = kLogicFalse;

 protected:
  void After_Create_Form() override;

 private:
  void Close_Dialog();
};

// The key chosen among the screen's saved contents; "" when none was
// chosen. With one saved key it is chosen without showing the dialog;
// without any, message -1235 is shown.
std::string Choose_Saved_Form_Key(const std::string& session_id, const std::string& form_name,
                                  T_Language language);
// Asks for a key among the screen's saved contents (the dialog is always
// shown) and deletes that key's rows when it is confirmed with OK: the
// delete's status, 0 when nothing was removed (-1235 is shown without saved
// contents).
int Remove_Saved_Form_Values(const std::string& session_id, const std::string& form_name, T_Language language);

}  // namespace vdo
