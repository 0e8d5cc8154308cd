// What the grid dialogs' tests share: the edit column kinds, a session of
// the dictionary kit whose data folder is the test's own, and a data-entry
// screen "F" holding the table-bound grid "ITEMS_GRID" with the grid
// dialogs registered and the forms engine's process services answering.
#pragma once

#include <QDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/services/process.h"
#include "forms/engine/data_form.h"
#include "forms/forms_test_kit.h"
#include "forms/grid_dialogs/grid_dialogs.h"
#include "forms/utilities/utility_screens.h"
#include "grids/columns/column_factory.h"
#include "grids/columns/edit_columns.h"
#include "grids/grid/table_grid.h"
#include "kit/dict_builders.h"
#include "kit/message_recorder.h"
#include "kit/temp_dir.h"
#include "session/files.h"

namespace vdo {

// The four edit column kinds for the test's life, the makers before put back.
struct Grid_Dialog_Edit_Kinds {
  std::vector<std::pair<T_Control_Type, T_Column_Maker>> before;
  Grid_Dialog_Edit_Kinds() {
    for (T_Control_Type kind : {IS_EDIT, IS_TEXT_EDIT, IS_NUM_EDIT, IS_DATE_EDIT})
      before.emplace_back(kind, Register_Column_Kind(kind, nullptr));
    Register_Edit_Columns();
  }
  ~Grid_Dialog_Edit_Kinds() {
    for (auto& [kind, maker] : before) Register_Column_Kind(kind, maker);
  }
};

// The kit's dictionary session with a data folder of the test's own.
struct Grid_Dialog_Session : Dict_Session {
  std::string path;
  std::string Get_Session_Path(const std::string&) override { return path; }
};

class Grid_Dialogs_Test : public ::testing::Test {
 protected:
  Grid_Dialogs_Test() {
    session.path = dir.folder();
    Register_Form_Utilities();
    Register_Grid_Dialogs();
  }
  ~Grid_Dialogs_Test() override { Register_Process_Services(nullptr); }

  // The screen "F" in the language with its grid; `add_columns` fills it.
  void make_screen() {
    screen = Create_Form<O_Form>(nullptr);
    screen->SetName("F");
    screen->Setsession_id(Dict_Session::kSession);
    screen->SetOwner_Module_Id("DS");
    grid = new O_Grid(screen.get());
    grid->setObjectName("ITEMS_GRID");
    grid->SetCtrl_Mode(CONTROL_IS_EDITED);
  }
  // A column of the grid: its kind, mode and saved flag, its captions.
  O_Column* column(const std::string& id, T_Control_Type kind, T_Control_Mode mode, bool saved,
                   const std::string& acaption = "", const std::string& lcaption = "") {
    O_Column* c = grid->Add_column(id, kind);
    c->SetCtrl_Mode(mode);
    c->SetSaved(saved ? kLogicTrue : kLogicFalse);
    c->Caption().Assign(acaption, lcaption);
    return c;
  }
  // Once the columns are there: the grid joins the screen.
  void finish_screen(T_Language language = LATIN) {
    grid->Loaded();
    screen->Register_Control(grid, 100);
    screen->Set_Lang(language);
    grid->Init_Data();
  }
  std::string load_file() const { return dir.folder() + "ini/F_ITEMS_GRID.ini"; }
  void write_load_file(const std::string& text) {
    QDir().mkpath(QString::fromStdString(dir.folder() + "ini"));
    ASSERT_EQ(Replace_File_Text(load_file(), text), 0);
  }
  static std::string grab_path(const std::string& name) {
    QDir().mkpath(VDO_FORMS_GRAB_DIR);
    return std::string(VDO_FORMS_GRAB_DIR) + "/" + name;
  }

  Forms_Session forms;
  Grid_Dialog_Edit_Kinds kinds;
  Temp_Dir dir{"vdo_grid_dialogs"};
  Grid_Dialog_Session session;
  Message_Recorder messages;
  std::unique_ptr<O_Form> screen;
  O_Grid* grid = nullptr;
};

}  // namespace vdo
