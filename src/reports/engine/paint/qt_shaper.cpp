/*
 * Shapes text into placed glyphs and reads font metrics, both from a font file held at 1000 pixels
 * an em. The first request for a file builds a Face, which holds the font in two Qt forms and a
 * table from glyph to characters; later requests share it. Shape lays out one line, turns
 * positions into offsets from the baseline, attaches each glyph's characters and sorts by x.
 * Metrics reads the same face and its tables directly.
 */
#include "reports/engine/paint/qt_shaper.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace vdo {
namespace {

// Faces are laid out at 1000 pixels an em, so pixels are the thousandths of
// an em PDF text space counts in.
constexpr int kEm = 1000;

// Big-endian signed 16-bit value. A read past the end of the table gives 0, so callers need no
// check of their own for short or absent tables.
int be16(const QByteArray& table, int at) {
  if (at + 2 > table.size()) return 0;
  return static_cast<qint16>((static_cast<unsigned char>(table[at]) << 8) | static_cast<unsigned char>(table[at + 1]));
}

// Undoes the sign: the bytes FF FE read as -2 above and as 65534 here.
unsigned ube16(const QByteArray& table, int at) { return static_cast<quint16>(be16(table, at)); }

// The PostScript name (name id 6) of the font's naming table; "" when none.
std::string postscript_name(const QRawFont& raw) {
  const QByteArray table = raw.fontTable("name");
  const unsigned count = ube16(table, 2);
  const unsigned strings = ube16(table, 4);
  for (unsigned i = 0; i < count; ++i) {
    // Records of 12 bytes follow a 6-byte header, so the third starts at 30. A record's string
    // offset counts from the storage area, not from the start of the table.
    const int record = 6 + 12 * static_cast<int>(i);
    if (ube16(table, record + 6) != 6) continue;
    const unsigned platform = ube16(table, record);
    const int length = static_cast<int>(ube16(table, record + 8));
    const int at = static_cast<int>(strings + ube16(table, record + 10));
    if (at + length > table.size()) continue;
    std::string name;
    if (platform == 1) {
      name.assign(table.constData() + at, static_cast<std::size_t>(length));
    } else if (platform == 3 || platform == 0) {
      // These strings are UTF-16 and PostScript names are ASCII, so the low seven bits of each
      // unit are enough.
      for (int k = 0; k + 1 < length; k += 2) name += static_cast<char>(ube16(table, at + k) & 0x7F);
    }
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

// raw and font must be the same face: layout with font yields glyph numbers that are looked up in
// texts, which is filled from raw.
struct O_Qt_Pdf_Shaper::Face {
  QRawFont raw;
  QFont font;
  // Glyph -> the characters it stands for.
  QHash<quint32, std::u32string> texts;

  void map_chars(char32_t from, char32_t to, bool forms) {
    for (char32_t cp = from; cp <= to; ++cp) {
      const char32_t chars[1] = {cp};
      const QString one = QString::fromUcs4(chars, 1);
      quint32 glyph = 0;
      int count = 1;
      // Glyph 0 means the font lacks the character. The first character to claim a glyph keeps it,
      // so the order of the map_chars calls decides.
      if (!raw.glyphIndexesForChars(one.constData(), one.size(), &glyph, &count) || count != 1 || glyph == 0 ||
          texts.contains(glyph))
        continue;
      std::u32string text(1, cp);
      if (forms) {  // a presentation form stands for its letters
        // U+FEFB, a lam-alef ligature, yields the two letters U+0644 and U+0627.
        const QString letters = QChar::decomposition(static_cast<char32_t>(cp));
        if (!letters.isEmpty()) {
          text.clear();
          for (const char32_t c : letters.toUcs4()) text.push_back(c);
        }
      }
      texts.insert(glyph, text);
    }
  }
};

O_Qt_Pdf_Shaper::O_Qt_Pdf_Shaper() = default;
O_Qt_Pdf_Shaper::~O_Qt_Pdf_Shaper() = default;

O_Qt_Pdf_Shaper::Face* O_Qt_Pdf_Shaper::face(const std::string& font_file) {
  auto found = faces_.find(font_file);
  if (found != faces_.end()) return found->second.get();
  // The slot is made before loading, so a file that fails leaves a null entry and is not tried
  // again.
  std::unique_ptr<Face>& slot = faces_[font_file];
  auto made = std::make_unique<Face>();
  const QString file = QString::fromStdString(font_file);
  made->raw = QRawFont(file, kEm, QFont::PreferNoHinting);
  const int id = QFontDatabase::addApplicationFont(file);
  const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
  if (!made->raw.isValid() || families.isEmpty()) return nullptr;
  made->font = QFont(families.front());
  made->font.setStyleName(made->raw.styleName());
  made->font.setWeight(static_cast<QFont::Weight>(made->raw.weight()));
  made->font.setStyle(made->raw.style());
  made->font.setPixelSize(kEm);
  made->font.setHintingPreference(QFont::PreferNoHinting);
  // Merging would bring in glyphs of other fonts, whose numbers mean nothing in this file.
  made->font.setStyleStrategy(QFont::NoFontMerging);
  made->font.setKerning(true);
  // Letters first, so a glyph shared by a letter and its isolated form
  // stands for the letter; then the presentation forms shaping gives.
  made->map_chars(0x20, 0x24F, false);
  made->map_chars(0x600, 0x6FF, false);
  made->map_chars(0x750, 0x77F, false);
  made->map_chars(0x2000, 0x206F, false);
  made->map_chars(0xFB50, 0xFDFF, true);
  made->map_chars(0xFE70, 0xFEFF, true);
  slot = std::move(made);
  return slot.get();
}

bool O_Qt_Pdf_Shaper::Shape(const std::string& font_file, const std::u32string& text,
                            std::vector<T_Pdf_Shaped_Glyph>& glyphs, double& width) {
  glyphs.clear();
  width = 0;
  Face* f = face(font_file);
  if (f == nullptr) return false;
  // Adds characters outside the ranges that face maps, such as U+20AC.
  for (const char32_t cp : text) f->map_chars(cp, cp, false);
  const QString line_text = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
  QTextLayout layout(line_text, f->font);
  QTextOption option;
  option.setTextDirection(line_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return true;
  }
  line.setLineWidth(1e7);
  layout.endLayout();
  const double baseline = line.ascent();
  width = line.naturalTextWidth();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(ids, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < ids.size() && i < places.size(); ++i) {
      T_Pdf_Shaped_Glyph g;
      g.id = static_cast<std::uint16_t>(ids[i]);
      g.x = places[i].x();
      // Qt's y grows downward: with the baseline at 900, a glyph placed at 700 sits 200 above it.
      g.y = baseline - places[i].y();
      g.advance = i < advances.size() ? advances[i].x() : 0;
      g.right_to_left = run.isRightToLeft();
      const auto known = f->texts.constFind(ids[i]);
      if (known != f->texts.constEnd()) g.text = known.value();
      // A bracket shown mirrored stands for its mirror in the text.
      if (g.right_to_left && g.text.size() == 1) g.text[0] = QChar::mirroredChar(g.text[0]);
      glyphs.push_back(std::move(g));
    }
  }
  // The sort is stable so that glyphs sharing an x keep their layout order.
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const T_Pdf_Shaped_Glyph& a, const T_Pdf_Shaped_Glyph& b) { return a.x < b.x; });
  return true;
}

bool O_Qt_Pdf_Shaper::Metrics(const std::string& font_file, T_Pdf_Font_Metrics& metrics) {
  Face* f = face(font_file);
  if (f == nullptr) return false;
  metrics.postscript_name = postscript_name(f->raw);
  if (metrics.postscript_name.empty()) metrics.postscript_name = "FreeFont";
  metrics.ascent = f->raw.ascent();
  metrics.descent = -f->raw.descent();
  metrics.cap_height = f->raw.capHeight();
  // The font's box from its header, in its own units.
  const QByteArray head = f->raw.fontTable("head");
  // The header holds the units per em at byte 18 and the box from byte 36: with 2048 units, 1024
  // becomes 500. Zero units count as 1000, which keeps the division defined.
  const double units = ube16(head, 18) > 0 ? ube16(head, 18) : 1000;
  for (int k = 0; k < 4; ++k) metrics.bbox[k] = be16(head, 36 + 2 * k) * kEm / units;
  return true;
}

}  // namespace vdo
