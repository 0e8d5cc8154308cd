// `O_PForm`: the base of every process screen, a screen whose one action
// runs a process instead of saving a record. It carries the process tool
// bar and wires "SYS_BTN_PROCESS" to the engine's `Do_Process`, which runs
// the screen's process handler inside a session transaction with its
// commit, rollback, log row and clearing.
//
// Creation: access PROCESS_ACCESS; the engine's creation; form type
// ftP_Form; Button_Caption_Id emptied; the process bar; then the first
// `O_PFrmProp` gives the process button's hints (its Button_Caption),
// Button_Caption_Id, clear_after_process, the process handler, the
// clicks of process and clear; finally `Set_Button_Caption_Text`. A screen
// without that component keeps an empty hint and no process click.
//
// The `OnDoIt` property is the process button's click: after creation it
// is `Do_Process`; a handler written to it replaces that and is run by the
// button directly, without transaction, log row or clearing.
#pragma once

#include <string>

#include "forms/engine/data_form.h"

namespace vdo {

class O_PForm : public O_Form {
 public:
  O_PForm();
  ~O_PForm() override;

  void Create(QWidget* owner) override;

  const std::string& Button_Caption_Id() const { return F_Button_Caption_Id; }
  void SetButton_Caption_Id(const std::string& v) { F_Button_Caption_Id = v; }
  // With caption texts on and a caption id: each language's caption text
  // of that id, when not blank, becomes the process button's hint of that
  // language (a missing id is registered with empty texts).
  void Set_Button_Caption_Text();

  T_Btn_Click_Event OnDoIt() const;
  void SetOnDoIt(T_Btn_Click_Event handler) { Set_Btn_Event("SYS_BTN_PROCESS", std::move(handler)); }

 private:
  std::string F_Button_Caption_Id;
};

}  // namespace vdo
