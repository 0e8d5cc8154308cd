// The search screens of users and groups, and of companies, registered with
// the system screens.
//
// `TSEARCH_USER` ("SEARCH_USER"): opened from every user or group id
// control; the rows of the users' table (users and groups share it) by id,
// name and type. Which rows come is the opening control's: its dictionary
// (S_USER, S_GROUP) and its search condition (a group id control keeps the
// rows whose OBJ_TYPE is "G"). The type column shows the name of the
// stored type letter in the screen's language; the letter itself is what
// the row holds and what is filtered and ordered on.
// `T_S_COMP` ("_S_COMP"): the companies by id and name, opened from the
// consolidated-company control of the module configuration. It carries the
// user screen's caption and form-property id.
//
// Both are system screens (no control attributes, no screen security of
// their own) with a search box over each column.
#pragma once

#include "forms/search/search_form.h"

namespace vdo {

class O_Column;
class O_Value;

class TSEARCH_USER : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  // Opened by no control: the users' table of the definition.
  int Activate_Form() override;
  // The display event of the type column: the type name of the cell's
  // letter ("NORMAL USER" for an empty or unknown one) in the screen's
  // language; rows past the last record shown stay blank.
  void DISP_USER_tYPE(O_Column* Col, int Row_No, O_Value& Result_Value);
};

class T_S_COMP : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  // Opened by no control: the companies' table of the definition.
  int Activate_Form() override;
};

void Register_User_Search_Screens();

}  // namespace vdo
