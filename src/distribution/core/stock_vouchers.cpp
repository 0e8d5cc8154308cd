// Stock vouchers: definitions, the before-save computation, the saved row
// fields, the store's branch, the voucher dictionary and registration.
#include "distribution/core/stock_vouchers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "session/periods.h"

namespace vdo::embedded {
extern const std::string_view k_tc_st_abs_stock_vou_json;
extern const std::string_view k_tc_st_abs_stock_sales_vou_json;
}  // namespace vdo::embedded

namespace vdo {
namespace {

// ---- Exact costs: amounts held as a count of millionths.

constexpr std::int64_t kScale = 1000000;

// A number text ("-12.5", "3") as millionths, rounded half away from zero
// at the sixth decimal; a text in another form goes through its binary
// value rounded to six decimals.
std::int64_t to_millionths(const std::string& text) {
  const std::string trimmed = Trim_Text(text);
  std::string_view t = trimmed;
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  std::int64_t whole = 0, fraction = 0;
  int digits = 0;
  bool point = false, round_up = false, plain = !t.empty();
  for (const char c : t) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (!point) {
        whole = whole * 10 + (c - '0');
      } else if (digits < 6) {
        fraction = fraction * 10 + (c - '0');
        ++digits;
      } else if (digits == 6) {
        round_up = c >= '5';
        ++digits;
      }
    } else {
      plain = false;
      break;
    }
  }
  if (!plain || whole > 9000000000000LL) {
    const long double value = Round_Num(Text2Num(text), 6) * kScale;
    return static_cast<std::int64_t>(value < 0 ? value - 0.5L : value + 0.5L);
  }
  for (; digits < 6; ++digits) fraction *= 10;
  const std::int64_t magnitude = whole * kScale + fraction + (round_up ? 1 : 0);
  return negative ? -magnitude : magnitude;
}

// Rounds a count of millionths to `decimals` (0 to 6), half away from zero.
std::int64_t round_millionths(std::int64_t value, int decimals) {
  if (decimals >= 6 || decimals < 0) return value;
  std::int64_t unit = 1;
  for (int i = decimals; i < 6; ++i) unit *= 10;
  const std::int64_t half = unit / 2;
  const std::int64_t magnitude = value < 0 ? -value : value;
  const std::int64_t rounded = (magnitude + half) / unit * unit;
  return value < 0 ? -rounded : rounded;
}

// a x b in millionths, rounded half away from zero.
std::int64_t multiply_millionths(std::int64_t a, std::int64_t b) {
  const __int128 product = static_cast<__int128>(a) * b;
  const __int128 magnitude = product < 0 ? -product : product;
  const __int128 rounded = (magnitude + kScale / 2) / kScale;
  return static_cast<std::int64_t>(product < 0 ? -rounded : rounded);
}

