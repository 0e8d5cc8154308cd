// Access filters and secured codes: the secured-code test by access type and
// level, and on both engines the user's and his groups' secured codes,
// permission rows, user sites, record owners, prefix filters and the
// dictionary filters the query object applies through the registered
// services.
#include "data/access_filter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/number.h"
#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/dict_query_services.h"
#include "data/field_map.h"
#include "data/query.h"
#include "dict_session_fixture.h"

namespace vdo {
namespace {

// A format of two levels of 2 and 3 characters.
void levelled(O_Dict& d) {
  // Any levels already on the entry are cleared before the two lengths are set. With them a code
  // like "A1005" splits into "A1" and "005", so "A1" counts as the code above it.
  d.Format().Levels().Clear();
  d.Format().Levels().SetLevel1(2);
  d.Format().Levels().SetLevel2(3);
}

// The same code list is read in opposite ways. Under access type 0 the listed codes are barred and
// the rest are open. Under type 1 the listed codes are allowed and the rest are barred, so an
// empty list bars everything. Type 2 bars nothing here, even with a list present.
TEST(Access_Filter_Test, SecuredCodesByAccessType) {
  // Columns: access type, levelled format, listed codes, code, secured.
  struct Row {
    const char* name;
    int type;
    bool levels;
    TStringList codes;
    std::string code;
    T_Logic secured;
  };
  const std::vector<Row> rows = {
      {"barred code", 0, true, {"A1"}, "A1", '1'},
      {"code under a barred code", 0, true, {"A1"}, "A1005", '1'},
      {"other code", 0, true, {"A1"}, "A2", '0'},
      {"barred code, any case", 0, true, {"a1"}, "A1", '1'},
      {"under a barred code, one level", 0, false, {"A1"}, "A1005", '0'},
      {"allowed code", 1, true, {"A1"}, "A1", '0'},
      {"code under an allowed code", 1, true, {"A1"}, "A1005", '0'},
      {"code not allowed", 1, true, {"A1"}, "A2", '1'},
      {"empty allowed list", 1, true, {}, "A1", '1'},
      {"other access type", 2, true, {"A1"}, "A1", '0'},
  };
  for (const Row& r : rows) {
    O_Dict d;
    // Only a levelled format lets a listed code reach the codes below it. Without levels "A1005"
    // is compared as a whole, does not equal "A1" and stays open.
    if (r.levels) levelled(d);
    d.User_Secured_Access_Type = r.type;
    for (const std::string& code : r.codes) d.add_user_secured_code(code);
    EXPECT_EQ(Code_Is_Secured(d, r.code), r.secured) << r.name;
  }
}

// The prefix is matched with Like, so its own wildcards are escaped with "!" and its quotes are
// doubled. The prefix X_" therefore becomes X!_"" before the closing "%". The alias is put before
// the column only when one is given.
TEST(Access_Filter_Test, PrefixFilterText) {
  O_Dict d;
  d.SetFld_Names_Arab("ITEM_ID");
  d.Use_System_Prefix = kLogicTrue;
  d.System_Prefix = "X_\"";
  EXPECT_EQ(Get_System_Prefix_Filter(&d, "A"), "A.ITEM_ID Like \"X!_\"\"%\" ESCAPE \"!\"");
  d.System_Prefix = "X1";
  EXPECT_EQ(Get_System_Prefix_Filter(&d, ""), "ITEM_ID Like \"X1%\"");
  // The switch decides, not the prefix: "X1" is still set here, yet no condition is made. A null
  // entry gives an empty text as well.
  d.Use_System_Prefix = kLogicFalse;
  EXPECT_EQ(Get_System_Prefix_Filter(&d, "A"), "");
  EXPECT_EQ(Get_System_Prefix_Filter(nullptr, "A"), "");
}

// Init values pair with the key columns from the left. One value for "BR_ID;ITEM_ID" fixes BR_ID
// and leaves ITEM_ID, the code itself, without a condition. The entity's own condition is joined
// to it with "and" inside one pair of parentheses.
TEST(Access_Filter_Test, BoundDictFilterKeepsValuesOutOfTheText) {
  O_Dict d;
  d.SetFld_Names_Arab("BR_ID;ITEM_ID");
  d.Init_Value().SetAsText("B'1\" --");  // init values are ";"-separated
  d.Extra_Filter = "A.HELD = \"0\"";
  const Sql_Lines filter = Dict_Filter_Lines(d, "A", kLogicFalse, "DF_A_X");
  ASSERT_EQ(filter.lines.size(), 1u);
  // The parameter name is the given base plus a running number, here "DF_A_X" and "_1". Two
  // filters in one statement therefore need different bases to keep their parameters apart.
  EXPECT_EQ(filter.lines[0], "(A.BR_ID = :DF_A_X_1 and A.HELD = \"0\")");
  ASSERT_EQ(filter.params.size(), 1u);
  EXPECT_EQ(filter.params[0].value, "B'1\" --");
  // The text form says the same with a literal.
  EXPECT_EQ(d.Dict_Filter("A", kLogicFalse), "(A.BR_ID = \"B'1\"\" --\" and A.HELD = \"0\")");
  // An entry with nothing to limit gives no line at all, not an empty pair of parentheses, so a
  // caller can add the lines as they come.
  O_Dict none;
  EXPECT_TRUE(Dict_Filter_Lines(none, "A", kLogicFalse, "X").lines.empty());

  // The entity's own condition holds also when nothing else applies.
  d.Init_Value().SetAsText("");
  EXPECT_EQ(Dict_Filter_Lines(d, "A", kLogicFalse, "X").lines, TStringList{"(A.HELD = \"0\")"});

  // A column that is not a name: no row, nothing bound.
  d.Init_Value().SetAsText("B1");
  // Column names cannot be bound and go into the text. Pasted as it stands, this one would turn
  // the condition into "or 1", true for every row. The filter answers with a condition that is
  // never true, and the value "B1" is not bound either.
  d.SetFld_Names_Arab("BR_ID = BR_ID OR 1;ITEM_ID");
  Sql_Lines bad = Dict_Filter_Lines(d, "A", kLogicFalse, "X");
  EXPECT_EQ(bad.lines, TStringList{"(1 = 0)"});
  EXPECT_TRUE(bad.params.empty());
  // Here the bad name is the code column itself, which the prefix condition has to use. The space
  // in it is enough for a refusal.
  d.SetFld_Names_Arab("ITEM ID");
  d.Use_System_Prefix = kLogicTrue;
  d.System_Prefix = "P1";
  EXPECT_EQ(Dict_Filter_Lines(d, "A", kLogicFalse, "X").lines, TStringList{"(1 = 0)"});
  // The text form and the line form refuse in the same way. Neither adds the parentheses that
  // Dict_Filter_Lines puts around its whole condition.
  EXPECT_EQ(Get_System_Prefix_Filter(&d, "A"), "1 = 0");
  EXPECT_EQ(System_Prefix_Filter_Lines(&d, "A", "P").lines, TStringList{"1 = 0"});
}

// ---------------------------------------------------------------------------
// On the engines

using testing_dict::Dict_Db_Test;
using testing_dict::Engine;
using testing_dict::engine_name;

// The fixture's scope puts the application data's access lists back.
class Access_Filter_Db_Test : public Dict_Db_Test {
 protected:
  // The user the session's services report. Rows must carry this name to count as the user's own.
  std::string user() const { return dict_services_.user; }
};

TEST_P(Access_Filter_Db_Test, SecuredCodesOfTheUserAndHisGroups) {
  const std::string access = ensure_sys_table("S_USER_ACCESS_TBL", "DICT_ID");
  const std::string groups = ensure_sys_table("S_USER_GRP_TBL", "USER_ID");
  std::shared_ptr<O_Dict> wh = module_entry("WH", "ST");
  std::shared_ptr<O_Dict> cash = module_entry("CASH", "CB");
  // The CASH entry reads its rows as the allowed codes, while WH keeps its default, under which
  // the listed codes are barred. One load thus serves both kinds of list.
  cash->User_Secured_Access_Type = 1;
  const std::string group = prefix_ + "G";
  // Writes one access row. The values are pasted between single quotes, so none of them may
  // contain one.
  auto access_row = [&](const std::string& serial, const std::string& comp, const std::string& who,
                        const std::string& dict, const std::string& code) {
    run_setup("INSERT INTO " + access + " (S_SERIAL, COMP_ID, USER_ID, DICT_ID, ID_CODE) VALUES ('" + serial + "', '" +
              comp + "', '" + who + "', '" + dict + "', '" + code + "')");
  };
  access_row("1", "01", user(), id("WH"), "W1");
  // In the access table a group stands in the user column with "G_" before its id. The membership
  // row inserted further down holds the bare group id, so the loader has to join the two forms.
  access_row("2", "01", "G_" + group, id("WH"), "W2");
  access_row("3", "02", user(), id("WH"), "W9");          // another company
  access_row("4", "01", prefix_ + "OTHER", id("WH"), "W8");  // another user
  access_row("5", "01", user(), id("CASH"), "C1");
  access_row("6", "01", user(), id("GONE"), "Z1");        // no such dictionary
  run_setup("INSERT INTO " + groups + " (S_SERIAL, COMP_ID, USER_ID, GROUP_ID) VALUES ('" + prefix_ + "', '01', '" +
            user() + "', '" + group + "')");

  // One call fills the lists of all entries. From the six rows only W1, W2 and C1 may arrive; the
  // row for the unknown dictionary must not make the load fail.
  EXPECT_EQ(Load_All_User_Secured_Codes(kSession), 0);
  O_Dict* w = Get_Dict_By_Id(kSession, id("WH"));
  O_Dict* c = Get_Dict_By_Id(kSession, id("CASH"));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(w->User_Secured_Codes(), (TStringList{"W1", "W2"}));
  EXPECT_EQ(c->User_Secured_Codes(), (TStringList{"C1"}));
  // The load also records which dictionaries have secured codes for the user. The search gives the
  // position in that list, so zero is already a hit.
  EXPECT_GE(Index_Of_No_Case(id("WH"), Main_Data().User_Dict_Security), 0);
  // The code that came through the group is found under the user's own name, so a lookup need not
  // know his groups.
  EXPECT_TRUE(Dict_User_Data_List().secure_code_is_exist("01", id("WH"), user(), "W2"));

  struct Row {
    const char* name;
    std::string dict, master, code;
    T_Logic secured;
  };
  // The master id is used when the dictionary id is empty. Without either id, or with an id that
  // has no entry, the code counts as open; Z1 stays open although an access row names it.
  const std::vector<Row> rows = {
      {"barred code", id("WH"), "", "W1", '1'},
      {"group's barred code", id("WH"), "", "W2", '1'},
      {"other company's code", id("WH"), "", "W9", '0'},
      {"by master id", "", id("WH"), "W1", '1'},
      {"allowed code", id("CASH"), "", "C1", '0'},
      {"code not allowed", id("CASH"), "", "C2", '1'},
      {"no dictionary", "", "", "W1", '0'},
      {"unknown dictionary", id("GONE"), "", "Z1", '0'},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Is_Dict_Code_Secured(kSession, r.dict, r.master, r.code), r.secured) << r.name;
    // Check_Dict_Code_Access answers the opposite question, whether the code may be used, and
    // takes no master id. The rows without a dictionary id are therefore left out.
    if (!r.dict.empty()) {
      EXPECT_EQ(Check_Dict_Code_Access(kSession, r.code, r.dict), Not_Logic(r.secured)) << r.name;
    }
  }
  // A super user passes both kinds of list: W1 is barred by its list and C2 is missing from an
  // allowed list, yet neither is secured. The flag is reset before the reload below.
  dict_services_.super = kLogicTrue;
  EXPECT_EQ(Is_Dict_Code_Secured(kSession, id("WH"), "", "W1"), kLogicFalse);
  EXPECT_EQ(Is_Dict_Code_Secured(kSession, id("CASH"), "", "C2"), kLogicFalse);
  dict_services_.super = kLogicFalse;

