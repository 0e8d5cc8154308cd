// The business-object base: creation from a compiled-in class definition
// with its handlers bound from the most derived class up, the property list
// and its dictionary binding, key fields, the field-list conversions, table
// and identity without a table, the session writer, and the initialise and
// swap cycle.
#include "modules/abs_class.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/dict.h"
#include "data/dict_list.h"
#include "data/dict_load.h"
#include "data/table_info.h"
#include "kit/test_services.h"

namespace vdo::embedded {
// Without extern this line would define an empty view private to this file instead of referring to
// the embedded fixture text.
extern const std::string_view k_fixture_test_item_class_json;
}

namespace vdo {
namespace {

// Class_Services knows this id alone; for another id it answers an empty company and no dictionary
// lists.
constexpr const char* kSession = "BC1";

// An item class: its definition is the fixture file; it offers the handler
// the definition names.
class TC_Test_Item : public O_Abs_Class {
 public:
  const char* Class_Name() const override { return "TC_Test_Item"; }
  // The first part is the name that load errors start with, the second the JSON text itself.
  T_Definition_Source Stored_Definition() const override {
    return {"test_item_class.json", embedded::k_fixture_test_item_class_json};
  }
  const O_Class_Handlers& Handlers() const override { return Item_Handlers(); }

  // Public and static so that a derived class can chain its own table to this one without an
  // object. The table is built on the first call and lives to the end of the program, so the
  // pointer handed to a derived table stays valid.
  static const O_Class_Handlers& Item_Handlers() {
    static const O_Class_Handlers table = [] {
      O_Class_Handlers t(&O_Abs_Class::Own_Handlers());
      t.Add("Init_Branch", &TC_Test_Item::Init_Branch);
      return t;
    }();
    return table;
  }

  // Keeps the text of each initial value passed in, so a test can tell both how often the handler
  // ran and with what.
  void Init_Branch(O_Value& init) { branch_inits.push_back(init.AsText()); }
  std::vector<std::string> branch_inits;
};

// A class derived from the item class whose definition is given in the
// test: it names its own handler and one only a base offers.
class TC_Test_Sub_Item : public TC_Test_Item {
 public:
  explicit TC_Test_Sub_Item(std::string definition) : definition_(std::move(definition)) {}
  const char* Class_Name() const override { return "TC_Test_Sub_Item"; }
  T_Definition_Source Stored_Definition() const override { return {"sub_item_class.json", definition_}; }
  const O_Class_Handlers& Handlers() const override {
    static const O_Class_Handlers table = [] {
      // The parent here is the item class's table, not the root's. Init_Branch is therefore found
      // one level up, while Init_Sub is found in this table.
      O_Class_Handlers t(&TC_Test_Item::Item_Handlers());
      t.Add("Init_Sub", &TC_Test_Sub_Item::Init_Sub);
      return t;
    }();
    return table;
  }
  // The value comes by reference and the handler overwrites it: after Init_Data the property holds
  // "SUB" whatever its definition gave.
  void Init_Sub(O_Value& init) { init.SetAsText("SUB"); }

 private:
  std::string definition_;
};

// The session "BC1" of company "01" keeping its dictionary entries.
class Class_Services : public Test_Services {
 public:
  // Belongs to the fixture object, which the test framework makes anew for each test, so
  // dictionary entries added in one test do not reach the next through these lists.
  std::unique_ptr<o_comp_dict_lists> lists = std::make_unique<o_comp_dict_lists>(kSession);
  std::string Get_Session_Comp_Id(const std::string& id) override { return id == kSession ? "01" : ""; }
  o_comp_dict_lists* Get_Session_Dict_Lists(const std::string& id) override {
    return id == kSession ? lists.get() : nullptr;
  }
};

// Gives each test a known session, one dictionary entry and one creatable class. SetUp registers
// the services first, because the session "BC1" exists only through them; TearDown frees the
// tables a test created and then puts the earlier services back.
class Abs_Class_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Register_Test_Services(&services_);
    // The code of an item spans two columns: a group fixed by the entry's
    // initial value, then the code.
    auto dict = std::make_shared<O_Dict>();
    dict->SetId("TST_ITEM");
    dict->AFld_Name_List() = {"GRP", "ITEM_CODE"};
    dict->Init_Value().SetAsText("G1");
    // A property bound to this entry reports this class as its Master_Class_Id, which the creation
    // test checks on Code.
    dict->Class_id = "TC_Test_Item";
    // A failure here ends SetUp, and the framework then skips the test body but still runs
    // TearDown.
    ASSERT_NE(Add_Comp_Dict(kSession, "01", dict), nullptr);
    // Runs for each test and is not undone in TearDown, so the same name is registered again when
    // several tests share a process.
    Register_Class("TC_Test_Item", [] { return std::make_unique<TC_Test_Item>(); });
  }
  void TearDown() override {
    for (O_Table_Info* info : tables_) Free_Table_Info(info);
    Restore_Test_Services(previous_);
  }

