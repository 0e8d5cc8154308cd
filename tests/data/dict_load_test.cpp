// Dictionary loading and saving: the general-property texts, the columns of
// a dictionary row, and, on both engines, entries saved and found again by
// id in a new session (with their segments), company rows over module
// entries, system rows, unknown ids, prefix chains, module rows, definition
// records, pending screens and the key fields of catalogue tables.
#include "data/dict_load.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/globals.h"
#include "data/dict.h"
#include "data/db/faults.h"
#include "data/dict_list.h"
#include "data/field_map.h"
#include "data/session_connections.h"
#include "data/session_records.h"
#include "dict_session_fixture.h"

namespace vdo {
namespace {

// ---------------------------------------------------------------------------
// General properties

TEST(Dict_Load_Test, GeneralPropertiesFromTheParamMemo) {
  // Flags that have no line are cleared, while the access type keeps its value. USER=3 sets two
  // things, the prefix kind dupUser and the width 3.
  O_Dict d;
  d.Use_System_Prefix = kLogicTrue;  // absent from the memo: cleared
  d.User_Secured_Access_Type = 1;    // absent: kept
  EXPECT_TRUE(params2Gen_Prop(d, {"TRANS=1", "USER=3"}));
  EXPECT_EQ(d.Save_Dict_Trans, kLogicTrue);
  EXPECT_EQ(d.max_close_Level, 1);
  EXPECT_EQ(d.user_prefix_width, 3);
  EXPECT_EQ(d.user_prefix, dupUser);
  EXPECT_EQ(d.Use_System_Prefix, kLogicFalse);
  EXPECT_EQ(d.User_Secured_Access_Type, 1);
  // An empty memo answers false, which tells the caller that no properties were read from it.
  EXPECT_FALSE(params2Gen_Prop(d, {}));
}

TEST(Dict_Load_Test, GeneralPropertiesFromTheShowMaskText) {
  // Columns: text; then the flags PREFIX, FORCE_TEXT, TRANS, the user prefix
  // and its width after reading it into an entry whose six flags are "1",
  // user prefix dupNone and width 4.
  struct Row {
    const char* name;
    std::string text;
    T_Logic prefix, force, trans;
    T_dict_user_prefix_type user;
    int width;
  };
  // In the positional form "10000013" the first six characters are flags, the seventh gives the
  // user prefix and the eighth its width 3. A short text changes only the positions it has. The
  // name=value form behaves differently: flags it does not name are cleared, and USER sets prefix
  // and width together.
  const std::vector<Row> rows = {
      {"positional, eight characters", "10000013", '1', '0', '0', dupUser, 3},
      {"positional, short: the rest stays", "01", '0', '1', '1', dupNone, 4},
      {"positional, any character but 0 sets", "X0", '1', '0', '1', dupNone, 4},
      {"name=value form", "PREFIX=1;USER=0", '1', '0', '0', dupNone, 0},
      {"name=value form with a width", "TRANS=1;USER=2", '0', '0', '1', dupUser, 2},
  };
  for (const Row& r : rows) {
    O_Dict d;
    // All flags start set so that a row can tell a cleared flag from an untouched one. The width 4
    // expected for short texts is not set here; it is what a new entry starts with.
    d.Use_System_Prefix = d.Force_Text = d.Distr_Is_forced = d.Distr_Is_column = d.Has_Alternate =
        d.Save_Dict_Trans = kLogicTrue;
    Text2Gen_Prop(d, r.text);
    EXPECT_EQ(d.Use_System_Prefix, r.prefix) << r.name;
    EXPECT_EQ(d.Force_Text, r.force) << r.name;
    EXPECT_EQ(d.Save_Dict_Trans, r.trans) << r.name;
    EXPECT_EQ(d.user_prefix, r.user) << r.name;
    EXPECT_EQ(d.user_prefix_width, r.width) << r.name;
  }
}

TEST(Dict_Load_Test, GeneralPropertiesWrittenAndReadBack) {
  O_Dict d;
  d.Use_System_Prefix = kLogicTrue;
  d.Has_Alternate = kLogicTrue;
  d.mobile_Fld_Name = "MOBILE_NO";
  d.User_Secured_Access_Type = 1;
  d.approve_type = datTransOn;
  d.user_prefix = dupUser;
  d.user_prefix_width = 2;
  // Properties at their defaults write no line, so Force_Text is missing here and reads back as
  // false below. The order of the lines is part of the comparison.
  const TStringList lines = Gen_Prop2params(d);
  EXPECT_EQ(lines, (TStringList{"PREFIX=1", "ALTER=1", "MOBILE=MOBILE_NO", "DATA_SEC_TYPE=1", "APPROVE_TYPE=TN",
                                "USER=2"}));
  // The short text has no room for everything in the memo: the mobile field and the approval type
  // are left out, and USER comes before DATA_SEC_TYPE.
  EXPECT_EQ(Gen_Prop2Text(d), "PREFIX=1;ALTER=1;USER=2;DATA_SEC_TYPE=1");

  O_Dict back;
  ASSERT_TRUE(params2Gen_Prop(back, lines));
  EXPECT_EQ(back.Use_System_Prefix, kLogicTrue);
  EXPECT_EQ(back.Has_Alternate, kLogicTrue);
  EXPECT_EQ(back.Force_Text, kLogicFalse);
  EXPECT_EQ(back.mobile_Fld_Name, "MOBILE_NO");
  EXPECT_EQ(back.User_Secured_Access_Type, 1);
  EXPECT_EQ(back.approve_type, datTransOn);
  EXPECT_EQ(back.user_prefix, dupUser);
  EXPECT_EQ(back.user_prefix_width, 2);

  O_Dict plain;
  // A plain entry does not give an empty text, because the user prefix is written even when there
  // is none.
  EXPECT_EQ(Gen_Prop2Text(plain), "USER=0");
  EXPECT_EQ(Dict_Status2Text(dtVoucher), "V");
  EXPECT_EQ(Dict_Status2Text(dtNoStatus), "");
  EXPECT_EQ(Text2Dict_Status("B"), dtBasic);
  // This conversion distinguishes case, so a small letter gives no status. The exchange form
  // tested further down accepts a small "v".
  EXPECT_EQ(Text2Dict_Status("b"), dtNoStatus);
}

TEST(Dict_Load_Test, UnknownSessionKeepsNoEntries) {
  // The default services: no lists, no super user, no local database.
  EXPECT_EQ(Session_Records().Get_Session_Dict_Lists("no session"), nullptr);
  EXPECT_EQ(Session_Records().Is_Super("no session", "ST"), kLogicFalse);
  EXPECT_EQ(Session_Connections().Loc_DB_Is_Defined(), kLogicFalse);
  EXPECT_EQ(Find_Comp_Dict("no session", "01", "ST_ITEM"), nullptr);
  // With no lists for the session there is nowhere to file the entry, and null tells the caller
  // that it was not kept.
  EXPECT_EQ(Add_Session_Dict("no session", std::make_shared<O_Dict>()), nullptr);
}

// ---------------------------------------------------------------------------
// Columns of a row

// An entry with most of what a row carries.
void fill_entry(O_Dict& d) {
  d.SetId("ST_ITEM");
  // The source text is UTF-8 while the entry holds Arabic in code page 1256, so it is converted
  // before it is stored.
  d.Obj_Name().Assign(Utf8_To_Cp1256("صنف"), "Item \"X\"");
  d.Caption().Assign(Utf8_To_Cp1256("الصنف"), "Item's caption");
  d.Ctrl_Type = IS_COMBO;
  d.Setmaster_Table_Info_Name("ST_ITEM_TBL");
  d.Master_Dict_Id = "ST_MAIN";
  d.Auto_Type = atDaily;
  d.Start_Number = "100";
  d.Format().SetPrefix("IT");
  d.Format().SetPostfix("Z");
  d.Format().SetSeparator("-");
  // Cleared first so that only the two levels set below are in the format when the row is written.
  d.Format().Levels().Clear();
  d.Format().Levels().SetLevel1(2);
  d.Format().Levels().SetLevel2(3);
  // The index follows the column number: slot 2 is written to DICT_LEVEL2 and belongs to level 2,
  // with width 3.
  d.Format().Levels().Rec_Levels[2].Dict_Id = "ST_GROUP";
  d.Format().SetDec(2);
  d.SetDB_Type(SDATA_DB_TYPE);
  d.Must_Has_Father = kLogicTrue;
  d.SetFld_Names_Arab("BR_ID;ITEM_ID");
  d.SetFld_Names_Latin("BR_ID;ITEM_LID");
  d.Prefix_Dict_Id = "ST_BRANCH";
  d.SetData_Type(IS_TEXT);
  d.SetCtrl_Mode(CONTROL_IS_DISPLAYED);
  d.Init_Value().SetAsText("01");
  d.Search_id = "S_ITEM";
  d.Form_id = "B_ITEM";
  d.Dict_Visible = kLogicTrue;
  d.Max_Width = 12;
  d.Status = dtVoucher;
  d.Save_Dict_Trans = kLogicTrue;
  d.Name_AFld_Name = "ANAME";
}

TEST(Dict_Load_Test, RowColumnsReadBackIntoAnEntry) {
  O_Dict d;
  fill_entry(d);
  // The module column takes the argument "ST", since the entry itself was given no module. With no
  // company set, the company column reads "NO".
  std::unique_ptr<O_Flds> row = copy_dict2sys_disk_Flds(d, "ST");
  EXPECT_EQ(row->get_text("COMP_ID"), "NO");
  EXPECT_EQ(row->get_text("MODULE_ID"), "ST");
  EXPECT_EQ(row->get_text("AUTO_TYPE"), "L");
  EXPECT_EQ(row->get_text("DB_TYPE"), "2");
  EXPECT_EQ(row->get_text("AFLD_NAME"), "BR_ID;ITEM_ID");
  EXPECT_EQ(row->get_text("DICT_LEVEL2"), "ST_GROUP");
  EXPECT_EQ(row->get_int("LEVEL2"), 3);
  EXPECT_EQ(row->get_text("NAME_AFLD_NAME"), "ANAME");
  EXPECT_EQ(row->get_text("SHOW_MASK"), "");  // the memo has lines

  O_Dict back;
  back.SetId("ST_ITEM");
  copy_disk_flds2dict(back, *row);
  EXPECT_EQ(back.Obj_Name().AText(), d.Obj_Name().AText());
  EXPECT_EQ(back.Obj_Name().LText(), "Item \"X\"");
  EXPECT_EQ(back.Caption().LText(), "Item's caption");
  EXPECT_EQ(back.Ctrl_Type, IS_COMBO);
  EXPECT_EQ(back.master_Table_Info_Name(), "ST_ITEM_TBL");
  EXPECT_EQ(back.Master_Dict_Id, "ST_MAIN");
  EXPECT_EQ(back.Auto_Type, atDaily);
  // Automatic numbering alone does not change the format type: both come from AUTO_TYPE, but the
  // letter for daily numbering touches only Auto_Type.
  EXPECT_EQ(back.Format_Type, ftNone);
  EXPECT_EQ(back.Start_Number, "100");
  EXPECT_EQ(back.Format().Prefix(), "IT");
  EXPECT_EQ(back.Format().Postfix(), "Z");
  EXPECT_EQ(back.Format().Pad_Zero(), kLogicTrue);  // numbered automatically
  EXPECT_EQ(back.Format().Separator(), "-");
  EXPECT_EQ(back.Format().Levels().Level1(), 2);
  EXPECT_EQ(back.Format().Levels().Level2(), 3);
  EXPECT_EQ(back.Format().Levels().Rec_Levels[2].Dict_Id, "ST_GROUP");
  EXPECT_EQ(back.Format().Dec(), 2);
  EXPECT_EQ(back.DB_Type(), SDATA_DB_TYPE);
  EXPECT_EQ(back.Must_Has_Father, kLogicTrue);
  EXPECT_EQ(back.Fld_Names_Arab(), "BR_ID;ITEM_ID");
  EXPECT_EQ(back.Fld_Names_Latin(), "BR_ID;ITEM_LID");
  EXPECT_EQ(back.Prefix_Dict_Id, "ST_BRANCH");
  EXPECT_EQ(back.Data_Type(), IS_TEXT);
  EXPECT_EQ(back.Ctrl_Mode(), CONTROL_IS_DISPLAYED);
  EXPECT_EQ(back.Init_Value().AsText(), "01");
  EXPECT_EQ(back.Search_id, "S_ITEM");
  EXPECT_EQ(back.Form_id, "B_ITEM");
  EXPECT_EQ(back.Dict_Visible, kLogicTrue);
  EXPECT_EQ(back.Max_Width, 12);
  EXPECT_EQ(back.Status, dtVoucher);
  EXPECT_EQ(back.Save_Dict_Trans, kLogicTrue);
  EXPECT_EQ(back.Name_AFld_Name, "ANAME");
  EXPECT_EQ(back.Comp_Id, "NO");
  // Reading a row marks the entry as loaded from disk, which later tells it apart from one that
  // exists only as a module declaration.
  EXPECT_EQ(back.is_load_from_disk(), kLogicTrue);
}

TEST(Dict_Load_Test, ColumnRulesOfARow) {
  // Builds a row that has just the listed columns, so each case also shows how the reader copes
  // with all the others being absent.
  auto read = [](const std::vector<std::pair<std::string, std::string>>& columns, O_Dict& d) {
    O_Flds row;
    for (const auto& [name, value] : columns) row.Add_Text_Fld(name, value);
    copy_disk_flds2dict(d, row);
  };
  O_Dict six;
  // The length of MASTER_TBL decides where it goes: the six characters of "ST_ITM" are a table id,
  // the seven of "ST_ITEM" a table info name. The other property stays empty.
  read({{"MASTER_TBL", "ST_ITM"}}, six);
  EXPECT_EQ(six.Master_Table_Id(), "ST_ITM");
  EXPECT_EQ(six.master_Table_Info_Name(), "");
  O_Dict seven;
  read({{"MASTER_TBL", "ST_ITEM"}}, seven);
  EXPECT_EQ(seven.master_Table_Info_Name(), "ST_ITEM");
  EXPECT_EQ(seven.Master_Table_Id(), "");

  O_Dict yearly;
  // Automatic numbering overrides the stored PAD_ZERO of "0", because yearly numbers are padded in
  // any case.
  read({{"AUTO_TYPE", "Y"}, {"PAD_ZERO", "0"}}, yearly);
  EXPECT_EQ(yearly.Auto_Type, atYearly);
  EXPECT_EQ(yearly.Auto_Number(), kLogicTrue);
  EXPECT_EQ(yearly.Format().Pad_Zero(), kLogicTrue);

  O_Dict owned;
  owned.Auto_Type = atContinous;
  // The letter "D" sets the format type instead of the numbering, and it also redirects MAIN_DICT:
  // the value becomes the owner dictionary and the master dictionary stays empty.
  read({{"AUTO_TYPE", "D"}, {"MAIN_DICT", "OWNER"}}, owned);
  EXPECT_EQ(owned.Format_Type, ftDictionary);
  EXPECT_EQ(owned.Owner_Dict_Id, "OWNER");
  EXPECT_EQ(owned.Master_Dict_Id, "");
  EXPECT_EQ(owned.Auto_Type, atContinous);  // "S"/"D" leave the numbering

  O_Dict empty;
  read({}, empty);
  EXPECT_EQ(empty.Data_Type(), IS_UNKNOWN);
  EXPECT_EQ(empty.Status, dtNoStatus);

  // A module entry keeps its key names, name columns, screens and table.
  O_Dict module;
  module.SetFld_Names_Arab("ITEM_ID");
  module.Form_id = "B_MOD";
  module.Setmaster_Table_Info_Name("MOD_TBL");
  O_Dict copy;
  copy.Assign(module);
  // The declared key name, screen and table survive the row's values for them, while the caption,
  // which the declaration left empty, is taken from the row.
  read({{"AFLD_NAME", "OTHER"}, {"FORM_ID", "B_ROW"}, {"MASTER_TBL", "ROW_TABLE"}, {"ACAPTION", "Row"}}, copy);
  EXPECT_EQ(copy.Fld_Names_Arab(), "ITEM_ID");
  EXPECT_EQ(copy.Form_id, "B_MOD");
  EXPECT_EQ(copy.master_Table_Info_Name(), "MOD_TBL");
  EXPECT_EQ(copy.Caption().AText(), "Row");
}

TEST(Dict_Load_Test, ExchangeFormForClients) {
  O_Dict d;
  fill_entry(d);
  d.Detailed_Fld_Name = "DET";
  d.Date_Fld_Name = "DOC_DATE";
  d.Use_For_Distribute = kLogicTrue;
  std::unique_ptr<O_Flds> flds = copy_dict2Flds(d);
  // Overwritten with blanks and small letters to show that the reader trims and upper-cases the
  // id, and that it accepts a small status letter.
  flds->put_text("DICT_ID", " st_item ");
  flds->put_text("STATUS", "v");
  O_Dict back;
  back.Search_id = "KEEP";
  // The client form leaves Search_id alone, so KEEP survives although the record was made from an
  // entry with a search screen. Form_id is taken over.
  copy_flds2client_dict(back, *flds);
  EXPECT_EQ(back.Id(), "ST_ITEM");
  EXPECT_EQ(back.Status, dtVoucher);
  EXPECT_EQ(back.Search_id, "KEEP");
  EXPECT_EQ(back.Form_id, "B_ITEM");
  EXPECT_EQ(back.Detailed_Fld_Name, "DET");
  EXPECT_EQ(back.Date_Fld_Name, "DOC_DATE");
  // The source entry set Use_For_Distribute, yet it arrives as is_distr: the two properties share
  // one value in the exchange form.
  EXPECT_EQ(back.is_distr, kLogicTrue);
  EXPECT_EQ(back.lang_captions().get_language_text(LATIN), "Item's caption");
  flds->put_text("STATUS", "");
  // An empty status is a value and not a gap: it resets the voucher status read before.
  copy_flds2dict(back, *flds);
  EXPECT_EQ(back.Status, dtNoStatus);
}

TEST(Dict_Load_Test, ModuleFormLines) {
  struct Row {
    const char* text;
    bool accepted;
    const char* dict;
  };
  // A line needs exactly three parts separated by commas: dictionary, module and screen. Two or
  // four parts are refused.
  const std::vector<Row> rows = {
      {"ST_ITEM,ST,B_ITEM2", true, "ST_ITEM"},
      {"ST_ITEM,ST", false, ""},
      {"ST_ITEM,ST,B,X", false, ""},
      {"", false, ""},
  };
  for (const Row& r : rows) {
    T_Dict_Module_Form_Rec rec;
    EXPECT_EQ(Text2Dict_Module_Form_Rec(r.text, rec), r.accepted) << r.text;
    // The record is looked at only after an accepted line, so nothing is fixed here about its
    // content after a refusal.
    if (r.accepted) {
      EXPECT_EQ(rec.Dict_Id, r.dict);
    }
  }
}

// ---------------------------------------------------------------------------
// On the engines

using testing_dict::Dict_Db_Test;
using testing_dict::Engine;
using testing_dict::engine_name;

class Dict_Load_Db_Test : public Dict_Db_Test {
 protected:
  void SetUp() override {
    Dict_Db_Test::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function. Without this
    // check the table calls below would still run on a fixture that is not ready.
    if (HasFatalFailure() || IsSkipped()) return;
    dict_table_ = ensure_sys_table("S_DICT_TBL", "DICT_ID");
    sys_dict_table_ = ensure_sys_table("S_SYS_DICT_TBL", "DICT_ID");
    segment_table_ = ensure_sys_table("S_EXTRA_DATA_CONFIG_TBL", "DICT_ID");
  }

