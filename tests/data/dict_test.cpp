// Dictionary entries: ids, key fields, filters, screens, events, captions,
// permission letters and copying.
#include "data/dict.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/number.h"
#include "data/table_info.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// A session "S1" with user "7", a parameter map and a caption table.
class Dict_Services : public Test_Services {
 public:
  // Tests change this before they ask an entry for its user prefix; the entry reads it through its
  // session_id, so only entries of session "S1" see it.
  std::string user = "7";
  // Parameters set here win over the base class's answers and hold for any session id, because the
  // lookup below goes by parameter id alone.
  std::map<std::string, std::string> params;
  // Caption key to its two texts: first is what Get_Caption_AText gives, second what
  // Get_Caption_LText gives.
  std::map<std::string, std::pair<std::string, std::string>> captions;

  std::string Get_Session_User_Id(const std::string& id) override { return id == "S1" ? user : ""; }
  std::string Get_Main_Param_Text(const std::string& id, const std::string& param_id) override {
    auto it = params.find(param_id);
    return it != params.end() ? it->second : Test_Services::Get_Main_Param_Text(id, param_id);
  }
  // A key that is not in the table gives back the caller's default, so an entry with an unknown
  // caption key can keep the text it already has.
  std::string Get_Caption_AText(const std::string& key, const std::string& def) override {
    auto it = captions.find(key);
    return it != captions.end() ? it->second.first : def;
  }
  std::string Get_Caption_LText(const std::string& key, const std::string& def) override {
    auto it = captions.find(key);
    return it != captions.end() ? it->second.second : def;
  }
};

// Registers its own services before each test and puts the earlier ones back afterwards.
// GoogleTest builds a new fixture object for each test, so users, parameters and captions set in
// one test do not reach the next.
class Dict_Test : public ::testing::Test {
 protected:
  // The registration takes the address of a member, so TearDown has to restore the earlier
  // services before this object is destroyed.
  void SetUp() override { previous_ = Register_Test_Services(&services_); }
  void TearDown() override { Restore_Test_Services(previous_); }

  // An entry with key columns BR_ID;ITEM_ID and the init value given.
  static void branch_items(O_Dict& d, const std::string& init) {
    // The last name, ITEM_ID, is the code column and the names before it are fixed columns. An
    // init of "01" therefore gives one value for one fixed column, BR_ID; an empty init leaves
    // BR_ID out of the filters.
    d.SetId("ST_ITEM");
    d.SetFld_Names_Arab("BR_ID;ITEM_ID");
    d.Init_Value().SetAsText(init);
  }

  // "NAME=value" of each field.
  static std::vector<std::string> fields(const O_Flds& flds) {
    // The fields keep their order, so a comparison with an expected list checks the order of the
    // columns as well as their values.
    std::vector<std::string> out;
    for (int i = 0; i < flds.count(); ++i) out.push_back(flds.Get(i)->Name() + "=" + flds.Get(i)->AsText());
    return out;
  }

  Dict_Services services_;
  Saved_Services previous_;
};

TEST_F(Dict_Test, IdsAreUpperCasedAndCleaned) {
  struct Row {
    const char* name;
    std::string given, raw, id;
  };
  // raw_Id is only upper-cased, while Id also turns blank, dash and dot into underscores. The
  // Arabic literals are split in two because 'a' and 'A' are hex digits: written in one piece,
  // "\xE1a" would be read as a single escape.
  const std::vector<Row> rows = {
      {"blank and dash become underscores", "ab-c 1", "AB-C 1", "AB_C_1"},
      {"plain id upper-cased", "st_item", "ST_ITEM", "ST_ITEM"},
      {"Arabic letters stay", "\xC7\xE1" "a.b", "\xC7\xE1" "A.B", "\xC7\xE1" "A_B"},
  };
  for (const Row& r : rows) {
    O_Dict d;
    d.SetId(r.given);
    EXPECT_EQ(d.raw_Id(), r.raw) << r.name;
    EXPECT_EQ(d.Id(), r.id) << r.name;
  }
  // SetName leaves the name's case alone, yet the id follows from it in upper case without a call
  // to SetId.
  O_Dict named;
  named.SetName("ar_cust");
  EXPECT_EQ(named.Name(), "ar_cust");
  EXPECT_EQ(named.Id(), "AR_CUST");
}

