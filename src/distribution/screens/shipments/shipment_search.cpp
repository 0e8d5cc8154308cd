// The shipment and shipment-document search screens (see shipment_search.h).
#include "distribution/screens/shipments/shipment_search.h"

#include <string>

#include "core/codec.h"
#include "core/number.h"
#include "core/text.h"
#include "distribution/screens/lookups/ship_fills.h"
#include "grids/columns/column.h"
#include "grids/columns/combo_column.h"
#include "grids/columns/edit_columns.h"
#include "grids/search/search_grid.h"

namespace vdo {
namespace {

// Builds the search screens for shipments, their transactions, old items and receivers' documents.
// Each Create adds the columns, binds them to fields of the result row and, except for the
// transaction search, installs a fixed statement. A column can need two names: the alias its value
// is read from, and the table letter and field that a typed condition must use. Where the two
// differ, the start handlers set the second through search_on, so the letters there have to match
// the aliases in the statements.
constexpr int kCode_Width = 110;
constexpr int kName_Width = 200;
constexpr int kAmount_Width = 110;
constexpr int kAmount_Decimals = 2;

// Gives null when there is no grid yet, as get_column_by_id may for an unknown id, so callers test
// the result before using it.
O_Column* column_of(O_Query_Search_Form& form, const char* id) {
  O_Query_Search_Grid* grid = form.Search_grid();
  return grid != nullptr ? grid->get_column_by_id(id) : nullptr;
}

// The column searches and orders on the table of the letter, under the
// fields given (empty: its own fields).
void search_on(O_Query_Search_Form& form, const char* id, const char* letter, const char* afld = "",
               const char* lfld = "") {
  O_Column* column = column_of(form, id);
  if (column == nullptr) return;
  // The letter is set in every case, the field names only when given. With empty names the column
  // keeps the fields it was created with and just gains the prefix.
  column->SetTable_Letter(letter);
  if (afld[0] != '\0') column->SetActual_AFld_Name(afld);
  if (lfld[0] != '\0') column->SetActual_LFld_Name(lfld);
}

// Binds one column to a pair of result fields, Arabic and Latin. Both must be names that the
// statement returns, such as DISTR_ANAME and DISTR_LNAME.
void names(O_Column* column, const char* afld, const char* lfld) {
  column->SetFld_Name_Arab(afld);
  column->SetFld_Name_Latin(lfld);
}

// A money column: two decimals; summed in the footer when asked.
void amount(O_Query_Search_Grid& grid, O_Column* column, bool summed) {
  column->SetDecimals(kAmount_Decimals);
  // An unsummed column leaves the grid's footer setting alone, so it cannot switch off a footer
  // that another column needs.
  if (!summed) return;
  column->SetSummed(kLogicTrue);
  column->SetFooter_Draw(kLogicTrue);
  grid.SetFooter_Draw(kLogicTrue);
}

// A date shown in the Gregorian calendar whatever the screens use.
void gregorian(O_Column* column) {
  // A column of another kind is left as it is, so a wrong type shows no error.
  if (auto* date = dynamic_cast<O_Date_Column*>(column)) {
    date->SetDate_Type(GREGORIAN);
    date->SetDate_Type_Original(kLogicTrue);
  }
}

// Text that is not a number counts as zero, which lets the status comparison run on blank amounts.
Decimal cell_dec(O_Custom_Grid& grid, const char* id, int row) {
  Decimal value;
  if (Text2Dec(Trim_Text(grid.Get_astext(id, row)), value) != 0) return Decimal();
  return value;
}

// The fixed statement with its order, run as it stands.
void use_statement(O_Query_Search_Grid& grid, TStringList lines, const char* order) {
  // Stops the grid from composing a statement of its own in place of these lines. The order is
  // handed over separately, because the text itself ends with its conditions or its closing alias.
  grid.SetBuild_SQL(kLogicFalse);
  grid.SQL_Main() = std::move(lines);
  grid.SetSQL_Order(order);
}

}  // namespace

// Derives a display status that the search shows but does not store. Status 4 with an amount of
// 100 and 60 paid shows as 5; with 100 paid it stays 4, and a status of 3 is returned whatever the
// amounts are.
int Shown_Shipment_Status(int status, Decimal amount, Decimal paid) {
  return status == 4 && amount > paid ? 5 : status;
}

// ---- Shipments ------------------------------------------------------------------------------

TStringList Shipment_Search_Sql() {
  // Left joins keep shipments that lack a type, company, place or state, and the state hangs on
  // the place, so PLACE must be joined before STATE. DLV_COUNT is a subquery and not a join, so
  // several matching detail rows do not repeat the shipment. The closing condition compares the
  // key with itself and excludes no numbered shipment; it gives the statement a Where clause that
  // further conditions can follow.
  return {"Select A.DS_SHIPMENT,A.DOC_DATE,A.DISTR_ID,A.SHIPMENT_AMOUNT,A.ANAME,A.LNAME,A.REF_NO,A.PAID_AMOUNT",
          ",A.SHIPMENT_STATUS,A.S_SERIAL,A.AREA_NOTES",
          ",TYP.ID_LEVEL As SHIPMENT_CATEGORY",
          ",B.ANAME As DISTR_ANAME,B.LNAME As DISTR_LNAME",
          ",COMP.ANAME As SHIPMENT_COMP_ANAME,COMP.LNAME As SHIPMENT_COMP_LNAME",
          ",PLACE.ANAME As SHIPMENT_PLACE_ANAME,PLACE.LNAME As SHIPMENT_PLACE_LNAME",
          ",STATE.ANAME As STATE_ANAME,STATE.LNAME As STATE_LNAME",
          ",(Select Count(*) From &DS_SHIPMENT_TRANS_DETAIL_TBL DLV Where DLV.DS_SHIPMENT = A.DS_SHIPMENT"
          " And DLV.TRANS_TYPE = \"DLV\") As DLV_COUNT",
          "From &DS_SHIPMENT_TBL A",
          "left outer join &DS_SHIPMENT_TYPE_TBL TYP on A.DS_SHIPMENT_TYPE = TYP.DS_SHIPMENT_TYPE",
          "left outer join &DS_DISTR_TBL B on A.DISTR_ID = B.DISTR_ID",
          "left outer join &DS_SHIPMENT_COMP_TBL COMP on A.DS_SHIPMENT_COMP = COMP.DS_SHIPMENT_COMP",
          "left outer join &DS_SHIPMENT_PLACE_TBL PLACE on A.DS_SHIPMENT_PLACE = PLACE.DS_SHIPMENT_PLACE",
          "left outer join &DS_STATE_TBL STATE on PLACE.DS_STATE = STATE.DS_STATE",
          "Where A.DS_SHIPMENT = A.DS_SHIPMENT"};
}

// The fields named here are those of the result row, not of the tables; the names for searching
// follow in the start handler.
void TS_DS_SHIPMENT::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  O_Column* date = Add_Search_Column("DOC_DATE", IS_DATE_EDIT, "التاريخ", "Date", 100);
  date->SetFld_Name("DOC_DATE");
  O_Column* distr = Add_Search_Column("DISTR_ID", IS_EDIT, "رقم الموزع", "Distr ID", kCode_Width);
  distr->SetFld_Name("DISTR_ID");
  distr->SetDict_ID("DS_DISTR");
  names(Add_Search_Column("DISTR_NAME", IS_TEXT_EDIT, "إسم الموزع", "Distr Name", kName_Width), "DISTR_ANAME",
        "DISTR_LNAME");
  O_Column* total = Add_Search_Column("SHIPMENT_AMOUNT", IS_NUM_EDIT, "قيمة الشحنة", "Shipment Amount", kAmount_Width);
  total->SetFld_Name("SHIPMENT_AMOUNT");
  amount(*grid, total, true);
  O_Column* shipment = Add_Search_Column("DS_SHIPMENT", IS_EDIT, "رقم البوليصة", "Bill Of Leading", kCode_Width);
  shipment->SetFld_Name("DS_SHIPMENT");
  shipment->SetDict_ID("DS_SHIPMENT");
  O_Column* paid = Add_Search_Column("PAID_AMOUNT", IS_NUM_EDIT, "المسدد", "Paid Amount", kAmount_Width);
  paid->SetFld_Name("PAID_AMOUNT");
  amount(*grid, paid, false);
  O_Column* status = Add_Search_Column("SHIPMENT_STATUS", IS_COMBO, "الحالة", "Status", 130);
  status->SetFld_Name("SHIPMENT_STATUS");
  O_Column* hidden = Add_Search_Column("HIDDEN_STATUS", IS_EDIT, "", "", 60);
  // Reads the same field as the visible status. This column keeps the stored value while the
  // visible cell may be rewritten to 5, so the derivation starts from the stored status each time.
  hidden->SetFld_Name("SHIPMENT_STATUS");
  hidden->SetStart_Mode(CONTROL_IS_HIDDEN);
  hidden->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  // Runs when the hidden cell changes, which is the moment a row receives its stored status.
  hidden->SetOnCellChange([this](O_Column* c, int r) { HIDDEN_STATUSCellChange(c, r); });
  // The column called REMARKS shows the shipment's own ANAME and LNAME. The other name columns use
  // prefixed aliases to stay apart from them.
  names(Add_Search_Column("REMARKS", IS_TEXT_EDIT, "الملاحظات", "Remarks", kName_Width), "ANAME", "LNAME");
  Add_Search_Column("REF_NO", IS_EDIT, "رقم المرجعي", "Ref No", kCode_Width)->SetFld_Name("REF_NO");
  names(Add_Search_Column("SHIPMENT_PLACE_NAME", IS_TEXT_EDIT, "مكان الشحن", "Shipment Place", 150),
        "SHIPMENT_PLACE_ANAME", "SHIPMENT_PLACE_LNAME");
  names(Add_Search_Column("SHIPMENT_COMP_NAME", IS_TEXT_EDIT, "شركة الشحن", "Shipment Comp", 150),
        "SHIPMENT_COMP_ANAME", "SHIPMENT_COMP_LNAME");
  names(Add_Search_Column("STATE_NAME", IS_TEXT_EDIT, "المحافظة", "State Name", 130), "STATE_ANAME", "STATE_LNAME");
  Add_Search_Column("AREA_NOTES", IS_TEXT_EDIT, "ملاحظات المنطقة", "Area  Notes", 150)->SetFld_Name("AREA_NOTES");
  O_Column* count = Add_Search_Column("DLV_COUNT", IS_NUM_EDIT, "مرات التسليم", "Dlv. Count", 90);
  count->SetFld_Name("DLV_COUNT");
  amount(*grid, count, true);
  // Must come after amount(), which has just set two decimals; a count of deliveries is shown
  // whole.
  count->SetDecimals(0);
  // Computed by the statement: no table column to search.
  grid->Set_Column_Not_Searched("DLV_COUNT");
  grid->SetRow_Key_Col_Id("DS_SHIPMENT");
  use_statement(*grid, Shipment_Search_Sql(), "A.DS_SHIPMENT");
  Fit_Search_Grid();
}

