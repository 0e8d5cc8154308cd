// A document class for the detail tests: a header with a two-part key
// (Doc_Type, Doc_Id) and a date, and two detail descriptions: "Lines"
// (counter column, key and extra properties, save and row handlers) and
// "Notes" (whose key fields come from a handler alone). Its definition is
// the fixture file test_doc_class.json; every description gets its detail
// object when the document is created. The handlers record their calls and
// veto on request.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/abs_class.h"
#include "modules/attributes.h"
#include "modules/detail_class.h"

namespace vdo::embedded {
extern const std::string_view k_fixture_test_doc_class_json;
}

namespace vdo::testing_modules {

class TC_Test_Doc : public O_Abs_Class {
 public:
  const char* Class_Name() const override { return "TC_Test_Doc"; }
  T_Definition_Source Stored_Definition() const override {
    return {"test_doc_class.json", embedded::k_fixture_test_doc_class_json};
  }
  const O_Class_Handlers& Handlers() const override {
    static const O_Class_Handlers table = [] {
      O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
      t.Add("Lines_Before_Save", &TC_Test_Doc::Lines_Before_Save);
      t.Add("Lines_After_Save", &TC_Test_Doc::Lines_After_Save);
      t.Add("Line_Saved", &TC_Test_Doc::Line_Saved);
      t.Add("Line_Deleted", &TC_Test_Doc::Line_Deleted);
      t.Add("Notes_Keys", &TC_Test_Doc::Notes_Keys);
      return t;
    }();
    return table;
  }

  void After_Create_Class() override {
    O_Abs_Class::After_Create_Class();
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* attr = dynamic_cast<O_Detailed_Attributes*>(Components(i)))
        details.push_back(O_Abs_Detail_Class::Attach_New(*this, *attr));
  }

  O_Abs_Detail_Class& Lines() const { return *details.at(0); }
  O_Abs_Detail_Class& Notes() const { return *details.at(1); }
  void set_key(const std::string& type, const std::string& id) {
    Get_Prop("Doc_Type")->SetAsText(type);
    Get_Prop("Doc_Id")->SetAsText(id);
  }

  void Lines_Before_Save(T_Logic& ok) { ok = veto_before ? kLogicFalse : kLogicTrue; }
  void Lines_After_Save(T_Logic& ok) { ok = veto_after ? kLogicFalse : kLogicTrue; }
  void Line_Saved(O_Row_Info& info, O_Flds& flds) {
    saved_rows.push_back(flds.AsText("ITEM_ID") + (info.Row_Key().empty() ? "+" : "="));
  }
  void Line_Deleted(O_Row_Info& /*info*/, O_Flds& flds) { deleted_rows.push_back(flds.AsText("ITEM_ID")); }
  void Notes_Keys(O_Flds& flds) { flds.Add_Text_Fld("NOTE_KEY", "N-" + Get_Prop("Doc_Id")->AsText()); }

  std::vector<std::unique_ptr<O_Abs_Detail_Class>> details;
  bool veto_before = false;
  bool veto_after = false;
  // Item of each row written, "+" for an insert, "=" for an update.
  std::vector<std::string> saved_rows;
  std::vector<std::string> deleted_rows;
};

// A created document; fails the test on a load error.
inline std::unique_ptr<TC_Test_Doc> New_Test_Doc(const std::string& session_id) {
  auto doc = std::make_unique<TC_Test_Doc>();
  std::string error;
  if (doc->create_session_class(session_id, error) != 0) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return doc;
}

// Appends a row of the item and quantity to the detail's "Item" and "Qty"
// columns; returns its row number.
inline int Add_Line(O_Abs_Detail_Class& detail, const std::string& item, long double qty) {
  const int row = detail.Add_Empty_Row() - 1;
  detail.Get_Col("Item")->Set_AsText(row, item);
  detail.Get_Col("Qty")->Set_AsNum(row, qty);
  return row;
}

}  // namespace vdo::testing_modules
