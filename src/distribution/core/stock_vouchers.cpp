// Stock vouchers: definitions, the before-save computation, the saved row
// fields, the store's branch, the voucher dictionary and registration.
#include "distribution/core/stock_vouchers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/decimal.h"
#include "core/number.h"
#include "core/session_info.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/record_reads.h"
#include "data/table_info.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/stock_masters.h"
#include "distribution/core/stock_types.h"
#include "modules/attributes.h"
#include "modules/detail_class.h"
#include "session/message_boxes.h"
#include "session/periods.h"

namespace vdo::embedded {
// Builds stock vouchers from JSON definitions, computes their costs before a save and stamps
// header values on the item rows. Binding a voucher dictionary gives the key its numbering and the
// voucher its transaction type. A save first checks for item rows, then goes to the base class,
// which reaches the methods here by the names in the handler tables. The before-save step must
// have set the period, and the transaction type must be known, before the row fields are written,
// since both are copied from the header. The sales voucher lays its own definition and before-save
// handler over the base ones.
extern const std::string_view k_tc_st_abs_stock_vou_json;
extern const std::string_view k_tc_st_abs_stock_sales_vou_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// ---- Properties that share a column hold one value.

void link_shared_columns(O_Abs_Class& object) {
  std::map<std::string, std::vector<O_Property*>> by_column;
  for (int i = 0; i < object.Properties.count(); ++i) {
    auto* prop = dynamic_cast<O_Property*>(object.Properties.Get_Prop(i));
    if (prop != nullptr && !prop->Fld_Name().empty()) by_column[prop->Fld_Name()].push_back(prop);
  }
  for (auto& [column, props] : by_column) {
    if (props.size() < 2) continue;
    // One flag is shared by the handlers of a column. If assigning a value fires the other
    // properties' OnChange, they find it set and do not copy back, which would otherwise go round
    // without end.
    auto copying = std::make_shared<bool>(false);
    for (O_Property* prop : props) {
      // The handler already bound is kept and called after the copying, so it sees the properties
      // of the column in agreement.
      O_Persistent::T_Notify_Event own = prop->OnChange();
      prop->SetOnChange([prop, props, copying, own](O_Persistent* sender) {
        if (!*copying) {
          *copying = true;
          for (O_Property* other : props)
            if (other != prop) other->Value().Assign_Value(&prop->Value());
          *copying = false;
        }
        if (own) own(sender);
      });
    }
  }
}

// The fixed key value an entry's numbering starts from: the first of its
// ";"-separated initial values.
std::string dict_initial_type(const O_Dict* dict) {
  if (dict == nullptr) return "";
  const std::string text = dict->Init_Value().AsText();
  // Without a ";" `find` answers npos and the whole text is taken; "5;9" gives "5".
  return text.substr(0, text.find(';'));
}

}  // namespace

std::string Stock_Vou_Definition_With(std::string_view more_json) {
  // With exceptions turned off, a text that does not parse comes back as a discarded value, tested
  // below, instead of throwing.
  nlohmann::json base = nlohmann::json::parse(embedded::k_tc_st_abs_stock_vou_json, nullptr, false);
  const nlohmann::json more = nlohmann::json::parse(more_json, nullptr, false);
  if (base.is_discarded() || more.is_discarded()) return "";
  // "Components" is held back because a plain assignment would replace the base's whole list; it
  // is merged by name below.
  for (const auto& [key, value] : more.items())
    if (key != "Components") base[key] = value;
  nlohmann::json& components = base["Components"];
  for (const nlohmann::json& added : more.value("Components", nlohmann::json::array())) {
    bool merged = false;
    for (nlohmann::json& component : components)
      if (component.value("Name", "") == added.value("Name", "")) {
        // The update is shallow: a key whose value is an object or array is replaced whole, not
        // merged inside. Keys the added component lacks keep the base's values.
        component.update(added);
        merged = true;
        break;
      }
    if (!merged) components.push_back(added);
  }
  return base.dump();
}

// ---------------------------------------------------------------------------
// TC_ST_ABS_Stock_Vou

T_Definition_Source TC_ST_ABS_Stock_Vou::Stored_Definition() const {
  return {"tc_st_abs_stock_vou.json", embedded::k_tc_st_abs_stock_vou_json};
}