// The definition's table is taken before the base class activates the form; the other search
// classes here keep the same order.
int TS_DS_SHIPMENT::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

// Built once and shared by all instances, since it holds a member pointer and no object. The
// string is the event's lookup name and has to stay as it is when the method is renamed.
const O_Form_Handlers& TS_DS_SHIPMENT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_SHIPMENT::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DS_SHIPMENT::O_IFFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // The extra status goes in after the standard ones, and the lists are refreshed last so that
  // they include it. Without the item the derived value 5 would have no text to show.
  if (auto* status = dynamic_cast<O_Combo_Column*>(column_of(*this, "SHIPMENT_STATUS"))) {
    Fill_Ship_Status_Column(*status);
    // The list has no item for a paid shipment not paid in full.
    status->Add_raw_Item("5", "5", Utf8_To_Cp1256("مسددة جزئيا"), "Partaily Paid");
    status->Refresh_Lists();
  }
  // Here the prefix is written into the field name itself, so conditions on the number use
  // A.DS_SHIPMENT, a column that the detail table in the statement also has.
  if (O_Column* shipment = column_of(*this, "DS_SHIPMENT")) {
    shipment->SetActual_AFld_Name("A.DS_SHIPMENT");
    shipment->SetActual_LFld_Name("A.DS_SHIPMENT");
  }
  // The shipment's own columns search its table, so that a column name
  // the joined tables share is never ambiguous.
  for (const char* id : {"DISTR_ID", "REMARKS", "DOC_DATE", "SHIPMENT_AMOUNT", "PAID_AMOUNT", "SHIPMENT_STATUS",
                         "HIDDEN_STATUS", "REF_NO", "AREA_NOTES"})
    search_on(*this, id, "A");
  // The cell shows the alias DISTR_ANAME, but a Where clause cannot refer to an alias of its own
  // Select list. A name typed here is therefore searched as B.ANAME or B.LNAME, and the next three
  // columns work the same way.
  search_on(*this, "DISTR_NAME", "B", "ANAME", "LNAME");
  search_on(*this, "SHIPMENT_PLACE_NAME", "PLACE", "ANAME", "LNAME");
  search_on(*this, "SHIPMENT_COMP_NAME", "COMP", "ANAME", "LNAME");
  search_on(*this, "STATE_NAME", "STATE", "ANAME", "LNAME");
}

