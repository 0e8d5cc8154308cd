#include "controls/services/file_dialogs.h"

#include <QFileDialog>
#include <QString>

namespace vdo {

namespace {

O_File_Dialogs* g_registered = nullptr;

}  // namespace

std::string O_File_Dialogs::Save_File_Name(QWidget* parent, T_Language language, const std::string& default_name,
                                           const std::string& filter) {
  const QString title = language == ARABIC ? QString::fromUtf8("حفظ باسم") : QStringLiteral("Save As");
  return QFileDialog::getSaveFileName(parent, title, QString::fromUtf8(default_name), QString::fromUtf8(filter))
      .toStdString();
}

std::string O_File_Dialogs::Open_File_Name(QWidget* parent, T_Language language, const std::string& filter,
                                           const std::string& folder) {
  const QString title = language == ARABIC ? QString::fromUtf8("فتح ملف") : QStringLiteral("Open");
  return QFileDialog::getOpenFileName(parent, title, QString::fromUtf8(folder), QString::fromUtf8(filter))
      .toStdString();
}

O_File_Dialogs& File_Dialogs() {
  static O_File_Dialogs defaults;
  return g_registered ? *g_registered : defaults;
}

O_File_Dialogs* Register_File_Dialogs(O_File_Dialogs* dialogs) {
  O_File_Dialogs* previous = g_registered;
  g_registered = dialogs;
  return previous;
}

}  // namespace vdo
