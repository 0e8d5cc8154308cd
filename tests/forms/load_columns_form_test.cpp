// The grid's column chooser: the columns it offers, the choice read from
// the grid's load file and written back as bare ids, a failed write that
// leaves the old file whole, the screen's controls offered without a grid
// (no file touched), the pop-up item opening it through the process
// services with the choice driving the next text import, and the dialog
// grabbed in both languages.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/edits/check_box.h"
#include "controls/edits/code_edit.h"
#include "controls/edits/list_box.h"
#include "controls/panels/buttons.h"
#include "controls/panels/order_list.h"
#include "controls/services/file_dialogs.h"
#include "core/codec.h"
#include "forms/definitions/form_classes.h"
#include "forms/grid_dialogs/load_columns_form.h"
#include "forms/grid_dialogs_kit.h"
#include "kit/modal_driver.h"
#include "modules/popup_menu.h"

namespace vdo {
namespace {

class Load_Columns_Test : public Grid_Dialogs_Test {
 protected:
  // CODE and QTY saved, NOTE unsaved but editable, KEPT hidden but saved,
  // SECRET hidden and unsaved, SHOWN unsaved and displayed; two hidden saved
  // columns with a dictionary, one named after the grid.
  void SetUp() override {
    Dict_Spec spec;
    spec.id = "DCOL";
    session.Add(spec);
    make_screen();
    column("CODE", IS_EDIT, CONTROL_IS_EDITED, true, A("رمز"), "Code");
    column("QTY", IS_NUM_EDIT, CONTROL_IS_EDITED, true, A("كمية"), "Qty");
    column("NOTE", IS_TEXT_EDIT, CONTROL_IS_EDITED, false);
    column("KEPT", IS_EDIT, CONTROL_IS_HIDDEN, true);
    column("SECRET", IS_EDIT, CONTROL_IS_HIDDEN, false);
    column("SHOWN", IS_EDIT, CONTROL_IS_DISPLAYED, false);
    column("REF", IS_EDIT, CONTROL_IS_HIDDEN, true)->SetDict_ID("DCOL");
    column("ITEMS_GRID_REF", IS_EDIT, CONTROL_IS_HIDDEN, true)->SetDict_ID("DCOL");
    finish_screen();
  }
  static std::string A(const char* utf8) { return Utf8_To_Cp1256(utf8); }