  // The names that ensure_sys_table answers, used to build the SQL of the tests in place of fixed
  // names.
  std::string dict_table_, sys_dict_table_, segment_table_;
};

TEST_P(Dict_Load_Db_Test, SavedEntryIsFoundInANewSessionWithItsSegments) {
  // Two module entries give the segments their values.
  std::shared_ptr<O_Dict> branch = module_entry("BRANCH");
  branch->Format().SetLength(2);
  std::shared_ptr<O_Dict> group = module_entry("GROUP");
  group->Format().SetLength(4);

  auto item = std::make_shared<O_Dict>();
  item->SetId(id("ITEM"));
  item->session_id = kSession;
  item->Module_Id = "DS";
  item->Format_Type = ftSegmented;
  // Quotes, a semicolon and two dashes would break a statement that took the text unescaped; the
  // caption has to come back unchanged on both engines.
  item->Caption().Assign(Utf8_To_Cp1256("الصنف"), "O'Neil \"item\"; --");
  item->SetFld_Names_Arab("BR_ID;ITEM_ID");
  // GROUP is added before BRANCH, against the alphabet, so the checks on the loaded segments show
  // that the stored sequence is kept and not a sorted one.
  for (const std::string& related : {id("GROUP"), id("BRANCH")}) {
    auto segment = std::make_unique<O_Segment>();
    segment->SetRelated_Dict(related);
    segment->SetShow_Type("C");
    item->Add_Segment(std::move(segment));
  }
  ASSERT_EQ(Save_Dict2Disk(kSession, "DS", *item), 0);
  ASSERT_EQ(Save_Dict2Disk(kSession, "DS", *item), 0);  // updated, not added
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + dict_table_ + " WHERE DICT_ID = '" + id("ITEM") + "'"), 1);
  // Saving twice still leaves two segment rows, so a save replaces the segments of an entry and
  // does not add to them.
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + segment_table_ + " WHERE DICT_ID = '" + id("ITEM") + "'"), 2);
  EXPECT_EQ(Has_Extra_Data(id("ITEM")), kLogicTrue);

  // New session lists and a forgotten set of disk ids make the next lookup go to the tables, as in
  // a new session. Otherwise what the saves left in memory could answer it.
  dict_services_.new_lists();
  Forget_Disk_Dict_Ids();
  O_Dict* found = Get_Dict_By_Id(kSession, id("item"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Caption().AText(), item->Caption().AText());
  EXPECT_EQ(found->Caption().LText(), "O'Neil \"item\"; --");
  EXPECT_EQ(found->Fld_Names_Arab(), "BR_ID;ITEM_ID");
  EXPECT_EQ(found->Comp_Id, "01");
  EXPECT_EQ(found->is_load_from_disk(), kLogicTrue);
  ASSERT_EQ(found->Format().Segments().Count(), 2);
  const O_Segment* first = found->Format().Segments().Get_Segment(0);
  const O_Segment* second = found->Format().Segments().Get_Segment(1);
  EXPECT_EQ(first->Related_Dict(), id("GROUP"));
  EXPECT_EQ(first->Fld_Name(), "DA_" + id("GROUP"));
  // The length 4 comes from the GROUP module entry: it was set on that entry and on nothing saved
  // with the segment. The related dictionary must therefore be found when segments are loaded.
  EXPECT_EQ(first->Dict_Format().Length(), 4);
  EXPECT_EQ(first->Is_Segment(), kLogicTrue);
  EXPECT_EQ(second->Related_Dict(), id("BRANCH"));
  EXPECT_EQ(second->Dict_Format().Length(), 2);
  // The same entry is found again, not read again.
  EXPECT_EQ(Get_Dict_By_Id(kSession, id("ITEM")), found);
}

