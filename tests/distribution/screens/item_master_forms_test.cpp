// The item master screens on both engines, offscreen: prices loaded from
// .xlsx and .xls workbooks written by the project's writer and by
// independent ones (openpyxl, xlwt)
// with fractions and Arabic item ids, written through the process or at
// once; an unknown item and a failing update leave the item master as it
// was; the can-deliver load and its removal for all items; the alternative
// gift checks and the group's rewrite; only marked tax rows written; the
// carton's shown volume. Rows read back with the test's own SQL; grabs in
// both languages.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "controls/panels/buttons.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "core/decimal.h"
#include "core/status.h"
#include "data/db/faults.h"
#include "data/schema.h"
#include "data/transactions.h"
#include "distribution/core/ds_system.h"
#include "distribution/core/suite_module_defs.h"
#include "distribution/documents/item_master_writes.h"
#include "distribution/invoices/offer_schema.h"
#include "distribution/network/pay_db_fixture.h"
#include "distribution/screens/distr_screens.h"
#include "distribution/screens/network_screens_fixture.h"
#include "distribution/screens/items/item_master_forms.h"
#include "forms/definitions/form_classes.h"
#include "forms/search/search_form.h"
#include "grids/columns/column.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "kit/python_oracle.h"
#include "kit/temp_dir.h"
#include "platform/spreadsheet.h"
#include "modules/dll_module.h"
#include "session/messages.h"
#include "session/perms.h"

namespace vdo {
namespace {

using testing_distr::Engine;
using testing_distr::Pay_Db_Test;
using testing_network::Distr_Screens_Kit;

constexpr const char* kWrite_Book = R"PY(
import sys, json, xlwt, openpyxl
path = sys.argv[1]
rows = json.load(open(sys.argv[2], encoding="utf-8"))
if path.endswith(".xls"):
    book = xlwt.Workbook()
    sheet = book.add_sheet("First")
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            sheet.write(r, c, v)
    book.save(path)
else:
    book = openpyxl.Workbook()
    for row in rows:
        book.active.append(row)
    book.save(path)
)PY";

struct Chosen_File : O_File_Dialogs {
  std::string answer;
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Chosen_File() override { Register_File_Dialogs(previous); }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return answer; }
};

class Item_Master_Forms_Test : public Distr_Screens_Kit<Pay_Db_Test> {
 protected:
  void SetUp() override {
    // The item master's IS_FIXED column comes with the offer tables.
    Register_Offer_Item_Slice_Schema();
    Distr_Screens_Kit<Pay_Db_Test>::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(folder_.ok());
    // The stock module's tables (ST_ALT_ITEM_TBL among them) and messages.
    static const bool modules = [] {
      std::string error;
      EXPECT_NE(Create_Suite_Module("TST_System", "ST", "St_Message", 1000, error), nullptr) << error;
      EXPECT_EQ(Register_Module_By_Id("ST", false), 0);
      return true;
    }();
    (void)modules;
  }
  void TearDown() override {
    forms_.clear();
    Distr_Screens_Kit<Pay_Db_Test>::TearDown();
  }
  std::string comp(int n) const { return (GetParam() == Engine::sqlite ? "IM" : "IN") + std::to_string(n); }