  // Creates the item by its registered name, as a caller knowing only the name would. It uses
  // EXPECT because ASSERT cannot return from a function with a result; on failure the error is
  // reported and null comes back. The static_cast holds because the factory registered in SetUp
  // makes exactly this type.
  std::unique_ptr<TC_Test_Item> create_item() {
    std::string error;
    std::unique_ptr<O_Abs_Class> made = Create_Class("TC_Test_Item", kSession, error);
    EXPECT_NE(made, nullptr) << error;
    return std::unique_ptr<TC_Test_Item>(static_cast<TC_Test_Item*>(made.release()));
  }

  Class_Services services_;
  Saved_Services previous_;
  // A test adds each table right after creating it, so that TearDown frees it even when a later
  // assertion ends the test early.
  std::vector<O_Table_Info*> tables_;
};

// Keeps the list's order, so comparing the result checks the sequence of the fields as well as
// their presence.
std::vector<std::string> names(const O_Flds& flds) {
  std::vector<std::string> result;
  for (int i = 0; i < flds.count(); ++i) result.push_back(flds.Get(i)->Name());
  return result;
}

TEST_F(Abs_Class_Test, CreatesFromItsDefinitionAndBindsHeaderProperties) {
  const std::unique_ptr<TC_Test_Item> item = create_item();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->session_id(), kSession);
  EXPECT_EQ(item->Rec_Owner, "U");
  EXPECT_EQ(item->Class_Struct, COMPOUND_STRUCT);
  EXPECT_EQ(item->Class_Type, MASTER_CLASS);
  EXPECT_EQ(item->Form_Id, "BT_ITEM");
  EXPECT_EQ(item->Search_Id, "S_ITEM");
  EXPECT_EQ(item->Connect2Form, kLogicTrue);
  // The column property is a component but not a listed property.
  EXPECT_EQ(item->ComponentCount(), 5);
  ASSERT_EQ(item->Prop_Count(), 4);
  // Positions count from 0 and the name's case is ignored, but blanks are not trimmed: " branch"
  // is not found and gives -1.
  EXPECT_EQ(item->Prop_Order("branch"), 1);
  EXPECT_EQ(item->Prop_Order(" branch"), -1);
  EXPECT_EQ(item->Get_Prop("QTY"), nullptr);
  // Key properties also count from 0: Code is the first, Branch the second.
  EXPECT_EQ(item->Get_Key_Prop(1), item->Get_Prop("Branch"));
  // A property that does not exist counts as empty and is no error.
  EXPECT_EQ(item->Empty_Prop("Nothing"), kLogicTrue);

  // A stored "0" starts empty; "00" is kept as value and initial value.
  O_Abs_Property* code = item->Get_Prop("Code");
  O_Abs_Property* branch = item->Get_Prop("Branch");
  EXPECT_EQ(code->AsText(), "");
  EXPECT_EQ(branch->AsText(), "00");
  EXPECT_EQ(branch->Init_Value().AsText(), "00");
  EXPECT_EQ(code->Fld_Name(), "CODE");
  // Bound to the company's dictionary.
  ASSERT_NE(code->Dictionary, nullptr);
  EXPECT_EQ(code->Master_Class_Id, "TC_Test_Item");
  EXPECT_EQ(branch->Dictionary, nullptr);

  // The init handler named in the definition runs with the initial value.
  EXPECT_TRUE(item->branch_inits.empty());
  // Creation only binds the handler; Init_Data is what calls it, once, with the "00" of the
  // definition.
  item->Init_Data();
  EXPECT_EQ(item->branch_inits, (std::vector<std::string>{"00"}));
}