// Fills the visible status from the hidden one and the two amounts of the same row. It writes only
// to the visible cell, so it does not set itself off again through the hidden column.
void TS_DS_SHIPMENT::HIDDEN_STATUSCellChange(O_Column* Col, int Row_No) {
  (void)Col;
  O_Query_Search_Grid* grid = Search_grid();
  if (grid == nullptr) return;
  const std::string hidden = Trim_Text(grid->Get_astext("HIDDEN_STATUS", Row_No));
  // A row without a stored status keeps its visible cell; converting the blank would put a number
  // where there is none.
  if (hidden.empty()) return;
  const int shown = Shown_Shipment_Status(Text2Int(hidden), cell_dec(*grid, "SHIPMENT_AMOUNT", Row_No),
                                          cell_dec(*grid, "PAID_AMOUNT", Row_No));
  grid->Set_astext("SHIPMENT_STATUS", Row_No, std::to_string(shown));
}

// ---- Shipment transaction documents -------------------------------------------------------------

void TS_DS_Shipment_TRANS::Create(QWidget* owner) {
  // This search installs no fixed statement. It leaves the grid to build its own and gives it just
  // the order, which relies on the main table having the letter A.
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  O_Column* date = Add_Search_Column("TRANS_DATE", IS_DATE_EDIT, "التاريخ", "Date", 110);
  date->SetFld_Name("TRANS_DATE");
  gregorian(date);
  names(Add_Search_Column("TRANS_NAME", IS_TEXT_EDIT, "الملاحظات", "Notes", 260), "ANAME", "LNAME");
  Add_Search_Column("DS_SHIPMENT_TRANS", IS_EDIT, "رقم الحركة", "Doc No", kCode_Width)->SetFld_Name("DS_SHIPMENT_TRANS");
  // Carries the transaction type in the grid's rows without showing it; both the start mode and
  // the current mode are set to hidden.
  O_Column* type = Add_Search_Column("TRANS_TYPE", IS_EDIT, "", "", 80);
  type->SetFld_Name("TRANS_TYPE");
  type->SetStart_Mode(CONTROL_IS_HIDDEN);
  type->SetCtrl_Mode(CONTROL_IS_HIDDEN);
  grid->SetRow_Key_Col_Id("DS_SHIPMENT_TRANS");
  grid->SetSQL_Order("A.DS_SHIPMENT_TRANS");
  Fit_Search_Grid();
}