  // The company with `count` items "T0001"... of type 0, plus the Arabic
  // item "صنف" and items S1 (type 1) and K1 (type 2).
  void make_items(int n, int count) {
    make_pay_company(comp(n));
    // The record-in-use table the data-entry screens' keys read.
    const Table_Schema* in_use = Find_Table_Schema("S_CONCURENCY_TBL");
    ASSERT_NE(in_use, nullptr);
    ASSERT_EQ(Apply_Table_Schema(*setup_, physical("S_CONCURENCY_TBL"), Table_Schema_Columns(*in_use), in_use->key), 0);
    db_->force_Read_Db_Tables();
    ASSERT_EQ(Start_Session_Trans(kSession), 0);
    for (int i = 1; i <= count; ++i) add_item(item_id(i), "0");
    add_item(Utf8_To_Cp1256("صنف"), "0");
    add_item("S1", "1");
    add_item("K1", "2");
    ASSERT_EQ(End_Session_Trans(kSession), 0);
  }
  static std::string item_id(int i) {
    std::string digits = std::to_string(i);
    return "T" + std::string(4 - digits.size(), '0') + digits;
  }
  void add_item(const std::string& id, const std::string& type) {
    O_Flds rec;
    rec.Add_Text_Fld("ITEM_ID", id);
    rec.Add_Text_Fld("ITEM_TYPE", type);
    rec.Add_Text_Fld("ANAME", "name " + id);
    rec.Add_Text_Fld("LNAME", "name " + id);
    rec.Add_Text_Fld("ASHORT", id);
    rec.Add_Text_Fld("LSHORT", id);
    rec.Add_Text_Fld("CAN_DLV", "0");
    rec.Add_Num_Fld("PRICE", 1);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_ITEM_TBL", rec), 0) << id;
  }

  std::string book(const std::string& name, const std::string& rows_json) {
    const std::string path = folder_.path().string() + "/" + name;
    Write_File_Bytes(path + ".json", rows_json);
    std::string out;
    EXPECT_TRUE(Run_Python(folder_.path().string(), "book.py", kWrite_Book, "'" + path + "' '" + path + ".json'", out))
        << out;
    return path;
  }
  void load(TP_DS_Items_Load_Form& form, const std::string& path, bool with_loading) {
    control(form, "SAVE_WITH_LOADING")->SetAsText(with_loading ? "1" : "0");
    files_.answer = path;
    o_button* button = Find_Form_Button(&form, "o_button1");
    ASSERT_NE(button, nullptr);
    button->Click_Button();
  }
  // "PRICE|BV|BP" of the item, numbers normalised.
  std::string prices(const std::string& item) {
    Db_Result r = select("SELECT PRICE, WEIGHT, VOLUM FROM " + physical("ST_ITEM_TBL") + " WHERE ITEM_ID = '" + item +
                         "'");
    if (r.is_empty()) return "<none>";
    std::string out;
    for (int c = 0; c < 3; ++c) {
      Decimal d;
      out += (c > 0 ? "|" : "") + (Text2Dec(r.value(c).text, d) == 0 ? Dec2Text(d) : r.value(c).text);
    }
    return out;
  }
  int count_where(const std::string& table, const std::string& where) {
    return count_of("SELECT COUNT(*) FROM " + physical(table) + " WHERE " + where);
  }
  bool any_box_has(const std::string& text) {
    for (const auto& box : messages_.boxes)
      if (box.text.find(text) != std::string::npos) return true;
    return false;
  }
  bool told(int number) { return any_box_has(Get_Message_LText(number)); }

  Temp_Dir folder_{"vdo_item_master"};
  Chosen_File files_;
};

INSTANTIATE_TEST_SUITE_P(Engines, Item_Master_Forms_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         testing_distr::engine_name);