TEST_F(Abs_Class_Test, HandlersResolveFromTheMostDerivedClassUpOrFailTheCreation) {
  const std::string good = R"({"Components": [
      {"Class": "O_Property", "Name": "A", "Prop_Type": "PROPERTY_TEXT", "init_event": "Init_Sub"},
      {"Class": "O_Property", "Name": "B", "Prop_Type": "PROPERTY_TEXT", "init_event": "Init_Branch"}]})";
  // Built directly instead of by name, since the definition is an argument of the constructor.
  // create_session_class then loads it, answering 0 on success and filling the error text
  // otherwise.
  TC_Test_Sub_Item sub(good);
  std::string error;
  ASSERT_EQ(sub.create_session_class(kSession, error), 0) << error;
  sub.Init_Data();
  EXPECT_EQ(sub.Get_Prop("A")->AsText(), "SUB");
  EXPECT_EQ(sub.branch_inits.size(), 1u);

  // Rows: definition; the load error.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {R"({"Components": [{"Class": "O_Property", "Name": "A"},
                          {"Class": "O_Property", "Name": "B", "init_event": "Init_Nowhere"}]})",
       "sub_item_class.json: Components[1].init_event: no handler \"Init_Nowhere\" in class TC_Test_Sub_Item"},
      {R"({"Components": [{"Class": "O_Property", "Name": "A", "init_event": "init_sub"}]})",
       "sub_item_class.json: Components[0].init_event: no handler \"init_sub\" in class TC_Test_Sub_Item"},
      {R"({"Dict_Id": 5})", "sub_item_class.json: Dict_Id: a text is required, found a number"},
  };
  // The error string is shared by all rows, so each failure has to replace the text left by the
  // one before. Component indexes in the messages count from 0, and handler names, unlike property
  // names, are case-sensitive: "init_sub" does not find Init_Sub.
  for (const auto& [definition, message] : rows) {
    TC_Test_Sub_Item bad(definition);
    EXPECT_NE(bad.create_session_class(kSession, error), 0) << definition;
    EXPECT_EQ(error, message);
  }
  EXPECT_EQ(Create_Class("TC_Not_Registered", kSession, error), nullptr);
  EXPECT_EQ(error, "unknown business class \"TC_Not_Registered\"");
}

TEST_F(Abs_Class_Test, KeyFieldsPutTheDictionaryFieldsFirstThenKeysInListOrder) {
  const std::unique_ptr<TC_Test_Item> item = create_item();
  item->Get_Prop("Code")->SetAsText("C9");
  item->Get_Prop("Branch")->SetAsText("B1");
  const std::unique_ptr<O_Flds> keys = item->Key_Flds();
  // Code is bound to TST_ITEM, whose columns are GRP and ITEM_CODE. The property's own text "C9"
  // goes to the last column, which comes first here, and GRP takes the entry's initial value "G1".
  // The key properties' own columns follow in list order.
  EXPECT_EQ(names(*keys), (std::vector<std::string>{"ITEM_CODE", "GRP", "CODE", "BRANCH"}));
  EXPECT_EQ(keys->AsText("ITEM_CODE"), "C9");
  EXPECT_EQ(keys->AsText("GRP"), "G1");
  EXPECT_EQ(keys->AsText("BRANCH"), "B1");
}

TEST_F(Abs_Class_Test, PropertiesToFieldsTakeColumnsOrSavedPropertiesAndTheSerial) {
  const std::unique_ptr<TC_Test_Item> item = create_item();
  item->Record_Key = "77";
  O_Flds flds;
  flds.Add_Text_Fld("STALE", "x");
  // The target list is emptied first, so STALE disappears. Total is a listed property but has no
  // column, hence three columns for four properties, and Record_Key is appended as S_SERIAL.
  item->Prop2Flds(kLogicFalse, flds);
  EXPECT_EQ(names(flds), (std::vector<std::string>{"CODE", "BRANCH", "NOTE", "S_SERIAL"}));
  EXPECT_EQ(flds.AsText("S_SERIAL"), "77");
  // With true only the saved properties are taken, which drops NOTE.
  item->Prop2Flds(kLogicTrue, flds);
  EXPECT_EQ(names(flds), (std::vector<std::string>{"CODE", "BRANCH", "S_SERIAL"}));

  // A compound sub-object adds the fields it has that are not present.
  auto sub = std::make_unique<O_Abs_Class>();
  sub->CreateNew();
  sub->Add_prop("Extra", PROPERTY_TEXT, "EXTRA")->SetAsText("e");
  sub->Add_prop("Code", PROPERTY_TEXT, "CODE")->SetAsText("from sub");
  // The item's object list takes ownership; sub is null from here on.
  item->Objects.add(std::move(sub));
  item->copy_Class2Flds(kLogicTrue, flds);
  EXPECT_EQ(names(flds), (std::vector<std::string>{"CODE", "BRANCH", "S_SERIAL", "EXTRA"}));
  // CODE was already present, so the item's empty value stays and "from sub" is not taken.
  EXPECT_EQ(flds.AsText("CODE"), "");
}

