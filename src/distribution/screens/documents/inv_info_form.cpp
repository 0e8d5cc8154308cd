// The invoice information view (see inv_tools_forms.h).
#include <QTabBar>
#include <vector>

#include "controls/base/control.h"
#include "controls/edits/combo_box.h"
#include "controls/panels/page_control.h"
#include "core/codec.h"
#include "core/field_list.h"
#include "core/number.h"
#include "core/text.h"
#include "data/query.h"
#include "distribution/documents/inv_info.h"
#include "distribution/screens/documents/inv_tools_forms.h"
#include "forms/base/form_prop.h"
#include "forms/editors/editor_kit.h"
#include "grids/columns/column.h"
#include "grids/grid/table_grid.h"

namespace vdo {
namespace {

// The stock lines of a page as the sums take them.
std::vector<Info_Stock_Line> page_stock_lines(O_Grid* grid, const char* item, const char* gift, const char* qty) {
  std::vector<Info_Stock_Line> out;
  // Grid rows count from 1. A null grid gives an empty list, which adds nothing to the sums.
  for (int row = 1; grid != nullptr && row <= grid->Row_Count(); ++row) {
    // The key is the item together with its gift type, both trimmed. Fill_Pages trims its invoice
    // line keys in the same way; a difference in blanks would otherwise keep equal lines from
    // matching.
    Info_Stock_Line line{{Trim_Text(grid->Get_astext(item, row)), Trim_Text(grid->Get_astext(gift, row))},
                         Decimal()};
    if (line.key.item_id.empty()) continue;
    // A quantity that does not convert counts as zero. The line stays in the list, and whatever
    // the failed conversion left in qty is discarded.
    if (Text2Dec(grid->Get_astext(qty, row), line.qty) != 0) line.qty = Decimal();
    out.push_back(line);
  }
  return out;
}

}  // namespace

// Builds the screen by hand on top of the base form: the type combo, four tab pages, then one
// display grid per page. The order matters, since each grid takes its size from its page and each
// page from the tab control.
void TP_DS_INV_INFO::Create(QWidget* owner) {
  O_PForm::Create(owner);
  Make_Type_Combo("FLAG_TYPE");

  f_pages = new O_PageControl(this);
  f_pages->setObjectName("Info_Pages");
  // The tab control keeps 12 pixels free at the left, right and bottom: 24 is twice 12, and 188 is
  // the top of 176 plus 12. A form 800 wide and 600 high gives pages of 776 by 412.
  f_pages->setGeometry(12, 176, width() - 24, height() - 188);
  const char* captions[4][2] = {{"أصناف الفاتورة", "Inv Items"},
                                {"المرتجعات", "Ret Inv Items"},
                                {"الأصناف المخزنية", "ST Items"},
                                {"مرتجع الأصناف المخزنية", "ST Ret. Item"}};
  std::vector<QWidget*> made;
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget;
    // The tab is added without text because its caption exists in two languages; Set_Captions
    // takes both, the Arabic one converted from UTF-8 to code page 1256.
    f_pages->addTab(page, QString());
    f_pages->Set_Captions(i, ARABIC, Utf8_To_Cp1256(captions[i][0]));
    f_pages->Set_Captions(i, LATIN, captions[i][1]);
    made.push_back(page);
  }
  // The tab control has not been shown yet, so Qt has not laid its pages out. They are sized by
  // hand here, because the grids below are placed from the page width and height.
  const int tabs = f_pages->tabBar()->sizeHint().height();
  for (QWidget* page : made) page->resize(f_pages->width() - 4, f_pages->height() - tabs - 4);
  f_pages->setCurrentIndex(0);