// 1,000 rows in each format, fractions and the Arabic item among them: the
// preview holds the rows of known items, the process writes the fractions
// as loaded.
TEST_P(Item_Master_Forms_Test, Prices_From_Both_Formats_Keep_Their_Fractions) {
  make_items(1, 1000);
  int n = 0;
  // The project's own writer, then openpyxl and xlwt.
  for (const char* name : {"own.xlsx", "prices.xlsx", "prices.xls"}) {
    SCOPED_TRACE(name);
    ++n;
    const auto price = [&](int i) { return std::to_string(n * 10 + i) + ".75"; };
    std::string path;
    if (n == 1) {
      path = folder_.path().string() + "/" + name;
      Xlsx_Writer writer;
      std::string message;
      ASSERT_EQ(writer.Open(path, message), 0) << message;
      const char* heads[] = {"ITEM_ID_COL", "PRICE", "BV", "BP"};
      for (int c = 0; c < 4; ++c) writer.Set_Text(1, c + 1, heads[c], Sheet_Align::general, false);
      for (int i = 1; i <= 999; ++i) {
        writer.Set_Text(i + 1, 1, item_id(i), Sheet_Align::general, true);
        writer.Set_Number(i + 1, 2, n * 10 + i + 0.75, Sheet_Align::general, false);
        writer.Set_Number(i + 1, 3, i + 0.5, Sheet_Align::general, false);
        writer.Set_Number(i + 1, 4, 0.25, Sheet_Align::general, false);
      }
      writer.Set_Text(1001, 1, "صنف", Sheet_Align::general, true);
      writer.Set_Number(1001, 2, 12.75, Sheet_Align::general, false);
      writer.Set_Number(1001, 3, 3.125, Sheet_Align::general, false);
      writer.Set_Number(1001, 4, 7, Sheet_Align::general, false);
      ASSERT_EQ(writer.Close(message), 0) << message;
    } else {
      std::string rows = R"([["ITEM_ID_COL","PRICE","BV","BP"])";
      for (int i = 1; i <= 999; ++i)
        rows += ",[\"" + item_id(i) + "\"," + price(i) + "," + std::to_string(i) + ".5,0.25]";
      rows += R"(,["صنف",12.75,3.125,7]])";
      path = book(name, rows);
    }
    auto& form = open<TP_DS_Items_Load_Form>("TP_DS_ITEMS_PRICES_LOAD");
    messages_.clear();
    load(form, path, false);
    EXPECT_EQ(last_box(), "Successfull Loading");
    // The preview leaves out the Arabic code (the grid cell finds no item
    // by it); the write of the loaded table finds it.
    EXPECT_EQ(form.Grid()->non_empty_row_count(), 999);
    // Nothing written yet.
    EXPECT_EQ(prices("T0001"), n == 1 ? "1|0|0" : std::to_string(n * 10 - 9) + ".75|1.5|0.25");
    form.Do_Process(&form);
    EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
    EXPECT_EQ(form.Loaded().Rows_Count(), 0);
    EXPECT_EQ(prices("T0001"), price(1) + "|1.5|0.25");
    EXPECT_EQ(prices("T0999"), price(999) + "|999.5|0.25");
    EXPECT_EQ(prices(Utf8_To_Cp1256("صنف")), "12.75|3.125|7");
    EXPECT_EQ(prices("T1000"), "1|0|0");  // not in the book
  }
}

// Save with loading writes at once (-2002); a row of an item missing from
// the item master refuses the run naming it (-1106) and changes nothing;
// so does a failing update, through the process as well.
TEST_P(Item_Master_Forms_Test, Prices_With_Loading_And_Refused_Runs) {
  make_items(2, 3);
  auto& form = open<TP_DS_Items_Load_Form>("TP_DS_ITEMS_PRICES_LOAD");
  messages_.clear();
  load(form, book("now.xlsx", R"([["ITEM_ID_COL","PRICE","BV","BP"],["T0001",12.75,1.5,2],["T0002",3,4,5]])"), true);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(prices("T0001"), "12.75|1.5|2");
  EXPECT_EQ(prices("T0002"), "3|4|5");

  messages_.clear();
  load(form, book("unknown.xlsx", R"([["ITEM_ID_COL","PRICE","BV","BP"],["T0003",9,9,9],["NOPE",1,1,1]])"), true);
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_TRUE(any_box_has("NOPE")) << last_box();
  EXPECT_EQ(prices("T0003"), "1|0|0");

  // Through the process: the preview leaves the unknown row out, the
  // write of the loaded table still refuses it.
  messages_.clear();
  load(form, book("unknown2.xls", R"([["ITEM_ID_COL","PRICE","BV","BP"],["T0003",9,9,9],["NOPE",1,1,1]])"), false);
  EXPECT_EQ(form.Grid()->non_empty_row_count(), 1);
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(prices("T0003"), "1|0|0");

  messages_.clear();
  {
    Db_Fault_Plan plan(Db_Fault_Point::prepare, 2);
    load(form, book("fault.xlsx", R"([["ITEM_ID_COL","PRICE","BV","BP"],["T0003",9,9,9],["T0002",8,8,8]])"), true);
    EXPECT_TRUE(plan.hit());
  }
  EXPECT_TRUE(told(kMsg_Operation_Not_Done)) << last_box();
  EXPECT_EQ(prices("T0003"), "1|0|0");
  EXPECT_EQ(prices("T0002"), "3|4|5");

  // The process button follows the check box.
  control(form, "SAVE_WITH_LOADING")->SetAsText("1");
  form.SAVE_WITH_LOADINGChangeValue(control(form, "SAVE_WITH_LOADING"));
  ASSERT_NE(form.Panel(), nullptr);
  EXPECT_FALSE(form.Panel()->Button("SYS_BTN_PROCESS")->isEnabled());
  control(form, "SAVE_WITH_LOADING")->SetAsText("0");
  form.SAVE_WITH_LOADINGChangeValue(control(form, "SAVE_WITH_LOADING"));
  EXPECT_TRUE(form.Panel()->Button("SYS_BTN_PROCESS")->isEnabled());
}

