// `TAdditional_Data`: the additional-data sub-form of a data-entry screen.
// A coded entity may carry fields its screen was not designed with: the
// alternate id, the extra fields configured for its dictionary in
// S_EXTRA_DATA_CONFIG_TBL (OBJ_ADD "1"), and display fields a user added
// beside one of the screen's controls (S_FORM_VALUES_TBL rows under the
// screen's name + "__ADD", joined with the field catalogue). The sub-form
// builds a control for each at run time from its dictionary id, lays them
// out, and is embedded in the parent screen, whose control list then
// clears, loads, validates and saves them with the record.
//
// Controls made here (names upper-cased):
//   S_ALTERNATE_ID       the alternate id, when the dictionary has one
//                        and extra-data definitions;
//   "DA_" + related dict a configured field, saved under that field name;
//                        SHOW_TYPE "TEXT" a list of the related
//                        dictionary's rows of the company, else by the
//                        related dictionary's data type (text: a code
//                        edit, date, number, memo, logic); OBJ_SEGMENT "1"
//                        display-only;
//   CTRL + "_" + LFLD    a display field of a screen control: never
//                        written, filled when its base control finds its
//                        record (the first row of a name only);
//   code + "_NAME"       the name display (tag 900) of a code control
//                        whose dictionary has a name field, 5 pixels
//                        after it.
// Placement: from top 15, left 10, each control height + 5 below the
// last; one that would pass the client height starts a new column 300 to
// the right at top 15. Positions are left-to-right; a right-to-left
// language mirrors them.
//
// Rebuilding (`add_additional_ctrls`, at each activation of the parent and
// when its dictionary id changes): the parent gives its extra tab page back
// and forgets the sub-form, every control made before is freed, the new
// ones are made; without any the parent hides "SYS_BTN_EXTRA_DATA",
// otherwise the sub-form is started and the parent embeds it
// (`Embed_Event`).
//
// Two ways to show them: `adjust_tab_controls` moves them onto the tab
// page the parent handed over (`Additional_tab`); `adjust_to_form` moves
// them onto the parent below its own controls.
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "controls/base/control.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_Flds;

// The tag of a name display.
inline constexpr int kName_Display_Tag = 900;

class TAdditional_Data : public O_Form {
 public:
  TAdditional_Data();
  ~TAdditional_Data() override;

  // A system form without control attributes, internal mail or form
  // security; the basic bar (language and close) as its tool bar.
  void Create(QWidget* owner) override;
  // The engine's writer, only for another id.
  void SetDict_ID(const std::string& id) override;

  // ---- Building and placing
  void add_additional_ctrls();
  // Onto `Additional_tab`: each data control (not a name display) at the
  // cursor or its fixed position, its name display 5 pixels after it.
  virtual void adjust_tab_controls();
  // Onto the parent screen, below its lowest control (see the header).
  void adjust_to_form();
  void Close_BtnClick(QObject* Sender);

  // ---- What the parent screen reads
  QWidget* Additional_tab() const { return F_Additional_tab; }
  void SetAdditional_tab(QWidget* tab) { F_Additional_tab = tab; }
  // The data controls made here (name displays included), wherever they
  // stand now.
  std::vector<O_Control*> Extra_Controls() const;
  int Extra_ControlCount() const { return static_cast<int>(Extra_Controls().size()); }
  // The area below the bar the controls are made on (its size is the
  // definition's client size).
  QWidget* Client() const;
  // 1 for the alternate id, then one per configured row.
  int Ctrl_Order() const { return F_Ctrl_Order; }
  // The name display of a code control; null.
  O_Control* Name_Display(const O_Control* control) const;
  // Gives the controls back to the sub-form (from a tab page or the
  // parent) without freeing them.
  void Take_Back_Controls();
  // The parent's part of a rebuild: `Release_Event` before the old
  // controls go (the parent takes them off its page and forgets the
  // sub-form), `Embed_Event` once new ones exist.
  void SetRelease_Event(std::function<void()> e) { f_release_event = std::move(e); }
  void SetEmbed_Event(std::function<void()> e) { f_embed_event = std::move(e); }

 private:
  struct Made {
    QPointer<O_Control> control;
    QPointer<O_Control> name_display;
  };

  void Free_Extra_Controls();
  void Add_Configured_Ctrls();
  void Add_Alternate_Id();
  void Add_User_Added_Ctrls();
  // One configuration row; null when its related dictionary is unknown.
  O_Control* Add_Configured_Ctrl(const O_Flds& row);
  // One catalogue row of a screen control's field; null when nothing is
  // made.
  O_Control* Add_Display_Ctrl(const O_Flds& row);
  // The filter and events of a dictionary-bound code control.
  void Bind_Code_Events(O_Control* control);
  // The name display of a code control; null when its dictionary has no
  // name field.
  O_Control* Add_Name_Display(O_Control* control);
  // Places the control at the cursor (left-to-right), registers it and
  // moves the cursor on.
  void Place(O_Control* control, O_Control* name_display);
  void Advance(int height);
  // The list items of a "TEXT" field: the related dictionary's rows of the
  // company (every value bound).
  void Fill_Text_List(O_Control* combo);
  O_Form* Parent_O_Form() const;
  void Set_Client_Width(int width);

  QPointer<QWidget> F_Additional_tab;
  QPointer<QWidget> f_client;
  int F_Top = 15;
  int F_Left = 10;
  int F_Ctrl_Order = 0;
  T_Logic f_has_name_Ctrl = kLogicFalse;
  std::vector<Made> f_made;
  std::function<void()> f_release_event;
  std::function<void()> f_embed_event;
};

// Registers the sub-form's and the template dialog's definitions and
// classes; again changes nothing.
void Register_Additional_Screens();

}  // namespace vdo