  // One entry alone: its list is emptied and read again.
  w->add_user_secured_code("STALE");
  EXPECT_EQ(Load_User_Secured_Codes(w, kSession), 0);
  EXPECT_EQ(w->User_Secured_Codes(), (TStringList{"W1", "W2"}));
  EXPECT_EQ(c->User_Secured_Codes(), (TStringList{"C1"}));
}

// A permission row replaces the letters an entry had and does not merge with them: D2 goes from
// "P" to "C". An entry without a row, like D3, keeps what it had.
TEST_P(Access_Filter_Db_Test, PermissionRowsReplaceEveryItem) {
  std::shared_ptr<O_Dict> d1 = module_entry("D1");
  std::shared_ptr<O_Dict> d2 = module_entry("D2");
  std::shared_ptr<O_Dict> d3 = module_entry("D3");
  if (!mariadb()) {  // the table does not exist yet in a new file
    EXPECT_EQ(Load_Dict_Perms(kSession, "01", user()), 0);
  }
  // The table is made only after the load above, which must return 0 on SQLite while the table is
  // still absent.
  const std::string perms = ensure_sys_table("S_DICT_PERM_TBL", "DICT_ID");
  auto perm_row = [&](const std::string& serial, const std::string& dict, const std::string& letters) {
    run_setup("INSERT INTO " + perms + " (S_SERIAL, COMP_ID, USER_ID, DICT_ID, ACCESSPERM) VALUES ('" + serial +
              "', '01', '" + user() + "', '" + dict + "', '" + letters + "')");
  };
  perm_row("1", id("D1"), "AU");
  perm_row("2", id("D2"), "C");
  O_Dict* e2 = Get_Dict_By_Id(kSession, id("D2"));
  O_Dict* e3 = Get_Dict_By_Id(kSession, id("D3"));
  ASSERT_NE(e2, nullptr);
  ASSERT_NE(e3, nullptr);
  // Both entries get letters that no row contains, so the checks can tell a replaced permission
  // from one left alone.
  e2->Dict_Perm().SetPermAsText("P");
  e3->Dict_Perm().SetPermAsText("D");
  EXPECT_EQ(Load_Dict_Perms(kSession, "01", user()), 0);
  EXPECT_EQ(Get_Dict_By_Id(kSession, id("D1"))->Dict_Perm().PermAsText(), "AU");
  EXPECT_EQ(e2->Dict_Perm().PermAsText(), "C");
  EXPECT_EQ(e3->Dict_Perm().PermAsText(), "D");
}

// VIEW_TYPE 0 puts a site in the shown list and 1 in the hidden list. Only rows of object type "U"
// count in this load, so S3 with type "G" lands in neither.
TEST_P(Access_Filter_Db_Test, UserSitesShownAndHidden) {
  const std::string sites = ensure_sys_table("S_USER_SITE_TBL", "USER_ID");
  auto site_row = [&](const std::string& serial, const std::string& type, const std::string& site, int view) {
    run_setup("INSERT INTO " + sites + " (S_SERIAL, USER_ID, COMP_ID, OBJ_TYPE, SITE_ID, VIEW_TYPE) VALUES ('" +
              serial + "', '" + user() + "', '01', '" + type + "', '" + site + "', " + std::to_string(view) + ")");
  };
  site_row("1", "U", "S2", 1);
  site_row("2", "U", "S1", 0);
  site_row("3", "G", "S3", 0);
  // A leftover from an earlier load. With the parameter at "0" the load must still empty the list,
  // and it reads no rows although three are there.
  Main_Data().User_Site_Show = {"OLD"};
  dict_services_.params["_ADD_SITE_FLD"] = "0";
  EXPECT_EQ(Load_User_Sites(kSession), 0);
  EXPECT_TRUE(Main_Data().User_Site_Show.empty());
  EXPECT_TRUE(Main_Data().User_Site_Hide.empty());
  // The same rows count once the parameter is "1", which shows that the empty lists above came
  // from the parameter and not from the data.
  dict_services_.params["_ADD_SITE_FLD"] = "1";
  EXPECT_EQ(Load_User_Sites(kSession), 0);
  EXPECT_EQ(Main_Data().User_Site_Show, (TStringList{"S1"}));
  EXPECT_EQ(Main_Data().User_Site_Hide, (TStringList{"S2"}));
}

TEST_P(Access_Filter_Db_Test, QueriesKeepWithinTheEntityAndItsPrefix) {
  O_Table_Info* table =
      make_table("ITEM", {Text_Col("BR_ID", 10), Text_Col("ITEM_ID", 20), Text_Col("REC_OWNER", 20)});
  // Ties the table to the entity. Through this id a query that reads the table finds the entry
  // whose filters apply.
  table->SetDict_Id(id("ITEM"));
  std::shared_ptr<O_Dict> item = module_entry("ITEM");
  item->SetFld_Names_Arab("BR_ID;ITEM_ID");
  // The quote in the branch value would end a literal in single quotes, so it tests both the bound
  // form and the text form of the filter.
  item->Init_Value().SetAsText("B'1");
  item->Setmaster_Table_Info_Name(table->Name());
  item->Use_System_Prefix = kLogicTrue;
  item->System_Prefix = "X_";
  dict_services_.params["_ADD_SITE_FLD"] = "0";
  const std::string physical = Dict_Db_Test::physical(table);
  // Each of the last two rows fails one condition. XA2 would match "X_" if the underscore were a
  // wildcard, and X_3 has the right prefix but belongs to another branch. Only X_1 passes both.
  run_setup("INSERT INTO " + physical +
            " (S_SERIAL, BR_ID, ITEM_ID) VALUES ('1', 'B''1', 'X_1'), ('2', 'B''1', 'XA2'), ('3', 'B2', 'X_3')");

  // The call returns the services registered before, which are put back once the lookups below are
  // done.
  O_Query_Dict_Services* previous = Register_Dict_Query_Services();
  O_Query query;
  // The statement has no condition of its own, so whatever limits its rows comes from the
  // registered services.
  query.SQL() = {"Select A.ITEM_ID From &" + table->Name() + " A", "Order By A.ITEM_ID"};
  EXPECT_EQ(query.Open_Query(kSession), 0);
  TStringList seen;
  for (; !query.Eof(); query.Next()) seen.push_back(query.AsText("ITEM_ID"));
  EXPECT_EQ(seen, (TStringList{"X_1"}));
  // The branch value travels as a parameter and must not appear in the statement text.
  EXPECT_EQ(query.Statement().sql().find("B'1"), std::string::npos);

  const O_Dict* entry = Get_Dict_By_Id(kSession, id("ITEM"));
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->Table_Info(), table);
  // The count applies the same branch and prefix conditions as the query, so it gives 1 and not 3.
  EXPECT_EQ(Count_Dict_Recs(kSession, entry), 1);
  // With kLogicTrue the text holds the fixed branch only, without a prefix condition, though the
  // entry uses a prefix. The single quote stays as it is because the literal stands in double
  // quotes.
  EXPECT_EQ(Table_Dict_Filter(kSession, table, "A", kLogicTrue), "(A.BR_ID = \"B'1\")");
  EXPECT_EQ(Table_Dict_Filter(kSession, nullptr, "A", kLogicTrue), "");