TEST_F(Dict_Test, NewEntryDefaults) {
  O_Dict d;
  EXPECT_EQ(d.Comp_Id, "NO");
  EXPECT_EQ(d.Status, dtBasic);
  EXPECT_EQ(d.Ctrl_Mode(), CONTROL_IS_UNKNOWN);
  EXPECT_EQ(d.Auto_Number(), kLogicFalse);
  EXPECT_EQ(d.Check_Length, kLogicTrue);
  EXPECT_EQ(d.prefix_for_auto_num, kLogicTrue);
  EXPECT_EQ(d.user_prefix, dupNone);
  EXPECT_EQ(d.user_prefix_width, 4);
  EXPECT_EQ(d.Data_Type(), IS_TEXT);
  EXPECT_EQ(d.Dict_Perm().PermAsText(), "");
  EXPECT_EQ(d.Table_Info(), nullptr);
  // Auto_Number has no setter call here: choosing a numbering type is enough to turn its answer
  // from false to true.
  d.Auto_Type = atYearly;
  EXPECT_EQ(d.Auto_Number(), kLogicTrue);
}

TEST_F(Dict_Test, ControlModeFallsBackOnTheControlLetter) {
  struct Row {
    const char* name;
    T_Control_Mode stored;
    char letter;
    T_Control_Mode expected;
  };
  // The letter is looked at only while the stored mode is CONTROL_IS_UNKNOWN. 'H' and 'R' then
  // give a mode, 'E' leaves it unknown, and a stored CONTROL_IS_EDITED is not overruled by 'H'.
  const std::vector<Row> rows = {
      {"hidden letter", CONTROL_IS_UNKNOWN, 'H', CONTROL_IS_HIDDEN},
      {"read-only letter", CONTROL_IS_UNKNOWN, 'R', CONTROL_IS_DISPLAYED},
      {"edit letter", CONTROL_IS_UNKNOWN, 'E', CONTROL_IS_UNKNOWN},
      {"stored mode wins", CONTROL_IS_EDITED, 'H', CONTROL_IS_EDITED},
  };
  for (const Row& r : rows) {
    O_Dict d;
    d.SetCtrl_Mode(r.stored);
    d.Dict_Perm().Set_Perm_Item(kPerm_Ctrl_Item, r.letter);
    EXPECT_EQ(d.Ctrl_Mode(), r.expected) << r.name;
  }
}

TEST_F(Dict_Test, KeyFieldsTakeInitValuesOnlyWhenOnePerFixedColumn) {
  struct Row {
    const char* name;
    std::string id, names, init;
    std::vector<std::string> expected;
  };
  // Fixed columns are added only when there is exactly one init value fewer than there are names.
  // With BR_ID;ITEM_ID, "01" is one value for one fixed column and gives BR_ID=01; "01;02" is one
  // too many, so BR_ID is dropped altogether and only the code column, ITEM_ID=X, remains.
  const std::vector<Row> rows = {
      {"one value per fixed column", "ST_ITEM", "BR_ID;ITEM_ID", "01", {"BR_ID=01", "ITEM_ID=X"}},
      {"as many values as names", "ST_ITEM", "BR_ID;ITEM_ID", "01;02", {"ITEM_ID=X"}},
      {"no init value", "ST_ITEM", "BR_ID;ITEM_ID", "", {"ITEM_ID=X"}},
      {"no key columns", "ST_ITEM", "", "01", {}},
      {"user-defined entry carries its company", "DICT_COLOR", "COLOR_ID", "", {"COMP_ID=05", "COLOR_ID=X"}},
  };
  for (const Row& r : rows) {
    O_Dict d;
    d.SetId(r.id);
    // Set for every row, but it shows only in the row whose id begins with DICT_, where COMP_ID
    // comes ahead of the key columns.
    d.Comp_Id = "05";
    d.SetFld_Names_Arab(r.names);
    d.Init_Value().SetAsText(r.init);
    EXPECT_EQ(fields(*d.Key_Flds("X")), r.expected) << r.name;
  }
}

TEST_F(Dict_Test, KeyNameListsSplitTrimmedAndJoin) {
  O_Dict d;
  // Blanks around each name go and its case stays. The code column is the last name of the list,
  // and LFld_Name does not fall back on this list.
  d.SetFld_Names_Arab(" br_id ; ITEM_ID ");
  EXPECT_EQ(d.AFld_Name_List(), (TStringList{"br_id", "ITEM_ID"}));
  EXPECT_EQ(d.Fld_Names_Arab(), "br_id;ITEM_ID");
  EXPECT_EQ(d.AFld_Name(), "ITEM_ID");
  EXPECT_EQ(d.LFld_Name(), "");
}

