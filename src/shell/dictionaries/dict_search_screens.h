// The search screens of the dictionary types, of their codes and of the
// data-collection codes, registered with the system screens.
//
// `TS_DICT_TYPE_FORM` ("S_DICT_TYPE_FORM"): the company's types, by code
// and name, with a search box over each column.
// `TS_DICT_VAL_FORM` ("S_DICT_VAL_FORM"): the codes of the type whose
// dictionary the opening control holds: one screen serves every type.
// `TS_S_DATA_COLLECT` ("SEARCH_USER"): the data-collection codes, one row
// per code, from a fixed grouped select.
//
// The company and the type travel as the grid's filter fields (the opening
// screens' search events put them there) and are bound.
#pragma once

#include "forms/search/search_form.h"

namespace vdo {

class TS_DICT_TYPE_FORM : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
};

class TS_DICT_VAL_FORM : public O_Query_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void Create(QWidget* owner) override;
  int Activate_Form() override;
  // The code column and the screen take the opening control's dictionary.
  void O_IFFrmProp1StartForm(QObject* Sender);
};

class TS_S_DATA_COLLECT : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
};

void Register_Dict_Search_Screens();

}  // namespace vdo