// Can-deliver: every loaded item (more than one statement's list) set in
// the run; the removal answered No changes nothing, Yes clears every "1".
TEST_P(Item_Master_Forms_Test, Can_Deliver_Load_And_Removal) {
  make_items(3, 1200);
  std::string rows = R"([["ITEM_ID_COL"])";
  for (int i = 1; i <= 1100; ++i) rows += ",[\"" + item_id(i) + "\"]";
  rows += R"(,["صنف"]])";
  auto& form = open<TP_DS_Items_Load_Form>("TP_DS_ITEMS_CAN_DLV");
  messages_.clear();
  load(form, book("dlv.xlsx", rows), false);
  EXPECT_EQ(form.Grid()->non_empty_row_count(), 1100);
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(count_where("ST_ITEM_TBL", "CAN_DLV = '1'"), 1101);
  EXPECT_EQ(count_where("ST_ITEM_TBL", "CAN_DLV = '1' AND ITEM_ID IN ('T1101', 'T1200', 'S1')"), 0);

  o_button* remove = Find_Form_Button(&form, "Remove_all_btn");
  ASSERT_NE(remove, nullptr);
  messages_.answer(kLogicFalse);
  remove->Click_Button();
  EXPECT_EQ(count_where("ST_ITEM_TBL", "CAN_DLV = '1'"), 1101);
  messages_.clear();
  messages_.answer(kLogicTrue);
  remove->Click_Button();
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(count_where("ST_ITEM_TBL", "CAN_DLV = '1'"), 0);
}