int TS_DS_Shipment_TRANS::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

const O_Form_Handlers& TS_DS_Shipment_TRANS::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_Shipment_TRANS::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DS_Shipment_TRANS::O_IFFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // These three columns are searched with the prefix A, the letter that the order set in Create
  // uses as well.
  for (const char* id : {"TRANS_TYPE", "DS_SHIPMENT_TRANS", "TRANS_DATE"}) search_on(*this, id, "A");
}

// ---- Old items ------------------------------------------------------------------------------

TStringList Prev_Distr_Search_Sql() {
  // Gives one row per DISTR_ID with what is still to be handed over. Lines of 10 with 4 delivered
  // and 5 with 5 delivered give a QTY of 6, because the second is already dropped by the Where
  // clause. The grouping is on DISTR_ID alone, so the other columns need an aggregate to be
  // allowed in the Select list, and MAX serves for that.
  return {"Select A.DISTR_ID,MAX(A.ANAME) as ANAME,MAX(A.LNAME) as LNAME",
          ",SUM(A.QTY - A.DLV_QTY) as QTY",
          ",MAX(A.ITEM_ID) as ITEM_ID,MAX(A.S_SERIAL) as S_SERIAL",
          ",MAX(ST_ITEM.ANAME) as ITEM_ANAME",
          ",MAX(ST_ITEM.LNAME) as ITEM_LNAME",
          "From &DS_PREV_DISTR_ITEM_TBL A",
          "left outer join &ST_ITEM_TBL ST_ITEM",
          "on A.ITEM_ID = ST_ITEM.ITEM_ID",
          "where A.QTY > A.DLV_QTY",
          "group by A.DISTR_ID",
          "having SUM(A.QTY - A.DLV_QTY) > 0"};
}

