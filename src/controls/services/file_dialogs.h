// Choosing a file to read or write: a small service that screens and grid
// tools ask for a file name, so that tests can script the answer. The
// default shows Qt's file dialogs. File names are the file system's own
// (UTF-8); an empty answer means the user cancelled.
#pragma once

#include <string>

#include "core/enums.h"

class QWidget;

namespace vdo {

class O_File_Dialogs {
 public:
  O_File_Dialogs() = default;
  O_File_Dialogs(const O_File_Dialogs&) = delete;
  O_File_Dialogs& operator=(const O_File_Dialogs&) = delete;
  virtual ~O_File_Dialogs() = default;

  // A file to write: the dialog starts on default_name; filter in Qt's form
  // ("Excel (*.xlsx)"). "" when cancelled.
  virtual std::string Save_File_Name(QWidget* parent, T_Language language, const std::string& default_name,
                                     const std::string& filter);
  // An existing file to read, the dialog starting in `folder` ("" the
  // dialog's own choice); "" when cancelled.
  virtual std::string Open_File_Name(QWidget* parent, T_Language language, const std::string& filter,
                                     const std::string& folder = "");
};

// The service in use (the default until one is registered).
O_File_Dialogs& File_Dialogs();
// Registers a service (null puts the default back); the previous one is
// handed back.
O_File_Dialogs* Register_File_Dialogs(O_File_Dialogs* dialogs);

}  // namespace vdo