// The alternative's checks, then the group saved twice: one "O" row and
// its "G" rows, all with the group's id.
TEST_P(Item_Master_Forms_Test, Alternative_Gift_Groups) {
  make_items(4, 4);
  auto& form = open<TP_ST_ALTERNATIVE_ITEM_GIFT>("TP_ST_ALTERNATIVE_ITEM_GIFT");
  O_Control* main = control(form, "ITEM_ID");
  main->SetAsText("T0001");
  ASSERT_EQ(main->DoValidate(), kLogicTrue) << last_box();
  EXPECT_FALSE(control(form, "ITEM_ALT_ID")->GetAsText().empty());
  O_Grid& grid = *form.Grid();
  O_Column* column = grid.get_column_by_id("ITEM_ID_COL");
  auto enter = [&](int row, const std::string& item) {
    while (grid.Row_Count() < row) grid.Add_Empty_Row();
    grid.Set_astext("ITEM_ID_COL", row, item);
    return column->force_Validate_Cell(row);
  };
  // The main item's type picks the mismatch message.
  struct Case {
    const char* main;
    const char* item;
    const char* told;
  };
  for (const Case& c : {Case{"T0001", "T0001", "1006"}, Case{"T0001", "S1", "1023"}, Case{"T0001", "K1", "1023"},
                        Case{"S1", "T0002", "1024"}, Case{"K1", "T0002", "1025"}}) {
    SCOPED_TRACE(std::string(c.main) + " " + c.item);
    main->SetAsText(c.main);
    ASSERT_EQ(main->DoValidate(), kLogicTrue) << last_box();
    messages_.clear();
    EXPECT_EQ(enter(1, c.item), kLogicFalse);
    EXPECT_NE(last_box().find(c.told), std::string::npos) << last_box();
  }
  main->SetAsText("T0001");
  ASSERT_EQ(main->DoValidate(), kLogicTrue) << last_box();
  EXPECT_EQ(enter(1, "T0002"), kLogicTrue);
  messages_.clear();
  EXPECT_EQ(enter(2, "T0002"), kLogicFalse);
  EXPECT_NE(last_box().find("1005"), std::string::npos) << last_box();
  EXPECT_EQ(enter(2, "T0003"), kLogicTrue);
  const std::string group = control(form, "ITEM_ALT_ID")->GetAsText();
  for (int pass = 0; pass < 2; ++pass) {
    messages_.clear();
    if (pass == 1) {
      main->SetAsText("T0001");
      ASSERT_EQ(main->DoValidate(), kLogicTrue);
      EXPECT_EQ(control(form, "ITEM_ALT_ID")->GetAsText(), group);
      EXPECT_EQ(grid.non_empty_row_count(), 2);
    }
    form.Do_Process(&form);
    EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
    EXPECT_EQ(count_where("ST_ALT_ITEM_TBL", "SENT = 'O' AND ITEM_ID = 'T0001' AND ALT_ID = '" + group + "'"), 1);
    EXPECT_EQ(count_where("ST_ALT_ITEM_TBL", "SENT = 'G' AND ALT_ID = '" + group + "'"), 2);
    EXPECT_EQ(count_where("ST_ALT_ITEM_TBL", "1 = 1"), 3);
  }
  // An alternative cannot head a group; a group's main item cannot be an
  // alternative of another.
  messages_.clear();
  main->SetAsText("T0002");
  EXPECT_EQ(main->DoValidate(), kLogicFalse);
  EXPECT_EQ(last_box(), "the item is used as gift alt.");
  main->SetAsText("T0004");
  ASSERT_EQ(main->DoValidate(), kLogicTrue);
  messages_.clear();
  EXPECT_EQ(enter(1, "T0001"), kLogicFalse);
  EXPECT_EQ(last_box(), "this item is a gift");
}

// Only the rows marked by an entry or a changed percentage are written.
TEST_P(Item_Master_Forms_Test, Item_Tax_Writes_Marked_Rows) {
  make_items(5, 3);
  auto& form = open<TP_DS_ITEM_TAX>("TP_DS_ITEM_TAX");
  O_Grid& grid = *form.Grid();
  while (grid.Row_Count() < 2) grid.Add_Empty_Row();
  grid.Set_astext("ITEM_ID_COL", 1, "T0001");
  ASSERT_EQ(grid.get_column_by_id("ITEM_ID_COL")->force_Validate_Cell(1), kLogicTrue);
  grid.Set_astext("TAX_1_PERCENT", 1, "14.5");
  grid.Set_astext("TAX_2_PERCENT", 1, "2.25");
  grid.Set_astext("IGNORE", 1, "1");
  // A row never marked (filled without an entry) stays unwritten.
  grid.Set_astext("ITEM_ID_COL", 2, "T0002");
  grid.Set_astext("TAX_1_PERCENT", 2, "99");
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(count_where("ST_ITEM_TBL", "ITEM_ID = 'T0001' AND PRFT_RATIO = 14.5 AND ROUND_TO = 2.25 AND IS_FIXED = '1'"),
            1);
  EXPECT_EQ(count_where("ST_ITEM_TBL", "ITEM_ID = 'T0002' AND PRFT_RATIO = 99"), 0);
}