TEST_F(Dict_Test, DictFilterAndValidFilter) {
  struct Row {
    const char* name;
    std::string init, extra, alias;
    T_Logic use_prefix;
    std::string prefix;
    T_Logic disable;
    std::string expected;
  };
  // The parts come in a set order: fixed columns, prefix filter, extra filter, joined inside one
  // pair of parentheses, and an absent part leaves no stray "and". The disable flag removes the
  // prefix filter only. In the last row "P_%" becomes "P!_!%" and then gets the closing "%" of the
  // Like pattern; the ESCAPE clause appears only when something was escaped, so "P1%" goes without
  // it.
  const std::vector<Row> rows = {
      {"fixed column with its value", "01", "", "A", '0', "", '0', "(A.BR_ID = \"01\")"},
      {"alias with its dot", "01", "", "A.", '0', "", '0', "(A.BR_ID = \"01\")"},
      {"no alias", "01", "", "", '0', "", '0', "(BR_ID = \"01\")"},
      {"extra filter inside", "01", "X.Y=1", "A", '0', "", '0', "(A.BR_ID = \"01\" and X.Y=1)"},
      {"the extra filter holds also alone", "", "X.Y=1", "A", '0', "", '0', "(X.Y=1)"},
      {"the extra filter after the prefix filter", "", "X.Y=1", "A", '1', "P1", '0',
       "(A.ITEM_ID Like \"P1%\" and X.Y=1)"},
      {"prefix filter", "01", "", "A", '1', "P1", '0', "(A.BR_ID = \"01\" And A.ITEM_ID Like \"P1%\")"},
      {"prefix filter disabled", "01", "", "A", '1', "P1", '1', "(A.BR_ID = \"01\")"},
      {"prefix filter alone", "", "", "A", '1', "P1", '0', "(A.ITEM_ID Like \"P1%\")"},
      {"quote in a value is doubled", "0\"1", "", "A", '0', "", '0', "(A.BR_ID = \"0\"\"1\")"},
      {"wildcards of the prefix escaped", "", "", "A", '1', "P_%", '0',
       "(A.ITEM_ID Like \"P!_!%%\" ESCAPE \"!\")"},
  };
  for (const Row& r : rows) {
    O_Dict d;
    branch_items(d, r.init);
    d.Extra_Filter = r.extra;
    d.Use_System_Prefix = r.use_prefix;
    d.System_Prefix = r.prefix;
    EXPECT_EQ(d.Dict_Filter(r.alias, r.disable), r.expected) << r.name;
  }

  O_Dict d;
  branch_items(d, "01");
  // The valid filter is the dictionary filter followed by one comparison per key field, which is
  // why BR_ID = "01" stands in it twice. The flag '1' leaves out the prefix filter.
  EXPECT_EQ(d.Dict_Valid_Filter("X", "A", '1'), "(A.BR_ID = \"01\") AND A.BR_ID = \"01\" AND A.ITEM_ID = \"X\"");
  d.Init_Value().SetAsText("");
  // Without an init value the dictionary filter is empty and its "AND" goes with it. An empty code
  // is still compared, so the condition is not dropped.
  EXPECT_EQ(d.Dict_Valid_Filter("", "A", '1'), "A.ITEM_ID = \"\"");
  // Fields added by the handler become conditions like the fixed columns and get the alias too.
  // The init value is empty by now, so CAT_ID is the only condition.
  d.Filter_Flds_Event = [](O_Flds& flds) { flds.Add_Text_Fld("CAT_ID", "C9"); };
  EXPECT_EQ(d.Dict_Filter("A", '1'), "(A.CAT_ID = \"C9\")");
}

// Column names come from dictionary rows: one that is not a name never
// reaches SQL text, and the filter then matches no row rather than every
// row.
TEST_F(Dict_Test, FiltersOfAColumnThatIsNoNameMatchNothing) {
  struct Row {
    const char* name;
    std::string names;
    std::string init;
    T_Logic use_prefix;
  };
  // Each row brings the bad name in by another way: as a fixed column that has a value, or as the
  // code column that the prefix filter uses. In the last row the empty first name still counts as
  // the fixed column that takes "01".
  const std::vector<Row> rows = {
      {"fixed key column", "BR_ID = BR_ID OR 1;ITEM_ID", "01", '0'},
      {"code column under the prefix filter", "BR_ID;ITEM_ID\"", "01", '1'},
      {"code column alone under the prefix filter", "ITEM_ID) OR (1", "", '1'},
      {"empty column name", ";ITEM_ID", "01", '0'},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    O_Dict d;
    d.SetFld_Names_Arab(r.names);
    d.Init_Value().SetAsText(r.init);
    d.Use_System_Prefix = r.use_prefix;
    d.System_Prefix = "P1";
    EXPECT_EQ(d.Dict_Filter("A", '0'), "(1 = 0)");
    // The prefix filter is off in this call, so in the two code-column rows the bad name comes in
    // through the key comparison instead. The whole text becomes the condition that matches
    // nothing, with no further comparison added to it.
    EXPECT_EQ(d.Dict_Valid_Filter("X", "A", '1'), "(1 = 0)");
  }
  O_Dict d;
  branch_items(d, "01");
  d.Filter_Flds_Event = [](O_Flds& flds) { flds.Add_Text_Fld("CAT ID", "C9"); };
  EXPECT_EQ(d.Dict_Filter("A", '1'), "(1 = 0)") << "a filter field of the event";
  EXPECT_TRUE(Is_Dict_Column_Name("ITEM_ID"));
  EXPECT_FALSE(Is_Dict_Column_Name(""));
  // A dotted name is refused because the alias is passed separately and joined to the column by
  // the filter itself.
  EXPECT_FALSE(Is_Dict_Column_Name("A.ITEM_ID"));
}