const O_Class_Handlers& TC_ST_ABS_Stock_Vou::Handlers() const {
  static const O_Class_Handlers table = [] {
    using V = TC_ST_ABS_Stock_Vou;
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("C_Abstract_Stock_VoucherBefore_Save", &V::C_Abstract_Stock_VoucherBefore_Save);
    t.Add("C_Abstract_Stock_VoucherAfter_Save", &V::C_Abstract_Stock_VoucherAfter_Save);
    t.Add("C_Abstract_Stock_VoucherAfter_Delete", &V::C_Abstract_Stock_VoucherAfter_Delete);
    t.Add("Detailed_AttributesSaved_Flds_Event", &V::Detailed_AttributesSaved_Flds_Event);
    t.Add("Detailed_AttributesAfter_Save", &V::Detailed_AttributesAfter_Save);
    t.Add("Detailed_AttributesAfter_Delete", &V::Detailed_AttributesAfter_Delete);
    t.Add("Store_IdChange", &V::Store_IdChange);
    return t;
  }();
  return table;
}

void TC_ST_ABS_Stock_Vou::After_Create_Class() {
  TVoucher_Class::After_Create_Class();
  // Linking comes after the base step because it takes in the properties and OnChange handlers
  // present at this moment.
  link_shared_columns(*this);
}

O_Abs_Detail_Class& TC_ST_ABS_Stock_Vou::Details() const { return *Detail_List.at(0); }

int TC_ST_ABS_Stock_Vou::Save2Disk() {
  // Rows marked deleted still count here (the before-save loop skips them by their mark), so a
  // voucher whose rows were all deleted still goes on to the base save.
  const bool has_rows = Detail_Count() > 0 && Get_Detail_Class(0)->Rows_Count() > 0;
  if (!has_rows && Allow_Save_Empty_details != kLogicTrue) return 0;
  return TVoucher_Class::Save2Disk();
}

void TC_ST_ABS_Stock_Vou::set_voucher_dict(const std::string& dict_id) {
  O_Abs_Property* voucher = Get_Prop("Voucher_Id");
  if (voucher == nullptr) return;
  voucher->SetDict_Id(dict_id);
  // The old dictionary is dropped before loading, so a failed load cannot leave the type below to
  // be read from the previous one.
  voucher->Dictionary = nullptr;
  Dict_Id = dict_id;
  Load_Prop_From_Dict(*voucher);
  set_prop_astext("Transaction_Type", dict_initial_type(voucher->Dictionary));
}

void TC_ST_ABS_Stock_Vou::C_Abstract_Stock_VoucherBefore_Save(T_Logic& OK) {
  OK = kLogicTrue;
  const std::string& sid = session_id();
  if (O_Abs_Property* period = Get_Prop("Period_No"))
    period->SetAsInt(Get_Session_Periods(sid, kDS_Module_Id)->Period_Num(get_prop_astext("Voucher_Date")));
  set_prop_astext("USER_ID", Get_Session_User_Id(sid));
  // A voucher without a detail ends here with OK true, and Voucher_Total_Cost keeps the value it
  // had.
  if (Detail_Count() == 0) return;

  O_Abs_Detail_Class& rows = Details();
  if (rows.Detail_Attr != nullptr && rows.Detail_Attr->Counter_Col != nullptr)
    rows.Fill_Counter_Col(*rows.Detail_Attr->Counter_Col);
  O_Detail_Property* packs = rows.Get_Col("Packing_Units");
  O_Detail_Property* cost = rows.Get_Col("Item_Cost");
  O_Detail_Property* qty = rows.Get_Col("Quantity");
  O_Detail_Property* total = rows.Get_Col("Total_Cost");
  O_Detail_Property* new_cost = rows.Get_Col("New_Cost");
  // Costs in decimals: exact line totals and an exact voucher total; a cost
  // or quantity the decimal cannot hold refuses the save.
  Dec_Sum voucher_total;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (rows.Get_Row_Info(row)->Deleted() == kLogicTrue) continue;
    // The balance multiplies by the packing units, so a row left at 0 would count for nothing
    // whatever its quantity.
    if (packs != nullptr && packs->Get_AsNum(row) == 0) packs->Set_AsNum(row, 1);
    if (cost == nullptr) continue;
    Decimal unit_cost, quantity, line;
    int rc = Text2Dec(cost->Get_AsText(row), unit_cost);
    if (rc == 0 && qty != nullptr) rc = Text2Dec(qty->Get_AsText(row), quantity);
    if (rc == 0) rc = Dec_Mul(unit_cost, quantity, Decimal::kScale, line);
    // The refusal stops at the first bad row; rows before it keep the New_Cost and Total_Cost
    // already set in memory, while the voucher total is not touched.
    if (rc != 0) {
      Show_Error_No(Language, rc);
      OK = kLogicFalse;
      return;
    }
    // Only New_Cost is rounded to the column's format; the line total uses the full cost. With two
    // decimals, a cost of 2.345678 and a quantity of 3 give New_Cost 2.35 but Total_Cost 7.037034,
    // not 7.05.
    if (new_cost != nullptr) new_cost->Set_AsText(row, Dec2Text(Dec_Round(unit_cost, cost->Format().Dec())));
    if (total != nullptr) total->Set_AsText(row, Dec2Text(line));
    voucher_total.Add(line);
  }
  // The sum is checked once after the loop, since each line can be valid while their total is not.
  if (voucher_total.Status() != 0) {
    Show_Error_No(Language, voucher_total.Status());
    OK = kLogicFalse;
    return;
  }
  set_prop_astext("Voucher_Total_Cost", Dec2Text(voucher_total.Total()));
}

