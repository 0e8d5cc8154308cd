// Barcode labels and their label files (see barcode_labels.h).
#include "reports/output/printing/barcode_labels.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/globals.h"
#include "core/text.h"
#include "session/files.h"
#include "session/ini_file.h"

namespace vdo {

namespace {

// Reads a label's geometry and texts from an ini file and paints the label, bars first and text
// lines after. The code text is held in BarText.BarCode.Text; both drawing methods derive Text
// from it on each call, so loading, setting and drawing can be repeated in any order. Bars and
// texts are moved by the same FromX and FromY, and a text that cannot be encoded stops DrawBarcode
// before it paints.
constexpr int kPrinted_Lines = 20;

// The value of an integer key, or the current one when the key is missing
// or -1.
void Read_Int(const O_Ini_File& ini, const std::string& section, const std::string& key, int& value) {
  // The value -1 stands for a missing key, so a file cannot set a coordinate to -1: a Left of 10
  // stays 10.
  int read = ini.ReadInteger(section, key, -1);
  if (read != -1) value = read;
}

void Read_Text(const O_Ini_File& ini, const std::string& section, const std::string& key, std::string& value) {
  std::string read = ini.ReadString(section, key, "ERR");
  if (read != "ERR") value = read;
}

// A line's font size: its key, else the barcode's font size.
void Read_Font_Size(const O_Ini_File& ini, const std::string& section, const t_font& barcode_font, TBarText& line) {
  int size = ini.ReadInteger(section, "FONTSIZE", -1);
  if (size == -1) size = barcode_font.pointSize();
  // A size of zero or below is dropped, and the line keeps the size it had.
  if (size > 0) line.Font.setPointSize(size);
}

}  // namespace

TBarText::TBarText(const std::string& id) : F_Id(Upper_Text(id)) {}

std::string TBarText::Line() const {
  if (Caption.empty()) return Text;
  if (Text.empty()) return Caption;
  return Caption + " " + Text;
}

// Appends a line when none matches, so loading a second label file reuses the lines COL1 to COL20
// instead of doubling them.
TBarText* TBarText_List::Get_Item_By_Id(const std::string& id) {
  std::string key = Upper_Text(id);
  for (int i = 0; i < count(); ++i)
    if (TBarText* item = get_obj(i); item != nullptr && Upper_Text(item->Id()) == key) return item;
  add(std::make_unique<TBarText>(key));
  return last();
}

// Both copies are set because DrawBarcode overwrites Text from the code line; a change to Text
// alone would be lost at the next draw.
void O_BarCode::Set_Code_Text(const std::string& text) {
  Text = text;
  BarText.BarCode.Text = text;
}

void O_BarCode::Set_Extra_Text1(const std::string& text) {
  Extra_Text1 = text;
  BarText.Text1.Text = text;
}

void O_BarCode::Set_Extra_Text2(const std::string& text) {
  Extra_Text2 = text;
  BarText.Text2.Text = text;
}

int O_BarCode::Load_Label_Ini(const std::string& file_name) {
  std::string name = file_name;
  // Done before the test for a leading "/", so a name starting with "\" also counts as absolute.
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string path = Find_Path_No_Case(!name.empty() && name[0] == '/' ? name : Join_Path(Exe_Folder(), name));
  if (File_Is_Exist(path) != '1') return 0;
  O_Ini_File ini(path);

  Read_Int(ini, "MAIN", "LEFT", Left);
  Read_Int(ini, "MAIN", "TOP", Top);
  Read_Int(ini, "MAIN", "HEIGHT", Height);
  Read_Int(ini, "MAIN", "START_LEFT", Start_Left);
  Read_Int(ini, "MAIN", "START_TOP", Start_Top);
  Read_Int(ini, "MAIN", "LABELS_IN_ROW", Labels_In_Row);
  Read_Int(ini, "MAIN", "LABELS_IN_COL", Labels_In_Col);
  Read_Text(ini, "MAIN", "PRINT_SCALE", Print_Scale);
  Print_Scale = Upper_Text(Print_Scale);
  // Must be read before the line sections, since Read_Font_Size falls back on this font.
  if (int size = ini.ReadInteger("MAIN", "FONTSIZE", -1); size > 0) Font.setPointSize(size);
  if (int ratio = ini.ReadInteger("MAIN", "LABEL_RATIO", -1); ratio != -1) Label_Ratio = ratio;
  // The range test keeps the cast inside the enumeration, ordinals 0 to 22; another number leaves
  // the type as it was.
  if (int typ = ini.ReadInteger("MAIN", "BARTYPE", -1); typ >= 0 && typ < kBarcode_Type_Count)
    Typ = static_cast<TBarcodeType>(typ);

  TBarText& code = BarText.BarCode;
  Read_Text(ini, "IDCOL", "CAPTION", code.Caption);
  Read_Text(ini, "IDCOL", "CTRLID", code.CtrlName);
  Read_Font_Size(ini, "IDCOL", Font, code);
  Read_Int(ini, "IDCOL", "LEFT", code.Left);
  Read_Int(ini, "IDCOL", "TOP", code.Top);

  for (int i = 1; i <= kPrinted_Lines; ++i) {
    std::string section = "COL" + std::to_string(i);
    TBarText* line = BarText.Printed_Text.Get_Item_By_Id(section);
    Read_Text(ini, section, "CAPTION", line->Caption);
    Read_Text(ini, section, "LANGUAGE", line->Language);
    Read_Text(ini, section, "CTRLID", line->CtrlName);
    Read_Font_Size(ini, section, Font, *line);
    Read_Int(ini, section, "LEFT", line->Left);
    Read_Int(ini, section, "TOP", line->Top);
  }
  return 1;
}

int O_BarCode::DrawBarcode(QPainter& canvas, int FromX, int FromY) {
  // Resets what DrawText left in Text, such as an added EAN check digit, before the modules are
  // built.
  Text = BarText.BarCode.Text;
  Normalise_Ratios();
  Barcode_Module_Widths widths;
  std::string modules = Build_Modules(widths);
  // Leaves before save(), so a refused text changes neither the painter nor F_Drawn_Width.
  if (F_Status != 0) return F_Status;
  canvas.save();
  // Without antialiasing the module edges stay sharp and neighbouring bars and spaces do not
  // blend.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setPen(Qt::NoPen);
  QPointF origin(_X(Left) + _X(FromX), _Y(Top) + _Y(FromY));
  // The fraction is cut, so 2.9 draws like 2.
  int label_ratio = static_cast<int>(std::trunc(Label_Ratio));
  int h = _Y(Height);
  int x = 0;
  for (char c : modules) {
    // With a module width of 2 pixels and a label ratio of 2 the module is 2 x 3 x 2 = 12 pixels
    // wide. The string may hold module codes only, as any other character has index -1.
    int w = widths.width[Module_Width_Index(c)] * 3 * label_ratio;
    Fill_Module(canvas, origin, x, w, h, Module_Is_Half_Bar(c), Module_Is_Bar(c) ? ColorBar : Color);
    x += w;
  }
  F_Drawn_Width = x;
  if (ShowText != bcoNone) DrawText(canvas, FromX, FromY);
  canvas.restore();
  return 0;
}

void O_BarCode::DrawText(QPainter& canvas, int FromX, int FromY) {
  Normalise_Ratios();
  canvas.save();
  // The code line shows the text as the bars carry it (trimmed, padded, with
  // its check digit); a text the type refuses is shown as it stands.
  Barcode_Code encoded = Encode_Barcode(Typ, BarText.BarCode.Text, Checksum, CheckSumMethod);
  Text = encoded.status == 0 ? encoded.shown : BarText.BarCode.Text;
  canvas.setPen(QPen(Qt::black));
  canvas.setBrush(QBrush(Qt::white));
  QFont font = canvas.font();
  // Only the point size comes from the line; family and style stay those of the painter's font.
  // The font is shared between calls, so the type name below takes the size of the last line
  // written.
  auto write = [&](const TBarText& line, int x, int y, const std::string& text) {
    font.setPointSize(line.Font.pointSize());
    canvas.setFont(font);
    Write_Text(canvas, x, y, text);
  };
  if (ShowText == bcoCode || ShowText == bcoBoth) {
    const TBarText& code = BarText.BarCode;
    std::string line = code.Caption.empty() ? Text : code.Caption + " " + Text;
    // Zero means "not set": with Top 10 and Height 40 a code line without its own Top is written
    // at 50.
    int x = code.Left != 0 ? code.Left : Left;
    int y = code.Top != 0 ? code.Top : Top + Height;
    write(code, _X(x + FromX), _Y(y + FromY), line);
    for (int i = 0; i < BarText.Printed_Text.count(); ++i) {
      const TBarText* printed = BarText.Printed_Text.Get_Item(i);
      if (printed == nullptr) continue;
      write(*printed, _X(FromX + printed->Left), _Y(printed->Top + printed->Height + FromY), printed->Line());
    }
  }
  if (ShowText == bcoTyp || ShowText == bcoBoth) {
    canvas.setFont(font);
    // The type name goes 11 units below the lower edge of the bars, added before _Y converts the
    // sum.
    Write_Text(canvas, _X(FromX + Left), _Y(FromY + Top + Height + 11), Barcode_Type_Name(Typ));
  }
  canvas.restore();
}

}  // namespace vdo
