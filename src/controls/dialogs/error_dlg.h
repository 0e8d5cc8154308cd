// The message-list dialog: several messages shown at once, each line in
// both languages (the first-language line, then the second-language one),
// with an OK button or a Yes/No pair, and buttons that append the lines to
// a text file or clear them.
//
// Layout (client 805 x 598, fixed places): the lines in a read-only memo
// (12, 68, 781 x 461) under a title label (12, 38); Yes (213, 554),
// No (468, 553), OK (344, 554), Save (616, 553), Clear (48, 553). Both
// languages' lines are shown whatever the dialog's language; in Arabic the
// memo reads right to left, so the lines are right-aligned.
//
// Captions: the buttons type sets the window caption ("Information
// dialog" / "Confirmation dialog", in Arabic "رسالة تأكيد " / "رسالة
// إستعلام"); `Setlanguage` applies the type, then gives the window
// "Message" / "رسالة" and, in Arabic, the buttons' Arabic captions.
//
// `showmodal` runs through the modal runner (controls/services/
// modal_runner.h): 1 for Yes or OK, 2 for No or a window closed otherwise,
// 0 at once, showing nothing, while silent mode is on.
//
// Message-list texts are lines "first-language text@second-language text"
// (cp1256); a line without "@" is one first-language line.
#pragma once

#include <QDialog>
#include <string>

#include "core/enums.h"
#include "core/lines.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vdo {

enum T_Buttons_Type { btYES = 0, btYESNO = 1 };

class TERROR_DLG : public QDialog {
 public:
  // Centred on the screen, `Buttons_Type` btYES applied.
  explicit TERROR_DLG(QWidget* owner = nullptr);

  QPlainTextEdit* ERROR_TEXT;
  QLabel* ERROR_TITLE;
  QPushButton* Button_Yes;
  QPushButton* BUTTON_NO;
  QPushButton* Button_OK;
  QPushButton* Save_BTN;
  QPushButton* Clear_BTN;

  // Appends Astr as a line when not empty, then LSTR when not empty (cp1256).
  void Add_Text(const std::string& Astr, const std::string& LSTR);
  // Both texts of the message number.
  void Add_Error(int Err);
  int Lines_Count() const { return static_cast<int>(f_lines.size()); }
  // The lines as shown (cp1256).
  const TStringList& Lines() const { return f_lines; }
  void Clear();

  T_Buttons_Type Buttons_Type() const { return F_Buttons_Type; }
  // Applies the type when it changes.
  void SetButtons_Type(T_Buttons_Type type);
  T_Language language() const { return f_lang; }
  void Setlanguage(T_Language language);
  // The title above the lines (cp1256).
  void Set_Title(const std::string& title);

  int showmodal();
  int Show(int dummy1, int dummy2) { return (void)dummy1, (void)dummy2, showmodal(); }
  // The Save button: asks for a file through the file-dialog service and
  // appends the lines to it (created when missing); 0, 1 when cancelled,
  // or the write's status.
  int Save_Lines();

 private:
  void Apply_Buttons_Type();

  T_Language f_lang = LANG_NONE;
  T_Buttons_Type F_Buttons_Type = btYES;
  TStringList f_lines;
};

// Shows the list in a new dialog of language L, titled atitle (Arabic) or
// ltitle (other languages); nothing for an empty list. The dialog's result.
int Show_Error_List_Lang(T_Language L, const std::string& atitle, const std::string& ltitle,
                         const TStringList& list);
// In the application's current language.
int Show_Error_List_Titled(const std::string& atitle, const std::string& ltitle, const TStringList& list);
// Untitled, in the current language.
int Show_Error_List(const TStringList& list);
// The message-list dialog as the screens call it: Show_Error_List_Lang.
inline int Show_Message_List(T_Language L, const std::string& atitle, const std::string& ltitle,
                             const TStringList& list) {
  return Show_Error_List_Lang(L, atitle, ltitle, list);
}

}  // namespace vdo
