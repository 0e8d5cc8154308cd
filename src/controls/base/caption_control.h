// `O_Basic_Control`, the control the screen definitions set, and
// `O_Basic_caption_Control`, which adds a caption label beside, above or
// below its inner edit control and lays the two out.
//
// Caption shown (`Set_Ctrl_Caption`, also after loading, defaults, mode
// and Save_Empty changes): the caption of the control's language, with
// " *" appended for a required control (Save_Empty false) on a framework
// screen.
//
// Layout (`Arrange`; needs a parent, an inner edit control and the label):
//   caside   the edit width first grows to fill the client width beside
//            the caption and name widths; label and edit at the top, the
//            full client height; the label as wide as the caption width,
//            its text against the edit. Left to right: label at the left,
//            edit flush with the right edge. Right to left: edit at the
//            left, label at edit width + name width.
//   caTop    label 17 high across the top, its text at the reading start;
//            edit below it, at the left (left to right) or flush right.
//   cabottom edit at the top left, client height - 17 high; label 17 high
//            below it, as wide as the control, centred.
// `caption_align` caTop on a control lower than 30 makes it 40 high.
#pragma once

#include <string>

#include "controls/base/control.h"
#include "core/enums.h"
#include "core/lines.h"

class QLabel;

namespace vdo {

class O_Basic_Control : public O_Control {
 public:
  explicit O_Basic_Control(QWidget* parent = nullptr);
  ~O_Basic_Control() override;

  // "load_flds", "Table_Saved_Value_Event" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  void Setload_flds(T_Logic v) { f_load_flds = v; }
  T_Logic load_flds() const { return f_load_flds; }
  TStringList& Slave_Ctrls() { return F_Slave_Ctrls; }
  // The screen's handler of a value saved to the table.
  void SetTable_Saved_Value_Event(T_Control_Event handler) { F_Table_Saved_Value = std::move(handler); }
  const T_Control_Event& Table_Saved_Value_Event() const { return F_Table_Saved_Value; }

 private:
  T_Control_Event F_Table_Saved_Value;
  T_Logic f_load_flds = kLogicFalse;
  TStringList F_Slave_Ctrls;
};

class O_Basic_caption_Control : public O_Basic_Control {
 public:
  // The label: owned by the control, not sizing itself, transparent,
  // as wide as width - edit width - name width, text centred vertically;
  // the caption beside the edit.
  explicit O_Basic_caption_Control(QWidget* parent = nullptr);
  ~O_Basic_caption_Control() override;

  // "caption_align" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  QLabel* Label() const { return f_label; }
  // The label's colour; the control's when there is no label.
  virtual T_Color GetLabel_Color();
  // The control's and the label's colour.
  virtual void SetLabel_Color(T_Color color);
  t_font label_font() const;
  void Setlabel_font(const t_font& font);
  virtual int Edit_Ctrl_Width() { return GetEdit_Width(); }
  t_caption_align caption_align() const { return f_caption_align; }
  // Nothing when unchanged or without an inner edit; else stored, a
  // caTop control lower than 30 made 40 high, and arranged.
  virtual void Setcaption_align(t_caption_align align);

  void Show_Caption(const std::string& text) override;
  void Set_Ctrl_Caption() override;
  void Arrange() override;
  // The base's defaults; with UseDefaults the ambient colour and the
  // caption font on the label (scaled to the screen); the caption shown.
  void Apply_Defaults() override;
  // Side captions only.
  void Calc_Edit_Width() override;
  void SetLanguage(T_Language language) override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void SetSave_Empty(bool save_empty) override;
  void ChangeScale(int m, int d) override;
  void Loaded() override;

 private:
  QLabel* f_label;
  t_caption_align f_caption_align = caside;
};

}  // namespace vdo
