// What the tests of several screens saving on one database and their
// station program (station.cpp) share: a document table named by the
// test's prefix whose code is numbered by the dictionary FS_DOC, and the
// screen that saves its records.
#pragma once

#include <memory>
#include <string>

#include "controls/edits/code_edit.h"
#include "core/session_info.h"
#include "data/dict.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "forms/engine/data_form.h"

namespace vdo::testing_stations {

// The document table's catalogue entry (module DS, a data table) of the
// prefix; the caller frees it.
inline O_Table_Info* Station_Doc_Table(const std::string& prefix) {
  O_Table_Info* table = Create_Table_Info(prefix + "FD");
  table->SetModule_Id("DS");
  table->SetTable_Id(prefix + "FD");
  table->SetDB_Type(DATA_DB_TYPE);
  return table;
}

// The dictionary FS_DOC of the session's company on the table, numbered
// continuously with six zero-padded digits; its table's declaration (the
// code unique) is registered.
inline std::shared_ptr<O_Dict> Station_Doc_Dict(const std::string& session_id, O_Table_Info* table) {
  auto dict = std::make_shared<O_Dict>();
  dict->SetId("FS_DOC");
  dict->session_id = session_id;
  dict->Comp_Id = Get_Session_Comp_Id(session_id);
  dict->SetFld_Names_Arab("CODE");
  dict->SetMaster_Table_Info(table);
  dict->Format().Levels().SetCount(1);
  dict->Format().Levels().Put(1, 6);
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->Auto_Type = atContinous;
  Add_Dict_Table_Schema(*dict, {Text_Col("CODE", 20), Text_Col("NAME", 60)});
  return dict;
}

// A new document screen on the table: the numbered CODE and a NAME.
inline std::unique_ptr<O_Form> Station_Doc_Screen(O_Table_Info* table, const std::string& name) {
  auto form = Create_Form<O_Form>(nullptr);
  form->SetOwner_Module_Id("DS");
  form->SetMaster_Table_Info(table);
  form->SetDict_ID("FS_DOC");
  form->SetDefault_Events(true);
  int order = 0;
  for (const char* field : {"CODE", "NAME"}) {
    auto* edit = new O_EDIT(form.get());
    edit->setObjectName(field);
    edit->SetFld_Name(field);
    edit->SetSaved2Disk(true);
    if (order == 0) {
      edit->SetTbl_Key_Order(1);
      edit->SetDict_ID("FS_DOC");
      edit->Load_From_Dict();
    } else {
      edit->SetAsText(name);
    }
    form->Register_Control(edit, ++order);
  }
  return form;
}

}  // namespace vdo::testing_stations
