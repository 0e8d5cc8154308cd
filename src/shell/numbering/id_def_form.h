// The dictionary ID-code definition screen (screen "ABS_ID_DEF_FORM",
// class TAbs_ID_DEF_FORM): how the codes of a basic dictionary look, as
// levels of fixed widths or as segments each taking the code of another
// dictionary, with separator, zero padding, edit mask, automatic numbering,
// prefix dictionary, decimals, caption and data-security type.
//
// The screen edits one dictionary at a time, chosen by module and name. The
// levels page and the segments page share one place and one shows at a
// time, following SEGMENTED. Entering a control follows one table of rules
// (`May_Enter`); the total width follows every change of the levels, the
// segment rows, the separator and the padding, and the sample field takes
// the format so that a trial code can be typed.
//
// Saving (the process button, `Save_Id`): the total width against the
// maximum (-1150), nothing without a dictionary, nothing once the
// dictionary's table holds codes (-1124); then the dictionary row of a copy,
// and the segment rows: the grid's rows for a segmented dictionary, else
// its segment rows deleted (its additional-data rows stay). The page choice
// runs again after the write.
#pragma once

#include <string>
#include <vector>

#include "shell/numbering/numbering_form.h"

namespace vdo {

class O_Grid;

class TAbs_ID_DEF_FORM : public O_Numbering_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  // ---- Lists and loading
  void Fill_Dict_List(const std::string& module) override;
  void Load_Selected_Dict() override;
  void Dict2Form(O_Dict& dict);
  void Form2Dict(O_Dict& dict) override;

  // ---- Widths and format
  // "1" when DICT_SEPARATOR holds a non-blank value.
  T_Logic Dict_Has_Separator();
  int Code_Width();
  // LEVEL1 to LEVEL9 as numbers.
  std::vector<int> Levels();
  void Refresh_Sample();
  // The levels page or the segments page, the grid filled.
  void Choose_Page();
  O_Grid* Segment_Grid() const { return f_grid; }
  QWidget* Levels_Tab() const { return f_levels_tab; }
  QWidget* Segments_Tab() const { return f_segments_tab; }

  // ---- Entry rules: whether the control may be entered now.
  bool May_Enter(const std::string& control);
  bool Is_Numeric() const;
  bool Has_Father() const;

  // ---- Handlers
  void PAD_ZEROChangeValue(O_PreControl* sender);
  void Entry_Rule(O_PreControl* sender, T_Logic& ok);
  void valid_Level(O_PreControl* sender, T_Logic& ok);
  void EDIT_FORMATValidate(O_PreControl* sender, T_Logic& ok);
  void Auto_SerialChangeValue(O_PreControl* sender);
  void SegmentedChangeValue(O_PreControl* sender);
  void Load_Form_Dict_BtnClick();
  void Dict_Combo_Change_Value(int row);

 protected:
  int Check_Before_Save() override;
  int Save_Own_Rows(O_Dict& saved) override;
  void After_Write() override { Choose_Page(); }

 private:
  void Make_Segment_Grid();
  void Segment_DEF_GRIDBefore_Retrieve(T_Logic& ok);
  void Segment_DEF_GRIDKey_Flds_Event(O_Flds* flds);
  void Segment_DEF_GRIDSaved_Flds_Event(O_Flds* flds);
  QWidget* Panel_Of(const std::string& name);

  O_Grid* f_grid = nullptr;
  QWidget* f_levels_tab = nullptr;
  QWidget* f_segments_tab = nullptr;
};

}  // namespace vdo