void TC_ST_ABS_Stock_Vou::Detailed_AttributesSaved_Flds_Event(O_Flds& Flds) {
  // The sign follows the type at the time the row is written. For ST_IS_STO_O it is -1, so 5 packs
  // of 12 count as -60; an unknown type gives 0 and the row enters no balance.
  Flds.Add_Num_Fld("VOU_SIGN", Stock_Trans_Vou_Sign(get_prop_astext("Transaction_Type")));
  Flds.Add_Text_Fld("STORE_ID", get_prop_astext("Store_Id"));
  Flds.Add_Date_Fld("VOU_DATE", get_prop_astext("Voucher_Date"));
  Flds.Add_Num_Fld("PERIOD_NO", Text2Num(get_prop_astext("Period_No")));
}

void TC_ST_ABS_Stock_Vou::Store_IdChange(O_Persistent* /*Sender*/) {
  const std::string store = Trim_Text(get_prop_astext("Store_Id"));
  if (store.empty()) return;
  const O_Table_Info* stores = Find_Table_Info_By_Name("ST_STORES_TBL");
  if (stores == nullptr) return;
  const std::string branch = Get_Table_Info_Fld_AsText(session_id(), stores, "STORE_ID", store, "BRANCH_ID");
  // A store row with a blank BRANCH_ID is treated like a missing one, so it does not wipe a branch
  // already set.
  if (!Trim_Text(branch).empty()) set_prop_astext("Branch_Id", branch);
}

// ---------------------------------------------------------------------------
// TC_ST_ABS_Stock_Sales_Vou

T_Definition_Source TC_ST_ABS_Stock_Sales_Vou::Stored_Definition() const {
  // Being static, the merge runs once and its text outlives the call, so the returned source can
  // refer to it.
  static const std::string text = Stock_Vou_Definition_With(embedded::k_tc_st_abs_stock_sales_vou_json);
  return {"tc_st_abs_stock_sales_vou.json", text};
}

const O_Class_Handlers& TC_ST_ABS_Stock_Sales_Vou::Handlers() const {
  static const O_Class_Handlers table = [this] {
    // The qualified call is needed: a plain Handlers() would dispatch back to this method while
    // its static table is still being made.
    O_Class_Handlers t(&TC_ST_ABS_Stock_Vou::Handlers());
    t.Add("C_Abstract_Stock_VoucherBefore_Save", &TC_ST_ABS_Stock_Sales_Vou::Sales_VoucherBefore_Save);
    return t;
  }();
  return table;
}

void TC_ST_ABS_Stock_Sales_Vou::Sales_VoucherBefore_Save(T_Logic& OK) {
  // OK is not tested afterwards, so the type is set even when the base handler refused the save. A
  // type changed since the dictionary was bound is overwritten here, before the rows take their
  // sign from it.
  C_Abstract_Stock_VoucherBefore_Save(OK);
  const O_Abs_Property* voucher = Get_Prop("Voucher_Id");
  if (voucher != nullptr && voucher->Dictionary != nullptr)
    set_prop_astext("Transaction_Type", dict_initial_type(voucher->Dictionary));
}

// ---------------------------------------------------------------------------

void Register_Stock_Classes() {
  Register_Class("TC_ST_ABS_Stock_Vou", [] { return std::make_unique<TC_ST_ABS_Stock_Vou>(); });
  Register_Class("TC_ST_ABS_Stock_Sales_Vou", [] { return std::make_unique<TC_ST_ABS_Stock_Sales_Vou>(); });
  Register_Class("TC_ST_ITEM_SET", [] { return std::make_unique<TC_ST_ITEM_SET>(); });
  Register_Class("TC_DS_Package_Unit", [] { return std::make_unique<TC_DS_Package_Unit>(); });
}

}  // namespace vdo