TEST_P(Dict_Load_Db_Test, SegmentWhoseDictionaryIsUnknownIsDropped) {
  std::shared_ptr<O_Dict> branch = module_entry("BRANCH");
  // Three rows in counter order: the first names an unknown dictionary, the second a declared one,
  // and the third again an unknown one, with the segment flag "0". Only the second can become a
  // segment.
  run_setup("INSERT INTO " + segment_table_ +
            " (S_SERIAL, MODULE_ID, COMP_ID, DICT_ID, RELATED_DICT, OBJ_SEGMENT, COUNTER) VALUES ('" + id("S1") +
            "', 'DS', '01', '" + id("ITEM") + "', '" + id("NOWHERE") + "', '1', 1), ('" + id("S2") +
            "', 'DS', '01', '" + id("ITEM") + "', '" + id("BRANCH") + "', '1', 2), ('" + id("S3") +
            "', 'DS', '01', '" + id("ITEM") + "', '" + id("BRANCH") + "X', '0', 3)");
  // The rows were inserted by SQL, past the save that otherwise records the id as having extra
  // data, so the id is recorded by hand before loading.
  Add_Extra_Data_Obj(id("ITEM"));
  O_Dict entry;
  entry.SetId(id("ITEM"));
  entry.session_id = kSession;
  entry.Comp_Id = "01";
  entry.Format_Type = ftSegmented;
  // An unknown dictionary drops its own segment and is no error: the result is still 0, and the
  // entry counts as loaded.
  EXPECT_EQ(Load_Dict_Segments(entry), 0);
  ASSERT_EQ(entry.Format().Segments().Count(), 1);
  EXPECT_EQ(entry.Format().Segments().Get_Segment(0)->Related_Dict(), id("BRANCH"));
  EXPECT_TRUE(entry.segments_is_loaded);
}

