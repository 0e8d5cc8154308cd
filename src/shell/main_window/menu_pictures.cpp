/*
 * Holds one store of menu pictures for the whole program, fills it from PNG files and draws a tile
 * for ids that have none. Loading lists the company's folder once, walks the item tree against
 * that list and stores each picture that can be read, scaled to the menu size. Lookups rebuild the
 * same key from the item, so loading and reading must agree on company and upper-cased id.
 */
#include "shell/main_window/menu_pictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "controls/base/qt_text.h"
#include "core/session_info.h"
#include "core/text.h"
#include "modules/main_menu.h"
#include "session/files.h"

namespace vdo {
namespace {

// Pictures by (company, upper-cased menu id).
std::map<std::pair<std::string, std::string>, QImage>& pictures() {
  static std::map<std::pair<std::string, std::string>, QImage> store;
  return store;
}

std::pair<std::string, std::string> key_of(const O_Menu_Item& item) {
  return {Get_Session_Comp_Id(item.session_id()), Upper_Text(item.Id())};
}

}  // namespace

QImage Menu_Item_Picture(const O_Menu_Item& item) {
  // Uses find rather than operator[], so asking for an unknown item adds no empty entry.
  const auto found = pictures().find(key_of(item));
  return found == pictures().end() ? QImage() : found->second;
}

void Set_Menu_Item_Picture(const O_Menu_Item& item, const QImage& picture) { pictures()[key_of(item)] = picture; }

QImage Menu_Picture_From(const QImage& image) {
  QImage picture(kMenu_Picture_Size, kMenu_Picture_Size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it is cleared before painting.
  picture.fill(Qt::transparent);
  QPainter canvas(&picture);
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  // The proportions are not kept: a 48 by 24 image is squeezed to 24 by 24.
  canvas.drawImage(QRect(0, 0, kMenu_Picture_Size, kMenu_Picture_Size), image);
  canvas.end();
  return picture;
}

void Clear_Menu_Pictures() { pictures().clear(); }

namespace {

// The picture files of the company's menu folder by upper-cased file name,
// the folder and the names found without regard to case; the folder is
// listed once for a whole menu.
using Picture_Files = std::map<std::string, std::string>;

Picture_Files picture_files(const std::string& session_id) {
  Picture_Files files;
  const std::string folder = Find_Path_No_Case(Get_Session_Path(session_id) + "IMAGES/MENU/" +
                                               Get_Session_Comp_Id(session_id));
  std::error_code ec;
  // With the error code nothing is thrown: a folder that cannot be opened gives an empty list, and
  // an error midway ends it early.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name as asked for (an upper-case id and ".png") wins over the
    // same name in another case.
    auto [at, added] = files.emplace(Upper_Text(name), it->path().string());
    const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    // With "file1.png" and "FILE1.png" both keyed "FILE1.PNG", the second wins in either listing
    // order, as only its name equals the upper-cased stem plus ".png".
    if (!added && !stem.empty() && name == Upper_Text(stem) + ".png") at->second = it->path().string();
  }
  return files;
}

void load_item_image(const std::string& session_id, const Picture_Files& files, O_Menu_Item* item) {
  if (item == nullptr) return;
  const auto file = files.empty() ? files.end() : files.find(Upper_Text(item->Id() + ".png"));
  QImage read;
  // Stored under the company of the session passed in, whereas key_of takes the item's own
  // session; both must give the same company for the picture to be found.
  if (file != files.end() && read.load(To_QString(file->second), "PNG") && !read.isNull())
    pictures()[{Get_Session_Comp_Id(session_id), Upper_Text(item->Id())}] = Menu_Picture_From(read);
  for (int i = 0; i < item->Count(); ++i) load_item_image(session_id, files, item->Get_Item(i));
}

}  // namespace

void Load_Menu_Item_Image(const std::string& session_id, O_Menu_Item* item) {
  load_item_image(session_id, picture_files(session_id), item);
}

void Load_Main_Menu_Images(const std::string& session_id, o_main_menu* menu) {
  if (menu == nullptr) return;
  const Picture_Files files = picture_files(session_id);
  for (int i = 0; i < menu->Count(); ++i) load_item_image(session_id, files, menu->Get_Item(i));
}

QImage Default_Menu_Picture(const std::string& menu_id, int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  unsigned hash = 2166136261u;
  // FNV-1a hash; the unsigned product wraps by definition, so an id gets the same hue, 0 to 359,
  // on every run.
  for (const char c : menu_id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const QColor tile = QColor::fromHsv(static_cast<int>(hash % 360), 150, 190);
  QPainter canvas(&picture);
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setPen(tile.darker(140));
  canvas.setBrush(tile);
  canvas.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
  // Stays '?' when the id has no ASCII letter or digit; "_7a" gives '7'.
  QChar letter('?');
  for (const char c : menu_id)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      letter = QChar(c).toUpper();
      break;
    }
  QFont font;
  // Integer arithmetic: size 24 gives 14 pixels.
  font.setPixelSize(size * 3 / 5);
  font.setBold(true);
  canvas.setFont(font);
  canvas.setPen(Qt::white);
  canvas.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(letter));
  return picture;
}

QImage Menu_Item_Picture_Or_Default(const O_Menu_Item& item) {
  // The default is not stored, so a picture loaded later takes its place.
  QImage own = Menu_Item_Picture(item);
  return own.isNull() ? Default_Menu_Picture(item.Id()) : own;
}

}  // namespace vdo