// 10 × 20 × 30 shows 6000; the dimensions are stored, the volume is not.
TEST_P(Item_Master_Forms_Test, Carton_Volume_Shown) {
  make_items(6, 0);
  auto& form = open<TB_DS_CARTON>("TB_DS_CARTON");
  for (const auto& [name, value] : {std::pair{"CARTON_LENGTH", "10"}, std::pair{"CARTON_WIDTH", "20"},
                                    std::pair{"CARTON_HEIGHT", "30"}}) {
    control(form, name)->SetAsText(value);
    control(form, name)->DoValidate();
  }
  Decimal volume;
  ASSERT_EQ(Text2Dec(control(form, "CARTON_VOLUM")->GetAsText(), volume), 0);
  EXPECT_EQ(Dec2Text(volume), "6000");
  EXPECT_FALSE(control(form, "CARTON_VOLUM")->Saved2Disk());
}

// An item twice in a package refuses the second row (-1130); the package
// and its items are saved.
TEST_P(Item_Master_Forms_Test, Package_Unit_Items_Once) {
  make_items(8, 3);
  auto& form = open<TB_DS_PACKAGE_UNIT>("TB_DS_PACKAGE_UNIT");
  O_Control* id = control(form, "PACKAGE_UNIT_ID");
  id->SetAsText("P1");
  ASSERT_EQ(id->DoValidate(), kLogicTrue) << last_box();
  control(form, "NAME")->SetAsText("Starter");
  O_Grid& grid = *form.Grid();
  O_Column* column = grid.get_column_by_id("ITEM_ID_COL");
  while (grid.Row_Count() < 2) grid.Add_Empty_Row();
  grid.Set_astext("ITEM_ID_COL", 1, "T0001");
  ASSERT_EQ(column->force_Validate_Cell(1), kLogicTrue) << last_box();
  grid.Set_astext("QTY", 1, "2");
  messages_.clear();
  grid.Set_astext("ITEM_ID_COL", 2, "T0001");
  EXPECT_EQ(column->force_Validate_Cell(2), kLogicFalse);
  EXPECT_NE(last_box().find("1130"), std::string::npos) << last_box();
  grid.Set_astext("ITEM_ID_COL", 2, "NOPE");
  EXPECT_EQ(column->force_Validate_Cell(2), kLogicFalse);
  grid.Set_astext("ITEM_ID_COL", 2, "T0002");
  ASSERT_EQ(column->force_Validate_Cell(2), kLogicTrue) << last_box();
  grid.Set_astext("QTY", 2, "1");
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(count_where("DS_PACKAGE_UNIT_TBL", "PACKAGE_UNIT_ID = 'P1'"), 1);
  EXPECT_EQ(count_where("DS_PACKAGE_UNIT_ITEMS_TBL", "PACKAGE_UNIT_ID = 'P1'"), 2);
  // An empty package code is refused.
  messages_.clear();
  id->SetAsText("");
  EXPECT_EQ(id->DoValidate(), kLogicFalse);
}