TEST_P(Dict_Load_Db_Test, CompanyRowCompletesAModuleEntry) {
  std::shared_ptr<O_Dict> declared = module_entry("CUST");
  declared->SetFld_Names_Arab("CUST_ID");
  declared->Caption().Assign("Module A", "Module L");
  std::shared_ptr<O_Dict> plain = module_entry("SUPP");

  O_Dict row;
  row.SetId(id("CUST"));
  row.session_id = kSession;
  row.SetFld_Names_Arab("OTHER_ID");
  // The empty Latin caption and the different key name are deliberate inputs: the first has to
  // leave the module's caption in place, the second has to lose against the declared key.
  row.Caption().Assign("Row A", "");
  row.Max_Width = 9;
  ASSERT_EQ(Save_Dict2Disk(kSession, "DS", row), 0);

  EXPECT_TRUE(Is_Disk_Dict_Id(kSession, id("cust")));
  // SUPP is declared but never saved, so it is not a disk id even though the lookup below finds
  // it.
  EXPECT_FALSE(Is_Disk_Dict_Id(kSession, id("SUPP")));
  O_Dict* found = Get_Dict_By_Id(kSession, id("CUST"));
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, declared.get());  // a company copy
  // The row gives the Arabic caption and the width 9. The Latin caption is empty in the row, so
  // "Module L" stays, and CUST_ID stays because a declared key is not replaced by OTHER_ID.
  EXPECT_EQ(found->Caption().AText(), "Row A");
  EXPECT_EQ(found->Caption().LText(), "Module L");
  EXPECT_EQ(found->Fld_Names_Arab(), "CUST_ID");
  EXPECT_EQ(found->Max_Width, 9);
  EXPECT_EQ(found->is_module_assigned(), kLogicTrue);
  O_Dict* only_module = Get_Dict_By_Id(kSession, id("SUPP"));
  ASSERT_NE(only_module, nullptr);
  // A module entry without a row is still handed out as an entry of company "01", only not marked
  // as loaded from disk.
  EXPECT_EQ(only_module->is_load_from_disk(), kLogicFalse);
  EXPECT_EQ(only_module->Comp_Id, "01");
}

