// The memo control: a caption control around a multi-line text box that
// keeps one text per language (IS_MEMO), each bound to its own field, and
// shows the text of the control's language.
//
// `O_CustomMEMO`, the inner box, takes no Tab or Enter character (the
// screen moves on with them); in a right-to-left language it reads right to
// left, right-aligned, its scroll bar on the left.
//
// `O_PreMEMO`: a language switch stores what was typed first, then shows
// the other language's text. `add_lang_text` appends a line to one
// language's text (`add_atext`, `add_ltext`, `add_text` for the first, the
// second and the control's language); nothing is shown until that language
// is the control's. Modes: edited is writable in the edit colour,
// displayed read-only in the display colour (non-stop disables the
// control), hidden hides the box; the always-modes leave the box as it
// was. With shaded edits in the defaults two shadow strips are painted
// beside the box.
#pragma once

#include <QPlainTextEdit>

#include "controls/base/caption_control.h"
#include "core/lines.h"

namespace vdo {

class O_PreMEMO;

class O_CustomMEMO : public QPlainTextEdit {
 public:
  explicit O_CustomMEMO(QWidget* parent = nullptr);

  T_Alignment Alignment() const { return F_Alignment; }
  void SetAlignment(T_Alignment alignment);
  T_Language Language() const { return F_Language; }
  // Stores it, takes its direction, the caret to the start, the keyboard
  // layout of the language.
  virtual void SetLanguage(T_Language language);
  int Direction() const { return F_Direction; }
  // The box's text (cp1256) and its lines.
  std::string Text() const;
  void SetText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Recreate();

  T_Alignment F_Alignment = taLeftJustify;
  T_Language F_Language = LANG_NONE;
  int F_Direction = 1;
};

class O_PreMEMO : public O_Basic_caption_Control {
 public:
  // Two values of IS_MEMO, width 180, edit width 120, height 20, a vertical
  // scroll bar, a bold navy font.
  explicit O_PreMEMO(QWidget* parent = nullptr);
  ~O_PreMEMO() override;

  void Init_Ctrl_Type() override { F_Control_Type = IS_MEMO_CTRL; }
  O_CustomMEMO* Memo() const { return f_memo; }

  // ---- Lines
  void add_lang_text(T_Language language, const std::string& text);
  void add_atext(const std::string& text) { add_lang_text(ARABIC, text); }
  void add_ltext(const std::string& text) { add_lang_text(LATIN, text); }
  void add_text(const std::string& text) { add_lang_text(GetLanguage(), text); }
  std::string memo_astext();
  void fill_from_stringlist(const TStringList& lines);
  void fill2stringlist(TStringList& lines);

  // ---- The control chain
  void SetLanguage(T_Language language) override;
  void SetCtrl_Mode(T_Control_Mode mode) override;
  void Apply_Defaults() override;
  void On_Defaults_Changed() override { Apply_Defaults(); }
  void Buffer2Screen(T_Language L) override;
  void Screen2Buffer() override;
  void SetEdit_Color(T_Color color) override;
  T_Color GetEdit_Color() override { return f_color; }
  void Clear_Data() override;
  void ChangeScale(int m, int d) override;
  void SetFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Apply_Alignment();

  O_CustomMEMO* f_memo;
  T_Color f_color = kNoColor;
  bool f_showing = false;
};

class O_MEMO : public O_PreMEMO {
 public:
  explicit O_MEMO(QWidget* parent = nullptr) : O_PreMEMO(parent) {}
};

}  // namespace vdo
