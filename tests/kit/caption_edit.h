// A small caption control for the controls' tests: a caption label beside
// a QLineEdit, the edit's text moving to and from the value buffers as the
// real edits will move theirs. Typing runs the screen-to-buffer transfer and
// the change event; the buffers show themselves in the edit. Displayed
// modes make the edit read-only.
#pragma once

#include <QLineEdit>

#include "controls/base/caption_control.h"
#include "controls/base/qt_text.h"

namespace vdo {

class Caption_Edit : public O_Basic_caption_Control {
 public:
  explicit Caption_Edit(QWidget* parent = nullptr) : O_Basic_caption_Control(parent), edit(new QLineEdit(this)) {
    SetEdit_Ctrl(edit);
    setFocusProxy(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] {
      DoScreen2Buffer();
      Do_Change();
    });
  }

  void Buffer2Screen(T_Language L) override {
    const QString text = To_QString(Get_Buffer(L)->AsText());
    if (edit->text() != text) edit->setText(text);
  }
  void Screen2Buffer() override { GetasValue()->SetAsText(From_QString(edit->text())); }
  void Apply_Defaults() override {
    O_Basic_caption_Control::Apply_Defaults();
    edit->setReadOnly(Is_Editable() != kLogicTrue);
  }

  QLineEdit* edit;
};

}  // namespace vdo