TEST_P(Dict_Load_Db_Test, SystemRowFillsAnUndeclaredEntry) {
  std::shared_ptr<O_Dict> main = module_entry("MAIN");
  main->SetFld_Names_Arab("MAIN_ID");
  main->Search_id = "S_MAIN";
  O_Dict sys;
  sys.SetId(id("SYSD"));
  sys.Caption().Assign("Sys A", "Sys L");
  sys.is_distr = kLogicTrue;
  // Together with its own key OWN_ID this sets up the conflict checked below, where the key of the
  // main entry wins.
  sys.Master_Dict_Id = id("MAIN");
  sys.SetFld_Names_Arab("OWN_ID");
  ASSERT_EQ(Save_Sys_Dict2Disk(kSession, "DS", sys), 0);
  sys.Caption().SetLText("Sys L2");
  // The second save has to update the row: the count stays 1 and the later lookup reads "Sys L2".
  ASSERT_EQ(Save_Sys_Dict2Disk(kSession, "DS", sys), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + sys_dict_table_ + " WHERE DICT_ID = '" + id("SYSD") + "'"), 1);
  EXPECT_EQ(value_of("SELECT COMP_ID FROM " + sys_dict_table_ + " WHERE DICT_ID = '" + id("SYSD") + "'"), "NO");
  EXPECT_EQ(value_of("SELECT USER_ID FROM " + sys_dict_table_ + " WHERE DICT_ID = '" + id("SYSD") + "'"),
            dict_services_.user);

  EXPECT_EQ(Find_Comp_Dict_With_Table(kSession, "01", id("SYSD")), nullptr);  // not loaded yet
  O_Dict* found = Get_Dict_By_Id(kSession, id("SYSD"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Caption().LText(), "Sys L2");
  EXPECT_EQ(found->Comp_Id, "01");
  // The main entry it follows gives its key columns and screens last.
  EXPECT_EQ(found->Fld_Names_Arab(), "MAIN_ID");
  EXPECT_EQ(found->Search_id, "S_MAIN");
  // The same call answered null before the entry was loaded. It looks only at what the session
  // holds, and now answers the loaded object.
  EXPECT_EQ(Find_Comp_Dict_With_Table(kSession, "01", id("SYSD")), found);

  // Every module entry of a module is saved as a system row.
  std::shared_ptr<O_Dict> other = module_entry("MOD2", id("M").substr(0, 8));
  EXPECT_EQ(Save_Module_Sys_Dicts(kSession, other->Module_Id), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + sys_dict_table_ + " WHERE DICT_ID = '" + id("MOD2") + "'"), 1);
  // A module without entries has nothing to save, which counts as success.
  EXPECT_EQ(Save_Module_Sys_Dicts(kSession, "NO_SUCH"), 0);
}