// The text of a count of millionths, without trailing zeros ("12.5", "-3").
std::string millionths_text(std::int64_t value) {
  const std::int64_t magnitude = value < 0 ? -value : value;
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / kScale);
  std::string fraction = std::to_string(magnitude % kScale);
  fraction.insert(0, 6 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// ---- Properties that share a column hold one value.

void link_shared_columns(O_Abs_Class& object) {
  std::map<std::string, std::vector<O_Property*>> by_column;
  for (int i = 0; i < object.Properties.count(); ++i) {
    auto* prop = dynamic_cast<O_Property*>(object.Properties.Get_Prop(i));
    if (prop != nullptr && !prop->Fld_Name().empty()) by_column[prop->Fld_Name()].push_back(prop);
  }
  for (auto& [column, props] : by_column) {
    if (props.size() < 2) continue;
    auto copying = std::make_shared<bool>(false);
    for (O_Property* prop : props) {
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
  return text.substr(0, text.find(';'));
}

// The base definition with the sales voucher's on top: a component of a
// name the base has overrides that component's keys, others are added;
// top-level keys override.
std::string sales_definition() {
  nlohmann::json base = nlohmann::json::parse(embedded::k_tc_st_abs_stock_vou_json, nullptr, false);
  const nlohmann::json more = nlohmann::json::parse(embedded::k_tc_st_abs_stock_sales_vou_json, nullptr, false);
  if (base.is_discarded() || more.is_discarded()) return "";
  for (const auto& [key, value] : more.items())
    if (key != "Components") base[key] = value;
  nlohmann::json& components = base["Components"];
  for (const nlohmann::json& added : more.value("Components", nlohmann::json::array())) {
    bool merged = false;
    for (nlohmann::json& component : components)
      if (component.value("Name", "") == added.value("Name", "")) {
        component.update(added);
        merged = true;
        break;
      }
    if (!merged) components.push_back(added);
  }
  return base.dump();
}

}  // namespace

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
  link_shared_columns(*this);
}

O_Abs_Detail_Class& TC_ST_ABS_Stock_Vou::Details() const { return *Detail_List.at(0); }

int TC_ST_ABS_Stock_Vou::Save2Disk() {
  const bool has_rows = Detail_Count() > 0 && Get_Detail_Class(0)->Rows_Count() > 0;
  if (!has_rows && Allow_Save_Empty_details != kLogicTrue) return 0;
  return TVoucher_Class::Save2Disk();
}

void TC_ST_ABS_Stock_Vou::set_voucher_dict(const std::string& dict_id) {
  O_Abs_Property* voucher = Get_Prop("Voucher_Id");
  if (voucher == nullptr) return;
  voucher->SetDict_Id(dict_id);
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
  if (Detail_Count() == 0) return;

  O_Abs_Detail_Class& rows = Details();
  if (rows.Detail_Attr != nullptr && rows.Detail_Attr->Counter_Col != nullptr)
    rows.Fill_Counter_Col(*rows.Detail_Attr->Counter_Col);
  O_Detail_Property* packs = rows.Get_Col("Packing_Units");
  O_Detail_Property* cost = rows.Get_Col("Item_Cost");
  O_Detail_Property* qty = rows.Get_Col("Quantity");
  O_Detail_Property* total = rows.Get_Col("Total_Cost");
  O_Detail_Property* new_cost = rows.Get_Col("New_Cost");
  std::int64_t voucher_total = 0;
  for (int row = 0; row < rows.Rows_Count(); ++row) {
    if (rows.Get_Row_Info(row)->Deleted() == kLogicTrue) continue;
    if (packs != nullptr && packs->Get_AsNum(row) == 0) packs->Set_AsNum(row, 1);
    if (cost == nullptr) continue;
    const std::int64_t unit_cost = to_millionths(cost->Get_AsText(row));
    if (new_cost != nullptr) new_cost->Set_AsText(row, millionths_text(round_millionths(unit_cost, cost->Format().Dec())));
    const std::int64_t line = multiply_millionths(unit_cost, qty != nullptr ? to_millionths(qty->Get_AsText(row)) : 0);
    if (total != nullptr) total->Set_AsText(row, millionths_text(line));
    voucher_total += line;
  }
  set_prop_astext("Voucher_Total_Cost", millionths_text(voucher_total));
}

void TC_ST_ABS_Stock_Vou::Detailed_AttributesSaved_Flds_Event(O_Flds& Flds) {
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
  if (!Trim_Text(branch).empty()) set_prop_astext("Branch_Id", branch);
}

// ---------------------------------------------------------------------------
// TC_ST_ABS_Stock_Sales_Vou

T_Definition_Source TC_ST_ABS_Stock_Sales_Vou::Stored_Definition() const {
  static const std::string text = sales_definition();
  return {"tc_st_abs_stock_sales_vou.json", text};
}

const O_Class_Handlers& TC_ST_ABS_Stock_Sales_Vou::Handlers() const {
  static const O_Class_Handlers table = [this] {
    O_Class_Handlers t(&TC_ST_ABS_Stock_Vou::Handlers());
    t.Add("C_Abstract_Stock_VoucherBefore_Save", &TC_ST_ABS_Stock_Sales_Vou::Sales_VoucherBefore_Save);
    return t;
  }();
  return table;
}

void TC_ST_ABS_Stock_Sales_Vou::Sales_VoucherBefore_Save(T_Logic& OK) {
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
