// Registration of data modules into the run-time lists: each data module
// once, linked modules followed, running modules for the main module only,
// components walked from the last to the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec.h"
#include "core/err_log.h"
#include "core/globals.h"
#include "data/dict_list.h"
#include "data/field_map.h"
#include "modules/dict_items.h"
#include "modules/dll_module.h"
#include "modules/fld_trans.h"
#include "modules/linked.h"
#include "session/captions.h"
#include "session/messages.h"

namespace vdo {

namespace embedded {
// A const object at namespace scope has internal linkage by default, so extern is needed to reach
// a definition in another translation unit.
extern const std::string_view k_fixture_linked_modules_json;
}  // namespace embedded

namespace {

// The comparison is exact, so callers must pass an id in the case in which the list stores it.
bool holds(const TStringList& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Data modules made by a test are freed after it; the run-time lists only
// grow, so each test uses ids of its own.
class Registration_Test : public ::testing::Test {
 protected:
  // This also runs after a failed ASSERT, so neither the modules nor a changed main module id
  // reach the next test.
  void TearDown() override {
    for (TDLLModule* module : made_) Free_DLL_Module(module);
    Main_Data().main_module_id = previous_main_;
  }
  // Each module that could be created is noted in made_ for TearDown to free, so a test must not
  // free it itself. A definition that cannot be read fails the test with the reader's message and
  // gives null.
  TDLLModule* create(const std::string& file, std::string_view text) {
    std::string error;
    TDLLModule* module = Create_DLL_Module(file, text, error);
    EXPECT_NE(module, nullptr) << error;
    if (module != nullptr) made_.push_back(module);
    return module;
  }
  // The links are JSON objects separated by commas, pasted as they are between the brackets of one
  // O_Linked_Modules component.
  TDLLModule* linking(const std::string& id, const std::string& links) {
    return create(id + ".json", R"({"Module_Id": ")" + id +
                                    R"(", "Components": [{"Class": "O_Linked_Modules", "Linked_Modules": [)" + links +
                                    "]}]}");
  }
  std::vector<TDLLModule*> made_;
  // GoogleTest builds a new fixture object for each test, so this holds the id from before the
  // test body changes it.
  std::string previous_main_ = Main_Data().main_module_id;
};

TEST_F(Registration_Test, LinkedFixtureRegistersOnceThroughTwoLinkingModules) {
  TDLLModule* fixture = create("linked_modules.json", embedded::k_fixture_linked_modules_json);
  ASSERT_NE(fixture, nullptr);
  // FXA links FXB and the fixture; FXB links FXA back and the fixture.
  linking("FXA", R"({"Module_Id": "FXB"}, {"Module_Id": "FXC"})");
  // The links form a circle, FXA to FXB and back, and both lead to FXC. Registration must
  // therefore stop at a module it has already met, or it would neither end nor register the
  // fixture just once.
  linking("FXB", R"({"Module_Id": "FXA"}, {"Module_Id": "FXC"})");
  // The lists keep what earlier tests registered, so the checks compare the growth and not the
  // total.
  const int trans_before = Fld_Transactions().count();
  const int locks_before = Ctrl_Concurencies().count();

  // The lower-case id finds FXA because the lookup upper-cases it first.
  EXPECT_EQ(Register_Module_By_Id("fxa", false), 0);

  EXPECT_EQ(Registered_DLL_Modules().size() >= 3, true);
  EXPECT_EQ(Fld_Transactions().count(), trans_before + 2) << "the fixture's field items once";
  EXPECT_EQ(Ctrl_Concurencies().count(), locks_before + 1);
  EXPECT_TRUE(holds(Loaded_Module_Ids(), "FXB"));
  EXPECT_TRUE(holds(Loaded_Module_Ids(), "FXC"));

  O_Trans_Tables trans;
  ASSERT_EQ(Get_Dict_Transactions("FX_ITEM", trans), 0);
  EXPECT_EQ(trans.get_obj(0)->Module_Id, "FXC");
  EXPECT_EQ(trans.get_obj(0)->Getmaster_Table_Info_Name(), "FX_TRANS_TBL");

  EXPECT_EQ(Get_Message_LText(20005), "Item in use") << "offset 20000 + item 5";
  EXPECT_EQ(Get_Caption_LText("FX_CAP", "default"), "Fixture caption");
  EXPECT_EQ(Get_Caption_LText("FX_ITEM", "default"), "Item") << "a dictionary's names are its caption";
  EXPECT_EQ(Get_Map_Fld_Name("FX_ITEM", "FX_MAP_TBL", "ITEM_NO"), "PART_NO");

  // The dictionaries are looked up in the run-time list, not in the module: registering leaves
  // none among the data module's components, as the loop below checks.
  const O_Dict* item = Get_Module_Dict_List().Get_By_Id("FX_ITEM");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Comp_Id, "NO");
  EXPECT_EQ(item->Module_Id, "FXC");
  EXPECT_EQ(item->Auto_Type, atContinous);
  EXPECT_EQ(item->Format().Max_levels(), 2);
  ASSERT_NE(Get_Module_Dict_List().Get_By_Id("FX_PLACED"), nullptr);
  for (int i = 0; i < fixture->ComponentCount(); ++i)
    EXPECT_STRNE(fixture->Components(i)->Class_Name(), "O_Dict") << "the data module holds no dictionary";

  // Registering the fixture directly after it was reached through links still reports success, but
  // adds no field items.
  EXPECT_EQ(Register_DLL_Module("FXC", *fixture), 0);
  EXPECT_EQ(Fld_Transactions().count(), trans_before + 2) << "registered once for the run";
}

TEST_F(Registration_Test, RunningModulesRecordedForTheMainModuleOnly) {
  const char* running = R"({"Module_Id": "%s", "Components": [
      {"Class": "O_Running_Modules", "Linked_Modules": [{"Module_Id": "%s"}]}]})";
  // Each replace fills the first "%s" still in the text, so the module's own id must go in before
  // the id of the module it runs.
  const auto definition = [running](const std::string& id, const std::string& run) {
    std::string text = running;
    text.replace(text.find("%s"), 2, id);
    text.replace(text.find("%s"), 2, run);
    return text;
  };
  TDLLModule* other = create("fxr.json", definition("FXR", "fxrun1"));
  TDLLModule* main = create("fxm.json", definition("FXM", "fxrun2"));
  // The main module id has to be set before the two registrations, since it decides whose running
  // modules are recorded. FXR is not the main module, so its fxrun1 stays out, while FXM's fxrun2
  // is recorded as FXRUN2.
  Main_Data().main_module_id = "FXM";
  EXPECT_EQ(Register_DLL_Module("FXR", *other), 0);
  EXPECT_EQ(Register_DLL_Module("FXM", *main), 0);
  EXPECT_FALSE(holds(Registered_Module_Ids(), "FXRUN1"));
  EXPECT_TRUE(holds(Registered_Module_Ids(), "FXRUN2")) << "upper-cased";
}

