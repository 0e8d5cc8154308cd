// The form data dump in a started session's temporary data folder: the
// sections in their order with quoted texts and bare numbers, one row
// section per non-empty grid row, and where the file goes with and without
// a key control (a key that a file name cannot hold stays in its folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/edits/code_edit.h"
#include "core/field_list.h"
#include "core/session_info.h"
#include "forms/engine/data_form.h"
#include "forms/engine/form_values.h"
#include "grids/grid/table_grid.h"
#include "kit/message_recorder.h"
#include "session/ini_file.h"
#include "session/session_fixture.h"

namespace vdo {
namespace {

namespace fs = std::filesystem;

class FormDumpTest : public testing_session::Session_Test {
 protected:
  // A screen with a note, an amount and a grid of three rows whose second
  // is empty; with a key control CODE of dictionary DUMPD when `key` is
  // given.
  std::unique_ptr<O_Form> screen(const char* key) {
    auto form = Create_Form<O_Form>(nullptr);
    form->form_data().Setlanguage(LATIN);
    form->SetModule_Id("DS");
    form->SetMaster_Table_Info_name("DOCS");
    int order = 0;
    if (key != nullptr) {
      auto* code = new O_EDIT(form.get());
      code->setObjectName("CODE");
      code->SetTbl_Key_Order(1);
      code->SetDict_ID("DUMPD");
      code->SetAsText(key);
      form->Register_Control(code, ++order);
    }
    auto* note = new O_EDIT(form.get());
    note->setObjectName("Note");
    note->SetAsText("say \"hi\"");
    form->Register_Control(note, ++order);
    auto* amount = new O_EDIT(form.get());
    amount->setObjectName("AMOUNT");
    amount->SetData_Type(IS_NUMBER);
    amount->SetAsText("12.5");
    form->Register_Control(amount, ++order);
    auto* grid = new O_Grid(form.get());
    grid->setObjectName("LINES");
    for (const char* id : {"ITEM", "QTY"}) grid->Add_column(id, IS_EDIT);
    grid->Loaded();
    form->Register_Control(grid, ++order);
    const char* items[] = {"P1", "", "P3"};
    for (int row = 1; row <= 3; ++row) {
      if (row > grid->Row_Count()) grid->Add_Empty_Row();
      grid->get_column_by_id("ITEM")->Set_AsText(row, items[row - 1]);
    }
    form->SetSaved_Flds_Event([](O_Flds& flds) { flds.Add_Text_Fld("extra", "e"); });
    return form;
  }
  // The files under the folder, anywhere below it.
  static std::vector<fs::path> files_below(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) found.push_back(entry.path());
    return found;
  }
  fs::path dumps() const { return fs::path(Get_Session_Path(Default_Session_Id())) / "forms_data"; }

  Message_Recorder messages_;
};

TEST_F(FormDumpTest, SectionsInOrderWithOneRowSectionPerFilledRow) {
  auto form = screen(nullptr);
  O_Ini_File ini;
  O_Flds extra;
  extra.Add_Text_Fld("more", "m");
  Form_Data2Ini(form.get(), &extra, ini);
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (TStringList{"MAIN", "FORM_DATA", "GRID", "LINES_ROW", "LINES_ROW"}));
  struct Line {
    int section;
    const char* name;
    const char* value;  // as the ini object holds it
  };
  const Line lines[] = {
      {0, "MODULE_ID", "\"DS\""},   {0, "TABLE_INFO_NAME", "\"DOCS\""}, {1, "NOTE", "\"say \"hi\"\""},
      {1, "AMOUNT", "12.5"},        {1, "EXTRA", "\"e\""},              {1, "MORE", "\"m\""},
      {2, "GRID_NAME", "\"LINES\""}, {3, "ITEM", "\"P1\""},             {4, "ITEM", "\"P3\""},
  };
  for (const Line& l : lines) {
    const O_Ini_Section* section = ini.Sections.Get_Item(l.section);
    ASSERT_NE(section, nullptr);
    const O_Ini_Line* line = section->Get_Line_By_Name(l.name);
    ASSERT_NE(line, nullptr) << l.name;
    EXPECT_EQ(line->Line_Value, l.value) << l.name;
  }
  EXPECT_FALSE(ini.Sections.Get_Item(0)->is_line_exist("KEY_VALUE") == kLogicTrue) << "no key control";
}

TEST_F(FormDumpTest, DumpFileGoesUnderTheDateAndTheDictionary) {
  struct Case {
    const char* key;        // null: no key control
    const char* folder;     // below forms_data
    const char* begins;     // the file name's beginning
    const char* key_value;  // KEY_VALUE inside the file
  };
  const Case cases[] = {
      {nullptr, "2024-03-15", "-", nullptr},
      {"A/B", "DUMPD/2024-03-15", "[A_B]-", "A/B"},
      {"K1", "DUMPD/2024-03-15", "[K1]-", "K1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key != nullptr ? c.key : "no key");
    fs::remove_all(dumps());
    auto form = screen(c.key);
    ASSERT_EQ(Dump_Form_Data(form.get()), 0);
    const std::vector<fs::path> files = files_below(dumps());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::relative(files[0].parent_path(), dumps()).generic_string(), c.folder);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind(c.begins, 0), 0u) << name;
    EXPECT_EQ(files[0].extension(), ".txt");
    O_Ini_File read(files[0].string());
    EXPECT_EQ(read.ReadString("FORM_DATA", "ITEM", "?"), "?");
    EXPECT_EQ(read.ReadString("LINES_ROW", "ITEM", "?"), "\"P1\"");
    EXPECT_EQ(read.ReadString("MAIN", "KEY_VALUE", "<none>"),
              c.key_value != nullptr ? "\"" + std::string(c.key_value) + "\"" : "<none>");
  }
}

}  // namespace
}  // namespace vdo