TEST_F(Dict_Test, PrefixFilterOnlyWithoutSiteField) {
  O_Dict d;
  branch_items(d, "");
  d.session_id = "S1";
  d.Use_System_Prefix = kLogicTrue;
  d.System_Prefix = "P1";
  EXPECT_EQ(d.Get_dict_Prefix_Filter("B"), "B.ITEM_ID Like \"P1%\"");
  // This parameter alone empties the filter; the entry's own switch and prefix are unchanged.
  services_.params["_ADD_SITE_FLD"] = "1";
  EXPECT_EQ(d.Get_dict_Prefix_Filter("B"), "");
  d.Use_System_Prefix = kLogicFalse;
  EXPECT_EQ(d.Get_dict_System_Prefix(), "");
}

TEST_F(Dict_Test, ModuleScreens) {
  // The payables-account entry as the purchases module declares it.
  O_Dict d;
  d.SetId("AP_AC");
  d.Form_id = "B_AP_AC";
  d.Search_id = "S_AP_AC";
  // Each item is "module,form". The module is matched without regard to case, and an unlisted or
  // empty module gets Form_id. Search screens have a list of their own, so PU still gets the plain
  // Search_id although it has a form here.
  d.SetModules_Forms({"PU,B_PU_AP_AC", "LC,B_PU_AP_AC"});
  EXPECT_EQ(d.Module_Form_Id("PU"), "B_PU_AP_AC");
  EXPECT_EQ(d.Module_Form_Id("pu"), "B_PU_AP_AC");
  EXPECT_EQ(d.Module_Form_Id("GL"), "B_AP_AC");
  EXPECT_EQ(d.Module_Form_Id(""), "B_AP_AC");
  EXPECT_EQ(d.Module_Search_Form_Id("PU"), "S_AP_AC");

  // PU is already listed, so this call changes nothing and B_PU_AP_AC stays; GL is new and goes to
  // the end.
  d.Add_Module_Form("pu", "B_OTHER");
  d.Add_Module_Form("GL", "B_GL_AP_AC");
  d.Add_Module_Search_Form("GL", "S_GL_AP_AC");
  EXPECT_EQ(d.Modules_Forms(), (TStringList{"PU,B_PU_AP_AC", "LC,B_PU_AP_AC", "GL,B_GL_AP_AC"}));
  EXPECT_EQ(d.Module_Search_Form_Id("GL"), "S_GL_AP_AC");

  // Without screens of its own, an entry with a master table gets the
  // screens named after it.
  O_Table_Info table;
  O_Dict v;
  v.SetId("SA_INV");
  EXPECT_EQ(v.Module_Form_Id("SA"), "");
  v.SetMaster_Table_Info(&table);
  EXPECT_EQ(v.Module_Form_Id("SA"), "B_SA_INV");
  EXPECT_EQ(v.Module_Search_Form_Id("SA"), "S_SA_INV");
  // The first letter of the derived form name follows the status: B_SA_INV for a basic entry,
  // T_SA_INV for a voucher.
  v.Status = dtVoucher;
  EXPECT_EQ(v.Module_Form_Id("SA"), "T_SA_INV");
}