TEST_F(Registration_Test, UnknownIdsFindNoDataModule) {
  // The definition keeps its id in lower case, while a search for "fxlow" compares "FXLOW" with
  // it. Even the id exactly as written therefore finds nothing, and the result is the same -2 as
  // for an id that no module has.
  create("lower.json", R"({"Module_Id": "fxlow"})");
  EXPECT_EQ(Register_Module_By_Id("FX_NONE", false), -2);
  EXPECT_EQ(Register_Module_By_Id("fxlow", false), -2) << "the id is upper-cased before an exact comparison";
  std::vector<TDLLModule*> found;
  EXPECT_EQ(Find_DLL_Modules("fxlow", found), 0);
}

// A linked module that no data module carries: one line in the error log,
// recorded as loaded, and the linking module registers in full.
TEST_F(Registration_Test, MissingLinkedModuleLeavesOneLogLine) {
  // This writer keeps the entries in memory, so the test can count them and read their lines.
  struct Log : O_Err_Log_Writer {
    int Write_Err_Log_Entry(const std::string&, const TStringList& lines) override {
      entries.push_back(lines);
      return 0;
    }
    std::vector<TStringList> entries;
  } log;
  O_Err_Log_Writer* previous = Register_Err_Log_Writer(&log);
  // FXH is created before FXI, which it links. That works because links are looked up at
  // registration and not when the module is created.
  create("fxh.json", R"({"Module_Id": "FXH", "Components": [
      {"Class": "O_Linked_Modules", "Linked_Modules": [{"Module_Id": "fx_gone"}, {"Module_Id": "FXI"}]},
      {"Class": "O_Strings", "Offset": 20900, "Strings": [{"ID": 1, "AText": "a", "LText": "FXH message"}]}]})");
  create("fxi.json", R"({"Module_Id": "FXI"})");
  const int rc = Register_Module_By_Id("FXH", false);
  // The previous writer goes back before the checks: a failed ASSERT leaves the function at once,
  // and the registered writer would then point to a local object that no longer exists.
  Register_Err_Log_Writer(previous);

  EXPECT_EQ(rc, 0);
  ASSERT_EQ(log.entries.size(), 1u) << "FXI has a data module";
  ASSERT_EQ(log.entries[0].size(), 1u);
  EXPECT_EQ(log.entries[0][0], "Module FXH links module FX_GONE, which has no definition");
  // The loaded list keeps the id as the link wrote it, while the log line shows it upper-cased.
  EXPECT_TRUE(holds(Loaded_Module_Ids(), "fx_gone"));
  // The message number is offset 20900 + id 1 = 20901. Finding it shows that the missing link did
  // not stop FXH's other components.
  EXPECT_EQ(Get_Message_LText(20901), "FXH message");
}

// Components register from the last to the first: of two captions of one
// id the later one is registered first and keeps its texts; a message item
// replaces a built-in message of its number.
TEST_F(Registration_Test, LaterComponentsRegisterFirst) {
  // The message table outlives the test, so the built-in texts are kept here and put back at the
  // end. The checks after the replacement are EXPECTs, so a failure there still reaches the
  // restoring call.
  const std::string builtin_a = Get_Message_AText(-1003);
  const std::string builtin_l = Get_Message_LText(-1003);
  ASSERT_FALSE(builtin_l.empty());
  // The two caption ids differ only in case and count as one. The strings component uses offset 0,
  // so its item number -1003 is the message number itself.
  TDLLModule* module = create("order.json", R"({"Module_Id": "FXO", "Components": [
      {"Class": "O_Captions", "Captions": [{"ID": "FX_TWICE", "AText": "a1", "LText": "first"}]},
      {"Class": "O_Captions", "Captions": [{"ID": "fx_twice", "AText": "a2", "LText": "second"}]},
      {"Class": "O_Strings", "Offset": 0, "Strings": [{"ID": -1003, "AText": "x", "LText": "Replaced"}]}]})");
  EXPECT_EQ(Register_Module_Components("fxo", *module, false), 0);
  EXPECT_EQ(Get_Caption_LText("FX_TWICE", "default"), "second");
  EXPECT_EQ(Get_Message_LText(-1003), "Replaced");
  Register_Message(-1003, builtin_a, builtin_l);
}

}  // namespace
}  // namespace vdo
