// The distributor sales invoice voucher.
#include "distribution/invoices/inv_voucher.h"

#include "distribution/core/ar_types.h"

#include <map>
#include <memory>
#include <string>

#include "core/lines.h"
#include "core/session_info.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/dict.h"
#include "data/dict_load.h"
#include "data/statements.h"
#include "data/table_names.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/stock_qty.h"
#include "distribution/invoices/inv_rest.h"
#include "distribution/invoices/inv_tax.h"
#include "modules/detail_class.h"
#include "session/message_boxes.h"
#include "session/periods.h"

namespace vdo {

namespace embedded {
extern const std::string_view k_tc_ds_abs_inv_json;
}

namespace {

struct Inv_Type_Row {
  const char* type;
  const char* dict;
  int sign;
};
constexpr Inv_Type_Row kInv_Types[] = {
    {"CA", "AR_CASH_INV", 1}, {"CR", "AR_CREDIT_INV", 1}, {"RC", "AR_RET_CASH", -1}, {"RD", "AR_RET_CREDIT", -1}};

const Inv_Type_Row* find_type(const std::string& inv_type) {
  for (const Inv_Type_Row& row : kInv_Types)
    if (inv_type == row.type) return &row;
  return nullptr;
}

// The property as a decimal; false when it cannot be held.
bool prop_dec(const O_Abs_Class& object, const char* name, Decimal& out) {
  return Num2Dec(object.Get_Prop(name)->AsNum(), out) == 0;
}

}  // namespace

std::string Inv_Type_Dict(const std::string& inv_type) {
  const Inv_Type_Row* row = find_type(inv_type);
  return row != nullptr ? row->dict : "";
}

int Inv_Vou_Sign(const std::string& inv_type) {
  const Inv_Type_Row* row = find_type(inv_type);
  return row != nullptr ? row->sign : 1;
}

void Add_AR_Doc_Dict(const std::string& session_id, const std::string& type, const std::string& dict_id) {
  const std::string comp = Get_Session_Comp_Id(session_id);
  // A company's own entry (its module or S_DICT_TBL) wins.
  if (dict_id.empty() || Get_Comp_Dict(session_id, comp, dict_id) != nullptr) return;
  auto dict = std::make_shared<O_Dict>();
  dict->SetId(dict_id);
  // Its name: the documents made from an invoice (a bonus payment) name it.
  dict->Obj_Name().Assign(AR_Doc_Type_AName(type), AR_Doc_Type_LName(type));
  dict->session_id = session_id;
  dict->Comp_Id = comp;
  dict->Module_Id = "SA";
  dict->SetFld_Names_Arab("FLAG_TYPE;DOC_ID");
  dict->SetFld_Names_Latin("FLAG_TYPE;DOC_ID");
  dict->Init_Value().SetAsText(type);
  dict->SetMaster_Table_Info(Find_Table_Info_By_Name("AR_INV_TBL"));
  dict->Format().Levels().SetCount(1);
  dict->Format().Levels().Put(1, 10);
  dict->Format().SetPad_Zero(kLogicTrue);
  dict->Auto_Type = atContinous;
  dict->Use_System_Prefix = kLogicTrue;
  dict->System_Prefix = DS_Globals().Branch_Prefix;
  Add_Comp_Dict(session_id, comp, dict);
}

void Add_Invoice_Type_Dicts(const std::string& session_id) {
  for (const Inv_Type_Row& row : kInv_Types) Add_AR_Doc_Dict(session_id, row.type, row.dict);
}

T_Definition_Source TC_DS_ABS_INV::Stored_Definition() const {
  return {"tc_ds_abs_inv.json", embedded::k_tc_ds_abs_inv_json};
}

const O_Class_Handlers& TC_DS_ABS_INV::Handlers() const {
  static const O_Class_Handlers table = [] {
    O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
    t.Add("C_ABS_INVBefore_Save", &TC_DS_ABS_INV::C_ABS_INVBefore_Save);
    t.Add("C_DS_ABS_INVAfter_Save", &TC_DS_ABS_INV::C_DS_ABS_INVAfter_Save);
    t.Add("C_DS_ABS_INVAfter_Delete", &TC_DS_ABS_INV::C_DS_ABS_INVAfter_Delete);
    t.Add("Invoice_Items_DetailsKeyFldsEvent", &TC_DS_ABS_INV::Invoice_Items_DetailsKeyFldsEvent);
    return t;
  }();
  return table;
}

int TC_DS_ABS_INV::Create(const std::string& M_ID, std::string& error) {
  const int rc = TVoucher_Class::Create(M_ID, error);
  calc_tax_with_save = true;
  ID_Prop = Get_Prop("Doc_Id");
  return rc;
}

void TC_DS_ABS_INV::Set_Inv_Type(const std::string& Inv_Type) {
  O_Abs_Property* doc_id = Get_Prop("Doc_Id");
  if (const Inv_Type_Row* row = find_type(Inv_Type)) {
    Add_Invoice_Type_Dicts(session_id());
    Inv_Dict_Id = row->dict;
  }
  set_prop_astext("FLAG_TYPE", Inv_Type);
  if (Inv_Dict_Id.empty()) return;
  doc_id->SetDict_Id(Inv_Dict_Id);
  Load_Prop_From_Dict(*doc_id);
}

int TC_DS_ABS_INV::delete_stock_data() {
  return Delete_Inv_Stock_Vouchers(session_id(), get_prop_astext("FLAG_TYPE"), get_prop_astext("Doc_Id"));
}

O_Abs_Property* TC_DS_ABS_INV::Hold() const { return Get_Prop("Held"); }

O_Abs_Detail_Class& TC_DS_ABS_INV::Items() const { return *Detail_By_Id("Invoice_Items_Details"); }

const TC_SA_Params& TC_DS_ABS_INV::SA_Params() const { return Params != nullptr ? *Params : *Get_SA_Params(); }

void TC_DS_ABS_INV::refuse(int number, T_Logic& ok) {
  Last_Error = number;
  Show_Error_No(Language, number);
  ok = kLogicFalse;
}

void TC_DS_ABS_INV::Invoice_Items_DetailsKeyFldsEvent(O_Flds& Flds) {
  Flds.Add_Text_Fld("DOC_TYPE", get_prop_astext("FLAG_TYPE"));
  Flds.Add_Text_Fld("DOC_ID", get_prop_astext("Doc_Id"));
}

// ---------------------------------------------------------------------------
// Before save

void TC_DS_ABS_INV::Normalize_Rows() {
  O_Abs_Detail_Class& items = Items();
  const bool is_new = Rec_Exist == kLogicFalse;
  for (int row = 0; row < items.Rows_Count(); ++row) {
    if (is_new) items.Get_Col("DLV_QTY")->Set_AsNum(row, items.Get_Col("ST_QTY")->Get_AsNum(row));
    if (items.Get_Col("P_UNITS_COL")->Get_AsNum(row) == 0) items.Get_Col("P_UNITS_COL")->Set_AsNum(row, 1);
    if (Trim_Text(items.Get_Col("GIFT_TYPE")->Get_AsText(row)).empty()) items.Get_Col("GIFT_TYPE")->Set_AsText(row, "0");
  }
}

int TC_DS_ABS_INV::Calc_Non_Stock_Total() {
  O_Abs_Detail_Class& items = Items();
  TStringList ids;
  for (int row = 0; row < items.Rows_Count(); ++row)
    if (items.Get_Row_Info(row)->Deleted() != kLogicTrue) ids.push_back(items.Get_Col("ITEM_ID")->Get_AsText(row));
  // The item kinds in one read: an invoice of many lines asks once.
  std::map<std::string, std::vector<std::string>> kinds;
  if (const int rc = Get_Items_Columns(session_id(), ids, {"ITEM_TYPE"}, kinds); rc != 0) return rc;
  Dec_Sum total;
  for (int row = 0; row < items.Rows_Count(); ++row) {
    if (items.Get_Row_Info(row)->Deleted() == kLogicTrue) continue;
    const auto kind = kinds.find(items.Get_Col("ITEM_ID")->Get_AsText(row));
    if (kind == kinds.end()) continue;
    if (Text2Num(kind->second[0]) == 1) total.Add_Num(items.Get_Col("Total_Price")->Get_AsNum(row));
  }
  if (total.Status() != 0) return total.Status();
  Get_Prop("NON_STOCK_TOTAL")->SetAsNum(Dec2Num(total.Total()));
  return 0;
}

int TC_DS_ABS_INV::Taxable_Amount(Decimal& amount) const {
  if (SA_Params().Param_Text("DS_NON_STOCK_NO_TAX") != "1") return prop_dec(*this, "NET_VAL", amount) ? 0 : kErr_Invalid_Data;
  O_Abs_Detail_Class& items = Items();
  Dec_Sum total;
  for (int row = 0; row < items.Rows_Count(); ++row) {
    if (items.Get_Row_Info(row)->Deleted() == kLogicTrue) continue;
    if (Text2Num(items.Get_Col("ITEM_TYPE")->Get_AsText(row)) != 1)
      total.Add_Num(items.Get_Col("Total_Price")->Get_AsNum(row));
  }
  if (total.Status() != 0) return total.Status();
  amount = total.Total();
  return 0;
}

int TC_DS_ABS_INV::Calc_Tax() {
  Decimal tax, net, percent;
  if (!prop_dec(*this, "NET_VAL", net)) return kErr_Invalid_Data;
  if (calc_tax_with_save) {
    Decimal taxable;
    if (int rc = Taxable_Amount(taxable); rc != 0) return rc;
    if (Text2Dec(SA_Params().Param_Text("DS_INV_TAX_PERCENT"), percent) != 0) return kErr_Invalid_Data;
    if (int rc = Calc_Inv_Add_Tax(taxable, percent, tax); rc != 0) return rc;
    Get_Prop("INV_ADD_TAX")->SetAsNum(Dec2Num(tax));
  } else if (!prop_dec(*this, "INV_ADD_TAX", tax)) {
    return kErr_Invalid_Data;
  }
  Decimal after;
  if (int rc = Dec_Add(tax, net, after); rc != 0) return rc;
  Get_Prop("INV_NET_AFTER_TAX")->SetAsNum(Dec2Num(after));
  return 0;
}

void TC_DS_ABS_INV::C_ABS_INVBefore_Save(T_Logic& ok) {
  Last_Error = 0;
  O_Abs_Property* doc_id = Get_Prop("Doc_Id");
  ID_Prop = doc_id;
  const O_Dict* dict = doc_id->Dictionary;
  if (dict == nullptr || dict->Use_System_Prefix != kLogicTrue) return refuse(kErr_Empty_System_Prefix, ok);
  if (Trim_Text(get_prop_astext("DISTR_ID")).empty()) return refuse(kErr_Inv_No_Distr, ok);

  SetOwner_Module_Id("SA");
  set_prop_astext("USER_ID", Get_Session_User_Id(session_id()));
  const std::string date = Get_Prop("Doc_Date")->AsDate();
  const TO_Periods* periods = Get_Session_Periods(session_id(), "SA");
  set_prop_astext("Period_No", Int2Text_Zero_Pad(periods != nullptr ? periods->Period_Num(date) : 0, 3));
  Get_Prop("VOU_SIGN")->SetAsNum(Inv_Vou_Sign(get_prop_astext("FLAG_TYPE")));
  Normalize_Rows();
  if (int rc = Calc_Non_Stock_Total(); rc != 0) return refuse(rc, ok);
  if (Get_Prop("OFFER_CALC_DATE")->Empty_Data() == kLogicTrue) Get_Prop("OFFER_CALC_DATE")->SetAsDate(date);
  if (int rc = Calc_Tax(); rc != 0) return refuse(rc, ok);
}

// ---------------------------------------------------------------------------
// After save and delete

int TC_DS_ABS_INV::Check_Detail_Total() {
  Decimal total;
  if (!prop_dec(*this, "TOTAL_VAL", total)) return kErr_Invalid_Data;
  // Each stored line read on its own and summed in decimals: a sum the
  // database adds in binary would differ from the exact one.
  O_Query query;
  query.SQL() = TStringList{"select A.NET_TOTAL", "from &SA_INVOICES_ITEMS_TBL A", "where A.DOC_TYPE = :DOC_TYPE",
                            "and A.DOC_ID = :DOC_ID"};
  query.Params().Set_Text("DOC_TYPE", get_prop_astext("FLAG_TYPE"));
  query.Params().Set_Text("DOC_ID", get_prop_astext("Doc_Id"));
  if (int rc = query.Open_Query(session_id()); rc != 0) return rc;
  Dec_Sum lines;
  for (; !query.Eof(); query.Next()) lines.Add_Num(query.AsNum("NET_TOTAL"));
  if (lines.Status() != 0) return lines.Status();
  return lines.Total() == total ? 0 : kDS_Incorrect_Inv_Total;
}

void TC_DS_ABS_INV::C_DS_ABS_INVAfter_Save(T_Logic& ok) {
  if (int rc = Check_Detail_Total(); rc != 0) return refuse(rc, ok);
  if (int rc = Check_ICode_Prefix(get_prop_astext("Doc_Id")); rc != 0) return refuse(rc, ok);
  // A tax record that failed to write must not leave a saved invoice
  // without it.
  if (int rc = Generate_Inv_Tax(*this); rc != 0) return refuse(rc, ok);
}

void TC_DS_ABS_INV::C_DS_ABS_INVAfter_Delete(T_Logic& ok) {
  Last_Error = 0;
  const std::string inv_type = get_prop_astext("FLAG_TYPE");
  const std::string doc_id = get_prop_astext("Doc_Id");
  if (int rc = Delete_Inv_Tax(session_id(), inv_type, doc_id); rc != 0) return refuse(rc, ok);
  if (int rc = delete_stock_data(); rc != 0) return refuse(rc, ok);
  ok = kLogicTrue;
}

void Register_DS_ABS_INV_Class() {
  Register_Class("TC_DS_ABS_INV", [] { return std::make_unique<TC_DS_ABS_INV>(); });
}

std::unique_ptr<TC_DS_ABS_INV> Create_DS_ABS_INV(const std::string& session_id, const std::string& module_id,
                                                 const std::string& inv_type, std::string& error) {
  auto voucher = std::make_unique<TC_DS_ABS_INV>();
  if (voucher->create_session_class(module_id, session_id, error) != 0) return nullptr;
  voucher->Set_Inv_Type(inv_type);
  return voucher;
}

int Generate_Inv_Tax(TC_DS_ABS_INV& voucher) {
  if (voucher.SA_Params().Param_Text("DS_GENERATE_TAX_INV") != "1") return 0;
  voucher.calc_tax_with_save = false;
  Inv_Tax_Source source;
  source.inv_type = voucher.get_prop_astext("FLAG_TYPE");
  source.doc_id = voucher.get_prop_astext("Doc_Id");
  source.doc_date = voucher.Get_Prop("Doc_Date")->AsDate();
  source.distr_id = voucher.get_prop_astext("DISTR_ID");
  source.store_id = voucher.get_prop_astext("STORE_ID");
  source.loc_id = voucher.get_prop_astext("LOC_ID");
  source.net_val = voucher.Get_Prop("NET_VAL")->AsNum();
  source.sign = voucher.Get_Prop("VOU_SIGN")->AsNum();
  O_Abs_Detail_Class& items = voucher.Items();
  for (int row = 0; row < items.Rows_Count(); ++row) {
    if (items.Get_Row_Info(row)->Deleted() == kLogicTrue) continue;
    source.lines.push_back({items.Get_Col("ITEM_ID")->Get_AsText(row), items.Get_Col("GIFT_TYPE")->Get_AsText(row),
                            items.Get_Col("Qty")->Get_AsNum(row), items.Get_Col("Net_Price")->Get_AsNum(row),
                            items.Get_Col("Total_Price")->Get_AsNum(row)});
  }
  return Write_Inv_Tax(voucher.session_id(), source);
}

int Write_Inv_Tax(const std::string& session_id, const Inv_Tax_Source& source) {
  O_Flds header;
  header.Add_Text_Fld("FLAG_TYPE", source.inv_type);
  header.Add_Text_Fld("DOC_ID", source.doc_id);
  header.Add_Text_Fld("DISTR_ID", source.distr_id);
  header.Add_Text_Fld("STORE_ID", source.store_id);
  header.Add_Text_Fld("SL_LOC_ID", source.loc_id);
  header.Add_Date_Fld("DOC_DATE", source.doc_date);
  header.Add_Num_Fld("TOTAL_VAL", source.net_val);
  header.Add_Num_Fld("VOU_SIGN", source.sign);
  header.Add_Text_Fld("VOID", "0");
  header.Add_Text_Fld("HELD", "0");

  // The items' percentages in one read; an item without a row has none.
  TStringList ids;
  for (const Inv_Tax_Line& line : source.lines) ids.push_back(line.item_id);
  std::map<std::string, std::vector<std::string>> percents;
  if (const int rc = Get_Items_Columns(session_id, ids, {"PRFT_RATIO", "ROUND_TO"}, percents); rc != 0) return rc;
  O_Data_Table work;
  Init_Inv_Tax_Table(work);
  for (const Inv_Tax_Line& line : source.lines) {
    if (Trim_Text(line.gift_type) == "8") continue;
    long double p1 = 0, p2 = 0;
    if (const auto found = percents.find(line.item_id); found != percents.end()) {
      p1 = Text2Num(found->second[0]);
      p2 = Text2Num(found->second[1]);
    }
    const int r = work.Add_Empty_Row() - 1;
    work.Column("DOC_TYPE")->Set_asText(r, source.inv_type);
    work.Column("DOC_ID")->Set_asText(r, source.doc_id);
    work.Column("STORE_ID")->Set_asText(r, source.store_id);
    work.Column("DOC_DATE")->Set_asDate(r, source.doc_date);
    work.Column("VOU_SIGN")->Set_asNum(r, source.sign);
    work.Column("SL_LOC_ID")->Set_asText(r, source.loc_id);
    work.Column("ITEM_ID")->Set_asText(r, line.item_id);
    work.Column("GIFT_TYPE")->Set_asText(r, line.gift_type);
    work.Column("QTY")->Set_asNum(r, line.qty);
    work.Column("TAX_1_PERCENT")->Set_asNum(r, p1);
    work.Column("TAX_2_PERCENT")->Set_asNum(r, p2);
    work.Column("UNIT_PRICE_AFTER_TAX")->Set_asNum(r, line.net_price);
    work.Column("NET_TOTAL_AFTER_TAX")->Set_asNum(r, line.total_price);
  }
  return Save_Inv_Tax(session_id, header, work);
}

}  // namespace vdo