  // The chooser started on the grid (or, with none, on the screen).
  std::unique_ptr<TO_Grid_Load_Columns_Form> chooser(int op_type, bool on_grid = true) {
    std::unique_ptr<U_Abs_form> made =
        Create_Registered_Form("TO_Grid_Load_Columns_Form", nullptr, Dict_Session::kSession);
    std::unique_ptr<TO_Grid_Load_Columns_Form> dialog(dynamic_cast<TO_Grid_Load_Columns_Form*>(made.release()));
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return nullptr;
    EXPECT_EQ(dialog->OK(), kLogicFalse);
    if (on_grid) dialog->SetGrid(grid);
    else dialog->SetForm(screen.get());
    dialog->SetOp_Type(op_type);
    dialog->Set_Lang(LATIN);
    dialog->Start_Form(dialog.get());
    return dialog;
  }
  static TStringList keys(O_PreListBox* list) { return list->GetItems_Buffer_Arabic(); }
  static void confirm(TO_Grid_Load_Columns_Form& dialog) {
    O_UserBtn* process = dialog.Panel()->Button("SYS_BTN_PROCESS");
    ASSERT_NE(process, nullptr);
    process->Click_Button();
  }
  // Chooses the order item of that key.
  static void choose(TO_Grid_Load_Columns_Form& dialog, const std::string& key) {
    o_panel_order_list* list = dialog.LOAD_ORDER_LIST();
    list->order_list()->SetSelected_Item(list->order_list()->Get_Value_Index(LATIN, key));
    list->one_Btn_Click(list);
  }
};

TEST_F(Load_Columns_Test, OffersSavedOrEditableColumnsWithTheirCaptions) {
  auto dialog = chooser(0);
  ASSERT_NE(dialog, nullptr);
  O_ListBox* offered = dialog->LOAD_ORDER_LIST()->order_list();
  EXPECT_EQ(keys(offered), (TStringList{"CODE", "QTY", "NOTE", "KEPT", "ITEMS_GRID_REF"}));
  EXPECT_EQ(offered->GetItems_Buffer_Latin(), keys(offered));
  EXPECT_EQ(offered->Get_AItem(0), A("رمز"));
  EXPECT_EQ(offered->Get_LItem(1), "Qty");
  EXPECT_EQ(offered->Get_AItem(2), "NOTE") << "no caption: the name";
  EXPECT_EQ(dialog->GetOwner_Module_Id(), "DS");
  EXPECT_FALSE(dialog->Panel()->Button("SYS_BTN_CLEAR_FORM")->isVisibleTo(dialog.get()));
  EXPECT_EQ(dialog->Ini_File(), load_file());
  EXPECT_FALSE(File_Is_Exist(load_file()) == kLogicTrue) << "nothing written by starting";
}

TEST_F(Load_Columns_Test, LoadFileChoosesInItsOrderAndConfirmingRewritesBareIds) {
  write_load_file("QTY;IS_DATE\r\n  note  \r\nSECRET\r\nNOWHERE;X\r\n\r\n;IS_TIME\r\n");
  auto dialog = chooser(0);
  ASSERT_NE(dialog, nullptr);
  O_ListBox* chosen = dialog->LOAD_ORDER_LIST()->select_list();
  // A hidden unsaved column and an unknown id are not offered, so not chosen.
  EXPECT_EQ(keys(chosen), (TStringList{"QTY", "NOTE"}));
  EXPECT_EQ(chosen->GetSelected_Item(), 0);
  choose(*dialog, "CODE");
  confirm(*dialog);
  EXPECT_EQ(dialog->OK(), kLogicTrue);
  EXPECT_EQ(Load_File_Bytes(load_file()), "QTY\r\nNOTE\r\nCODE\r\n") << "the hint is not kept";
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Load_Columns_Test, LoadFileIdsAndTheirHints) {
  // Columns: the file's text; its ids and hints.
  struct Case {
    const char* text;
    TStringList ids;
    TStringList hints;
  };
  const Case cases[] = {
      {"QTY;is_date\r\n", {"QTY"}, {"IS_DATE"}},
      {"  CODE  \n\n \t \nNOTE", {"CODE", "NOTE"}, {"", ""}},
      {"A;b;c\r\n", {"A"}, {"B"}},
      {";IS_TIME\r\n", {""}, {"IS_TIME"}},
  };
  for (const Case& c : cases) {
    write_load_file(c.text);
    TStringList hints;
    EXPECT_EQ(*Read_Load_File_Ids(load_file(), &hints), c.ids) << c.text;
    EXPECT_EQ(hints, c.hints) << c.text;
    EXPECT_EQ(*Read_Load_File_Ids(load_file(), nullptr), c.ids) << c.text;
  }
  EXPECT_TRUE(Read_Load_File_Ids(dir.folder() + "no_such.ini", nullptr)->empty());
}

TEST_F(Load_Columns_Test, AFailedWriteKeepsTheOldFileWholeAndSaysSo) {
  const std::string before = "QTY;IS_DATE\r\nCODE\r\n";
  write_load_file(before);
  auto dialog = chooser(0);
  ASSERT_NE(dialog, nullptr);
  choose(*dialog, "NOTE");
  // The disk refuses more than a few bytes while the dialog writes (the
  // superuser writes into a read-only folder all the same).
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4;
  const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  confirm(*dialog);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(Load_File_Bytes(load_file()), before);
  EXPECT_EQ(dialog->OK(), kLogicFalse);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_NE(messages.boxes[0].text.find("The load file could not be written " + load_file()), std::string::npos);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.folder() + "ini")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no half-written file is left beside it";
  // Once the disk takes it, confirming again writes the choice.
  confirm(*dialog);
  EXPECT_EQ(Load_File_Bytes(load_file()), "QTY\r\nCODE\r\nNOTE\r\n");
  EXPECT_EQ(dialog->OK(), kLogicTrue);
}

TEST_F(Load_Columns_Test, WithoutAGridTheScreensControlsAreOfferedByType) {
  Dict_Spec spec;
  spec.id = "DCODE";
  session.Add(spec);
  // Columns: class-made control, name, mode, saved, dictionary.
  auto add = [&](O_Control* control, const char* name, T_Control_Mode mode, bool saved, const char* dict, int order) {
    control->setObjectName(name);
    control->SetCtrl_Mode(mode);
    control->SetSaved2Disk(saved);
    if (*dict != '\0') control->SetDict_ID(dict);
    screen->Register_Control(control, order);
  };
  add(new O_EDIT(screen.get()), "C_SAVED", CONTROL_IS_EDITED, true, "", 1);
  add(new O_EDIT(screen.get()), "C_DICT", CONTROL_IS_EDITED, false, "DCODE", 2);
  add(new O_CHECKBOX(screen.get()), "C_FREE", CONTROL_IS_EDITED, false, "", 3);
  add(new O_EDIT(screen.get()), "C_HIDDEN", CONTROL_IS_HIDDEN, true, "DCODE", 4);
  // Without a grid the load choice is the screen's data-entry grid file.
  const std::string de_file = dir.folder() + "ini/F_DE_GRID.ini";
  // Columns: Op_Type; the offered keys, the chosen ones at start, the file
  // after confirming.
  struct Case {
    int op_type;
    TStringList offered;
    TStringList chosen;
    const char* file;
  };
  const Case cases[] = {
      {0, {"C_SAVED"}, {"C_SAVED"}, "C_SAVED\r\n"},
      {1, {"C_SAVED", "C_DICT", "C_FREE"}, {}, "C_SAVED;X\r\n"},
      {2, {"C_DICT"}, {}, "C_SAVED;X\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op_type);
    ASSERT_EQ(Replace_File_Text(de_file, "C_SAVED;X\r\n"), 0);
    auto dialog = chooser(c.op_type, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(keys(dialog->LOAD_ORDER_LIST()->order_list()), c.offered);
    EXPECT_EQ(keys(dialog->LOAD_ORDER_LIST()->select_list()), c.chosen);
    choose(*dialog, c.offered.back());
    confirm(*dialog);
    EXPECT_EQ(dialog->OK(), kLogicTrue);
    EXPECT_EQ(Load_File_Bytes(de_file), c.file);
  }
}

TEST_F(Load_Columns_Test, OtherTypesNeitherReadNorWriteTheGridsLoadFile) {
  for (int op_type : {1, 2}) {
    SCOPED_TRACE(op_type);
    write_load_file("QTY\r\n");
    auto dialog = chooser(op_type);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->LOAD_ORDER_LIST()->select_list()->Items_Count(), 0);
    choose(*dialog, "CODE");
    confirm(*dialog);
    EXPECT_EQ(dialog->OK(), kLogicTrue);
    EXPECT_EQ(Load_File_Bytes(load_file()), "QTY\r\n");
  }
}

// The file dialog answers from a script.
struct Scripted_File : O_File_Dialogs {
  std::string answer;
  O_File_Dialogs* previous = Register_File_Dialogs(this);
  ~Scripted_File() override { Register_File_Dialogs(previous); }
  std::string Open_File_Name(QWidget*, T_Language, const std::string&, const std::string&) override { return answer; }
};

TEST_F(Load_Columns_Test, ThePopupItemOpensItAndTheChoiceDrivesTheNextTextImport) {
  Modal_Driver driver;
  driver.then([&](QDialog& host) {
    auto* dialog = host.findChild<TO_Grid_Load_Columns_Form*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Grid(), grid);
    choose(*dialog, "QTY");
    choose(*dialog, "CODE");
    confirm(*dialog);
    EXPECT_FALSE(host.isVisible()) << "confirming closes the dialog";
  });
  grid->APopUpMenu()->Get_Menu_By_Name("_GRID_CREATE_LOAD_INI")->Click();
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(Load_File_Bytes(load_file()), "QTY\r\nCODE\r\n");

  Scripted_File files;
  files.answer = dir.file("lines.csv");
  ASSERT_EQ(Replace_File_Text(files.answer, "7,AB\r\n12,CD\r\n"), 0);
  grid->Load_From_File();
  O_Column* code = grid->get_column_by_id("CODE");
  O_Column* qty = grid->get_column_by_id("QTY");
  EXPECT_EQ(code->Get_AsText(1), "AB");
  EXPECT_EQ(qty->Get_AsNum(1), 7);
  EXPECT_EQ(code->Get_AsText(2), "CD");
  EXPECT_EQ(qty->Get_AsNum(2), 12);
}

TEST_F(Load_Columns_Test, GrabbedInBothLanguages) {
  write_load_file("QTY\r\nNOTE\r\n");
  auto dialog = chooser(0);
  ASSERT_NE(dialog, nullptr);
  o_panel_order_list* list = dialog->LOAD_ORDER_LIST();
  int order_left = 0;
  for (T_Language language : {LATIN, ARABIC}) {
    dialog->Set_Lang(language);
    dialog->show();
    if (language == LATIN) order_left = list->order_list()->x();
    const std::string file = grab_path(std::string("load_columns_") + (language == ARABIC ? "arabic" : "latin") + ".png");
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString(file)));
    // The move buttons stand between the two lists in both directions.
    const int order_x = list->order_list()->x();
    const int select_x = list->select_list()->x();
    const int button_x = list->select_one_btn()->x();
    EXPECT_GT(button_x, std::min(order_x, select_x)) << language;
    EXPECT_LT(button_x, std::max(order_x, select_x)) << language;
  }
  EXPECT_GT(list->order_list()->x(), order_left) << "the order list is mirrored to the right";
  dialog->hide();
}

}  // namespace
}  // namespace vdo