TEST_F(Dict_Test, MasterTablePropertiesFollowTheCatalogueEntry) {
  O_Table_Info table;
  table.SetName("ST_ITEM_TBL");
  table.SetTable_Id("IT");
  table.SetDB_Type(SDATA_DB_TYPE);
  O_Dict d;
  // The entry's own database type counts only until a master table is attached; from then on the
  // table's type is the answer. The table id works the other way round: one set on the entry,
  // "OWN" below, wins over the table's "IT".
  d.SetDB_Type(DATA_DB_TYPE);
  EXPECT_EQ(d.DB_Type(), DATA_DB_TYPE);
  d.SetMaster_Table_Info(&table);
  EXPECT_EQ(d.master_Table_Info_Name(), "ST_ITEM_TBL");
  EXPECT_EQ(d.Master_Table_Id(), "IT");
  EXPECT_EQ(d.DB_Type(), SDATA_DB_TYPE);
  d.SetMaster_Table_Id("OWN");
  EXPECT_EQ(d.Master_Table_Id(), "OWN");
}

TEST_F(Dict_Test, UserPrefixFitsTheWidth) {
  struct Row {
    const char* name;
    T_dict_user_prefix_type type;
    int width;
    std::string user, expected;
  };
  // With width 4, "7" is filled with zeros on the left to "0007" and "123456" loses its first two
  // characters. Width 0 means no fitting at all, and dupNone gives an empty prefix even though the
  // session has a user.
  const std::vector<Row> rows = {
      {"short id padded", dupUser, 4, "7", "0007"},
      {"long id keeps its last characters", dupUser, 4, "123456", "3456"},
      {"exact width", dupUser, 4, "1234", "1234"},
      {"no width", dupUser, 0, "123456", "123456"},
      {"no user prefix", dupNone, 4, "7", ""},
  };
  for (const Row& r : rows) {
    services_.user = r.user;
    O_Dict d;
    // The user is looked up by this id; the test services answer an empty user for any session but
    // "S1".
    d.session_id = "S1";
    d.user_prefix = r.type;
    d.user_prefix_width = r.width;
    EXPECT_EQ(d.get_dict_user_prefix(), r.expected) << r.name;
  }
}

TEST_F(Dict_Test, AdjustTextPadsCodesOfThePrefix) {
  struct Row {
    const char* name;
    std::string text;
    T_Logic pad;
    T_Format_Type type;
    std::string expected;
  };
  // The length counts the prefix: 8 less the 2 of "IN" leaves 6 places, so "45" becomes "000045".
  // A text without the prefix or a segmented format is not padded.
  const std::vector<Row> rows = {
      {"padded after the prefix", "IN45", '1', ftNone, "IN000045"},
      {"trimmed first", " IN45 ", '1', ftNone, "IN000045"},
      {"other prefix left alone", "XY45", '1', ftNone, "XY45"},
      {"no padding", "IN45", '0', ftNone, "IN45"},
      {"segmented left alone", "IN45", '1', ftSegmented, "IN45"},
  };
  for (const Row& r : rows) {
    O_Dict d;
    d.Format().SetPrefix("IN");
    d.Format().SetLength(8);
    d.Format().SetPad_Zero(r.pad);
    d.Format_Type = r.type;
    std::string text = r.text;
    // The result tells whether a handler took over, not whether the text changed: it is false even
    // for the rows that were padded.
    EXPECT_EQ(d.DoAdjust_Text(text), kLogicFalse) << r.name;
    EXPECT_EQ(text, r.expected) << r.name;
  }

  O_Dict d;
  d.Format().SetLength(4);
  d.Format().SetPad_Zero(kLogicTrue);
  std::string text = "7";
  EXPECT_EQ(d.DoAdjust_Text(text), kLogicFalse);
  EXPECT_EQ(text, "0007");
  // On an entry with automatic numbering an empty code stays empty instead of being padded to
  // "0000".
  d.Auto_Type = atContinous;
  text = "";
  EXPECT_EQ(d.DoAdjust_Text(text), kLogicFalse);
  EXPECT_EQ(text, "");
  // The handler replaces the padding: length 4 and zero padding are still set, yet it receives
  // "5", not "0005", and its result is not padded either.
  d.Adjust_Text_Event = [](std::string& t) { t = "<" + t + ">"; };
  text = "5";
  EXPECT_EQ(d.DoAdjust_Text(text), kLogicTrue);
  EXPECT_EQ(text, "<5>");
}

