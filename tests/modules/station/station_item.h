// What the tests of several programs on one database and their station
// program (station.cpp) share: a numbered item class whose code comes from
// the dictionary TB_ITEM, that dictionary on an item table named by the
// test's prefix, and the arguments that start a station.
#pragma once

#include <memory>
#include <string>

#include "core/session_info.h"
#include "data/dict.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "modules/basic_class.h"

namespace vdo::testing_stations {

inline constexpr const char* kStation_Item_Definition = R"({
  "ID_Prop": "Code",
  "Components": [
    {"Class": "O_Property", "Name": "Code", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "CODE",
     "Dict_Id": "TB_ITEM", "Key_order": 1},
    {"Class": "O_Property", "Name": "Item_Name", "Prop_Type": "PROPERTY_TEXT", "Fld_Name": "NAME"}
  ]
})";

class TC_Station_Item : public O_Abs_Basic_Class {
 public:
  const char* Class_Name() const override { return "TC_Station_Item"; }
  T_Definition_Source Stored_Definition() const override { return {"station_item.json", kStation_Item_Definition}; }
};

// The item table's catalogue entry (module DS, a data table) of the prefix;
// the caller frees it.
inline O_Table_Info* Station_Item_Table(const std::string& prefix) {
  O_Table_Info* table = Create_Table_Info(prefix + "IT");
  table->SetModule_Id("DS");
  table->SetTable_Id(prefix + "IT");
  table->SetDB_Type(DATA_DB_TYPE);
  return table;
}

// The dictionary TB_ITEM of the session's company on the table, numbered
// continuously with four zero-padded digits; its table's declaration (the
// code unique) is registered.
inline std::shared_ptr<O_Dict> Station_Item_Dict(const std::string& session_id, O_Table_Info* table) {
  auto dict = std::make_shared<O_Dict>();
  dict->SetId("TB_ITEM");
  dict->session_id = session_id;
  dict->Comp_Id = Get_Session_Comp_Id(session_id);
  dict->SetFld_Names_Arab("CODE");
  dict->SetMaster_Table_Info(table);
  dict->Format().Levels().SetCount(1);
  dict->Format().Levels().Put(1, 4);
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->Auto_Type = atContinous;
  Add_Dict_Table_Schema(*dict, {Text_Col("CODE", 20), Text_Col("NAME", 60), Text_Col("REC_OWNER", 1)});
  return dict;
}

}  // namespace vdo::testing_stations
