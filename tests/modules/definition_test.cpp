// The definition reader: a data module read from its file, and every kind
// of load error named by file and key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "modules/definition.h"
#include "modules/dict_items.h"
#include "modules/dll_module.h"

namespace vdo {
namespace {

// Frees the data modules a test made.
class Definition_Test : public ::testing::Test {
 protected:
  // Runs after a test that stopped at a failed ASSERT as well, so a module made before the failure
  // is still released.
  void TearDown() override {
    for (TDLLModule* module : made_) Free_DLL_Module(module);
  }
  // Answers the new module, or null with the reason in error. A test keeps only a plain pointer
  // and must not free it, since TearDown frees everything in made_.
  TDLLModule* create(const std::string& file, const std::string& text, std::string& error) {
    TDLLModule* module = Create_DLL_Module(file, text, error);
    // A failed load gives null and is not recorded, so TearDown frees only modules that were
    // really made.
    if (module != nullptr) made_.push_back(module);
    return module;
  }
  std::vector<TDLLModule*> made_;
};

// Loads one definition with two components and checks each value in the form the module holds it:
// enumeration names as enumerators, Arabic text in its code page, level widths as a summed length.
TEST_F(Definition_Test, ReadsComponentsInOrderWithTheirProperties) {
  const std::string text = R"({
    "Module_Id": "SA", "sub_Module_Id": "DS",
    "Components": [
      {"Class": "O_Strings", "Name": "DS_Messages", "Offset": 20000,
       "Strings": [{"ID": 5, "AText": "رسالة", "LText": "Message"}]},
      {"Class": "O_Dict_Collection", "Name": "Dicts", "Dict_List": [
        {"Id": "ITEM", "Obj_Name": {"AText": "صنف", "LText": "Item"}, "Status": "dtVoucher",
         "Format": {"Levels": [2, 2], "Pad_Zero": "1"}, "Ctrl_Mode": "CONTROL_IS_EDITED",
         "Auto_Number": "1", "Auto_Type": "atYearly", "Max_Width": 12, "Master_Table_Info": "ST_ITEM_TBL"}]}
    ]})";
  std::string error;
  TDLLModule* module = create("ds.json", text, error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(module->Module_Id, "SA");
  EXPECT_EQ(module->sub_Module_Id, "DS");
  ASSERT_EQ(module->ComponentCount(), 2);
  // The cast gives null unless the reader chose the class named by the "Class" key; position 0
  // also shows that the order of the array is kept.
  auto* strings = dynamic_cast<O_Strings*>(module->Components(0));
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->Name(), "DS_Messages");
  EXPECT_EQ(strings->Offset, 20000);
  ASSERT_EQ(strings->Strings.Count(), 1);
  EXPECT_EQ(strings->Strings.GetItem(0)->ID(), 5);
  // The literal here is UTF-8 while the module holds code page 1256, so the expected text is
  // converted before comparing.
  EXPECT_EQ(strings->Strings.GetItem(0)->AText, Utf8_To_Cp1256("رسالة"));
  auto* dicts = dynamic_cast<O_Dict_Collection*>(module->Components(1));
  ASSERT_NE(dicts, nullptr);
  // A reference into the loaded module, good only until TearDown frees it.
  const O_Dict_Item& item = *dicts->Dict_List.GetItem(0);
  EXPECT_EQ(item.Id, "ITEM");
  EXPECT_EQ(item.Obj_Name.LText(), "Item");
  EXPECT_EQ(item.Status, dtVoucher);
  EXPECT_EQ(item.Format.Max_levels(), 2);
  // The total width is the sum of the levels: 2 + 2 gives 4.
  EXPECT_EQ(item.Format.Length(), 4);
  EXPECT_EQ(item.Format.Pad_Zero(), '1');
  EXPECT_EQ(item.Ctrl_Mode, CONTROL_IS_EDITED);
  EXPECT_EQ(item.Auto_Type, atYearly);
  EXPECT_EQ(item.Max_Width, 12);
  EXPECT_EQ(item.Master_Table_Info, "ST_ITEM_TBL");
  // A module that loaded is also entered in the global list; an index of 0 or more means it was
  // found there.
  EXPECT_EQ(DLL_Module_List().indexof(module) >= 0, true);
}