TEST_F(Dict_Test, EventsAnswerOneWithoutHandler) {
  O_Dict d;
  std::string filter = "F";
  EXPECT_EQ(d.DoValidate("X"), kLogicTrue);
  EXPECT_EQ(d.DoPreValidate("X"), kLogicTrue);
  EXPECT_EQ(d.DoSearch_Filter("A", filter), kLogicFalse);
  EXPECT_EQ(filter, "F");
  // The handler gets the entry itself and answers through the reference, so it needs no captured
  // pointer that a copied entry would leave pointing at the old one.
  d.Validate = [](O_Dict& dict, const std::string& value, T_Logic& result) {
    result = Bool2Logic(value == dict.Id());
  };
  d.SetId("OK");
  EXPECT_EQ(d.DoValidate("OK"), kLogicTrue);
  EXPECT_EQ(d.DoValidate("NO"), kLogicFalse);
  d.Search_Filter_Event = [](const std::string& alias, std::string& f) { f += " and " + alias + ".X=1"; };
  // True here means that a handler ran and may have extended the filter in place; without one the
  // answer is false and the filter is left as it was.
  EXPECT_EQ(d.DoSearch_Filter("A", filter), kLogicTrue);
  EXPECT_EQ(filter, "F and A.X=1");
}

TEST_F(Dict_Test, DefaultValueCountsWhenItDiffersFromAnEmptyCode) {
  O_Dict d;
  EXPECT_EQ(d.Has_Default_Value(), kLogicFalse);
  d.Dict_Default_Value().SetAsText("  ");
  EXPECT_EQ(d.Has_Default_Value(), kLogicFalse);
  d.Dict_Default_Value().SetAsText("A1");
  EXPECT_EQ(d.Has_Default_Value(), kLogicTrue);
  O_Table_Info table;
  d.SetMaster_Table_Info(&table);
  // Once a master table is attached, a code of zeros counts as empty, just as blanks do.
  d.Dict_Default_Value().SetAsText("000");
  EXPECT_EQ(d.Has_Default_Value(), kLogicFalse);
}

TEST_F(Dict_Test, CaptionsFromTheCaptionTable) {
  services_.captions["CAP_ITEM"] = {"\xD5\xE4\xDD", "Item"};
  O_Dict d;
  d.Caption().Assign("a", "b");
  d.Obj_Name().Assign("c", "d");
  d.Caption_Id = "CAP_ITEM";
  // This key is not in the caption table, so the object name keeps the text assigned above, while
  // the caption, whose key is found, is replaced in both languages.
  d.Caption_Obj_Id = "UNKNOWN_KEY";
  d.Set_Dict_Captions();
  EXPECT_EQ(d.Caption().AText(), "\xD5\xE4\xDD");
  EXPECT_EQ(d.Caption().LText(), "Item");
  EXPECT_EQ(d.Obj_Name().LText(), "d");

  // With this parameter at "0" the caption table is not used: CAP_ITEM is still in it, but the
  // caption keeps "b".
  services_.params["S_USE_CAPTION_TEXT"] = "0";
  O_Dict off;
  off.Caption().Assign("a", "b");
  off.Caption_Id = "CAP_ITEM";
  off.Set_Dict_Captions();
  EXPECT_EQ(off.Caption().LText(), "b");
}

TEST_F(Dict_Test, LanguageListsFollowTheTexts) {
  O_Dict d;
  d.Caption().Assign("ar", "");
  EXPECT_EQ(d.lang_captions().get_language_text(ARABIC), "ar");
  // The empty Latin text gets no item in the list, so one language is counted, not two.
  EXPECT_EQ(d.lang_captions().count(), 1);
  o_language_text_list names;
  names.set_language_text(LATIN, "Items");
  // In the other direction a language missing from the list gives an empty text.
  d.Setlang_obj_names(names);
  EXPECT_EQ(d.Obj_Name().LText(), "Items");
  EXPECT_EQ(d.Obj_Name().AText(), "");
}

TEST_F(Dict_Test, PermissionLetters) {
  struct Row {
    const char* name;
    std::string before, written, read;
  };
  // Writing adds to the letters already there, so "A" followed by "H" reads "AH". Reading goes by
  // item position and not by the order written: "RPDCUAZ" comes back as "AUDCPZR".
  const std::vector<Row> rows = {
      {"unknown letter ignored", "", "AUX", "AU"},
      {"control letter added", "A", "H", "AH"},
      {"customise reports is item 7", "", "ZC", "CZ"},
      {"lower case ignored", "", "au", ""},
      {"every right", "", "RPDCUAZ", "AUDCPZR"},
  };
  for (const Row& r : rows) {
    O_Access_Perm perm;
    perm.SetPermAsText(r.before);
    perm.SetPermAsText(r.written);
    EXPECT_EQ(perm.PermAsText(), r.read) << r.name;
  }
  O_Access_Perm perm;
  perm.SetPermAsText("ADH");
  EXPECT_EQ(perm.Get_Perm_Item(ptDEL_PERM), 'D');
  EXPECT_EQ(perm.Get_Perm_Item(kPerm_Ctrl_Item), 'H');
  EXPECT_EQ(perm.Get_Perm_Item(21), '0');
  O_Access_Perm copy;
  copy.Assign(perm);
  EXPECT_EQ(copy.PermAsText(), "ADH");
  perm.Init_Perm();
  EXPECT_EQ(perm.PermAsText(), "");
}