TEST_P(Dict_Load_Db_Test, IdFoundNowhereIsRecordedOncePerSession) {
  const std::string missing = id("MISSING");
  EXPECT_EQ(Get_Dict_By_Id(kSession, missing), nullptr);
  EXPECT_EQ(Get_Dict_By_Id(kSession, missing), nullptr);
  int lines = 0;
  // A recorded line is the session and the id joined by a semicolon. The comparison adds 1 for
  // each match, so two failed lookups must still add up to 1.
  for (const std::string& line : Unknown_Dict_Ids()) lines += line == std::string(kSession) + ";" + missing;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Is_Unknown_Dict_Recorded(kSession, missing));
  // The record belongs to one session: the same id is not marked as unknown for "S2".
  EXPECT_FALSE(Is_Unknown_Dict_Recorded("S2", missing));
  EXPECT_EQ(Get_Dict_By_Id(kSession, "  "), nullptr);
  // An unknown session has no entries at all.
  EXPECT_EQ(Get_Dict_By_Id("S9", missing), nullptr);
}

// The dictionary tables are read once for an id they do not hold (a screen
// asks for it on every save); a row this program writes for it is found.
TEST_P(Dict_Load_Db_Test, IdFoundNowhereIsReadOnceUntilARowIsWritten) {
  const std::string missing = id("ABSENT");
  {
    // The trace lives only inside its block, so the statements of this first lookup are not
    // counted in the next one. It must not be empty, or the check below would prove nothing.
    Db_Statement_Trace trace;
    EXPECT_EQ(Get_Dict_By_Id(kSession, missing), nullptr);
    EXPECT_FALSE(trace.statements().empty());
  }
  {
    Db_Statement_Trace trace;
    EXPECT_EQ(Get_Dict_By_Id(kSession, missing), nullptr);
    // The lookup by company makes use of the remembered miss as well and sends no statement.
    EXPECT_EQ(Get_Comp_Dict(kSession, "01", missing), nullptr);
    EXPECT_TRUE(trace.statements().empty());
  }
  O_Dict sys;
  sys.SetId(missing);
  sys.Caption().Assign("Absent A", "Absent L");
  // Saving has to drop the remembered miss for this id; otherwise the next lookup would go on
  // answering null without reading the new row.
  ASSERT_EQ(Save_Sys_Dict2Disk(kSession, "DS", sys), 0);
  O_Dict* found = Get_Dict_By_Id(kSession, missing);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Caption().LText(), "Absent L");
}