// Each row pairs a faulty text with the exact message expected: the file, the path to the key with
// array positions counted from 0, then the reason.
TEST_F(Definition_Test, LoadErrorsNameFileAndKey) {
  struct Row {
    const char* name;
    const char* text;
    const char* error;
  };
  // The byte position counts from 1: the first text is 19 bytes long and breaks off after its
  // comma, so the error stands at byte 20, just past the end.
  const std::vector<Row> rows = {
      {"malformed file", R"({"Module_Id": "SA",)", "bad.json: (top level): malformed JSON at byte 20"},
      {"top level not an object", R"([1])", "bad.json: (top level): an object is required, found an array"},
      {"unknown top-level key", R"({"Module_Id": "SA", "Modul_Id": "X"})", "bad.json: Modul_Id: unknown key"},
      {"unknown class", R"({"Components": [{"Class": "O_Nothing"}]})",
       "bad.json: Components[0].Class: unknown class \"O_Nothing\""},
      {"class missing", R"({"Components": [{"Name": "X"}]})", "bad.json: Components[0].Class: the key is required"},
      {"unknown property", R"({"Components": [{"Class": "O_Strings", "Ofset": 1}]})",
       "bad.json: Components[0].Ofset: unknown key"},
      {"unknown item key", R"({"Components": [{"Class": "O_Strings", "Strings": [{"ID": 1, "Txt": "a"}]}]})",
       "bad.json: Components[0].Strings[0].Txt: unknown key"},
      {"unknown enumeration name",
       R"({"Components": [{"Class": "O_Dict_Collection", "Dict_List": [{"Auto_Type": "atSometimes"}]}]})",
       "bad.json: Components[0].Dict_List[0].Auto_Type: unknown name \"atSometimes\""},
      {"wrong value kind", R"({"Components": [{"Class": "O_Strings", "Offset": "20000"}]})",
       "bad.json: Components[0].Offset: an integer is required, found a text"},
      {"logic not 0 or 1",
       R"({"Components": [{"Class": "O_Dict_Collection", "Dict_List": [{"Auto_Number": "yes"}]}]})",
       "bad.json: Components[0].Dict_List[0].Auto_Number: \"0\" or \"1\" is required"},
      {"text without code page 1256 form",
       R"({"Components": [{"Class": "O_Strings", "Strings": [{"ID": 1, "AText": "名"}]}]})",
       "bad.json: Components[0].Strings[0].AText: the text has no code page 1256 form"},
      {"nested format key",
       R"({"Components": [{"Class": "O_Dict_Collection", "Dict_List": [{"Format": {"Levls": [2]}}]}]})",
       "bad.json: Components[0].Dict_List[0].Format.Levls: unknown key"},
  };
  // Expectations inside the loop do not stop it, so one wrong message still lets the remaining
  // rows run; the row's name tells which one failed.
  for (const Row& row : rows) {
    std::string error;
    // Taken anew for each row and compared as a difference, so modules already in the list do not
    // matter.
    const int before = DLL_Module_List().count();
    EXPECT_EQ(create("bad.json", row.text, error), nullptr) << row.name;
    EXPECT_EQ(error, row.error) << row.name;
    EXPECT_EQ(DLL_Module_List().count(), before) << row.name << ": a failed load lists nothing";
  }
}

// A definition read again under one file name is read from the text given
// each time: another text, the first one again, a malformed one and a good
// one after it each load as themselves, though parsed trees are kept.
TEST_F(Definition_Test, EachReadLoadsTheTextItIsGiven) {
  // Each text is paired with the Module_Id it must give; an empty one marks a read that must fail.
  // The third read would give "BB" if the tree kept from the second were reused for the file name
  // alone.
  const std::vector<std::pair<std::string, std::string>> reads = {
      {R"({"Module_Id": "AA"})", "AA"}, {R"({"Module_Id": "BB"})", "BB"}, {R"({"Module_Id": "AA"})", "AA"},
      {R"({"Module_Id": "AA",)", ""},   {R"({"Module_Id": "CC"})", "CC"},
  };
  for (const auto& [text, module] : reads) {
    // Fresh for each read, so a value left from the read before cannot pass for this one's result.
    std::string error, read;
    const int rc =
        Read_Definition("again.json", text, [&](Def_Object& top) { top.text("Module_Id", read); }, error);
    // A nonzero code is expected exactly where the expected id is empty, which here is the fourth
    // read only.
    EXPECT_EQ(rc != 0, module.empty()) << text << ": " << error;
    // For the malformed text this also shows that nothing was delivered: read must still be empty,
    // not the "AA" of the read before.
    EXPECT_EQ(read, module) << text;
  }
}

}  // namespace
}  // namespace vdo
