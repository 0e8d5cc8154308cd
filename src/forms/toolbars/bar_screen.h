// What the tool bars' default clicks ask of the screen a bar serves, beyond
// the plain screen (`o_Abs_form`): every screen base (`o_preForm`) clears
// itself and opens a file it saved; a data-entry engine screen also
// deletes its record and prints itself.
#pragma once

#include <string>

class QObject;

namespace vdo {

class O_Bar_Screen {
 public:
  virtual ~O_Bar_Screen() = default;
  virtual void Do_Clear_Form(QObject* sender) = 0;
  virtual void Open_Help_File(const std::string& path) = 0;
};

class O_Bar_Form_Actions {
 public:
  virtual ~O_Bar_Form_Actions() = default;
  virtual void Do_Delete(QObject* sender) = 0;
  virtual void Do_Print_Form(QObject* sender) = 0;
};

}  // namespace vdo