TEST_F(Abs_Class_Test, FieldsToPropertiesKeepOrTakeKeyAndOwnerAndTheFieldType) {
  const std::unique_ptr<TC_Test_Item> item = create_item();
  item->Record_Key = "5";
  auto* branch = dynamic_cast<O_Property*>(item->Get_Prop("Branch"));
  int changes = 0;
  branch->SetOnChange([&changes](O_Persistent*) { ++changes; });
  // Total gets a value that no field below carries, to show that the copy leaves unmatched
  // properties alone.
  item->Get_Prop("Total")->SetAsNum(3);

  O_Flds flds;
  // The lower-case name still matches the column CODE.
  flds.Add_Num_Fld("code", 12);
  flds.Add_Text_Fld("BRANCH", "B2");
  item->Copy_Flds2Class(flds);
  // The fields held neither S_SERIAL nor REC_OWNER, so the key and the owner keep their earlier
  // values.
  EXPECT_EQ(item->Record_Key, "5");
  EXPECT_EQ(item->Rec_Owner, "U");
  O_Abs_Property* code = item->Get_Prop("Code");
  EXPECT_EQ(code->Data_Type(), IS_NUMBER);  // the field's type came with the value
  EXPECT_EQ(code->AsNum(), 12);
  EXPECT_EQ(branch->AsText(), "B2");
  EXPECT_GT(changes, 0);
  EXPECT_EQ(item->Get_Prop("Total")->AsNum(), 3);
  ASSERT_NE(item->Current_Fld_Value("BRANCH"), nullptr);
  EXPECT_EQ(item->Current_Fld_Value("BRANCH")->AsText(), "B2");
  EXPECT_EQ(item->Current_Fld_Value("TOTAL"), nullptr);

  O_Flds with_key;
  with_key.Add_Text_Fld("S_SERIAL", "900");
  with_key.Add_Text_Fld("REC_OWNER", "S");
  item->Copy_Flds2Class(with_key);
  EXPECT_EQ(item->Record_Key, "900");
  EXPECT_EQ(item->Rec_Owner, "S");
  EXPECT_EQ(branch->AsText(), "B2");
  // Current_Fld_Value answers from the latest copied list only. BRANCH was not in the second one,
  // so it gives null although the property itself still holds "B2".
  EXPECT_EQ(item->Current_Fld_Value("BRANCH"), nullptr);
}

TEST_F(Abs_Class_Test, WithoutTableOrDictionaryTheOwnerModuleAndSessionCompanyAnswer) {
  O_Abs_Class object;
  int assigned = 0;
  object.after_assign_session = [&assigned](void*) { ++assigned; };
  object.Setsession_id(kSession);
  object.Setsession_id(kSession);
  // Setting the same session a second time does not call the callback again.
  EXPECT_EQ(assigned, 1);
  object.CreateNew();
  object.SetOwner_Module_Id("DS");
  EXPECT_EQ(object.Table_Info(), nullptr);
  EXPECT_EQ(object.Module_Id(), "DS");
  EXPECT_EQ(object.Serial_Module_Id(), "DS");
  EXPECT_EQ(object.Comp_Id(), "01");

  // A table named by the class decides the module; a blank owner module
  // is the table's.
  O_Table_Info* table = Create_Table_Info("BC1_ABS_CLASS_TBL");
  tables_.push_back(table);
  table->SetModule_Id("ST");
  // The blanks around the name are ignored when the table is looked up.
  object.table_Info_name = " BC1_ABS_CLASS_TBL ";
  EXPECT_EQ(object.Table_Info(), table);
  EXPECT_EQ(object.Module_Id(), "ST");
  // An owner module that was set explicitly stays, even though Module_Id now follows the table.
  EXPECT_EQ(object.Owner_Module_Id(), "DS");
  object.SetOwner_Module_Id(" ");
  EXPECT_EQ(object.Owner_Module_Id(), "ST");
}