void TS_DS_PREV_DISTR::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  // Replaces the grid's name for this form; code that looks the grid up by name has to use this
  // one.
  grid->SetName("DATA_GRID");
  O_Column* distr = Add_Search_Column("DISTR_ID", IS_EDIT, "رقم الموزع", "Distr ID", kCode_Width);
  distr->SetFld_Name("DISTR_ID");
  distr->SetDict_ID("DS_DISTR");
  // The letter is set here during creation, and it refers to the alias of the outer statement put
  // together below.
  distr->SetTable_Letter("A");
  names(Add_Search_Column("DISTR_NAME", IS_TEXT_EDIT, "إسم الموزع", "Distr Name", kName_Width), "ANAME", "LNAME");
  O_Column* item = Add_Search_Column("ITEM_ID", IS_EDIT, "", "", kCode_Width);
  item->SetFld_Name("ITEM_ID");
  item->SetDict_ID("ST_ITEM");
  names(Add_Search_Column("ITEM_NAME", IS_TEXT_EDIT, "إسم الصنف", "Item Name", kName_Width), "ITEM_ANAME",
        "ITEM_LNAME");
  for (const char* id : {"DISTR_ID", "DISTR_NAME", "ITEM_ID", "ITEM_NAME"}) {
    // The lookup needs no null test, because the four ids were all added just above. A renamed
    // column has to be changed in this list too.
    grid->get_column_by_id(id)->SetStart_Mode(CONTROL_IS_DISPLAYED);
    grid->get_column_by_id(id)->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  }
  grid->SetRow_Key_Col_Id("DISTR_ID");
  // The grouped statement as it stands, read as a table: what is typed
  // into a column filters the statement's own columns (its aliases), the
  // only names a condition on grouped rows can use on every engine.
  TStringList lines = Prev_Distr_Search_Sql();
  // The first and last lines are extended so that the whole reads Select * From (Select ... having
  // ...) A. Outside the brackets A means the grouped result, so the order by A.DISTR_ID sorts the
  // groups and not the item lines inside.
  lines.front() = "Select * From (" + lines.front();
  lines.back() += ") A";
  use_statement(*grid, std::move(lines), "A.DISTR_ID");
  Fit_Search_Grid();
}