// The level and detailed mark come from the code; the count follows the
// items after a save; a category with items keeps its delete button hidden
// and is not deleted.
TEST_P(Item_Master_Forms_Test, Item_Category_Level_Count_And_Delete) {
  make_items(9, 3);
  run_setup("UPDATE " + physical("ST_ITEM_TBL") + " SET DS_ITEM_CATEGORY = '00000007' WHERE ITEM_ID IN ('T0001', 'T0002')");
  auto& form = open<TB_DS_ITEM_CATEGORY>("TB_DS_ITEM_CATEGORY");
  O_Control* id = control(form, "DS_ITEM_CATEGORY");
  id->SetAsText("00000007");
  ASSERT_EQ(id->DoValidate(), kLogicTrue) << last_box();
  control(form, "NAME")->SetAsText("Seven");
  EXPECT_EQ(control(form, "ID_LEVEL")->GetAsText(), "1");
  EXPECT_EQ(control(form, "DETAILED")->GetAsLogic(), kLogicTrue);
  EXPECT_EQ(form.Grid()->non_empty_row_count(), 2);
  ASSERT_EQ(form.do_Save_Form_Data(), 0) << last_box();
  EXPECT_EQ(count_where("DS_ITEM_CATEGORY_TBL", "DS_ITEM_CATEGORY = '00000007' AND ITEMS_COUNT = 2 AND DETAILED = '1'"),
            1);
  ASSERT_NE(form.Panel(), nullptr);
  EXPECT_TRUE(form.Panel()->Button("SYS_BTN_DELETE")->isHidden());
  EXPECT_NE(form.Delete_Form_Data(), kLogicTrue);
  EXPECT_EQ(count_where("DS_ITEM_CATEGORY_TBL", "DS_ITEM_CATEGORY = '00000007'"), 1);
  // A category without items may go.
  auto& other = open<TB_DS_ITEM_CATEGORY>("TB_DS_ITEM_CATEGORY");
  O_Control* empty = control(other, "DS_ITEM_CATEGORY");
  empty->SetAsText("00000008");
  ASSERT_EQ(empty->DoValidate(), kLogicTrue) << last_box();
  EXPECT_EQ(other.Grid()->non_empty_row_count(), 0);
  EXPECT_FALSE(other.Panel()->Button("SYS_BTN_DELETE")->isHidden());
}

// With the store in the header every row is the header store's; with the
// store in the grid each row's own. A stored maximum loads as an unchanged
// row, and saving twice leaves one row per store and item.
TEST_P(Item_Master_Forms_Test, Store_Item_Max_Qty) {
  make_items(10, 3);
  for (const char* store : {"0001", "0002"}) {
    O_Flds rec;
    rec.Add_Text_Fld("STORE_ID", store);
    rec.Add_Text_Fld("ANAME", store);
    rec.Add_Text_Fld("LNAME", store);
    ASSERT_EQ(Insert_Table_Rec(kSession, "SA", "ST_STORES_TBL", rec), 0);
  }
  auto& form = open<TP_DS_STORE_ITEM_MAX_QTY>("TP_DS_STORE_ITEM_MAX_QTY");
  O_Grid& grid = *form.Grid();
  O_Column* item = grid.get_column_by_id("ITEM_ID_COL");
  O_Column* store = grid.get_column_by_id("STORE_ID_COL");
  auto rows_of = [&] {
    std::vector<std::string> out;
    Db_Result r = select("SELECT STORE_ID, ITEM_ID, MAX_QTY FROM " + physical("DS_STORE_ITEM_TBL") +
                         " ORDER BY STORE_ID, ITEM_ID");
    for (r.first(); !r.eof(); r.next()) {
      Decimal d;
      out.push_back(r.value(0).text + "|" + r.value(1).text + "|" +
                    (Text2Dec(r.value(2).text, d) == 0 ? Dec2Text(d) : r.value(2).text));
    }
    return out;
  };
  // Header store.
  control(form, "STORE_IN_GRID")->SetAsText("0");
  form.STORE_IN_GRIDChangeValue(control(form, "STORE_IN_GRID"));
  control(form, "STORE_ID")->SetAsText("0001");
  ASSERT_EQ(control(form, "STORE_ID")->DoValidate(), kLogicTrue) << last_box();
  while (grid.Row_Count() < 2) grid.Add_Empty_Row();
  for (int r = 1; r <= 2; ++r) {
    grid.Set_astext("ITEM_ID_COL", r, item_id(r));
    ASSERT_EQ(item->force_Validate_Cell(r), kLogicTrue) << last_box();
    grid.Set_astext("MAX_QTY", r, r == 1 ? "5.5" : "7");
    grid.get_column_by_id("MAX_QTY")->force_Validate_Cell(r);
  }
  messages_.clear();
  form.Do_Process(&form);
  EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  EXPECT_EQ(rows_of(), (std::vector<std::string>{"0001|T0001|5.5", "0001|T0002|7"}));

  // Store in the grid; T0001 of 0001 loads unchanged, saving leaves it.
  control(form, "STORE_IN_GRID")->SetAsText("1");
  form.STORE_IN_GRIDChangeValue(control(form, "STORE_IN_GRID"));
  while (grid.Row_Count() < 2) grid.Add_Empty_Row();
  grid.Set_astext("ITEM_ID_COL", 1, "T0001");
  grid.Set_astext("STORE_ID_COL", 1, "0001");
  ASSERT_EQ(store->force_Validate_Cell(1), kLogicTrue) << last_box();
  EXPECT_EQ(grid.Get_astext("CHANGED", 1), "0");
  Decimal loaded;
  ASSERT_EQ(Text2Dec(grid.Get_astext("MAX_QTY", 1), loaded), 0);
  EXPECT_EQ(Dec2Text(loaded), "5.5");
  grid.Set_astext("ITEM_ID_COL", 2, "T0001");
  grid.Set_astext("STORE_ID_COL", 2, "0002");
  ASSERT_EQ(store->force_Validate_Cell(2), kLogicTrue) << last_box();
  grid.Set_astext("MAX_QTY", 2, "3");
  grid.get_column_by_id("MAX_QTY")->force_Validate_Cell(2);
  for (int pass = 0; pass < 2; ++pass) {
    messages_.clear();
    form.Do_Process(&form);
    EXPECT_TRUE(told(kMsg_Operation_Done)) << last_box();
  }
  EXPECT_EQ(rows_of(), (std::vector<std::string>{"0001|T0001|5.5", "0001|T0002|7", "0002|T0001|3"}));
  // The header store cannot be entered while the store is in the grid.
  EXPECT_EQ(control(form, "STORE_ID")->DoPreValidate(), kLogicFalse);
}