TEST_F(Abs_Class_Test, PropertiesAddedAtRunTimeAndTheInitialiseAndSwapCycle) {
  O_Abs_Class object;
  object.Setsession_id(kSession);
  object.CreateNew();
  EXPECT_EQ(object.Swap_Data_Changed(), kLogicFalse);
  O_Abs_Property* name = object.Add_prop("Name", PROPERTY_TEXT, " aname ");
  // The field name is trimmed and put in upper case: " aname " becomes "ANAME".
  EXPECT_EQ(name->Fld_Name(), "ANAME");
  // Adding a listed name again, in whatever case, returns the existing property and ignores the
  // new type and field.
  EXPECT_EQ(object.Add_prop("NAME", PROPERTY_NUM, "OTHER"), name);
  EXPECT_EQ(name->Data_Type(), IS_TEXT);
  // A second component of a listed name is kept by the object, not listed.
  object.Add(O_Abs_Property::Create_New<O_Property>("name", PROPERTY_NUM, "", "", 0));
  EXPECT_EQ(object.Prop_Count(), 1);
  EXPECT_EQ(object.ComponentCount(), 2);

  // Bound to its dictionary on the way in: the entry's type and format.
  O_Abs_Property* code = object.Add_prop("Code", PROPERTY_NUM, "CODE");
  EXPECT_EQ(code->Dictionary, nullptr);
  code->SetDict_Id("TST_ITEM");
  object.Load_Prop_From_Dict(*code);
  EXPECT_NE(code->Dictionary, nullptr);
  // The property was added as a number; SetUp gives the entry no data type, so text is the entry's
  // default and replaces it.
  EXPECT_EQ(code->Data_Type(), IS_TEXT);

  name->SetAsText("n1");
  object.Record_Key = "3";
  object.Saved_Flds.Add_Text_Fld("X", "1");
  EXPECT_EQ(object.Swap_Data_Changed(), kLogicTrue);
  // Takes the present values as the new reference: "n1" is what Swap_Data brings back after the
  // change to "n2".
  object.Init_Swap_Data();
  EXPECT_EQ(object.Swap_Data_Changed(), kLogicFalse);
  name->SetAsText("n2");
  object.Swap_Data();
  EXPECT_EQ(name->AsText(), "n1");
  // Clears more than the properties: the record key and the saved fields go too.
  object.Init_Data();
  EXPECT_EQ(name->AsText(), "");
  EXPECT_EQ(object.Record_Key, "");
  EXPECT_EQ(object.Saved_Flds.count(), 0);
  EXPECT_EQ(object.Empty_Prop("name"), kLogicTrue);
}

TEST_F(Abs_Class_Test, KeyPropertyIsReboundToThePostfixedDictionaryKeepingItsText) {
  auto branch_dict = std::make_shared<O_Dict>();
  branch_dict->SetId("TST_ITEM-BR");
  branch_dict->SetData_Type(IS_TEXT);
  // The postfixed entry has to exist before the rebinding below can find it.
  ASSERT_NE(Add_Comp_Dict(kSession, "01", branch_dict), nullptr);
  const std::unique_ptr<TC_Test_Item> item = create_item();
  O_Abs_Property* code = item->Get_Prop("Code");
  code->SetAsText("C7");
  // The id is formed from the main id, a hyphen and the postfix, in upper case: "tst_item" and
  // "br" give "TST_ITEM-BR".
  item->Load_Dict_From_Main_Prop("tst_item", *code, "br");
  EXPECT_EQ(code->Dict_Id(), "TST_ITEM-BR");
  EXPECT_EQ(code->Dictionary, item->get_dict("TST_ITEM-BR"));
  EXPECT_EQ(code->AsText(), "C7");
  // Without a postfix the main dictionary itself.
  item->Load_Dict_From_Main_Prop("TST_ITEM", *code, "");
  EXPECT_EQ(code->Dict_Id(), "TST_ITEM");
  EXPECT_EQ(code->AsText(), "C7");
}

}  // namespace
}  // namespace vdo