TEST_F(Dict_Test, AssignMakesACompanyCopyOfAModuleEntry) {
  O_Table_Info table;
  table.SetName("ST_ITEM_TBL");
  O_Dict module;
  module.SetId("st-item");
  module.Module_Id = "ST";
  module.Caption().Assign("ca", "cl");
  module.Obj_Name().Assign("oa", "ol");
  module.SetFld_Names_Arab("BR_ID;ITEM_ID");
  module.Init_Value().SetAsText("01");
  module.Format().SetPrefix("IT");
  module.Format().SetPad_Zero(kLogicTrue);
  module.Auto_Type = atYearly;
  module.Form_id = "B_ST_ITEM";
  module.SetModules_Forms({"SA,B_SA_ITEM"});
  module.SetMaster_Table_Info(&table);
  module.Dict_Perm().SetPermAsText("AU");
  module.add_user_secured_code("X1");
  module.Date_Fld_Name = "ITEM_DATE";

  O_Dict copy;
  // Set before the copy, so that the two halves of the name take different ways: the empty Arabic
  // one is filled from the module entry, the Latin one is kept.
  copy.Obj_Name().SetLText("own");
  copy.Assign(module);
  EXPECT_EQ(copy.raw_Id(), "ST-ITEM");
  EXPECT_EQ(copy.Id(), "ST_ITEM");
  EXPECT_EQ(copy.Module_Id, "ST");
  EXPECT_EQ(copy.Caption().LText(), "cl");
  EXPECT_EQ(copy.Obj_Name().AText(), "oa");
  EXPECT_EQ(copy.Obj_Name().LText(), "own");  // only empty names are taken
  EXPECT_EQ(copy.Fld_Names_Arab(), "BR_ID;ITEM_ID");
  EXPECT_EQ(copy.Init_Value().AsText(), "01");
  EXPECT_EQ(copy.Format().Prefix(), "IT");
  EXPECT_EQ(copy.Format().Pad_Zero(), kLogicTrue);
  EXPECT_EQ(copy.Auto_Number(), kLogicTrue);
  EXPECT_EQ(copy.Module_Form_Id("SA"), "B_SA_ITEM");
  // The copy refers to the same table object and not to a duplicate, so the table has to outlive
  // both entries.
  EXPECT_EQ(copy.Table_Info(), &table);
  EXPECT_EQ(copy.master_Table_Info_Name(), "ST_ITEM_TBL");
  EXPECT_EQ(copy.Dict_Perm().PermAsText(), "AU");
  EXPECT_EQ(copy.User_Secured_Codes(), TStringList{"X1"});
  EXPECT_EQ(copy.Date_Fld_Name, "ITEM_DATE");
  EXPECT_EQ(copy.is_assigned(), kLogicTrue);
  EXPECT_EQ(copy.is_module_assigned(), kLogicTrue);
  EXPECT_EQ(copy.is_load_from_disk(), kLogicFalse);

  // A later copy without a date column keeps the one it has.
  O_Dict other;
  other.SetId("ST_ITEM");
  copy.Assign(other);
  EXPECT_EQ(copy.Date_Fld_Name, "ITEM_DATE");

  O_Dict extra;
  extra.Assign_extra_data_from(module);
  EXPECT_EQ(extra.Date_Fld_Name, "ITEM_DATE");
  EXPECT_EQ(extra.Id(), "");
}