int TS_DS_PREV_DISTR::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

// ---- Receivers' documents -----------------------------------------------------------------------

TStringList Shipment_Payment_Search_Sql() {
  // The two tables are joined through the Where clause, which makes it an inner join: a document
  // whose SM_ID matches no receiver does not appear. The delivery documents further down use a
  // left join and keep such rows.
  return {"Select A.DOC_ID,A.DOC_DATE,A.SM_ID ,A.NET_VAL ,A.S_SERIAL,A.INV_NET_AFTER_TAX",
          ",B.ANAME As RECEIVER_ANAME,B.LNAME As RECEIVER_LNAME",
          "From &AR_INV_TBL A",
          ",&DS_SHIPMENT_RECEIVER_TBL B",
          "Where A.SM_ID = B.RECEIVER"};
}

void TS_DS_SHIPMENT_PAYMENT::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  // The column ids differ from the fields: INV_ID reads DOC_ID and, below, RECEIVER reads SM_ID.
  // Code that works with the grid uses the ids, and the statement uses the fields.
  Add_Search_Column("INV_ID", IS_EDIT, "رقم المسـتند", "Documents Id.", kCode_Width)->SetFld_Name("DOC_ID");
  O_Column* date = Add_Search_Column("INV_DATE", IS_DATE_EDIT, "تاريخ المسـتند", "Document Date", 110);
  date->SetFld_Name("DOC_DATE");
  gregorian(date);
  O_Column* receiver = Add_Search_Column("RECEIVER", IS_EDIT, "", "", kCode_Width);
  receiver->SetFld_Name("SM_ID");
  receiver->SetDict_ID("DS_SHIPMENT_RECEIVER");
  receiver->SetStart_Mode(CONTROL_IS_DISPLAYED);
  receiver->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  names(Add_Search_Column("RECEIVER_NAME", IS_TEXT_EDIT, "إسم المستلم", "Receiver Name", kName_Width),
        "RECEIVER_ANAME", "RECEIVER_LNAME");
  O_Column* net = Add_Search_Column("NET_VAL", IS_NUM_EDIT, "صافى قيمة المستند", "Doc. Net Amount", kAmount_Width);
  // Despite its id the column shows INV_NET_AFTER_TAX, and the footer total adds up that field.
  // The statement also returns a NET_VAL, which no column here displays.
  net->SetFld_Name("INV_NET_AFTER_TAX");
  net->SetDict_ID("S_LOCAL_AMOUNT");
  amount(*grid, net, true);
  grid->SetRow_Key_Col_Id("INV_ID");
  use_statement(*grid, Shipment_Payment_Search_Sql(), "A.DOC_ID");
  Fit_Search_Grid();
}

int TS_DS_SHIPMENT_PAYMENT::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

const O_Form_Handlers& TS_DS_SHIPMENT_PAYMENT::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_SHIPMENT_PAYMENT::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DS_SHIPMENT_PAYMENT::O_IFFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // Searches use the real field A.DOC_ID, since INV_ID exists only as a column id in the grid.
  if (O_Column* number = column_of(*this, "INV_ID")) {
    number->SetActual_AFld_Name("A.DOC_ID");
    number->SetActual_LFld_Name("A.DOC_ID");
  }
  // Adds just the prefix; the field remains SM_ID, so a typed receiver is searched as A.SM_ID.
  search_on(*this, "RECEIVER", "A");
}

// ---- Delivery documents ---------------------------------------------------------------------

