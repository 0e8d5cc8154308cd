// Dictionary transactions of a document: which codes it used.
#include "modules/dict_trans.h"

#include "core/text.h"
#include "core/status.h"
#include "data/dict.h"
#include "data/record_save.h"
#include "data/schema.h"
#include "data/table_info.h"
#include "modules/abs_class.h"
#include "modules/detail_class.h"

namespace vdo {

// Records which dictionary codes one document used, as rows of a single table whose columns and
// four-part key are declared here. The save first settles what all rows share: the document's
// code, its names and the text built from marked header properties. It then walks the details cell
// by cell, and after them the header properties, and hands each real code to one local writer. The
// first write that fails ends the walk.
void Register_Dict_Trans_Schema() {
  Register_Table_Schema({kDict_Trans_Tbl,
                         {Text_Col("DICT_ID", 100), Text_Col("DICT_VAL", 100), Text_Col("TRANS_DICT_ID", 100),
                          Text_Col("TRANS_DICT_VAL", 100), Text_Col("TRANS_COUNTER", 10), Date_Col("TRANS_DICT_DATE"),
                          Text_Col("TRANS_DICT_ANAME", 255), Text_Col("TRANS_DICT_LNAME", 255),
                          Text_Col("TRANS_ANAME", 255), Text_Col("TRANS_LNAME", 255)},
                         {"DICT_ID", "DICT_VAL", "TRANS_DICT_ID", "TRANS_DICT_VAL"}});
}

namespace {

bool keeps_dict_trans(const O_Abs_Property& prop) {
  return prop.Dictionary != nullptr && prop.Dictionary->Save_Dict_Trans == kLogicTrue;
}

// The text of the first master property on the column; empty when the
// column name is empty or no property is on it.
std::string text_on_column(const O_Abs_Class& master, const std::string& column) {
  if (column.empty()) return "";
  const O_Abs_Property* prop = master.Properties.Get_By_Fld_Name(column);
  return prop != nullptr ? prop->AsText() : std::string();
}

}  // namespace

int Save_Dicts_Trans(const O_Abs_Class& master, const O_Abs_Property* ID_Prop, const O_Abs_Property* Date_prop,
                     const std::vector<O_Abs_Detail_Class*>& details) {
  if (ID_Prop == nullptr) return 0;
  const std::string doc_code = ID_Prop->AsText();
  // Tested before the table lookup, so a document without a real code answers 0 even where the
  // table has no catalogue entry.
  if (Is_Null_Value(doc_code)) return 0;
  const std::string& session = master.session_id();
  const std::string module = master.Owner_Module_Id();
  const O_Table_Info* entry = Get_Table_Info(session, kDict_Trans_Tbl);
  if (entry == nullptr) return kErr_No_Table;

  std::string doc_aname, doc_lname;
  if (const O_Dict* id_dict = ID_Prop->Dictionary) {
    doc_aname = text_on_column(master, id_dict->Name_AFld_Name);
    doc_lname = text_on_column(master, id_dict->Name_LFld_Name);
  }
  // Built once because every row ends with it. Two marked properties with texts "A" and "B" give
  // "A - B - ", the last separator included.
  std::string header_names;
  for (int i = 0; i < master.Prop_Count(); ++i) {
    const O_Abs_Property* prop = master.Properties.Get_Prop(i);
    if (prop->Save2Dict_Trans == kLogicTrue) header_names += prop->AsText() + " - ";
  }

  // The keys identify the code and the document; everything in `data` is overwritten when the same
  // code turns up again in the document.
  auto write = [&](const O_Abs_Property& prop, const std::string& code, const std::string& counter,
                   const std::string& names) {
    O_Flds keys;
    keys.Add_Text_Fld("DICT_ID", prop.Dict_Id());
    keys.Add_Text_Fld("DICT_VAL", code);
    keys.Add_Text_Fld("TRANS_DICT_ID", ID_Prop->Dict_Id());
    keys.Add_Text_Fld("TRANS_DICT_VAL", doc_code);
    O_Flds data;
    data.Add_Text_Fld("TRANS_COUNTER", counter);
    if (Date_prop != nullptr)
      data.Add_Date_Fld("TRANS_DICT_DATE", Date_prop->AsDate());
    else
      data.Add_Text_Fld("TRANS_DICT_DATE", "");
    data.Add_Text_Fld("TRANS_DICT_ANAME", doc_aname);
    data.Add_Text_Fld("TRANS_DICT_LNAME", doc_lname);
    data.Add_Text_Fld("TRANS_ANAME", names);
    data.Add_Text_Fld("TRANS_LNAME", names);
    return Save_Table_Info_Rec(session, module, entry, &keys, data);
  };

  for (const O_Abs_Detail_Class* detail : details) {
    for (int c = 0; c < detail->Prop_Count(); ++c) {
      const O_Detail_Property* column = detail->Col(c);
      // Decided per column, before any row is read, since the dictionary belongs to the column and
      // not to the cell.
      if (!keeps_dict_trans(*column)) continue;
      for (int row = 0; row < detail->Rows_Count(); ++row) {
        const std::string code = column->Get_AsText(row);
        if (Is_Null_Value(code)) continue;
        std::string names;
        for (int n = 0; n < detail->Prop_Count(); ++n)
          if (detail->Col(n)->Save2Dict_Trans == kLogicTrue) names += detail->Col(n)->Get_AsText(row) + " - ";
        // Row 12 gives "0012". The counter is no key column, so a code found in rows 2 and 5 of
        // one column ends as a single row with "0005".
        const std::string counter = Pad_Left(std::to_string(row), '0', 4);
        // Rows written before the failing one are not undone here.
        if (const int rc = write(*column, code, counter, names + header_names); rc != 0) return rc;
      }
    }
  }
  // Runs after the details, so a code used in both places under the same dictionary id ends with
  // the empty counter and the header names alone.
  for (int i = 0; i < master.Prop_Count(); ++i) {
    const O_Abs_Property* prop = master.Properties.Get_Prop(i);
    if (!keeps_dict_trans(*prop) || Is_Null_Value(prop->AsText())) continue;
    if (const int rc = write(*prop, prop->AsText(), "", header_names); rc != 0) return rc;
  }
  return 0;
}

}  // namespace vdo
