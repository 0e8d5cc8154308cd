// The radio group: a data-bound control offering a few fixed options as
// radio buttons with captions in both languages, keeping the chosen
// option's value in its buffers. Its caption is the title of the inner
// group (`O_Radiogroup_ctrl`, a QGroupBox of QRadioButtons laid out in
// `Columns_Count` columns, filled column by column), which fills the
// control.
//
// A radio has four parts in four parallel lists: the Arabic (first-
// language) caption, the Latin caption, the value stored when it is chosen
// and a caption id. `Number` is the radio count; `Refresh_Radios` keeps the
// caption and value lists at `Number` lines and shows the captions of the
// control's language.
//
// Value exchange: `Screen2Buffer` stores the chosen radio's value, or its
// index written as a number ("0", "1", ...) when that value is blank, in
// both languages' values (nothing when no radio is chosen).
// `Buffer2Screen` chooses the radio whose value equals the control's text
// (case ignored), else the radio at the text read as an integer; an index
// beyond the radios changes nothing.
//
// A click on a radio copies the choice into the buffers and runs the change
// handling (`Radio_Click`); so does writing `RadioChecked`, even with the
// current index.
#pragma once

#include <QGroupBox>
#include <string>
#include <vector>

#include "controls/base/caption_control.h"
#include "controls/paint/fonts.h"
#include "core/lines.h"

class QButtonGroup;
class QRadioButton;

namespace vdo {

class o_radiogroupbox;

class O_Radiogroup_ctrl : public QGroupBox {
 public:
  explicit O_Radiogroup_ctrl(QWidget* parent = nullptr);

  // The radios become one per caption, checked state cleared.
  void Set_Items(const TStringList& captions);
  int Items_Count() const { return static_cast<int>(f_radios.size()); }
  QRadioButton* Radio(int index) const;
  // The checked radio; -1 for none.
  int ItemIndex() const;
  // Checks the radio (none for -1) without a click.
  void SetItemIndex(int index);
  int Columns() const { return f_columns; }
  void SetColumns(int columns);

 private:
  void Lay_Out();

  std::vector<QRadioButton*> f_radios;
  QButtonGroup* f_group;
  int f_columns = 1;
};

class o_radiogroupbox : public O_Basic_Control {
 public:
  // Framed, transparent, single-valued, 185 x 105, one column, no radio.
  explicit o_radiogroupbox(QWidget* parent = nullptr);
  ~o_radiogroupbox() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_RADIO; }
  // "Number", "RadioCaptionArabic", "RadioCaptionLatin", "RadioValues",
  // "RadioCaptions_Id", "Columns_Count" after the base's.
  const O_Published& Published() const override { return Class_Published(); }
  static const O_Published& Class_Published();

  O_Radiogroup_ctrl* Radio_Group() const { return f_group; }

  // ---- Radios
  // Number + 1; the new last radio takes the value and captions.
  void add_radio(const std::string& value, const std::string& acaption, const std::string& lcaption);
  int Number() const { return F_Num; }
  // Ignored when equal; the lists follow; unless loading, a positive count
  // chooses radio 0 when the choice is outside, 0 chooses none.
  void SetNumber(int count);
  QRadioButton* Get_Rad(int index) const;
  // Index accessors: "" or no effect for an index not below Number.
  std::string Get_id_value(int index) const;
  void Set_id_value(int index, const std::string& value);
  std::string Get_AText(int index) const;
  void Set_AText(int index, const std::string& text);
  std::string Get_LText(int index) const;
  void Set_LText(int index, const std::string& text);
  int GetRadioChecked() const;
  // An index below the radio count is chosen and `Radio_Click` runs.
  void SetRadioChecked(int index);
  const TStringList& GetRadioCaptionArabic() const { return F_ACAP; }
  void SetRadioCaptionArabic(const TStringList& captions);
  const TStringList& GetRadioCaptionLatin() const { return F_LCAP; }
  void SetRadioCaptionLatin(const TStringList& captions);
  const TStringList& RadioValues() const { return F_values; }
  // Copied, then padded or cut to Number.
  void SetRadioValues(const TStringList& values);
  const TStringList& RadioCaptions_Id() const { return F_RadioCaptions_Id; }
  // The given list is padded or cut to Number first, then copied.
  void SetRadioCaptions_Id(TStringList& ids);
  // The chosen radio's caption of the language; "" when none is chosen.
  std::string selected_caption_text(T_Language language) const;
  std::string selected_caption_astext() const { return selected_caption_text(GetLanguage()); }
  int Columns_Count() const { return F_Columns; }
  // Ignored when equal or 0 or less.
  void SetColumns_Count(int count);
  const t_font& Radios_Font() const { return F_Radios_Font; }
  void SetRadios_Font(const t_font& font) { F_Radios_Font = font; }

  // `DoScreen2Buffer`, then `Do_Change`.
  void Radio_Click();
  // Caption and value lists sized to Number; the captions of the
  // control's language shown.
  void Refresh_Radios();

  // ---- The control chain
  void Screen2Buffer() override;
  void Buffer2Screen(T_Language L) override;
  void Loaded() override;
  void SetLanguage(T_Language language) override;
  void Refresh_Caption() override;
  void Set_Ctrl_Caption() override;
  void Set_Caption_Text() override;
  void Apply_Defaults() override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  // Opaque whatever is asked while a visual style is active; the inner
  // group is opaque exactly when the control is not transparent.
  void SetTransparent(bool value) override;
  // Always on.
  void SetSave_Empty(bool save_empty) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int F_Num = 0;
  TStringList F_ACAP;
  TStringList F_LCAP;
  TStringList F_values;
  TStringList F_RadioCaptions_Id;
  int F_Columns = 1;
  t_font F_Radios_Font;
  O_Radiogroup_ctrl* f_group;
};

}  // namespace vdo
