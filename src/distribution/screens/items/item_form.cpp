// The item definition screen (see item_form.h).
#include "distribution/screens/items/item_form.h"

#include <QTabBar>
#include <QWidget>
#include <string_view>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/radio_group.h"
#include "controls/panels/buttons.h"
#include "controls/panels/page_control.h"
#include "controls/panels/panels.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/status.h"
#include "core/text.h"
#include "data/query.h"
#include "data/record_reads.h"
#include "distribution/core/ds_globals.h"
#include "distribution/core/sa_params.h"
#include "distribution/core/st_params.h"
#include "distribution/network/distr_utils.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// The pages of `Item_Data`, in order: the panel of the definition, captions.
struct Item_Page {
  // The name is upper-cased to find the panel built from the definition and is compared without
  // case in Page_Index. The Arabic caption is UTF-8 here and is converted to code page 1256 when
  // the tabs are made.
  const char* name;
  const char* atext;
  const char* ltext;
};
constexpr Item_Page kItem_Pages[] = {
    {"Basics", "البيانات الأساسية", "Basic Data"},
    {"Balances", "رصيد الصنف", "Item Balance"},
    {"Offers_Tab", "العروض", "Offers Tab"},
    {"item_classify_Tab", "تبويب الأصناف", "Item Classifications"},
};

// Compound items are kept by their own screen.
constexpr const char* kNo_Compound_Move = "ITEM_TYPE <> \"2\"";
// A text comparison: types "0" and "1" pass and "2" does not. The key's search list uses it, while
// moving between records uses the condition above.
constexpr const char* kStock_And_Non_Stock = "ITEM_TYPE <= \"1\"";

// One row per store and batch. Quantities are brought to the base unit and signed by the voucher:
// 10 packs of 12 with sign 1 and 5 packs of 12 with sign -1 leave 60. Cost and expiry are the
// largest in the group, not an average or the latest entry.
const TStringList kItem_Samary_Query = {
    "Select a.BATCH_ID,a.STORE_ID,MAX(a.EXP_DATE) As EXP_DATE,SUM(a.QTY*a.PACK_UNITS*a.VOU_SIGN) As BLNC_QTY",
    "       ,MAX(B.ANAME) AS STORE_ANAME , MAX(B.LNAME) AS STORE_LNAME",
    "       ,MAX(a.ITEM_COST) As ITEM_COST",
    "From &ST_Trans_Details_Tbl a",
    "     ,&ST_Stores_Tbl B",
    "Where A.STORE_ID = B.STORE_ID",
    "And   ( A.ITEM_ID = :ITEM_PARAM )",
    "Group By A.STORE_ID,A.BATCH_ID",
    "Order By A.STORE_ID,A.BATCH_ID",
};