TEST_P(Item_Master_Forms_Test, Screens_Grabbed_In_Both_Languages) {
  if (GetParam() != Engine::sqlite) GTEST_SKIP() << "grabbed once, on SQLite";
  make_items(7, 3);
  for (T_Language language : {LATIN, ARABIC}) {
    const std::string suffix = language == LATIN ? "_en" : "_ar";
    auto& prices = open<TP_DS_Items_Load_Form>("TP_DS_ITEMS_PRICES_LOAD", language);
    load(prices, book("grab.xlsx", R"([["ITEM_ID_COL","PRICE","BV","BP"],["T0001",12.75,1.5,2],["صنف",3,4,5]])"),
         false);
    prices.resize(640, 520);
    grab(prices, "p_ds_items_prices_load" + suffix);
    auto& dlv = open<TP_DS_Items_Load_Form>("TP_DS_ITEMS_CAN_DLV", language);
    dlv.resize(640, 520);
    grab(dlv, "p_ds_items_can_dlv" + suffix);
    auto& alt = open<TP_ST_ALTERNATIVE_ITEM_GIFT>("TP_ST_ALTERNATIVE_ITEM_GIFT", language);
    alt.resize(620, 500);
    grab(alt, "p_st_alternative_item" + suffix);
    auto& tax = open<TP_DS_ITEM_TAX>("TP_DS_ITEM_TAX", language);
    tax.resize(700, 500);
    grab(tax, "p_ds_item_tax" + suffix);
    auto& carton = open<TB_DS_CARTON>("TB_DS_CARTON", language);
    carton.resize(620, 340);
    grab(carton, "b_ds_carton" + suffix);
    auto& package = open<TB_DS_PACKAGE_UNIT>("TB_DS_PACKAGE_UNIT", language);
    package.resize(620, 400);
    grab(package, "b_ds_package_unit" + suffix);
    auto& category = open<TB_DS_ITEM_CATEGORY>("TB_DS_ITEM_CATEGORY", language);
    category.resize(620, 420);
    grab(category, "b_ds_item_category" + suffix);
    auto& max_qty = open<TP_DS_STORE_ITEM_MAX_QTY>("TP_DS_STORE_ITEM_MAX_QTY", language);
    max_qty.resize(640, 500);
    grab(max_qty, "p_ds_store_item_max_qty" + suffix);
  }
}

}  // namespace
}  // namespace vdo