namespace {

// The documents of one transaction type with their receiver's names.
TStringList receiver_docs_sql(const std::string& trans_type) {
  // The type is put into the text as it stands, so it must be a plain code without quotes; both
  // callers pass a literal. The receiver's names get aliases because the documents bring an ANAME
  // and LNAME of their own, which the description column shows. A document without a known
  // receiver stays in the list with empty names.
  return {"Select A.*",
          ",B.ANAME As RECEIVER_ANAME,B.LNAME As RECEIVER_LNAME",
          "From &DS_SHIPMENT_TRANS_TBL A",
          "left outer join &DS_SHIPMENT_RECEIVER_TBL B",
          "on A.RECEIVER= B.RECEIVER",
          "where A.TRANS_TYPE= \"" + trans_type + "\""};
}

}  // namespace

TStringList Shipment_Dlv_Search_Sql() { return receiver_docs_sql("DLV"); }
TStringList Shipment_Ret_Dlv_Search_Sql() { return receiver_docs_sql("RET_DLV"); }

// Create asks this method for its statement, so the choice of transaction type is made here and
// the column set-up does not depend on it.
TStringList TS_DS_SHIPMENT_DLV::Search_Sql() const { return Shipment_Dlv_Search_Sql(); }
TStringList TS_DS_SHIPMENT_RET_DLV::Search_Sql() const { return Shipment_Ret_Dlv_Search_Sql(); }

void TS_DS_SHIPMENT_DLV::Create(QWidget* owner) {
  O_Query_Search_Form::Create(owner);
  O_Query_Search_Grid* grid = Make_Search_Grid();
  Add_Search_Column("TRANS_DATE", IS_DATE_EDIT, "التاريخ", "Date", 110)->SetFld_Name("TRANS_DATE");
  O_Column* receiver = Add_Search_Column("RECEIVER", IS_EDIT, "المستلم", "Receiver", kCode_Width);
  receiver->SetFld_Name("RECEIVER");
  receiver->SetDict_ID("DS_SHIPMENT_RECEIVER");
  receiver->SetStart_Mode(CONTROL_IS_DISPLAYED);
  receiver->SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  names(Add_Search_Column("RECEIVER_NAME", IS_TEXT_EDIT, "اسم المستلم", "Receiver Name", kName_Width),
        "RECEIVER_ANAME", "RECEIVER_LNAME");
  // The id DS_SHIPMENT_DLV stands for the field DS_SHIPMENT_TRANS. The row key below takes the id,
  // while the order takes the field.
  O_Column* number = Add_Search_Column("DS_SHIPMENT_DLV", IS_EDIT, "رقم المستند", "Doc. No", kCode_Width);
  number->SetFld_Name("DS_SHIPMENT_TRANS");
  // The dictionary entry comes from a method of the class, as the statement does, so the set-up
  // names neither of them itself.
  number->SetDict_ID(Doc_Dict());
  names(Add_Search_Column("DESRC", IS_TEXT_EDIT, "البيان", "Description", kName_Width), "ANAME", "LNAME");
  grid->SetRow_Key_Col_Id("DS_SHIPMENT_DLV");
  use_statement(*grid, Search_Sql(), "A.DS_SHIPMENT_TRANS");
  Fit_Search_Grid();
}

int TS_DS_SHIPMENT_DLV::Activate_Form() {
  Take_Definition_Table();
  return O_Query_Search_Form::Activate_Form();
}

const O_Form_Handlers& TS_DS_SHIPMENT_DLV::Form_Handlers() const {
  static const O_Form_Handlers table = [] {
    O_Form_Handlers t;
    t.Add("O_IFFrmProp1StartForm", &TS_DS_SHIPMENT_DLV::O_IFFrmProp1StartForm);
    return t;
  }();
  return table;
}

void TS_DS_SHIPMENT_DLV::O_IFFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  // RECEIVER is a column of both joined tables, so without the letter a condition on it would be
  // ambiguous. The receiver's name lives in B and is searched there under its real fields, not
  // under the aliases shown in the grid.
  search_on(*this, "RECEIVER", "A");
  search_on(*this, "RECEIVER_NAME", "B", "ANAME", "LNAME");
  search_on(*this, "DS_SHIPMENT_DLV", "A");
  search_on(*this, "DESRC", "A");
}

}  // namespace vdo