TEST_P(Dict_Load_Db_Test, PrefixChainLeadingBackEnds) {
  std::shared_ptr<O_Dict> first = module_entry("P1");
  std::shared_ptr<O_Dict> second = module_entry("P2");
  // The two entries name each other as prefix, a loop that would never end if every link were
  // followed.
  first->Prefix_Dict_Id = id("P2");
  second->Prefix_Dict_Id = id("P1");
  O_Dict* a = Get_Dict_By_Id(kSession, id("P1"));
  ASSERT_NE(a, nullptr);
  O_Dict* b = Get_Dict_By_Id(kSession, id("P2"));
  ASSERT_NE(b, nullptr);
  // The loop is cut at one link: P2 points to P1, and P1, which was asked for first, is left
  // without a prefix. Any walk along the prefixes then ends.
  EXPECT_EQ(b->Prefix_Dict(), a);
  EXPECT_EQ(a->Prefix_Dict(), nullptr);
  // The format of each can still render an empty code.
  EXPECT_NO_FATAL_FAILURE(a->Format().Get_Edit_Format());
}

TEST_P(Dict_Load_Db_Test, ModuleRowsOfACompanyAreLoaded) {
  dict_services_.comp = prefix_;  // rows of the test's own company
  std::shared_ptr<O_Dict> declared = module_entry("M1");
  declared->SetFld_Names_Arab("M1_ID");
  // M1 has both a declaration and a row, M2 only a row. Loading a module has to handle both kinds.
  for (const char* base : {"M1", "M2"}) {
    O_Dict row;
    row.SetId(id(base));
    row.session_id = kSession;
    row.Caption().Assign(std::string("Cap ") + base, "");
    ASSERT_EQ(Save_Dict2Disk(kSession, "DS", row), 0);
  }
  // Empty lists make sure that the entries found below come from the load and not from the saves.
  dict_services_.new_lists();
  EXPECT_EQ(Load_Module_Comp_Dicts(kSession, "DS", prefix_), 0);
  O_Dict* m1 = Find_Comp_Dict(kSession, prefix_, id("M1"));
  O_Dict* m2 = Find_Comp_Dict(kSession, prefix_, id("M2"));
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m1->Caption().AText(), "Cap M1");
  EXPECT_EQ(m1->Fld_Names_Arab(), "M1_ID");  // from the module entry
  EXPECT_EQ(m2->Comp_Id, prefix_);
  // A module with no rows for the company loads nothing and still answers 0.
  EXPECT_EQ(Load_Module_Comp_Dicts(kSession, "NONE", prefix_), 0);
}