// What a prize type opens, closes, requires and leaves optional.
struct Prize_Rule {
  // The first two lists open and close controls. `required` means that an empty value may not be
  // saved and `optional` lifts that again. A control that a rule does not name keeps the state an
  // earlier rule gave it, so each rule has to undo what the others may have set.
  std::vector<const char*> enabled, disabled, required, optional;
};
// Indexed by the value of PRIZE_TYPE: 0 no prize, 1 an item, 2 a category, 3 a discount. Going
// from 1 to 2, for example, makes PRIZE_DS_ITEM_CATEGORY required and PRIZE_ITEM_ID optional;
// without that last list the closed item field would still block the save.
const Prize_Rule kPrize_Rules[] = {
    {{},
     {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"},
     {},
     {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"}},
    {{"PRIZE_ITEM_ID", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"},
     {"PRIZE_DS_ITEM_CATEGORY"},
     {"PRIZE_ITEM_ID", "OFFER_FROM_DATE", "OFFER_TO_DATE"},
     {"PRIZE_DS_ITEM_CATEGORY"}},
    {{"PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"},
     {"PRIZE_ITEM_ID"},
     {"PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"},
     {"PRIZE_ITEM_ID"}},
    {{"MAX_DISC", "OFFER_INV_BP"},
     {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "PRIZE_TYPE2", "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY"},
     {},
     {"PRIZE_ITEM_ID", "PRIZE_DS_ITEM_CATEGORY", "OFFER_FROM_DATE", "OFFER_TO_DATE"}},
};
// Indexed by PRIZE_TYPE2, which has no discount type. The offer dates are not named here: the rule
// of the first prize decides whether they are required.
const Prize_Rule kPrize2_Rules[] = {
    {{}, {"PRIZE_ITEM_ID2", "PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {},
     {"PRIZE_ITEM_ID2", "PRIZE_DS_ITEM_CATEGORY2"}},
    {{"PRIZE_ITEM_ID2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {"PRIZE_DS_ITEM_CATEGORY2"}, {"PRIZE_ITEM_ID2"},
     {"PRIZE_DS_ITEM_CATEGORY2"}},
    {{"PRIZE_DS_ITEM_CATEGORY2", "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"}, {"PRIZE_ITEM_ID2"},
     {"PRIZE_DS_ITEM_CATEGORY2"}, {"PRIZE_ITEM_ID2"}},
};

}  // namespace

TB_SA_ST_ITEM::TB_SA_ST_ITEM() = default;
TB_SA_ST_ITEM::~TB_SA_ST_ITEM() { FormDestroy(this); }

// ---- Creation --------------------------------------------------------------------------------

void TB_SA_ST_ITEM::Create(QWidget* owner) {
  // The base builds the controls and panels of the definition, which the steps below look up by
  // name, so it has to run first.
  O_DEForm::Create(owner);
  FormCreate(this);
  // A definition that did not load leaves the form without pages and grids, which is why the other
  // methods test f_pages, f_balances and f_offers before using them.
  if (Load_Status() != 0) return;
  make_pages();
  // Comes after make_pages, so that the grids are placed in panels that already have their final
  // size.
  make_grids();
  if (O_Control* key = ctrl("ITEM_ID"))
    key->SetSearch_Query_Filter_Event([this](O_PreControl* s, O_Flds&) { ITEM_IDSearch_Filter_Event(s); });
}

void TB_SA_ST_ITEM::FormCreate(QObject*) {
  // An existing parameter object is kept, so calling this again does not drop parameters already
  // read.
  if (!f_sys_params) f_sys_params = Create_ST_Param(Getsession_id());
}

void TB_SA_ST_ITEM::FormDestroy(QObject*) { f_sys_params.reset(); }

void TB_SA_ST_ITEM::make_pages() {
  auto* pages = new O_Page_Form(this);
  pages->setObjectName("Item_Data");
  pages->setGeometry(8, 164, width() - 16, height() - 172);
  TStringList arabic;
  TStringList latin;
  std::vector<QWidget*> made;
  for (const Item_Page& page : kItem_Pages) {
    auto* panel = findChild<O_Custom_Panel*>(QString::fromStdString(Upper_Text(page.name)));
    // A panel absent from the definition is skipped together with its captions, which keeps
    // captions and tabs in step. Tab positions can therefore differ from kItem_Pages, and code
    // must ask Page_Index for a page and not count on a fixed number.
    if (panel == nullptr) continue;
    panel->SetBevelOuter(bvNone);
    pages->addTab(panel, QString());
    made.push_back(panel);
    arabic.push_back(Utf8_To_Cp1256(page.atext));
    latin.push_back(page.ltext);
  }
  pages->SetCaptions_A(arabic);
  pages->SetCaptions_L(latin);
  // The pages take their final size now: a control placed right to left
  // is mirrored within its page's width.
  const int tabs = pages->tabBar()->sizeHint().height();
  // On a form 900 wide the page control is 884 wide and each page 880; the height also gives up
  // the tab bar.
  for (QWidget* page : made) page->resize(pages->width() - 4, pages->height() - tabs - 4);
  pages->SetLanguage(GetLanguage());
  pages->setCurrentIndex(0);
  // Connected after the tabs are added and the first is selected, so building the pages does not
  // call Get_Balance_Data; from here on each change of page does.
  QObject::connect(pages, &QTabWidget::currentChanged, [this](int index) { Get_Balance_Data(index); });
  f_pages = pages;
}

void TB_SA_ST_ITEM::make_grids() {
  const T_Control_Mode D = CONTROL_IS_DISPLAYED, H = CONTROL_IS_ALWAYS_HIDDEN;
  if (auto* page = findChild<QWidget*>("BALANCES")) {
    auto* grid = new O_Grid(page);
    grid->SetName("Balance_Grid");
    grid->SetSaved2Disk(false);
    // None of these columns names a table field: Fill_Item_Balances writes the cells by column id.
    // It leaves the hidden damaged and reserved columns unfilled.
    Add_Editor_Columns(grid, {
        {"Store_Id_Col", IS_EDIT, "", nullptr, "رقم المخزن", "Store Id", false, D, 90},
        {"Store_Col", IS_TEXT_EDIT, "", nullptr, "اسم المخزن", "Store Name", false, D, 220},
        {"Batch_Col", IS_EDIT, "", nullptr, "التشغيلة", "Batch", false, D, 120},
        {"Valid_Qty_Col", IS_NUM_EDIT, "", nullptr, "السليم", "Valid", false, D, 100},
        {"Dam_Qty_Col", IS_NUM_EDIT, "", nullptr, "التالف", "Damage", false, H, 90},
        {"Rsrvd_Qty_Col", IS_NUM_EDIT, "", nullptr, "المحجوز", "Reserved", false, H, 90},
        {"Exp_Date", IS_DATE_EDIT, "", nullptr, "تاريخ الصلاحية", "Exp. Date", false, D, 110},
        {"Cost_col", IS_NUM_EDIT, "", nullptr, "التكلفة", "Cost", false, D, 110},
    });
    grid->get_column_by_id("Store_Id_Col")->SetDict_ID("ST_STORE");
    grid->get_column_by_id("Batch_Col")->SetDict_ID("ST_BATCH");
    Place_Editor_Grid(*this, grid, 8, 8, 840, 330);
    f_balances = grid;
    f_fill_btn = new O_UserBtn(page);
    f_fill_btn->SetName("O_UserBtn1");
    f_fill_btn->SetBtn_Id("O_UserBtn1");
    f_fill_btn->Caption().Assign(Utf8_To_Cp1256("عرض الأرصدة"), "&Fill Balances");
    f_fill_btn->setGeometry(8, 346, 160, 28);
    f_fill_btn->SetOnClick([this](QObject* sender) { O_UserBtn1Click(sender); });
    f_fill_btn->SetLanguage(GetLanguage());
  }
  if (auto* page = findChild<QWidget*>("OFFERS_TAB")) {
    auto* grid = new O_Grid(page);
    grid->SetName("ITEM_OFFER_GRID");
    grid->SetTable_Info_Name("DS_ITEM_OFFER_TBL");
    // Rows come from "Add to &Grid" and the stored offers only.
    grid->SetAppend(kLogicFalse);
    // The second prize's columns carry the 2 in the middle (PRIZE2_ITEM_ID) while the screen's
    // controls carry it at the end (PRIZE_ITEM_ID2). Add_Offer_Row maps one to the other by hand,
    // so a column added here needs a line there too.
    Add_Editor_Columns(grid, {
        {"FROM_DATE", IS_DATE_EDIT, "FROM_DATE", nullptr, "من تاريخ", "From Date", true, D, 90},
        {"TO_DATE", IS_DATE_EDIT, "TO_DATE", nullptr, "إلى تاريخ", "To Date", true, D, 90},
        {"PRIZE_TYPE", IS_EDIT, "PRIZE_TYPE", nullptr, "نوع الجائزة", "Prize Type", true, H, 40},
        {"PRIZE_ITEM_ID", IS_EDIT, "PRIZE_ITEM_ID", nullptr, "صنف الجائزة", "Prize Item", true, D, 90},
        {"OFFER_PRIZE_ITEM_NAME_COL", IS_TEXT_EDIT, "ASHORT", "LSHORT", "اسم الصنف", "Item Name", false, D, 130},
        {"PRIZE_DS_ITEM_CATEGORY", IS_EDIT, "PRIZE_DS_ITEM_CATEGORY", nullptr, "فئة الجائزة", "Prize Category", true,
         D, 80},
        {"OFFER_ITEM_QTY", IS_NUM_EDIT, "OFFER_ITEM_QTY", nullptr, "كمية العرض", "Offer Qty", true, D, 60},
        {"PRIZE_ITEM_QTY", IS_NUM_EDIT, "PRIZE_ITEM_QTY", nullptr, "كمية الجائزة", "Prize Qty", true, D, 60},
        {"OFFER_INV_BP", IS_NUM_EDIT, "OFFER_INV_BP", nullptr, "نقاط الفاتورة", "Inv. BP", true, D, 60},
        {"PRIZE2_TYPE", IS_EDIT, "PRIZE2_TYPE", nullptr, "نوع الجائزة 2", "Prize Type 2", true, H, 40},
        {"PRIZE2_ITEM_ID", IS_EDIT, "PRIZE2_ITEM_ID", nullptr, "صنف الجائزة 2", "Prize Item 2", true, D, 90},
        {"OFFER_PRIZE_ITEM_NAME2_COL", IS_TEXT_EDIT, "ASHORT", "LSHORT", "اسم الصنف 2", "Item Name 2", false, D, 110},
        {"PRIZE2_DS_ITEM_CATEGORY", IS_EDIT, "PRIZE2_DS_ITEM_CATEGORY", nullptr, "فئة الجائزة 2", "Prize Category 2",
         true, D, 80},
        {"OFFER2_ITEM_QTY", IS_NUM_EDIT, "OFFER2_ITEM_QTY", nullptr, "كمية العرض 2", "Offer Qty 2", true, D, 60},
        {"PRIZE2_ITEM_QTY", IS_NUM_EDIT, "PRIZE2_ITEM_QTY", nullptr, "كمية الجائزة 2", "Prize Qty 2", true, D, 60},
        {"DUMMY_COL", IS_EDIT, "", nullptr, "", "", false, D, 10},
    });
    for (const char* item : {"PRIZE_ITEM_ID", "PRIZE2_ITEM_ID"}) grid->get_column_by_id(item)->SetDict_ID("ST_ITEM");
    for (const char* category : {"PRIZE_DS_ITEM_CATEGORY", "PRIZE2_DS_ITEM_CATEGORY"})
      grid->get_column_by_id(category)->SetDict_ID("DS_ITEM_CATEGORY");
    // Each name column is tied to the item column it describes, so the first prize's name follows
    // PRIZE_ITEM_ID and the second's follows PRIZE2_ITEM_ID.
    for (const auto& [name, master] : {std::pair{"OFFER_PRIZE_ITEM_NAME_COL", "PRIZE_ITEM_ID"},
                                       std::pair{"OFFER_PRIZE_ITEM_NAME2_COL", "PRIZE2_ITEM_ID"}}) {
      O_Column* column = grid->get_column_by_id(name);
      column->SetMaster_Col_Id(master);
      column->SetExternal_Ctrl(true);
    }
    // Stored offers come newest first, which agrees with Add_Offer_Row putting a new offer in row
    // 1.
    grid->SetBefore_Retrieve([](O_Custom_Grid* g, T_Logic&) { g->SetRetrieve_SQL_Order("FROM_DATE DESC"); });
    // A row is empty only when both its start date and its prize type are blank. A row with prize
    // type "0" and no date therefore counts as filled. The duplicate test in Add_Offer_Row relies
    // on this rule.
    grid->Setempty_row_event([](int row, O_Custom_Grid* g, T_Logic& empty) {
      empty = Trim_Text(g->Get_astext("FROM_DATE", row)).empty() && Trim_Text(g->Get_astext("PRIZE_TYPE", row)).empty()
                  ? kLogicTrue
                  : kLogicFalse;
    });
    Place_Editor_Grid(*this, grid, 8, 236, 840, 150);
    // Has to follow the SetDict_ID calls above, since the columns load from the dictionary entries
    // named there.
    for (int i = 0; i < grid->columncount(); ++i) grid->get_column(i)->Load_From_Dict();
    f_offers = grid;
    f_add_offer_btn = new O_UserBtn(page);
    f_add_offer_btn->SetName("Add_Offer_Btn");
    f_add_offer_btn->SetBtn_Id("Add_Offer_Btn");
    f_add_offer_btn->Caption().Assign(Utf8_To_Cp1256("إضافة للجدول"), "Add to &Grid");
    f_add_offer_btn->setGeometry(448, 204, 160, 26);
    f_add_offer_btn->SetOnClick([this](QObject* sender) { Add_Offer_BtnClick(sender); });
    f_add_offer_btn->SetLanguage(GetLanguage());
  }
}

void TB_SA_ST_ITEM::Set_Lang(T_Language ALang) {
  O_DEForm::Set_Lang(ALang);
  // The pages and the two buttons are made in code and not by the definition, so the language is
  // passed on to them here. They are null when Create stopped early.
  if (f_pages != nullptr) f_pages->SetLanguage(ALang);
  for (O_UserBtn* button : {f_fill_btn, f_add_offer_btn})
    if (button != nullptr) button->SetLanguage(ALang);
}

const O_Form_Handlers& TB_SA_ST_ITEM::Form_Handlers() const {
  // Built on first use and shared by all instances of the screen. The texts are the names handlers
  // are looked up by, so renaming a method must leave its text as it is.
  static const O_Form_Handlers table = [] {
    using F = TB_SA_ST_ITEM;
    O_Form_Handlers t;
    t.Add("O_DEFrmProp1StartForm", &F::O_DEFrmProp1StartForm);
    t.Add("O_DEFrmProp1Clear", &F::O_DEFrmProp1Clear);
    t.Add("O_DEFrmProp1CloseForm", &F::O_DEFrmProp1CloseForm);
    t.Add("O_DEFrmProp1First", &F::O_DEFrmProp1First);
    t.Add("O_DEFrmProp1Last", &F::O_DEFrmProp1Last);
    t.Add("O_DEFrmProp1Next", &F::O_DEFrmProp1Next);
    t.Add("O_DEFrmProp1Prev", &F::O_DEFrmProp1Prev);
    t.Add("O_DEFrmProp1Before_Save", &F::O_DEFrmProp1Before_Save);
    t.Add("O_DEFrmProp1After_Save", &F::O_DEFrmProp1After_Save);
    t.Add("O_DEFrmProp1After_Delete", &F::O_DEFrmProp1After_Delete);
    t.Add("Valid_Key", &F::Valid_Key);
    t.Add("SHORTValidate", &F::SHORTValidate);
    t.Add("Valid_Foreign_Key", &F::Valid_Foreign_Key);
    t.Add("Init_Radio_Group_Values", &F::Init_Radio_Group_Values);
    t.Add("Adjust_Controls", &F::Adjust_Controls);
    t.Add("ITEM_ACTIVITYChangeValue", &F::ITEM_ACTIVITYChangeValue);
    t.Add("Adjust_Exp_Date_Status", &F::Adjust_Exp_Date_Status);
    t.Add("HAS_EX_DATPreValidate", &F::HAS_EX_DATPreValidate);
    t.Add("DS_ITEM_CATEGORYValidate", &F::DS_ITEM_CATEGORYValidate);
    t.Add("PRIZE_TYPEValidate", &F::PRIZE_TYPEValidate);
    t.Add("PRIZE_TYPEChangeValue", &F::PRIZE_TYPEChangeValue);
    t.Add("PRIZE_TYPE2Validate", &F::PRIZE_TYPE2Validate);
    t.Add("PRIZE_TYPE2ChangeValue", &F::PRIZE_TYPE2ChangeValue);
    t.Add("PRIZE_ITEM_IDValidate", &F::PRIZE_ITEM_IDValidate);
    t.Add("PRIZE_DS_ITEM_CATEGORYValidate", &F::PRIZE_DS_ITEM_CATEGORYValidate);
    t.Add("OFFER_ITEM_QTYPreValidate", &F::OFFER_ITEM_QTYPreValidate);
    t.Add("PRIZE_ITEM_QTYPreValidate", &F::PRIZE_ITEM_QTYPreValidate);
    t.Add("MAX_DISCPreValidate", &F::MAX_DISCPreValidate);
    t.Add("OFFER_FROM_DATEValidate", &F::OFFER_FROM_DATEValidate);
    return t;
  }();
  return table;
}

// ---- Small helpers ---------------------------------------------------------------------------

O_Control* TB_SA_ST_ITEM::ctrl(const char* name) const { return dynamic_cast<O_Control*>(const_cast<TB_SA_ST_ITEM*>(this)->Get_Control(name));
}

o_radiogroupbox* TB_SA_ST_ITEM::radio(const char* name) const {
  // Gives null both when the control is missing and when it is not a radio group, so callers have
  // one test to make.
  return dynamic_cast<o_radiogroupbox*>(const_cast<TB_SA_ST_ITEM*>(this)->Get_Control(name));
}

std::string TB_SA_ST_ITEM::text(const char* name) const {
  O_Control* c = ctrl(name);
  // A missing control reads the same as a blank one, which lets the rules below run on a
  // definition without that field.
  return c != nullptr ? Trim_Text(c->GetAsText()) : std::string();
}

int TB_SA_ST_ITEM::radio_index(const char* name) const { return Text2Int(text(name)); }

int TB_SA_ST_ITEM::Page_Index(const char* name) const {
  // Gives -1 when there are no pages or none has the name. Case is ignored because the panels
  // carry upper-case names, such as BASICS, while callers write "Basics".
  if (f_pages == nullptr) return -1;
  for (int i = 0; i < f_pages->count(); ++i)
    if (f_pages->widget(i)->objectName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TB_SA_ST_ITEM::set_page_visible(const char* name, bool visible) {
  const int index = Page_Index(name);
  // A hidden tab keeps its place and its widget in the page control, so Page_Index still finds it
  // when it is to be shown again.
  if (index >= 0) f_pages->setTabVisible(index, visible);
}

void TB_SA_ST_ITEM::clear_ctrls(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (O_Control* c = ctrl(name)) c->SetAsText("");
}

// ---- The eight operations --------------------------------------------------------------------

void TB_SA_ST_ITEM::Enable_Stock_Ctrls() {
  if (O_Control* costing = ctrl("COSTING_METHOD")) costing->Enable_Ctrl();
  set_page_visible("Balances", true);
}

void TB_SA_ST_ITEM::Disable_Stock_Ctrls() {
  if (O_Control* costing = ctrl("COSTING_METHOD")) costing->Disable_Ctrl();
  // The first page is selected before the balances are hidden; otherwise Qt itself would choose
  // the next page when the hidden one was current.
  if (f_pages != nullptr) f_pages->setCurrentIndex(Page_Index("Basics"));
  set_page_visible("Balances", false);
}

void TB_SA_ST_ITEM::Enable_Purchase_Ctrls() {
  // Costing opens for type 0 only. For other types Disable_Stock_Ctrls has closed it, and opening
  // the purchase fields must not undo that.
  if (radio_index("ITEM_TYPE") == 0)
    if (O_Control* costing = ctrl("COSTING_METHOD")) costing->Enable_Ctrl();
  for (const char* name : {"MULTI_VENDOR", "VENDOR_ID", "V_PART_NO", "PU_REO_LMT"})
    if (O_Control* c = ctrl(name)) c->Enable_Ctrl();
}

void TB_SA_ST_ITEM::Disable_Purchase_Ctrls() {
  for (const char* name : {"COSTING_METHOD", "MULTI_VENDOR", "VENDOR_ID", "V_PART_NO", "PU_REO_LMT"})
    if (O_Control* c = ctrl(name)) {
      // Closing the purchase fields also empties them, costing included, so Enable_Purchase_Ctrls
      // later opens blank fields and does not bring the old values back.
      c->Disable_Ctrl();
      c->SetAsText("");
    }
}

void TB_SA_ST_ITEM::Enable_Sales_Ctrls() {
  for (const char* name : {"SALES_PRICE", "MAX_DISC"})
    if (O_Control* c = ctrl(name)) c->SetCtrl_Mode(CONTROL_IS_EDITED);
}

void TB_SA_ST_ITEM::Disable_Sales_Ctrls() {
  // Only the mode changes here: price and discount keep their values, unlike the purchase fields.
  for (const char* name : {"SALES_PRICE", "MAX_DISC"})
    if (O_Control* c = ctrl(name)) c->SetCtrl_Mode(CONTROL_IS_DISPLAYED_NON_STOP);
}

void TB_SA_ST_ITEM::Enable_Trans_Ctrls() {
  for (const char* name : {"GROUP_ID", "ITEM_TYPE"})
    if (O_Control* c = ctrl(name)) c->Enable_Ctrl();
  // The helper accepts any costing method but 0, and the second test narrows it to method 1. A
  // stock item costed by method 2 therefore does not get its expiry flag opened here.
  if (Has_Expairy_Ctrl_Can_Be_Edited() && radio_index("COSTING_METHOD") == 1)
    if (O_Control* c = ctrl("HAS_EX_DAT")) c->Enable_Ctrl();
}

void TB_SA_ST_ITEM::Disable_Trans_Ctrls() {
  // Valid_Key calls this for an item that already has transactions, so that its group and type
  // cannot change under them.
  for (const char* name : {"GROUP_ID", "ITEM_TYPE"})
    if (O_Control* c = ctrl(name)) c->Disable_Ctrl();
  if (radio_index("COSTING_METHOD") == 1)
    if (O_Control* c = ctrl("HAS_EX_DAT")) c->Disable_Ctrl();
}

// ---- Form events -----------------------------------------------------------------------------

void TB_SA_ST_ITEM::O_DEFrmProp1StartForm(QObject*) {
  TC_SA_Params* params = Get_SA_Params();
  // Only the value "1" keeps the classifications. Without a parameter object the page and its
  // fields are left as the definition made them.
  if (params == nullptr || params->Param_Text("DS_USE_ITEM_CLASSIFY") == "1") return;
  // Without classifications the item rows' four fields are neither read
  // nor written: whatever they hold stays.
  set_page_visible("item_classify_Tab", false);
  for (const char* name : {"DS_ITEM_CLASSIFY1", "DS_ITEM_CLASSIFY2", "DS_ITEM_CLASSIFY3", "DS_ITEM_CLASSIFY4"})
    if (O_Control* c = ctrl(name)) c->discard_ctrl();
}

void TB_SA_ST_ITEM::Clear_Form() {
  // The radio groups' initialisation that follows reads the parameters
  // again, once.
  f_params_fresh = false;
  // Forgotten along with the record, so that saving the next item does not recount the category of
  // the one before.
  f_loaded_category.clear();
  O_DEForm::Clear_Form();
}

void TB_SA_ST_ITEM::O_DEFrmProp1Clear(QObject*) {}

void TB_SA_ST_ITEM::O_DEFrmProp1CloseForm(QObject*) {}

// The four moves share one condition that skips compound items, so they do not land on a record
// that Valid_Key would refuse.
void TB_SA_ST_ITEM::O_DEFrmProp1First(QObject*) { First_Record(kNo_Compound_Move); }
void TB_SA_ST_ITEM::O_DEFrmProp1Last(QObject*) { Last_Record(kNo_Compound_Move); }
void TB_SA_ST_ITEM::O_DEFrmProp1Next(QObject*) { Next_Record(kNo_Compound_Move); }
void TB_SA_ST_ITEM::O_DEFrmProp1Prev(QObject*) { Prev_Record(kNo_Compound_Move); }

void TB_SA_ST_ITEM::O_DEFrmProp1Before_Save(T_Logic&) {
  O_Control* flags = ctrl("FIELD_MULTI");
  O_Control* no_return = ctrl("NO_RETURN");
  // FIELD_MULTI is what holds the no-return flag; NO_RETURN only shows it. Without both controls
  // FIELD_MULTI goes to the save unchanged.
  if (flags == nullptr || no_return == nullptr) return;
  const T_Logic wanted = no_return->GetAsText() == "1" ? kLogicTrue : kLogicFalse;
  // The present text of FIELD_MULTI is handed in and the result written back, so the flag is set
  // within the value and not in place of it. Valid_Key does the reverse when a record is read.
  flags->SetAsText(Set_No_Return_Flag(flags->GetAsText(), wanted));
}

void TB_SA_ST_ITEM::recount_categories() {
  const std::string session = Getsession_id();
  const std::string current = text("DS_ITEM_CATEGORY");
  // An item moved to another category leaves the old one a count too high
  // unless both are recounted.
  if (!f_loaded_category.empty() && f_loaded_category != current)
    Update_Category_Items_Count(session, f_loaded_category);
  // Recounted even when the category has not changed, since a new or deleted item alters its count
  // too. An item moved from A to B recounts A and then B; one that stays in A recounts A once.
  Update_Category_Items_Count(session, current);
}

void TB_SA_ST_ITEM::O_DEFrmProp1After_Save(T_Logic&) {
  recount_categories();
  // Set only after the recount, which needs the old value. From here the saved category is the one
  // to compare with, so a second save without reloading still finds the right old category.
  f_loaded_category = text("DS_ITEM_CATEGORY");
}

void TB_SA_ST_ITEM::O_DEFrmProp1After_Delete(T_Logic&) {
  // Takes the categories from the screen and from f_loaded_category, so both must still hold the
  // deleted item's values at this point.
  recount_categories();
  f_loaded_category.clear();
}

// ---- The key ---------------------------------------------------------------------------------

void TB_SA_ST_ITEM::Valid_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* key = dynamic_cast<O_Control*>(Sender);
  if (key == nullptr) return;
  // A compound item is refused before the engine reads it, so that its
  // row never reaches this screen.
  const std::string code = key->GetAsText();
  // A blank code skips the compound check and is left to Valid_Id.
  if (!Trim_Text(code).empty()) {
    O_Flds keys;
    keys.Add_Text_Fld("ITEM_ID", code);
    O_Flds row;
    const int rc = Get_Table_Rec(Getsession_id(), "ST_ITEM_TBL", &keys, &row, "");
    // No record is no error here: it is a new item and goes on to Valid_Id. Any other failure is
    // shown and stops the key.
    if (rc != 0 && rc != kErr_No_Data) {
      OK = Execute_Error(rc);
      return;
    }
    if (rc == 0 && Trim_Text(row.AsText("ITEM_TYPE")) == "2") {
      OK = Execute_Error(kST_Item_Is_Item_Set);
      return;
    }
  }
  // Reset before Valid_Id, so that the radio groups of the record it brings in start from
  // parameters read afresh.
  f_params_fresh = false;
  // The status goes through Execute_Error even when it is 0, so OK is set on success as well as on
  // failure.
  OK = Execute_Error(Valid_Id(key));
  if (OK != kLogicTrue) return;
  // Opened for each accepted key and closed again below if the item has transactions. Without
  // this, a new item entered after a locked one would keep the group and type closed.
  Enable_Trans_Ctrls();
  if (GetRecExist() != kLogicTrue) {
    f_loaded_category.clear();
    return;
  }
  // Kept for recount_categories, which compares it with the category on the screen after a save.
  f_loaded_category = text("DS_ITEM_CATEGORY");
  if (O_Control* no_return = ctrl("NO_RETURN"))
    no_return->SetAsText(Has_No_Return_Flag(text("FIELD_MULTI")) == kLogicTrue ? "1" : "0");
  if (Has_Transaction() == kLogicTrue) Disable_Trans_Ctrls();
  // The handlers are called directly, so that the open and required fields fit the prize types
  // just read. PRIZE_TYPE goes first because its rule opens or closes PRIZE_TYPE2. The category
  // rule goes last, as it may override both and set them back to 0.
  PRIZE_TYPEChangeValue(ctrl("PRIZE_TYPE"));
  PRIZE_TYPE2ChangeValue(ctrl("PRIZE_TYPE2"));
  Apply_Category_Prize_Rule();
}

void TB_SA_ST_ITEM::ITEM_IDSearch_Filter_Event(O_PreControl* Sender) {
  if (auto* control = dynamic_cast<O_CustomControl*>(Sender)) control->SetSQL_Where(kStock_And_Non_Stock);
}

void TB_SA_ST_ITEM::SHORTValidate(O_PreControl* Sender, T_Logic& OK) {
  OK = kLogicTrue;
  auto* short_name = dynamic_cast<O_Control*>(Sender);
  O_Control* spec = ctrl("SPEC");
  if (short_name == nullptr || spec == nullptr) return;
  // The description is filled only when it is blank in both languages. If just the Latin text is
  // there, nothing is copied, so an entered text is not overwritten.
  if (!Trim_Text(spec->GetAValue()->AsText()).empty() || !Trim_Text(spec->GetLValue()->AsText()).empty()) return;
  spec->GetAValue()->SetAsText(short_name->GetAValue()->AsText());
  spec->GetLValue()->SetAsText(short_name->GetLValue()->AsText());
  // The two lines above write the language values only; this brings the one for the control's
  // language onto the screen.
  spec->Buffer2Screen(spec->GetLanguage());
}

void TB_SA_ST_ITEM::Valid_Foreign_Key(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  // A blank value passes as no reference. Here and after a successful lookup OK is left as the
  // caller set it; only a failure changes it.
  if (c == nullptr || Trim_Text(c->GetAsText()).empty()) return;
  if (const int rc = Valid_Foreign_Id(c, kLogicTrue, nullptr); rc != 0) OK = Execute_Error(rc);
}

// ---- Parameters, type, costing -----------------------------------------------------------------

void TB_SA_ST_ITEM::Init_Radio_Group_Values(O_PreControl*) {
  if (!f_sys_params) return;
  // One read per cleared or loaded record serves the three radio groups.
  if (!f_params_fresh) {
    // The result is remembered along with the fresh mark, so a failed read is not tried again by
    // the other radio groups. The next read waits until Clear_Form or Valid_Key drops the mark.
    f_params_ok = f_sys_params->Load_ST_Parameters() == kLogicTrue;
    ++f_params_loads;
    f_params_fresh = true;
  }
  if (!f_params_ok) return;
  const int method = Text2Int(f_sys_params->Param_Text("Stock_evaluation_Method"));
  if (O_Control* costing = ctrl("COSTING_METHOD")) costing->SetAsText(std::to_string(method));
  // Under method 0 the expiry flag is hidden altogether; under other methods it can be edited.
  // HAS_EX_DATPreValidate makes the same distinction.
  if (O_Control* expiry = ctrl("HAS_EX_DAT")) expiry->SetCtrl_Mode(method != 0 ? CONTROL_IS_EDITED : CONTROL_IS_HIDDEN);
}

bool TB_SA_ST_ITEM::Has_Expairy_Ctrl_Can_Be_Edited() {
  // Type 0 is the stock item: the other types have costing closed and no balances page, so an
  // expiry flag has no use there.
  return radio_index("ITEM_TYPE") == 0 && radio_index("COSTING_METHOD") != 0;
}

void TB_SA_ST_ITEM::Adjust_Exp_Date_Status(O_PreControl*) {
  // This only opens the flag. When the condition fails the control stays as it was, and closing it
  // is left to Disable_Trans_Ctrls and the parameter rule.
  if (Has_Expairy_Ctrl_Can_Be_Edited() && radio_index("COSTING_METHOD") == 1)
    if (O_Control* expiry = ctrl("HAS_EX_DAT")) expiry->Enable_Ctrl();
}

void TB_SA_ST_ITEM::Adjust_Controls(O_PreControl* Sender) {
  o_radiogroupbox* costing = radio("COSTING_METHOD");
  // In both branches costing goes back to its first button, and for a non-stock item that happens
  // before the group is closed. The expiry flag is adjusted last because its test reads both the
  // type and the costing.
  if (radio_index("ITEM_TYPE") == 0) {
    Enable_Stock_Ctrls();
    if (costing != nullptr) costing->SetRadioChecked(0);
  } else {
    if (costing != nullptr) costing->SetRadioChecked(0);
    Disable_Stock_Ctrls();
  }
  Adjust_Exp_Date_Status(Sender);
}

void TB_SA_ST_ITEM::ITEM_ACTIVITYChangeValue(O_PreControl* Sender) {
  Enable_Purchase_Ctrls();
  Enable_Sales_Ctrls();
  Adjust_Exp_Date_Status(Sender);
}

void TB_SA_ST_ITEM::HAS_EX_DATPreValidate(O_PreControl*, T_Logic& OK) {
  OK = radio_index("COSTING_METHOD") != 0 ? kLogicTrue : kLogicFalse;
}

// ---- Category and prizes ---------------------------------------------------------------------

void TB_SA_ST_ITEM::DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* c = dynamic_cast<O_Control*>(Sender);
  if (c == nullptr) return;
  if (!Trim_Text(c->GetAsText()).empty()) {
    if (const int rc = Valid_Foreign_Id(c, kLogicTrue, nullptr); rc != 0) {
      OK = Execute_Error(rc);
      return;
    }
  } else if (O_Control* prize = ctrl("CATEGORY_PRIZE_TYPE")) {
    // No lookup runs for a blank category, so the prize type of the previous one is removed by
    // hand; otherwise the rule below would still act on it.
    prize->SetAsText("");
  }
  Apply_Category_Prize_Rule();
}

void TB_SA_ST_ITEM::Apply_Category_Prize_Rule() {
  // A category with a prize of its own rules out prizes on the item. With CATEGORY_PRIZE_TYPE 1
  // the item's PRIZE_TYPE goes to 0, its prize fields are emptied and the offers page is hidden.
  // Hiding the page alone would leave the old values in the fields.
  if (radio_index("CATEGORY_PRIZE_TYPE") >= 1) {
    if (o_radiogroupbox* prize = radio("PRIZE_TYPE")) {
      prize->SetRadioChecked(0);
      // PRIZE_TYPEValidate sets its OK to true on every path, so a local one is passed and nothing
      // needs testing afterwards.
      T_Logic ok = kLogicTrue;
      PRIZE_TYPEValidate(prize, ok);
    }
    set_page_visible("Offers_Tab", false);
  } else {
    set_page_visible("Offers_Tab", true);
  }
}

void TB_SA_ST_ITEM::PRIZE_TYPEChangeValue(O_PreControl*) {
  // The maximum discount is closed first for every type; only rule 3 opens it again.
  if (O_Control* disc = ctrl("MAX_DISC")) disc->Disable_Ctrl();
  const int type = radio_index("PRIZE_TYPE");
  // Keeps the index within the four rules. With a value outside them the other controls stay as
  // they are, though MAX_DISC is already closed.
  if (type < 0 || type > 3) return;
  const Prize_Rule& rule = kPrize_Rules[type];
  for (const char* name : rule.enabled)
    if (O_Control* c = ctrl(name)) c->Enable_Ctrl();
  for (const char* name : rule.disabled)
    if (O_Control* c = ctrl(name)) c->Disable_Ctrl();
  // A required field may not be saved empty. The optional list below lifts that demand from fields
  // which an earlier prize type had made required.
  for (const char* name : rule.required)
    if (O_Control* c = ctrl(name)) c->SetSave_Empty(false);
  for (const char* name : rule.optional)
    if (O_Control* c = ctrl(name)) c->SetSave_Empty(true);
}

void TB_SA_ST_ITEM::PRIZE_TYPE2ChangeValue(O_PreControl*) {
  const int type = radio_index("PRIZE_TYPE2");
  // Only three rules exist for the second prize, so the bound is 2 and not 3 as for the first.
  if (type < 0 || type > 2) return;
  const Prize_Rule& rule = kPrize2_Rules[type];
  for (const char* name : rule.enabled)
    if (O_Control* c = ctrl(name)) c->Enable_Ctrl();
  for (const char* name : rule.disabled)
    if (O_Control* c = ctrl(name)) c->Disable_Ctrl();
  for (const char* name : rule.required)
    if (O_Control* c = ctrl(name)) c->SetSave_Empty(false);
  for (const char* name : rule.optional)
    if (O_Control* c = ctrl(name)) c->SetSave_Empty(true);
}

void TB_SA_ST_ITEM::PRIZE_TYPEValidate(O_PreControl*, T_Logic& OK) {
  OK = kLogicTrue;
  // This step empties the fields that do not belong to the chosen type, while
  // PRIZE_TYPEChangeValue opens and closes them. Types 1 and 2 keep the quantities, so switching
  // between an item and a category prize does not lose them.
  switch (radio_index("PRIZE_TYPE")) {
    case 0:
      clear_ctrls({"PRIZE_ITEM_ID", "PRIZE_ITEM_NAME", "PRIZE_DS_ITEM_CATEGORY", "PRIZE_DS_ITEM_CATEGORY_NAME",
                   "OFFER_ITEM_QTY", "PRIZE_ITEM_QTY", "OFFER_INV_BP"});
      // There is no second prize without a first, so it goes back to 0 as well, and its own
      // validation is called to empty its fields.
      if (o_radiogroupbox* second = radio("PRIZE_TYPE2")) {
        second->SetRadioChecked(0);
        T_Logic ok = kLogicTrue;
        PRIZE_TYPE2Validate(second, ok);
      }
      clear_ctrls({"OFFER_FROM_DATE", "OFFER_TO_DATE"});
      break;
    case 1:
      clear_ctrls({"PRIZE_DS_ITEM_CATEGORY", "PRIZE_DS_ITEM_CATEGORY_NAME"});
      break;
    case 2:
      clear_ctrls({"PRIZE_ITEM_ID", "PRIZE_ITEM_NAME"});
      break;
    default:
      break;
  }
}

void TB_SA_ST_ITEM::PRIZE_TYPE2Validate(O_PreControl*, T_Logic& OK) {
  OK = kLogicTrue;
  // Works as for the first prize: type 0 empties everything of the second prize, while types 1 and
  // 2 empty only the other kind's field and its name. The dates belong to both prizes and are not
  // touched here.
  switch (radio_index("PRIZE_TYPE2")) {
    case 0:
      clear_ctrls({"PRIZE_DS_ITEM_CATEGORY2", "PRIZE_DS_ITEM_CATEGORY_NAME2", "PRIZE_ITEM_ID2", "PRIZE_ITEM_NAME2",
                   "OFFER_ITEM_QTY2", "PRIZE_ITEM_QTY2"});
      break;
    case 1:
      clear_ctrls({"PRIZE_DS_ITEM_CATEGORY2", "PRIZE_DS_ITEM_CATEGORY_NAME2"});
      break;
    case 2:
      clear_ctrls({"PRIZE_ITEM_ID2", "PRIZE_ITEM_NAME2"});
      break;
    default:
      break;
  }
}

void TB_SA_ST_ITEM::PRIZE_ITEM_IDValidate(O_PreControl* Sender, T_Logic& OK) { Valid_Foreign_Key(Sender, OK); }

void TB_SA_ST_ITEM::PRIZE_DS_ITEM_CATEGORYValidate(O_PreControl* Sender, T_Logic& OK) {
  Valid_Foreign_Key(Sender, OK);
}

void TB_SA_ST_ITEM::OFFER_ITEM_QTYPreValidate(O_PreControl*, T_Logic& OK) {
  // A discount (type 3) is not counted in pieces, so both quantities are refused for it, while
  // MAX_DISC is accepted for that type alone.
  OK = radio_index("PRIZE_TYPE") != 3 ? kLogicTrue : kLogicFalse;
}

void TB_SA_ST_ITEM::PRIZE_ITEM_QTYPreValidate(O_PreControl*, T_Logic& OK) {
  OK = radio_index("PRIZE_TYPE") != 3 ? kLogicTrue : kLogicFalse;
}

void TB_SA_ST_ITEM::MAX_DISCPreValidate(O_PreControl*, T_Logic& OK) {
  OK = radio_index("PRIZE_TYPE") == 3 ? kLogicTrue : kLogicFalse;
}

// ---- Offers ----------------------------------------------------------------------------------

bool TB_SA_ST_ITEM::offer_date_in_grid(const std::string& date) {
  // A blank date matches nothing, so the blank rows of the grid do not count as duplicates.
  if (f_offers == nullptr || Trim_Text(date).empty()) return false;
  for (int row = 1; row <= f_offers->Row_Count(); ++row)
    if (f_offers->Get_asdate("FROM_DATE", row) == date) return true;
  return false;
}

void TB_SA_ST_ITEM::OFFER_FROM_DATEValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* from = dynamic_cast<O_Control*>(Sender);
  if (from == nullptr || Trim_Text(from->GetAsText()).empty()) return;
  // Two offers may not start on the same day. The user is told here, on leaving the field;
  // Add_Offer_Row tests again when the button is pressed, but without a message.
  if (offer_date_in_grid(from->GetAsDate())) OK = Execute_Error(kErr_Duplicated_Data);
}

void TB_SA_ST_ITEM::Add_Offer_BtnClick(QObject*) { Add_Offer_Row(); }

void TB_SA_ST_ITEM::Add_Offer_Row() {
  O_Control* from = ctrl("OFFER_FROM_DATE");
  if (f_offers == nullptr || from == nullptr) return;
  const std::string from_date = Trim_Text(from->GetAsText()).empty() ? std::string() : from->GetAsDate();
  // The same start date in a filled row ends the step with the grid unchanged. The Empty_Row test
  // matters when no date is entered: blank rows have a blank date too and would otherwise match it
  // and block the new offer.
  for (int row = 1; row <= f_offers->Row_Count(); ++row)
    if (f_offers->Get_asdate("FROM_DATE", row) == from_date && f_offers->Empty_Row(row) != kLogicTrue) return;
  // The placed grid's blank rows go first, so that the new offer is the
  // first row and no blank row stands among the offers.
  f_offers->Remove_Empty_Rows();
  // Inserted only after the blank rows are gone, because their removal would shift the row number
  // that all the lines below write to.
  const int row = f_offers->force_Insert_Empty_Row(1);
  const auto date_of = [this](const char* name) {
    O_Control* c = ctrl(name);
    return c == nullptr || Trim_Text(c->GetAsText()).empty() ? std::string() : c->GetAsDate();
  };
  const auto num_of = [this](const char* name) {
    O_Control* c = ctrl(name);
    return c != nullptr ? c->GetAsNum() : 0;
  };
  // Both language texts are copied, not just the one shown, so the name is there in either
  // language. The lambda captures `row` by value and so has to stand after the insert.
  const auto names_of = [this, row](const char* control, const char* column) {
    if (O_Control* c = ctrl(control)) {
      f_offers->Set_atext(column, row, c->GetAValue()->AsText());
      f_offers->Set_ltext(column, row, c->GetLValue()->AsText());
    }
  };
  f_offers->Set_astext("PRIZE_TYPE", row, text("PRIZE_TYPE"));
  f_offers->Set_asdate("FROM_DATE", row, from_date);
  f_offers->Set_asdate("TO_DATE", row, date_of("OFFER_TO_DATE"));
  f_offers->Set_astext("PRIZE_ITEM_ID", row, text("PRIZE_ITEM_ID"));
  names_of("PRIZE_ITEM_NAME", "OFFER_PRIZE_ITEM_NAME_COL");
  f_offers->Set_astext("PRIZE_DS_ITEM_CATEGORY", row, text("PRIZE_DS_ITEM_CATEGORY"));
  f_offers->Set_asnum("OFFER_ITEM_QTY", row, num_of("OFFER_ITEM_QTY"));
  f_offers->Set_asnum("PRIZE_ITEM_QTY", row, num_of("PRIZE_ITEM_QTY"));
  f_offers->Set_asnum("OFFER_INV_BP", row, num_of("OFFER_INV_BP"));
  // From here the control names end in 2 while the columns begin with PRIZE2 or OFFER2; the
  // differing names are intended to pair up.
  f_offers->Set_astext("PRIZE2_TYPE", row, text("PRIZE_TYPE2"));
  f_offers->Set_astext("PRIZE2_ITEM_ID", row, text("PRIZE_ITEM_ID2"));
  names_of("PRIZE_ITEM_NAME2", "OFFER_PRIZE_ITEM_NAME2_COL");
  f_offers->Set_astext("PRIZE2_DS_ITEM_CATEGORY", row, text("PRIZE_DS_ITEM_CATEGORY2"));
  f_offers->Set_asnum("OFFER2_ITEM_QTY", row, num_of("OFFER_ITEM_QTY2"));
  f_offers->Set_asnum("PRIZE2_ITEM_QTY", row, num_of("PRIZE_ITEM_QTY2"));
  // The row was filled by code and not by typing, so it is marked as changed explicitly.
  f_offers->Set_Row_Changed(row, kLogicTrue);
  // Also takes away the new row itself if it came out empty, that is, with neither a start date
  // nor a prize type.
  f_offers->Remove_Empty_Rows();
  f_offers->Adjust_Grid();
}

// ---- Balances --------------------------------------------------------------------------------

void TB_SA_ST_ITEM::Get_Balance_Data(int) {
  // Runs on a change to any page, whatever its index. It only removes figures left from an earlier
  // item when no item is entered; the query itself runs from the button alone.
  if (f_balances != nullptr && text("ITEM_ID").empty()) f_balances->Delete_grid_data();
}

void TB_SA_ST_ITEM::O_UserBtn1Click(QObject*) { Fill_Item_Balances(); }

void TB_SA_ST_ITEM::Fill_Item_Balances() {
  if (f_balances == nullptr) return;
  // Emptied before the query, so that a failed read leaves an empty grid and not the balances of
  // another item.
  f_balances->Delete_grid_data();
  O_Query query;
  query.SQL() = kItem_Samary_Query;
  query.Params().Set_Text("ITEM_PARAM", text("ITEM_ID"));
  const int rc = query.Open_Query(Getsession_id());
  const bool latin = GetLanguage() == LATIN;
  // `rc` is part of the condition, so after a failed open no row is read and control goes straight
  // to the close and the message.
  for (; rc == 0 && !query.Eof(); query.Next()) {
    const int row = f_balances->Add_Empty_Row();
    f_balances->Set_astext("Store_Id_Col", row, query.Stored_Text("STORE_ID"));
    // Only one of the two names is written, chosen by the form's language at the time of filling.
    f_balances->Set_astext("Store_Col", row, query.Stored_Text(latin ? "STORE_LNAME" : "STORE_ANAME"));
    f_balances->Set_astext("Batch_Col", row, query.Stored_Text("BATCH_ID"));
    // This is the signed sum of all movements of the store and batch.
    f_balances->Set_asnum("Valid_Qty_Col", row, query.AsNum("BLNC_QTY"));
    f_balances->Set_asdate("Exp_Date", row, query.Stored_Text("EXP_DATE"));
    f_balances->Set_asnum("Cost_col", row, query.AsNum("ITEM_COST"));
  }
  // Closed on both paths, and before the error is shown.
  query.Close();
  if (rc != 0) Execute_Error(rc);
  f_balances->Adjust_Grid();
}

}  // namespace vdo