TEST_F(Dict_Test, CompanyAndMainEntryCopies) {
  O_Dict comp;
  comp.SetId("ST_ITEM");
  comp.Comp_Id = "05";
  comp.Obj_Name().Assign("oa", "ol");
  comp.Has_Alternate = kLogicTrue;
  comp.Use_System_Prefix = kLogicTrue;
  comp.System_Prefix = "P1";
  comp.Form_id = "B_X";
  O_Dict to;
  to.Obj_Name().Assign("x", "y");
  // Unlike Assign, this copy overwrites names that are already filled, so "x" and "y" are lost,
  // and it does not mark the entry as assigned.
  to.Assign_From_Comp_Dict(comp);
  EXPECT_EQ(to.Id(), "ST_ITEM");
  EXPECT_EQ(to.Comp_Id, "05");
  EXPECT_EQ(to.Obj_Name().LText(), "ol");
  EXPECT_EQ(to.Has_Alternate, kLogicTrue);
  EXPECT_EQ(to.System_Prefix, "P1");
  EXPECT_EQ(to.Form_id, "");  // screens are not a company setting
  EXPECT_EQ(to.is_assigned(), kLogicFalse);

  O_Dict main;
  main.SetFld_Names_Arab("ITEM_ID");
  main.Name_AFld_Name = "ANAME";
  main.Search_id = "S_ST_ITEM";
  // An entry without a handler would answer true, so the false answer of the follower below shows
  // that the handler was copied as well.
  main.Validate = [](O_Dict&, const std::string&, T_Logic& r) { r = kLogicFalse; };
  O_Dict follower;
  follower.SetId("ST_ITEM2");
  follower.Assign_From_main_Dict(main);
  EXPECT_EQ(follower.Id(), "ST_ITEM2");
  EXPECT_EQ(follower.AFld_Name(), "ITEM_ID");
  EXPECT_EQ(follower.Name_AFld_Name, "ANAME");
  EXPECT_EQ(follower.Search_id, "S_ST_ITEM");
  EXPECT_EQ(follower.DoValidate("A"), kLogicFalse);
}

TEST_F(Dict_Test, FormatSettingsOfTheEntry) {
  // Declared before d because d keeps the address of this entry's format; locals are destroyed in
  // reverse order, so d goes first.
  O_Dict prefix_entry;
  prefix_entry.Format().SetLength(3);
  O_Dict d;
  // One call sets the type of both the format and the init value, which keeps the two in step.
  d.SetData_Type(IS_NUMBER);
  EXPECT_EQ(d.Format().data_type(), IS_NUMBER);
  EXPECT_EQ(d.Init_Value().Data_Type(), IS_NUMBER);
  d.SetPrefix_Dict(&prefix_entry);
  EXPECT_EQ(d.Format().Prefix_Format(), &prefix_entry.Format());
  d.Setdont_adjust_text(true);
  EXPECT_TRUE(d.Format().dont_adjust_text());

  auto segment = std::make_unique<O_Segment>();
  segment->SetRelated_Dict("ST_COLOR");
  segment->SetShow_Type("N");
  segment->SetAuto_Serial(kLogicTrue);
  // The entry takes ownership; segment is null after the move and must not be used again.
  d.Add_Segment(std::move(segment));
  EXPECT_EQ(fields(*d.Segment2Flds(0)),
            (std::vector<std::string>{"RELATED_DICT=ST_COLOR", "SHOW_TYPE=N", "AUTO_SERIAL=1", "OBJ_ADD=0"}));
  // An index past the last segment gives an empty field list, not a null pointer.
  EXPECT_EQ(d.Segment2Flds(1)->count(), 0);
}

TEST_F(Dict_Test, OtherColumnsAndNames) {
  O_Dict d;
  d.SetId("SA_AREA");
  d.SetFld_Names_Arab("AREA_ID");
  EXPECT_EQ(d.ADD_Fld_name(), "DA_SA_AREA");
  // The name is chosen in three steps: one set on the entry wins, then "DA_" plus the id when
  // is_distr is on, and otherwise the key column.
  EXPECT_EQ(d.Trans_Fld_Name(), "AREA_ID");
  d.is_distr = kLogicTrue;
  EXPECT_EQ(d.Trans_Fld_Name(), "DA_SA_AREA");
  d.SetTrans_Fld_Name("OWN");
  EXPECT_EQ(d.Trans_Fld_Name(), "OWN");
  EXPECT_EQ(d.Is_Dict_User_Defined(), kLogicFalse);
  d.SetId(O_Dict::User_Dict_Id("COLOR"));
  EXPECT_EQ(d.Id(), "DICT_COLOR");
  EXPECT_EQ(d.Is_Dict_User_Defined(), kLogicTrue);

  O_Flds to;
  to.Add_Text_Fld("QTY", "1");
  // The entry's fields go after those already in the target. COMP_ID is among them because the id
  // now begins with DICT_, and it carries the default company "NO"; changing the id did not clear
  // the key column AREA_ID.
  d.Add_Added_Flds(to);
  EXPECT_EQ(fields(to), (std::vector<std::string>{"QTY=1", "COMP_ID=NO", "AREA_ID="}));

  d.add_user_secured_code("A1");
  // Adding a code a second time has no effect, so the list holds it once.
  d.add_user_secured_code("A1");
  EXPECT_EQ(d.User_Secured_Codes(), TStringList{"A1"});
  d.clear_user_secured_codes();
  EXPECT_TRUE(d.User_Secured_Codes().empty());
}

}  // namespace
}  // namespace vdo
