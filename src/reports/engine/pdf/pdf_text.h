// The text PDF writer: a PDF 1.4 file made from drawing calls (text lines,
// straight lines, rectangle outlines and bitmaps), page by page, so that a
// report's text stays text.
//
// Calling order: set `FileName` and the information texts, `BeginDoc`, any
// drawing calls and `NewPage` calls, `EndDoc`. A later `BeginDoc` starts a
// new document with the same properties.
//
// Coordinates are whole points with the origin at the top left of the page
// and y growing downwards: y becomes `PageHeight` - y at the drawing call,
// so the page height is set before drawing (raising it later moves only the
// media box). Every page gets the `PageWidth` and `PageHeight` current at
// `EndDoc`.
//
// The file, every line ending CR LF, numbers its objects as written:
//   1                     the information (its texts taken at `BeginDoc`)
//   2k, 2k + 1            page k's content stream and its length
//   2P + 2                the outlines
//   2P + 3 .. 2P + 16     the fourteen standard fonts /F1 .. /F14
//   2P + 17, 2P + 18      the page tree, the resources
//   2P + 18 + k           image k
//   then the P pages and the catalog;
//   after the catalog, six objects per free font face used (below).
// Each page's content stream and length object go to the file when the page
// closes: memory holds the open page's content and the object offsets.
// Image bodies wait in files of the session's temporary folder named for
// the document, are copied in by `EndDoc` and deleted whatever happens.
// The document is written under a temporary name beside `FileName` and
// renamed over it by `EndDoc`.
//
// Text: the program's text (code page 1256) is written in WinAnsi with the
// standard fonts, which are not embedded (a reader substitutes them); Latin
// text is extracted as written. A text holding any character WinAnsi lacks
// (an Arabic name in a Latin-language report) is written instead with the
// embedded free font `Free_Font_Family` (its bold face for a bold standard
// font): a Type0 / CIDFontType2 font, Identity-H, the whole font file
// embedded once per document, a CID for each glyph and the characters it
// stands for (mapped to its glyph by a CIDToGIDMap stream), and a
// /ToUnicode map from each CID to those characters, so a reader extracts
// the text in logical order. Its glyphs are shaped and placed in visual order by the registered
// shaper (pdf_shaper.h). When the font file cannot be found, or no shaper
// is registered, such text falls back to the standard font with "?" for
// each character WinAnsi lacks, and `Notes` holds kErr_Report_Font_Missing
// naming the font, once per face and document.
//
// Failures: nothing is thrown. `EndDoc` returns 0, or kErr_Cannot_Create_Doc
// with "CAN NOT CREATE DOC." the file and the reason written to the error
// log of `Session_Id` (`Last_Error` keeps the reason); no file is then left
// at the target, nor any temporary.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/lines.h"

namespace vdo {

// The fourteen standard fonts, in resource order (/F1 .. /F14), and
// `poMSSansSerif`, which has no font object (its text is written with
// Helvetica, /F1).
enum TPDFFontName {
  poHelvetica, poHelveticaBold, poHelveticaOblique, poHelveticaBoldOblique,
  poCourier, poCourierBold, poCourierOblique, poCourierBoldOblique,
  poTimesRoman, poTimesBold, poTimesItalic, poTimesBoldItalic,
  poSymbol, poZapfDingbats, poMSSansSerif
};

// Declared with the writer and not used by it.
enum class TPDFOrientation { poPortrait, poLandscape };

struct TPDFFont {
  TPDFFontName Name = poTimesRoman;
  int Size = 12;  // points
};

// A bitmap handed to `DrawBitmap`: 24-bit colour, rows from top to bottom,
// each pixel three bytes red, green, blue, no row padding.
struct T_Pdf_Bitmap {
  int width = 0;
  int height = 0;
  std::string rgb;  // width * height * 3 bytes
};

// Something the caller should know of a finished document.
struct T_Pdf_Note {
  int code = 0;
  std::string text;
};

class TPrintPDF {
 public:
  TPrintPDF();
  ~TPrintPDF();
  TPrintPDF(const TPrintPDF&) = delete;
  TPrintPDF& operator=(const TPrintPDF&) = delete;

  // ---- Properties
  std::string FileName;
  std::string TITLE;
  std::string Author = "Orvane Quillon";
  std::string Creator = "Orvane Quillon";
  std::string Producer = "Orvane Quillon";
  std::string Keywords;
  std::string Subject;
  int PageWidth = 612;
  int PageHeight = 792;
  int LineWidth = 1;
  TPDFFont Font;
  bool Compress = false;  // kept; the output is never compressed
  // Screen pixels per inch a bitmap's size is read in (`DrawBitmap`).
  int Pixels_Per_Inch_X = 96;
  int Pixels_Per_Inch_Y = 96;
  // The session whose temporary folder holds the image bodies and whose
  // error log gets a failure; empty: the default session.
  std::string Session_Id;
  // The family of the embedded free font.
  std::string Free_Font_Family = "DejaVu Sans";

  // Pages begun (1 after `BeginDoc`).
  int PageNumber() const { return F_Pages; }
  const std::vector<T_Pdf_Note>& Notes() const { return F_Notes; }
  const std::string& Last_Error() const { return F_Last_Error; }

  // ---- The document
  void BeginDoc();
  void NewPage();
  // 0, or kErr_Cannot_Create_Doc.
  int EndDoc();

  // The Times font by style only; the name, underline and strike-out are
  // ignored.
  void Set_Font(const std::string& Font_name, bool bold, bool italic, int Font_Size);
  void TextOut(int X, int Y, const std::string& Text);
  // Each line 12.5 points below the one before.
  void MemoOut(int X, int Y, const TStringList& Lines);
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawRectangle(int x1, int y1, int x2, int y2);
  // The picture spans the page width when it is 8 screen inches wide and
  // the page height when 10.625 inches high. A bitmap whose bytes do not
  // match its size fails the document.
  void DrawBitmap(int X, int Y, const T_Pdf_Bitmap& ABitmap);

 private:
  struct Free_Face;
  void clear();
  void fail(const std::string& why);
  void write(const std::string& bytes);
  void begin_object();
  void open_content();
  void close_content();
  std::string font_line(int size) const;
  // The text's lines of page content, the first selecting its font: the
  // standard font and a literal string with "Tj", or the free font and its
  // glyphs with "TJ" (then `font_line` again when `restore_font`).
  std::string text_operators(const std::string& text, bool restore_font);
  Free_Face* free_face(bool bold);
  void write_free_face(Free_Face& face);
  void remove_images();

  std::FILE* F_File = nullptr;
  std::string F_Temp_Name;
  std::int64_t F_Offset = 0;
  std::vector<std::int64_t> F_Offsets;  // per object number - 1
  std::string F_Page;                   // the open page's content
  std::vector<int> F_Contents;          // content object per page
  int F_Pages = 0;
  std::string F_Image_Stem;             // temporary image files: stem + n
  int F_Images = 0;
  std::vector<std::string> F_Image_Files;
  std::unique_ptr<Free_Face> F_Faces[2];  // regular, bold
  bool F_Started = false;
  bool F_Failed = false;
  std::string F_Last_Error;
  std::vector<T_Pdf_Note> F_Notes;
};

}  // namespace vdo
