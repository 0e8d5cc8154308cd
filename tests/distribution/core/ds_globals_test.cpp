// The distribution globals: status tests, names, the code-prefix check and
// filter, the mobile check, the no-return flag, gift types, the buffer list
// and the module start and end.
#include "distribution/core/ds_globals.h"
#include "distribution/core/ds_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/codec.h"
#include "data/sql_rewrite.h"
#include "kit/temp_dir.h"
#include "kit/test_services.h"

namespace vdo {
namespace {

// Each test runs between the module's start and end. The buffer list is freed by a call of its
// own, and since one test ends the module itself, the end must bear being called a second time
// here.
class DS_Globals_Test : public testing::Test {
 protected:
  void SetUp() override { DS_Module_Start(); }
  void TearDown() override {
    DS_Module_End();
    Free_Distr_Buffers();
  }
};

TEST_F(DS_Globals_Test, ShipmentStatusTests) {
  // status, open, not delivered, not counted
  struct Case {
    const char* status;
    bool open;
    bool not_delivered;
    bool not_counted;
  };
  // Statuses compare as texts, not numbers: "10" sorts before "2" and so is not counted yet, like
  // "1". Statuses 6 and 704 are open again although they no longer pass as undelivered.
  const Case cases[] = {
      {"", true, true, true},       {"0", true, true, true},      {"1", true, true, true},
      {"10", true, true, true},     {"2", true, true, false},     {"3", false, false, false},
      {"4", false, false, false},   {"6", true, false, false},    {"9", false, false, false},
      {"701", false, false, false}, {"703", false, false, false}, {"704", true, false, false},
      {"705", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ship_Status_Open(c.status), c.open) << c.status;
    EXPECT_EQ(Ship_Status_Not_Delivered(c.status), c.not_delivered) << c.status;
    EXPECT_EQ(Ship_Status_Not_Counted(c.status), c.not_counted) << c.status;
    EXPECT_EQ(Shipment_Status_Not_Counted(c.status), c.not_counted) << c.status;
  }
  EXPECT_TRUE(Ship_Not_Prepared("29"));
  EXPECT_FALSE(Ship_Not_Prepared("30"));

  // The filters are compared letter by letter, blanks included. Their literals are in the neutral
  // double-quoted form, which the query rewrites for the engine, and the alias is put before each
  // column.
  EXPECT_EQ(Ship_Not_Counted_Filter("A."), "((A.SHIPMENT_STATUS < \"2\"))");
  EXPECT_EQ(Ship_Packing_Status_Filter("A."), "(A.SHIPMENT_STATUS in (\"1\",\"2\",\"6\"))");
  const std::string voidable =
      "((A.SHIPMENT_STATUS <= \"2\") OR (A.SHIPMENT_STATUS=\"6\")) And (A.VOID =\"0\") and (A.HELD<\"1\"   OR A.HELD IS NULL)";
  EXPECT_EQ(Ship_Voidable_Filter("A."), voidable);
  EXPECT_EQ(Ship_Changeable_Filter("A."), voidable);
  // A change of place stops one status earlier than voiding: up to "1" instead of "2", with 6
  // allowed in both.
  EXPECT_EQ(Ship_Place_Change_Filter("B."),
            "((B.SHIPMENT_STATUS <= \"1\") OR (B.SHIPMENT_STATUS=\"6\")) And (B.VOID =\"0\") and (B.HELD<\"1\"   OR "
            "B.HELD IS NULL)");
}

TEST_F(DS_Globals_Test, NamesAndGiftTypes) {
  // Names are held in code page 1256, so the UTF-8 literals of this source are converted before
  // comparing.
  EXPECT_EQ(Ship_Status_AName("704"), Utf8_To_Cp1256("تم إرجاع إستلام سائق الفرع"));
  EXPECT_EQ(Ship_Status_LName("3"), "Delievered");
  // An unknown status has no name, whereas an unknown kind or tax status takes the name of the
  // normal one.
  EXPECT_EQ(Ship_Status_LName("5"), "");
  EXPECT_EQ(Ship_Kind_LName("o"), "Sales Order Shipment") << "kinds in any case";
  EXPECT_EQ(Ship_Kind_AName(""), Utf8_To_Cp1256("بوليصة عادية"));
  EXPECT_EQ(Ship_Kind_LName("Z"), "Normal Shipment");
  EXPECT_EQ(Tax_Status_LName("MERCHANT"), "Merchant");
  EXPECT_EQ(Tax_Status_AName("FREE"), Utf8_To_Cp1256("مقاول ذاتي"));
  EXPECT_EQ(Tax_Status_LName("merchant"), "Normal") << "tax statuses compare exactly";

  // Offer types 0 and 1 give 7 and 8, types 2 to 5 give the type plus 9, and a number outside 0 to
  // 5 gives 0.
  const int gifts[][2] = {{0, 7}, {1, 8}, {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 0}, {-1, 0}};
  for (const auto& g : gifts) EXPECT_EQ(Offer_Gift_Type(g[0]), g[1]) << g[0];
}

TEST_F(DS_Globals_Test, CodePrefixCheckAndFilter) {
  struct Check {
    const char* prefix;
    const char* code;
    int expected;
  };
  // 20057 means that the code does not begin with the branch prefix, also when it is shorter, as
  // "0" is. 20056 means that no prefix is set, whatever the code.
  const Check checks[] = {{"01", "01", 0},          {"01", "01000123", 0}, {"01", "02000123", 20057},
                          {"01", "0", 20057},       {"", "01000123", 20056}, {"", "", 20056}};
  for (const Check& c : checks) {
    DS_Globals().Branch_Prefix = c.prefix;
    EXPECT_EQ(Check_ICode_Prefix(c.code), c.expected) << c.prefix << " / " << c.code;
  }

  // The filter as the query rewrites it for an engine: a quote or a
  // wildcard of the prefix stays a literal character.
  struct Filter {
    const char* prefix;
    const char* neutral;
    const char* single_quoted;
  };
  // A prefix of "00" or a blank means no filter. The ESCAPE clause is added just when the prefix
  // holds a wildcard: in "0!%%" the first percent sign is literal and the second matches the rest.
  const Filter filters[] = {
      {"00", "", ""},
      {" ", "", ""},
      {"01", "A.DOC_ID Like \"01%\"", "A.DOC_ID Like '01%'"},
      {"0'1", "A.DOC_ID Like \"0'1%\"", "A.DOC_ID Like '0''1%'"},
      {"0\"1", "A.DOC_ID Like \"0\"\"1%\"", "A.DOC_ID Like '0\"1%'"},
      {"0%", "A.DOC_ID Like \"0!%%\" ESCAPE \"!\"", "A.DOC_ID Like '0!%%' ESCAPE '!'"},
      {"0_1", "A.DOC_ID Like \"0!_1%\" ESCAPE \"!\"", "A.DOC_ID Like '0!_1%' ESCAPE '!'"},
  };
  for (const Filter& f : filters) {
    DS_Globals().Branch_Prefix = f.prefix;
    const std::string neutral = ICode_Prefix_Filter("A.DOC_ID");
    EXPECT_EQ(neutral, f.neutral) << f.prefix;
    // A quote is doubled just inside literals of its own kind. The rewrite therefore doubles the
    // single quote of 0'1 and brings the doubled double quote of 0"1 back to one.
    EXPECT_EQ(Double2Single_Literals(neutral), f.single_quoted) << f.prefix;
  }
}

TEST_F(DS_Globals_Test, MobileNumbersAndTheNoReturnFlag) {
  // Blanks around the number are cut first; then it must be empty or exactly eleven digits.
  // "0123456789a" has the length but ends in a letter.
  const std::pair<const char*, int> phones[] = {{"  ", 0},           {"0123456789", 20084}, {"0123456789a", 20084},
                                                {"01234567890", 0},  {" 01234567890 ", 0},  {"012345678901", 20084}};
  for (const auto& [phone, expected] : phones) EXPECT_EQ(Check_Mobile_No(phone), expected) << "[" << phone << "]";

  struct Flag {
    const char* flags;
    T_Logic wanted;
    const char* result;
  };
  // Switching on adds an R at the end if there is none yet. Switching off takes the R's at the
  // beginning, so "RRX" becomes "X" while "XR" keeps its letters.
  const Flag flags[] = {{"", kLogicTrue, "R"},    {"R", kLogicFalse, ""},   {"R", kLogicTrue, "R"},
                        {"XY", kLogicTrue, "XYR"}, {"RRX", kLogicFalse, "X"}, {"XR", kLogicFalse, "XR"},
                        {"X", kLogicFalse, "X"}};
  for (const Flag& f : flags) EXPECT_EQ(Set_No_Return_Flag(f.flags, f.wanted), f.result) << f.flags;
  // Reading finds the letter at any place, but just as a capital.
  EXPECT_EQ(Has_No_Return_Flag("aRb"), kLogicTrue);
  EXPECT_EQ(Has_No_Return_Flag("r"), kLogicFalse);
}

TEST_F(DS_Globals_Test, BuffersAndTheModuleStartAndEnd) {
  // A missing list is tolerated.
  Free_Distr_Buffers();
  Clear_Distr_Buffers();
  EXPECT_EQ(DS_Globals().Distr_Buffer_List, nullptr);
  Create_Distr_Buffers();
  c_distr_buffer_list* list = DS_Globals().Distr_Buffer_List.get();
  ASSERT_NE(list, nullptr);
  auto buffer = std::make_unique<C_Distr_Buffer>();
  buffer->Distr_Id = "00000007";
  list->add(std::move(buffer));
  Create_Distr_Buffers();
  EXPECT_EQ(DS_Globals().Distr_Buffer_List.get(), list) << "an existing list stays";
  EXPECT_NE(list->get_distr("00000007"), nullptr);
  // Clearing empties the list but keeps the object, so pointers to the list stay valid; freeing
  // drops the object, and `list` may not be used after it.
  Clear_Distr_Buffers();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(DS_Globals().Distr_Buffer_List.get(), list);
  Free_Distr_Buffers();
  EXPECT_EQ(DS_Globals().Distr_Buffer_List, nullptr);

  const TStringList linked = {"T_DS_STOCK_ISSUE_MULTI", "T_DS_SALES_ISSUE", "D_E_RC_INV", "D_E_RT_INV",
                              "T_DS_CHANGE_INV"};
  ASSERT_NE(DS_Globals().Linked_Forms_List, nullptr);
  EXPECT_EQ(*DS_Globals().Linked_Forms_List, linked);
  ASSERT_NE(DS_Globals().Sales_Locations_Cache, nullptr);
  EXPECT_EQ(DS_Globals().Ship_Comp_Cache, nullptr) << "filled only by the shipment module's loader";
  EXPECT_EQ(Load_Shipment_Lookups("S1"), 0);
  EXPECT_EQ(DS_Globals().Ship_Comp_Cache, nullptr);

  // Both are given values so that the emptying at the module's end can be seen.
  DS_Globals().Branch_Prefix = "01";
  DS_Globals().Country_Code = "MOR";
  DS_Module_End();
  EXPECT_EQ(DS_Globals().Branch_Prefix, "");
  EXPECT_EQ(DS_Globals().Country_Code, "");
  EXPECT_EQ(DS_Globals().DS_Main_Data, nullptr);
  EXPECT_EQ(DS_Globals().Sales_Locations_Cache, nullptr);
}

class Path_Session : public Test_Services {
 public:
  std::string Get_Session_Path(const std::string& id) override { return id == "F1" ? path : ""; }
  std::string path;
};

TEST_F(DS_Globals_Test, TheParameterFileIsFoundWithoutRegardToCase) {
  Temp_Dir dir("vdo_ds_params");
  ASSERT_TRUE(dir.ok());
  Path_Session session;
  // The file name is appended to the session's path as it is, so the path must end with a slash.
  session.path = dir.path().string() + "/";
  const Saved_Services saved = Register_Test_Services(&session);
  EXPECT_EQ(DS_Params_File_Name("F1"), session.path + "INI/DS_PARAMS.INI") << "as spelled while missing";
  std::filesystem::create_directories(dir.path() / "ini");
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the look-up. Folder and file are both in small letters, and both parts must be matched.
  std::ofstream(dir.path() / "ini" / "ds_params.ini") << "[MAIN]\n";
  EXPECT_EQ(DS_Params_File_Name("F1"), session.path + "ini/ds_params.ini");
  // The session is a local object, so the former services must be back before it goes out of scope
  // and before TearDown runs.
  Restore_Test_Services(saved);
}

}  // namespace
}  // namespace vdo
