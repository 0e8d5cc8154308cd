// `TLevel_Data` (screen "LEVEL_DATA"): the dialog in which a user builds a
// levelled code from its father, its level and its number within the level.
// Shift+Space on a code edit whose format has several levels and which is
// a key opens it, filled from the edit's code; OK writes the new code back
// into the edit: the father's significant part, the separator, the number
// in the level, then the rest of the empty code to its full length.
//
// FATHER_ID is refused (-1108) when it lies at the deepest level, or when
// the level below it leaves no room for a further level; LEVEL is refused
// above the number of levels. The father's search offers non-detailed
// codes of the level above the wanted one, the level bound.
#pragma once

#include <string>

#include "core/status.h"
#include "forms/engine/data_form.h"

namespace vdo {

class O_EDIT;
class O_Num_EDIT;

class TLevel_Data : public O_Form {
 public:
  TLevel_Data();
  ~TLevel_Data() override;
  const O_Form_Handlers& Form_Handlers() const override;

  O_EDIT* Parent_Ctrl() const { return F_Parent_Ctrl; }
  void SetParent_Ctrl(O_EDIT* edit) { F_Parent_Ctrl = edit; }

  O_EDIT* Father_Id();
  O_EDIT* ID_In_Level();
  O_Num_EDIT* LEVEL();

  // Fills the dialog from the code edit's code.
  void Fill_From_Parent();
  // The width of the number in the level, its padding and mask.
  void Resize_Id_In_Level();
  // The code OK writes back.
  std::string New_Code();

  // ---- Handlers
  void O_IFFrmProp1StartForm(QObject* Sender);
  void Valid_Ctrl_ID(O_PreControl* Sender, T_Logic& Ok);
  void LEVELValidate(O_PreControl* Sender, T_Logic& Ok);
  void Father_IdSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void OK_BtnClick();
  void Cancel_BtnClick();

 protected:
  void After_Create_Form() override;

 private:
  int Level_Value();
  O_EDIT* F_Parent_Ctrl = nullptr;
};

// Opens the dialog for the edit (Shift+Space), modal; the edit takes the
// new code on OK.
void Show_Level_Data(O_EDIT& edit);
void Register_Level_Data_Screen();

}  // namespace vdo