TEST_P(Dict_Load_Db_Test, DefinitionRecordMakesAndSavesAnEntry) {
  O_Flds record;
  record.Add_Text_Fld("DICT_ID", id("DEF"));
  record.Add_Text_Fld("AFLD_NAME", "DEF_ID");
  record.Add_Text_Fld("ANAME", "Def A");
  record.Add_Text_Fld("LNAME", "Def L");
  record.Add_Text_Fld("AUTO_TYPE", "C");
  record.Add_Text_Fld("TABLE_INFO_NAME", "DEF_TBL");
  record.Add_Num_Fld("WIDTH", 8);
  // The definition record gives the status as a number, where 1 means voucher, unlike the letters
  // used in the dictionary rows.
  record.Add_Num_Fld("DICT_STATUS", 1);
  EXPECT_EQ(Save_Dict_Def_Flds(kSession, "DS", record), 0);
  // This lookup reads no table, so finding the entry shows that the definition was filed in the
  // session as well as saved.
  O_Dict* entry = Find_Comp_Dict(kSession, "01", id("DEF"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Status, dtVoucher);
  EXPECT_EQ(entry->Max_Width, 8);
  // The single WIDTH of 8 fills both the greatest width and the format length.
  EXPECT_EQ(entry->Format().Length(), 8);
  EXPECT_EQ(entry->Dict_Visible, kLogicTrue);
  EXPECT_EQ(entry->Obj_Name().LText(), "Def L");
  // The record has no caption columns, so the caption takes the name "Def A". Visibility has no
  // column either and comes out as true.
  EXPECT_EQ(entry->Caption().AText(), "Def A");
  EXPECT_EQ(entry->Module_Id, "DS");
  EXPECT_EQ(value_of("SELECT AUTO_TYPE FROM " + dict_table_ + " WHERE DICT_ID = '" + id("DEF") + "'"), "C");
  // The field is called TABLE_INFO_NAME in the record but is stored in the MASTER_TBL column.
  EXPECT_EQ(value_of("SELECT MASTER_TBL FROM " + dict_table_ + " WHERE DICT_ID = '" + id("DEF") + "'"), "DEF_TBL");
}

TEST_P(Dict_Load_Db_Test, RegisteredEntryGivesItsDefinitionToTheHeldOne) {
  auto first = std::make_shared<O_Dict>();
  first->SetId(id("REG"));
  EXPECT_EQ(Register_Session_Dict(kSession, "DS", first), 0);
  EXPECT_EQ(Find_Comp_Dict(kSession, "01", id("REG")), first.get());
  auto second = std::make_shared<O_Dict>();
  second->SetId(id("REG"));
  second->Caption().Assign("New", "");
  // The held object stays and takes over the new definition, so pointers handed out earlier remain
  // valid and show the caption "New". The second object is not filed.
  EXPECT_EQ(Register_Session_Dict(kSession, "DS", second), 0);
  EXPECT_EQ(Find_Comp_Dict(kSession, "01", id("REG")), first.get());
  EXPECT_EQ(first->Caption().AText(), "New");
}

TEST_P(Dict_Load_Db_Test, PendingScreensAreAppliedToTheirEntries) {
  std::shared_ptr<O_Dict> item = module_entry("FORMS");
  T_Pending_Module_Forms& pending = Pending_Module_Forms();
  // The pending lines are global, so they are copied here and put back right after the call,
  // before an assertion can leave the test early.
  const T_Pending_Module_Forms saved = pending;
  // The third line does not have three parts and the fourth names an unknown dictionary. Both are
  // passed over without stopping the lines that are good.
  pending.Forms = {id("FORMS") + ",ST,B_ONE", id("FORMS") + ",ST,B_TWO", "bad line", id("NONE") + ",ST,B_X"};
  pending.Search_Forms = {id("FORMS") + ",ST,S_ONE", id("FORMS") + ",ST,S_TWO"};
  Apply_Module_Forms(kSession);
  pending = saved;
  O_Dict* entry = Get_Dict_By_Id(kSession, id("FORMS"));
  ASSERT_NE(entry, nullptr);
  // Screens last to first, search screens first to last; the first line of
  // a module stays.
  EXPECT_EQ(entry->Modules_Forms(), (TStringList{"ST,B_TWO"}));
  EXPECT_EQ(entry->Modules_Search_Forms(), (TStringList{"ST,S_ONE"}));
}

TEST_P(Dict_Load_Db_Test, KeyFieldsOfCatalogueTables) {
  std::shared_ptr<O_Dict> dict = module_entry("KEYS");
  dict->SetFld_Names_Arab("BR_ID;ITEM_ID");
  dict->Init_Value().SetAsText("07");
  O_Table_Info* info = Create_Table_Info(prefix_ + "KEYS");
  entries_.push_back(info);
  info->SetDict_Id(id("KEYS"));

  O_Flds flds;
  // Both names of the dictionary key become fields. The initial value "07" goes to BR_ID, while
  // for ITEM_ID only its presence is checked.
  EXPECT_EQ(Add_Table_Key_Flds(kSession, info, flds), kLogicTrue);
  EXPECT_EQ(flds.get_text("BR_ID"), "07");
  EXPECT_NE(flds.Fld_Is_Exist("ITEM_ID"), nullptr);

  // With this event set, Add_Table_Key_Flds takes the keys from it alone: the result is the one
  // field DOC_NO, without the dictionary's two.
  info->Master_Keys_Event = [](O_Flds& keys) { keys.Add_Text_Fld("DOC_NO", "9"); };
  O_Flds master;
  EXPECT_EQ(Add_Table_Key_Flds(kSession, info, master), kLogicTrue);
  EXPECT_EQ(master.count(), 1);
  O_Flds all;
  all.Add_Text_Fld("BR_ID", "KEEP");
  // This variant joins both sources: BR_ID and ITEM_ID from the dictionary and DOC_NO from the
  // event make 3. A field that is already there keeps its value, so BR_ID stays KEEP and is not
  // doubled.
  EXPECT_EQ(Add_All_Table_Key_Flds(kSession, info, all), kLogicTrue);
  EXPECT_EQ(all.count(), 3);
  EXPECT_EQ(all.get_text("BR_ID"), "KEEP");
  // A null table is answered with false and is not an error that stops the caller.
  EXPECT_EQ(Add_Table_Key_Flds(kSession, nullptr, all), kLogicFalse);
}

// Each TEST_P above runs once per engine, so SQL written in these tests has to be valid on both.
INSTANTIATE_TEST_SUITE_P(Engines, Dict_Load_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb), engine_name);

}  // namespace
}  // namespace vdo