  O_Query_Dict_Services::Dict_Table found;
  EXPECT_TRUE(Query_Dict_Services().Comp_Dict_Table(kSession, id("ITEM"), found));
  EXPECT_EQ(found.table_name, table->Name());
  EXPECT_EQ(found.table_id, table->GetTable_Id());
  EXPECT_EQ(found.code_fld, "ITEM_ID");
  // An unknown entity is reported by the return value, so the caller must check it before using
  // the fields of "found".
  EXPECT_FALSE(Query_Dict_Services().Comp_Dict_Table(kSession, id("NOWHERE"), found));
  Register_Query_Dict_Services(previous);

  // The list already holds a condition, so the added line has to begin with "And". An empty
  // dictionary id adds nothing and still returns 0.
  TStringList lines = {"A.QTY > 0"};
  EXPECT_EQ(Add_Dict_Filter_Line(kSession, id("ITEM"), "A", lines), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 5), "And (");
  EXPECT_EQ(Add_Dict_Filter_Line(kSession, "", "A", lines), 0);
  EXPECT_EQ(lines.size(), 2u);

  // The owner of one code's row.
  EXPECT_EQ(Set_Dict_Rec_Owner(kSession, id("ITEM"), "X_1", "OWNER'1"), 0);
  EXPECT_EQ(value_of("SELECT REC_OWNER FROM " + physical + " WHERE S_SERIAL = '1'"), "OWNER'1");
  // The row with serial 3 stays without an owner, since only the row of the given code is written.
  EXPECT_EQ(value_of("SELECT REC_OWNER FROM " + physical + " WHERE S_SERIAL = '3'"), "<null>");
  // Setting the owner also stamps the row with the session's user as the last one to change it.
  EXPECT_EQ(value_of("SELECT LAST_USER FROM " + physical + " WHERE S_SERIAL = '1'"), user());
  // A code without a row and an unknown entity are both no error: the status is 0. The count below
  // proves that nothing was written, because "X" was the owner in both calls.
  EXPECT_EQ(Set_Dict_Rec_Owner(kSession, id("ITEM"), "000", "X"), 0);
  EXPECT_EQ(Set_Dict_Rec_Owner(kSession, id("NOWHERE"), "X_1", "X"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM " + physical + " WHERE REC_OWNER = 'X'"), 0);
}

// An entity's own condition (Extra_Filter) limits its rows also without key
// or prefix filter; a key column that is not a name shows no row at all.
TEST_P(Access_Filter_Db_Test, QueriesKeepTheEntitysOwnConditionAndRefuseBadColumns) {
  O_Table_Info* table = make_table("HELD", {Text_Col("BR_ID", 10), Text_Col("ITEM_ID", 20), Text_Col("HELD", 1)});
  table->SetDict_Id(id("HELD"));
  std::shared_ptr<O_Dict> item = module_entry("HELD");
  item->SetFld_Names_Arab("ITEM_ID");
  item->Setmaster_Table_Info_Name(table->Name());
  // The condition names the alias "A", so it fits only statements that read the table under that
  // alias, as the query below does.
  item->Extra_Filter = "A.HELD = \"0\"";
  const std::string physical = Dict_Db_Test::physical(table);
  run_setup("INSERT INTO " + physical +
            " (S_SERIAL, BR_ID, ITEM_ID, HELD) VALUES ('1', 'B1', 'I1', '0'), ('2', 'B1', 'I2', '1'), "
            "('3', 'B2', 'I3', '0')");

  // The same table read as a second entity whose fixed key column is no name.
  O_Table_Info* bad_view = Create_Table_Info(prefix_ + "HELD_BAD");
  entries_.push_back(bad_view);
  bad_view->SetModule_Id("DS");
  // Both table entries lead to the same stored rows. When the second shows none, that comes from
  // its filter and not from missing data.
  bad_view->SetTable_Id(table->GetTable_Id());
  bad_view->SetDB_Type(DATA_DB_TYPE);
  bad_view->SetDict_Id(id("BADCOL"));
  std::shared_ptr<O_Dict> bad = module_entry("BADCOL");
  bad->SetFld_Names_Arab("BR_ID = BR_ID OR 1;ITEM_ID");
  bad->Init_Value().SetAsText("B1");
  bad->Setmaster_Table_Info_Name(bad_view->Name());

  O_Query_Dict_Services* previous = Register_Dict_Query_Services();
  // Reads the item codes of a table in order, with no condition in the statement. It depends on
  // the dictionary services registered just above.
  auto seen = [&](const O_Table_Info* read) {
    O_Query query;
    query.SQL() = {"Select A.ITEM_ID From &" + read->Name() + " A", "Order By A.ITEM_ID"};
    EXPECT_EQ(query.Open_Query(kSession), 0);
    TStringList codes;
    for (; !query.Eof(); query.Next()) codes.push_back(query.AsText("ITEM_ID"));
    return codes;
  };
  const O_Dict* entry = Get_Dict_By_Id(kSession, id("HELD"));
  ASSERT_NE(entry, nullptr);
  // I2 is held back by its value "1". I1 and I3 come from different branches, because this entity
  // fixes no branch.
  EXPECT_EQ(seen(table), (TStringList{"I1", "I3"}));
  EXPECT_EQ(Count_Dict_Recs(kSession, entry), 2);

  const O_Dict* bad_entry = Get_Dict_By_Id(kSession, id("BADCOL"));
  ASSERT_NE(bad_entry, nullptr);
  // The refusal is an empty result and not a failed statement, since the lambda also expects
  // status 0 from the open.
  EXPECT_EQ(seen(bad_view), TStringList{});
  EXPECT_EQ(Count_Dict_Recs(kSession, bad_entry), 0);
  Register_Query_Dict_Services(previous);
}

// The link column is looked up in three steps of rising priority: the entry's own column name, a
// column mapped for the given table, and the "DA_" name for an entry in the distribution list.
TEST_P(Access_Filter_Db_Test, LinkColumnOfAnotherTable) {
  std::shared_ptr<O_Dict> doc = module_entry("DOC");
  doc->SetFld_Names_Arab("DOC_TYPE_ID");
  O_Map_Fld_Collection collection;
  O_Map_fld_Item* pair = collection.Map_Fld_List().Add();
  pair->SetDict_Id(id("DOC"));
  pair->SetTable_Info_Name(id("TRANS_TBL"));
  pair->SetFld_Name("doc_type");
  // The mapped items are shared by the whole program. The count taken here lets the loop at the
  // end remove, from the back, just those this test added.
  const int before = Map_Fld_Items().count();
  Register_Map_Fld_Collection(collection);
  O_Dict_Query_Services services;
  // The table was registered in upper case and is asked for in lower case, so the match ignores
  // case. The mapped name "doc_type" comes back in upper case.
  EXPECT_EQ(services.Dict_Link_Fld(kSession, id("DOC"), id("trans_tbl")), "DOC_TYPE");
  EXPECT_EQ(services.Dict_Link_Fld(kSession, id("DOC"), id("OTHER_TBL")), "DOC_TYPE_ID");
  // Once the entry is in this list, the table with a mapping also gets the "DA_" name, so the list
  // wins over the map.
  Distr_Dict_List().Add(doc);
  EXPECT_EQ(services.Dict_Link_Fld(kSession, id("DOC"), id("TRANS_TBL")), "DA_" + id("DOC"));
  // The list is shared too, so the entry is taken out before the test ends.
  Distr_Dict_List().Delete_Dict(doc.get());
  while (Map_Fld_Items().count() > before) Map_Fld_Items().delete_free(Map_Fld_Items().count() - 1);
}

// Every TEST_P above runs once on each engine, so the SQL in it has to be valid on both.
INSTANTIATE_TEST_SUITE_P(Engines, Access_Filter_Db_Test, testing::Values(Engine::sqlite, Engine::mariadb),
                         engine_name);

}  // namespace
}  // namespace vdo
