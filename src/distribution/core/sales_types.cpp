// The sales analysis vocabulary (see sales_types.h): the entity and
// document tables read by number and code, the records' arithmetic, order
// stamps and the dictionary texts of report grouping.
#include "distribution/core/sales_types.h"

#include <array>
#include <charconv>
#include <initializer_list>

#include "core/code_format.h"
#include "core/codec.h"
#include "core/status.h"
#include "core/text.h"
#include "core/value.h"
#include "data/dict.h"
#include "data/dict_codes.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "distribution/core/ar_types.h"

namespace vdo {
namespace {

// One row describes an entity completely: the accessors below only pick a member of it, so adding
// an entity means adding a row and raising the array's size. Rows may only be added at the end,
// since the position is the entity's number.
struct Sales_Entity {
  const char* name;
  const char* fld;
  const char* alias;
  // Uses the aliases of the sales statement, so the text can stand in a condition passed to
  // `Calc_Sales_Totals`.
  const char* qualified_fld;
  const char* dict;
  const char* table;
  const char* aname;  // UTF-8, converted to cp1256 when read
  const char* lname;
};

// Entity n is at index n - 1.
constexpr std::array<Sales_Entity, 10> kSales_Entities = {{
    {"CUSTOMERS", "AR_AC_ID", "INV", "INV.AR_AC_ID", "AR_ACC", "AR_AC_Tbl", "العميل", "Customer"},
    {"CUSTOMERS_GROUPS", "GROUP_ID", "INV", "INV.GROUP_ID", "AR_GROUP", "AR_Group_Tbl", "مجموعة العميل",
     "Customer Group"},
    {"BRANCHES", "BRANCH_ID", "INV", "INV.BRANCH_ID", "BRANCH", "BRANCH_TBL", "الفرع", "Branche"},
    {"SALES_AREAS", "AREA_ID", "INV", "INV.AREA_ID", "AR_SALESAREA", "Sales_Area_Tbl", "منطقة المبيعات",
     "Sales Area"},
    {"SALES_LOCATIONS", "SL_LOC_ID", "INV", "INV.SL_LOC_ID", "SA_SA_LOC", "SA_Sales_Locations_Tbl", "منفذ البيع",
     "Sales Location"},
    {"SALES_MEN", "SM_ID", "INV", "INV.SM_ID", "AR_SALESMAN", "SalesMen_Tbl", "البائع", "Salesman"},
    {"COST_CENTERS", "CC_ID", "INV_IT", "INV_IT.CC_ID", "CC", "CC_TABLE", "مركز التكلفة", "Cost Center"},
    {"PROJECTS", "PRJ_ID", "INV_IT", "INV.PRJ_ID", "PRJ", "PRJ_TABLE", "المشروع", "Project"},
    {"ITEMS", "ITEM_ID", "INV_IT", "INV_IT.ITEM_ID", "ST_ITEM", "ST_Item_Tbl", "الصنف", "Item"},
    {"ITEMS_GROUPS", "IT_GRP_ID", "INV_IT", "INV_IT.IT_GRP_ID", "ST_GROUP", "ST_Group_Tbl", "مجموعة الصنف",
     "Item Group"},
}};

// Accepts 1 to 10 and answers null for anything else, including the 0 that `Sales_Entity_No` gives
// for an unknown name. The accessors can therefore be handed that result unchecked.
const Sales_Entity* entity(int no) {
  return no >= 1 && no <= static_cast<int>(kSales_Entities.size()) ? &kSales_Entities[static_cast<std::size_t>(no - 1)]
                                                                    : nullptr;
}

// The pointer to member lets the text accessors share one range check; a number out of range gives
// an empty text.
std::string entity_text(int no, const char* Sales_Entity::*member) {
  const Sales_Entity* e = entity(no);
  return e != nullptr ? e->*member : "";
}

// Names of a document kind by its two-letter code. The table also holds notes and receipts, which
// the sales totals do not add up.
struct Sales_Doc {
  const char* code;
  const char* aname;  // UTF-8
  const char* lname;
};

constexpr std::array<Sales_Doc, 7> kSales_Docs = {{
    {"CA", "ف.مبيعات نقدية", "Cash AR Inv."},
    {"RC", "مرتجع مبيعات نقدية", "Ret.Cash AR Inv."},
    {"CR", " ف.مبيعات أجـلة", "Credit AR Inv."},
    {"RD", " مرتجع مبيعات أجلـــة", "Ret. Credit AR Inv."},
    {"DN", " إشـعــار إضـافــة", "AR Debit Note"},
    {"CN", " إشـعــار خصــــم", "AR Credit Note"},
    {"PR", "سـند قبض", "AR Payment Receipt"},
}};

// Compares the code exactly, so a code with trailing blanks or in lower case is not found.
const Sales_Doc* sales_doc(const std::string& code) {
  for (const Sales_Doc& doc : kSales_Docs)
    if (code == doc.code) return &doc;
  return nullptr;
}

// The fields Add_Sales_Totals adds: Gross_Cash to Net_Sales but Average_Cost.
constexpr std::array<Decimal SA_Sales_Info::*, 30> kAdded_Totals = {
    &SA_Sales_Info::Gross_Cash,
    &SA_Sales_Info::Total_Cash,
    &SA_Sales_Info::Net_Cash,
    &SA_Sales_Info::Gross_Credit,
    &SA_Sales_Info::Total_Credit,
    &SA_Sales_Info::Net_Credit,
    &SA_Sales_Info::Gross_Ret_Cash,
    &SA_Sales_Info::Total_Ret_Cash,
    &SA_Sales_Info::Net_Ret_Cash,
    &SA_Sales_Info::Gross_Ret_Credit,
    &SA_Sales_Info::Total_Ret_Credit,
    &SA_Sales_Info::Net_Ret_Credit,
    &SA_Sales_Info::Cash_Sales_Cost,
    &SA_Sales_Info::Credit_Sales_Cost,
    &SA_Sales_Info::Returned_Cash_Sales_Cost,
    &SA_Sales_Info::Returned_Credit_Sales_Cost,
    &SA_Sales_Info::Free_Quantity,
    &SA_Sales_Info::Quantity,
    &SA_Sales_Info::Cash_Quantity,
    &SA_Sales_Info::Cash_Ret_Quantity,
    &SA_Sales_Info::Credit_Quantity,
    &SA_Sales_Info::Credit_Ret_Quantity,
    &SA_Sales_Info::Cash_Free_Quantity,
    &SA_Sales_Info::Cash_Ret_Free_Quantity,
    &SA_Sales_Info::Credit_Free_Quantity,
    &SA_Sales_Info::Credit_Ret_Free_Quantity,
    &SA_Sales_Info::Total_Cost,
    &SA_Sales_Info::Gross_Sales,
    &SA_Sales_Info::Total_Sales,
    &SA_Sales_Info::Net_Sales,
};

// Month n is at index n - 1. The array's size is also the upper limit that `Add_Month_Sales`
// checks, so the two cannot drift apart.
constexpr std::array<T_Sa_Sales_Rec SA_Sales_Info::*, 12> kMonths = {
    &SA_Sales_Info::Period_1_Sales,  &SA_Sales_Info::Period_2_Sales,  &SA_Sales_Info::Period_3_Sales,
    &SA_Sales_Info::Period_4_Sales,  &SA_Sales_Info::Period_5_Sales,  &SA_Sales_Info::Period_6_Sales,
    &SA_Sales_Info::Period_7_Sales,  &SA_Sales_Info::Period_8_Sales,  &SA_Sales_Info::Period_9_Sales,
    &SA_Sales_Info::Period_10_Sales, &SA_Sales_Info::Period_11_Sales, &SA_Sales_Info::Period_12_Sales,
};

// target += value; the first failing status kept in `status`.
void add_into(Decimal& target, Decimal value, int& status) {
  // A later success does not clear an earlier failure, so a caller can run a series of additions
  // and look at the status once at the end.
  if (const int rc = Dec_Add(target, value, target); rc != 0 && status == 0) status = rc;
}

// A whole number written with digits only, an optional leading "-".
bool whole_number(const std::string& text, int& out) {
  // An empty text and a lone "-" have no digits and are refused here; the loop below would let
  // both through.
  if (text.empty() || (text[0] == '-' && text.size() == 1)) return false;
  for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  // Digits alone do not make the value fit: a number beyond the range of int comes back with an
  // error code and is refused, leaving `out` unchanged.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The parts of the text between the separator: "a-b" gives two.
TStringList split_at(const std::string& text, char separator) {
  // Starting with one empty part means the result always has one part more than there are
  // separators: "" gives one empty part, and "a-" gives "a" and an empty one.
  TStringList parts(1);
  for (const char c : text) {
    if (c == separator) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

}  // namespace

// The name must match exactly. 0 is free to mean "not found" because numbering starts at 1.
int Sales_Entity_No(const std::string& name) {
  for (std::size_t i = 0; i < kSales_Entities.size(); ++i)
    if (name == kSales_Entities[i].name) return static_cast<int>(i) + 1;
  return 0;
}

std::string Sales_Entity_Fld(int no) { return entity_text(no, &Sales_Entity::fld); }
std::string Sales_Entity_Alias(int no) { return entity_text(no, &Sales_Entity::alias); }
std::string Sales_Entity_Qualified_Fld(int no) { return entity_text(no, &Sales_Entity::qualified_fld); }
std::string Sales_Entity_Dict(int no) { return entity_text(no, &Sales_Entity::dict); }

// Looks the table up by the name in the entity's row; a number out of range gives null without a
// lookup.
O_Table_Info* Sales_Entity_Table_Info(int no) {
  const Sales_Entity* e = entity(no);
  return e != nullptr ? Find_Table_Info_By_Name(e->table) : nullptr;
}

std::unique_ptr<O_Text> Sales_Entity_Caption(int no) {
  const Sales_Entity* e = entity(no);
  if (e == nullptr) return nullptr;
  // Only the first name is converted, since the table holds it in UTF-8; the second is plain ASCII
  // and goes in as it is.
  auto caption = std::make_unique<O_Text>();
  caption->Assign(Utf8_To_Cp1256(e->aname), e->lname);
  return caption;
}

int Get_Sales_Entity_Name(const std::string& session_id, int no, const std::string& code, std::string& aname,
                          std::string& lname) {
  // Cleared before anything can fail, so a caller that reuses its strings never sees the names of
  // an earlier code.
  aname.clear();
  lname.clear();
  // An entity number out of range gives an empty dictionary id and ends with the same status as a
  // dictionary that is not found.
  const std::string dict = Sales_Entity_Dict(no);
  if (dict.empty() || Get_Dict_By_Id(session_id, dict) == nullptr) return kErr_Code_Not_In_Master;
  return Get_Dict_Code_Names(session_id, dict, code, aname, lname);
}

std::string Sales_Doc_Type_AName(const std::string& code) {
  // An unknown code gives an empty text, not an error, and the conversion to cp1256 is made on
  // each call.
  const Sales_Doc* doc = sales_doc(code);
  return doc != nullptr ? Utf8_To_Cp1256(doc->aname) : "";
}

std::string Sales_Doc_Type_LName(const std::string& code) {
  const Sales_Doc* doc = sales_doc(code);
  return doc != nullptr ? doc->lname : "";
}

// With a value of 50, "RC" gives -50 and "CA" gives 50. A value that is already negative is turned
// as well: -50 under "RC" becomes 50.
Decimal Sales_Doc_Signed_Value(const std::string& code, Decimal value) {
  // The receivables signs: exactly RC, RD, CN and PR are negative.
  return AR_Doc_Sign(code) < 0 ? -value : value;
}

// Replaces the whole record, the twelve months included, so a field added to the type later is
// reset without a change here.
void Init_Sales_Totals_Rec(SA_Sales_Info& rec) { rec = SA_Sales_Info{}; }

int Add_Month_Sales(int month, Decimal amount, Decimal qty, SA_Sales_Info& rec) {
  // A month outside 1 to 12 is no error: the caller's other totals still count the invoice, and
  // only the month figures leave it out.
  if (month < 1 || month > static_cast<int>(kMonths.size())) return 0;
  T_Sa_Sales_Rec& pair = rec.*kMonths[static_cast<std::size_t>(month - 1)];
  int status = 0;
  // Both additions are tried even when the first fails, and the first failure is returned; a
  // non-zero status can therefore leave the pair partly updated.
  add_into(pair.Amount, amount, status);
  add_into(pair.Qty, qty, status);
  return status;
}

// The month figures and Average_Cost of the target stay as they were. The closed sums, such as
// Net_Sales, are added along with their parts, so adding closed records needs no second closing.
int Add_Sales_Totals(const SA_Sales_Info& source, SA_Sales_Info& target) {
  int status = 0;
  for (Decimal SA_Sales_Info::*field : kAdded_Totals) add_into(target.*field, source.*field, status);
  return status;
}

void Init_Item_Qty_Rec(T_Sa_Sales_Qty_Rec& rec) { rec = T_Sa_Sales_Qty_Rec{}; }

void Init_Order_Stamp_Rec(t_ds_order_stamp_rec& rec) { rec = t_ds_order_stamp_rec{}; }

// Takes the form "prefix-max/order": "A12-5/3" gives order_stamp "A12", max_order 5 and order 3.
// On failure the record is left cleared, with only error set to -1.
int Parse_Order_Stamp(const std::string& stamp, t_ds_order_stamp_rec& rec) {
  Init_Order_Stamp_Rec(rec);
  // Exactly one "/" is required, and exactly one "-" before it, so a prefix that itself contains
  // "-" is refused: the head of "A-B-5/3" splits into three parts.
  const TStringList halves = split_at(stamp, '/');
  if (halves.size() != 2) return rec.error = -1;
  const TStringList head = split_at(halves[0], '-');
  // Parsed into locals first, so the record is filled only once both numbers are known to be good.
  int max_order = 0, order = 0;
  if (head.size() != 2 || !whole_number(head[1], max_order) || !whole_number(halves[1], order))
    return rec.error = -1;
  rec.full_stamp = stamp;
  rec.order = order;
  rec.order_stamp = head[0];
  rec.max_order = max_order;
  return rec.error = 0;
}

std::string Get_Dict_Format_Text(const std::string& session_id, const std::string& dict_id) {
  return Adjust_Dict_Code_Text(session_id, dict_id);
}

std::string Get_Dict_Level_Text(const std::string& session_id, const std::string& dict_id, const std::string& code,
                                int level) {
  O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  if (dict == nullptr) return "";
  // An empty code has no level to cut out, so the format's text for an empty code is returned
  // instead.
  if (Is_Empty_Text(code)) return dict->Format().Adjust_Format_Text("");
  return dict->Format().Level_Text(code, level);
}

std::string Get_Dict_Level_Prefix(const std::string& session_id, const std::string& /*unused*/,
                                  const std::string& dict_id, const std::string& code, int level) {
  // An unknown dictionary gives an empty text, whereas a known one with an empty code gives the
  // format's own text for it.
  O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  if (dict == nullptr) return "";
  O_Format& format = dict->Format();
  if (Is_Empty_Text(code)) return format.Adjust_Format_Text("");
  // At the last level or beyond, the code is returned whole and without a separator, since nothing
  // can follow it.
  if (level >= format.Max_levels()) return code;
  // Positions count from 1. For code "01-002" in a two-level format whose first level has length 2
  // and whose separator is "-", level 1 gives "01-". The closing separator keeps a match on this
  // prefix from also taking longer codes of the same level.
  return Copy_Text(code, 1, format.Level_Length(level)) + format.Separator();
}

int Get_Dict_Max_Levels(const std::string& session_id, const std::string& /*unused*/, const std::string& dict_id) {
  const O_Dict* dict = Get_Dict_By_Id(session_id, dict_id);
  // 0 levels stands for a dictionary that is not found.
  return dict != nullptr ? dict->Format().Max_levels() : 0;
}

// Every id outside the five named ones, unknown or empty ones included, falls to "TBL_87"; the
// comparison is exact.
std::string Entity_Table_Alias(const std::string& dict_id) {
  for (const char* id : {"ST_STORE", "ST_ITEM", "PRJ", "CC"})
    if (dict_id == id) return "TBL_AR";
  return dict_id == "ST_GROUP" ? "TBL_A3" : "TBL_87";
}

// The prefix ends with its dot, ready to stand before a column name. AR_GROUP goes through the
// customer's account here, while `Sales_Entity_Qualified_Fld` uses the invoice's own GROUP_ID, so
// the two are not interchangeable.
std::string Entity_Sql_Prefix(const std::string& dict_id) {
  if (dict_id == "AR_GROUP") return "AR_ACC.";
  for (const char* id : {"ST_ITEM", "ST_STORE", "CC"})
    if (dict_id == id) return "INV_IT.";
  return dict_id == "ST_GROUP" ? "ST_ITEM." : "INV.";
}

// Cuts at the first dot only: "INV.AR_AC_ID" gives "AR_AC_ID" and "a.b.c" gives "b.c". A text
// without a dot gives an empty text, not the text itself.
std::string Text_After_Dot(const std::string& text) {
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// 7 gives "007" and 42 gives "042"; a value below 0 or above 99 gives an empty text.
std::string Int_To_Str3(int value) {
  if (value < 0 || value > 99) return "";
  return (value < 10 ? "00" : "0") + std::to_string(value);
}

}  // namespace vdo