  const T_Control_Mode shown = CONTROL_IS_DISPLAYED;
  // One column list per page, in the order of the captions. Fill_Pages reads and writes cells by
  // the ids given here, so an id changed here must be changed there too. ACT_ST_QTY and
  // ACT_ST_RET_QTY are computed by Fill_Pages from pages 3 and 4, and on those two pages the gift
  // type is read from the field RATIO.
  const std::vector<Editor_Column> columns[4] = {
      {{"COUNTER", IS_EDIT, "COUNTER", nullptr, "م", "No", false, shown, 50},
       {"ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, shown, 90},
       {"ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "إسم الصنف", "Item Name", false, shown, 160},
       {"QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, shown, 70},
       {"NET_PRICE", IS_NUM_EDIT, "NET_VALUE", nullptr, "سعر الصنف", "Item Price", false, shown, 80},
       {"TOTAL_PRICE", IS_NUM_EDIT, "NET_TOTAL", nullptr, "الإجمالي", "Total", false, shown, 80},
       {"GIFT_Type", IS_EDIT, "GIFT_TYPE", nullptr, "نوع الهدية", "Gift Type", false, shown, 70},
       {"ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "الكمية المنصرفة", "St. Qty.", false, shown, 90},
       {"ACT_ST_QTY", IS_NUM_EDIT, "", nullptr, "كمية السندات", "St Doc. Qty", false, shown, 100},
       {"ACT_ST_RET_QTY", IS_NUM_EDIT, "", nullptr, "كمية مرتجع السندات", "Ret. St Doc. Qty", false, shown, 140}},
      {{"RET_ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, shown, 90},
       {"RET_ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "إسم الصنف", "Item Name", false, shown, 200},
       {"RET_QTY", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, shown, 70},
       {"RET_NET_VALUE", IS_NUM_EDIT, "NET_VALUE", nullptr, "سعر الصنف", "Item Price", false, shown, 80},
       {"RET_NET_TOTAL", IS_NUM_EDIT, "NET_TOTAL", nullptr, "الإجمالي", "Total", false, shown, 80},
       {"RET_COUNTER", IS_EDIT, "COUNTER", nullptr, "م", "No", false, shown, 50},
       {"RET_GIFT_TYPE", IS_EDIT, "GIFT_TYPE", nullptr, "نوع هدية المرتجع", "Ret. Gift Type", false, shown, 90},
       {"RET_ST_QTY", IS_NUM_EDIT, "ST_QTY", nullptr, "الكمية المخزنية", "St. Qty.", false, shown, 80},
       {"RET_INV_ID", IS_EDIT, "RET_INV_ID", nullptr, "رقم المرتجع", "Ret. Inv. No", false, shown, 110}},
      {{"ST_ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, shown, 90},
       {"ST_ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "إسم الصنف", "Item Name", false, shown, 220},
       {"QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, shown, 80},
       {"COUNTER_COL", IS_EDIT, "COUNTER", nullptr, "م", "No", false, shown, 60},
       {"ST_Gift_Type", IS_EDIT, "RATIO", nullptr, "نوع الهدية", "Gift Type", false, shown, 80},
       {"ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم المستند", "Voucher No", false, shown, 120}},
      {{"RET_ST_ITEM_ID", IS_EDIT, "ITEM_ID", nullptr, "الصنف", "Item", false, shown, 90},
       {"RET_ST_ITEM_NAME", IS_TEXT_EDIT, "ITEM_ANAME", "ITEM_LNAME", "إسم الصنف", "Item Name", false, shown, 220},
       {"RET_QTY_COL", IS_NUM_EDIT, "QTY", nullptr, "الكمية", "Qty", false, shown, 80},
       {"RET_COUNTER_COL", IS_EDIT, "COUNTER", nullptr, "م", "No", false, shown, 60},
       {"RET_ST_Gift_Type", IS_EDIT, "RATIO", nullptr, "نوع الهدية", "Gift Type", false, shown, 80},
       {"RET_ST_DOC_ID", IS_EDIT, "VOU_ID", nullptr, "رقم المستند", "Voucher No", false, shown, 120}},
  };
  const char* names[4] = {"Voucher_Grid", "RET_Voucher_Grid", "ST_Items_grid", "RET_ST_Items_grid"};
  // The same index picks the page, the grid name and the column list. Fill_Pages relies on this
  // order: 0 invoice lines, 1 returned lines, 2 issue voucher lines, 3 return receipt lines.
  for (int i = 0; i < 4; ++i) {
    f_grids[i] = Make_Grid(made[i], names[i]);
    Add_Editor_Columns(f_grids[i], columns[i]);
    Place_Editor_Grid(*this, f_grids[i], 4, 4, made[i]->width() - 8, made[i]->height() - 8);
  }
  // Only the invoice grid gets its keys through this event. Fill_Pages calls the same method
  // directly, so both take the invoice from the same two controls.
  f_grids[0]->SetKey_Flds_Event([this](O_Flds* flds) { Voucher_GridKey_Flds_Event(flds); });
}

const O_Form_Handlers& TP_DS_INV_INFO::Form_Handlers() const {
  // Built once, on the first call, and shared by the screens of this class: it holds member
  // pointers and no instance.
  static const O_Form_Handlers table = [] {
    using F = TP_DS_INV_INFO;
    O_Form_Handlers t;
    t.Add("O_PFrmProp1StartForm", &F::O_PFrmProp1StartForm);
    t.Add("FLAG_TYPEValidate", &F::FLAG_TYPEValidate);
    t.Add("Doc_IdValidate", &F::Doc_IdValidate);
    return t;
  }();
  return table;
}

void TP_DS_INV_INFO::O_PFrmProp1StartForm(QObject* Sender) {
  (void)Sender;
  Set_Btn_Visible("SYS_BTN_PROCESS", false);
  // "CA" agrees with the cash dictionary that Make_Type_Combo gives the number control, so type
  // and number match from the start.
  set_ctrl_text("FLAG_TYPE", "CA");
}

void TP_DS_INV_INFO::FLAG_TYPEValidate(O_PreControl* Sender, T_Logic& OK) {
  (void)OK;
  auto* type = dynamic_cast<O_Control*>(Sender);
  // Leaving the combo without a change must not rebind the number control, because rebinding also
  // reloads it from the dictionary.
  if (type == nullptr || type->Is_Value_Changed() != kLogicTrue) return;
  Bind_Doc_Dict(ctrl_text("FLAG_TYPE"));
  // The form takes over the dictionary of the number control. This has to follow Bind_Doc_Dict:
  // after a change to "CR" the control holds AR_CREDIT_INV, and read earlier it would still give
  // the cash dictionary.
  if (O_Control* doc = ctrl("Doc_Id"); doc != nullptr && Form_Prop() != nullptr)
    Form_Prop()->SetDict_ID(doc->GetDict_ID());
}

void TP_DS_INV_INFO::Voucher_GridKey_Flds_Event(O_Flds* Flds) {
  Flds->Add_Text_Fld("DOC_TYPE", ctrl_text("FLAG_TYPE"));
  Flds->Add_Text_Fld("DOC_ID", ctrl_text("Doc_Id"));
}

void TP_DS_INV_INFO::Doc_IdValidate(O_PreControl* Sender, T_Logic& OK) {
  auto* doc = dynamic_cast<O_Control*>(Sender);
  if (doc == nullptr) return;
  // The number is checked against the dictionary bound for the current type, and the outcome
  // becomes the answer in OK. A refused number returns before Fill_Pages, so the pages keep the
  // lines they showed.
  OK = Execute_Error(Valid_Foreign_Id(doc, kLogicFalse, nullptr));
  if (OK != kLogicTrue) return;
  // The status of a failed read goes to Execute_Error but not into OK, so the number itself stays
  // accepted.
  if (const int rc = Fill_Pages(); rc != 0) Execute_Error(rc);
}

int TP_DS_INV_INFO::Fill_Pages() {
  // All four pages are emptied before anything is read. An empty number or a failed read therefore
  // never leaves lines of the previous invoice on a later page.
  for (O_Grid* grid : f_grids) grid->Delete_grid_data();
  O_Flds keys;
  Voucher_GridKey_Flds_Event(&keys);
  const std::string type = Trim_Text(keys.AsText("DOC_TYPE")), number = Trim_Text(keys.AsText("DOC_ID"));
  if (number.empty()) return 0;
  const std::string session = Getsession_id();
  O_Query lines;
  // Each read that fails ends the method at once: the pages filled so far stay, the later ones are
  // empty and the sums are not written.
  if (const int rc = Load_Invoice_Lines(session, type, number, lines); rc != 0) return rc;
  Fill_Grid_From_Query(f_grids[0], lines, kLogicTrue);
  O_Query returns;
  if (const int rc = Load_Return_Lines(session, type, number, returns); rc != 0) return rc;
  Fill_Grid_From_Query(f_grids[1], returns, kLogicTrue);
  O_Query issues;
  if (const int rc = Load_Issue_Lines(session, type, number, issues); rc != 0) return rc;
  Fill_Grid_From_Query(f_grids[2], issues, kLogicTrue);
  // The return numbers are taken from the rows of page 2, so that page must be filled first. A
  // number repeats when a return has several lines.
  TStringList return_ids;
  for (int row = 1; row <= f_grids[1]->Row_Count(); ++row)
    return_ids.push_back(f_grids[1]->Get_astext("RET_INV_ID", row));
  // Without returns page 4 stays empty (it was emptied above).
  if (!Distinct_Values(return_ids).empty()) {
    O_Query receipts;
    if (const int rc = Load_Return_Receipt_Lines(session, type, return_ids, receipts); rc != 0) return rc;
    Fill_Grid_From_Query(f_grids[3], receipts, kLogicTrue);
  }
  // The voucher quantities per invoice line.
  std::vector<Info_Line_Key> keys_of_lines;
  // One key per invoice row, in row order and without skipping any, so that the sums can be put
  // back by position.
  for (int row = 1; row <= f_grids[0]->Row_Count(); ++row)
    keys_of_lines.push_back(
        {Trim_Text(f_grids[0]->Get_astext("ITEM_ID", row)), Trim_Text(f_grids[0]->Get_astext("GIFT_Type", row))});
  // The sums use the rows already on pages 3 and 4, with no further read. When page 4 is empty its
  // list of stock lines is empty too.
  const std::vector<Decimal> issued =
      Sum_Issued_Qty(keys_of_lines, page_stock_lines(f_grids[2], "ST_ITEM_ID", "ST_Gift_Type", "QTY_COL"));
  const std::vector<Decimal> back = Sum_Returned_Receipt_Qty(
      keys_of_lines, page_stock_lines(f_grids[3], "RET_ST_ITEM_ID", "RET_ST_Gift_Type", "RET_QTY_COL"));
  for (int row = 1; row <= f_grids[0]->Row_Count(); ++row) {
    // Rows count from 1 and the vectors from 0: row 3 takes issued[2] and back[2]. Both vectors
    // must hold one value per key.
    const auto at = static_cast<std::size_t>(row - 1);
    f_grids[0]->Set_astext("ACT_ST_QTY", row, Dec2Text(issued[at]));
    f_grids[0]->Set_astext("ACT_ST_RET_QTY", row, Dec2Text(back[at]));
  }
  return 0;
}

}  // namespace vdo
