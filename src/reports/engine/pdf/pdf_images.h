// A PDF 1.4 document whose pages show pictures: the document `tpdf_images`
// owns every numbered object and writes the file with its cross-reference
// table; the page `THPDFPage` collects the content operators of the page
// being filled.
//
// Objects are numbered as made: 1 the catalog, 2 the information
// dictionary, 3 the page tree, then per page its dictionary, its content
// stream and its pictures. With `Stream_Pages` on (the picture writer's
// way), a page's objects are written to the file when the next page begins
// and freed, so one page's picture is in memory at a time; otherwise (a
// document whose pages may be deleted) everything is kept and written by
// `EndDoc`, renumbered past the deleted objects. The file is written under a
// temporary name beside the target and renamed over it only once whole.
//
// Failures are statuses: kErr_Cannot_Create_Doc with `Last_Error` saying
// why ("Unsupported image format.", "Invalid page number.", "Invalid page
// resources.", "Invalid pages object.", "Invalid filename.", a file error).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reports/engine/pdf/pdf_objects.h"

namespace vdo {

enum THPDFCompressionMethod { cmNone, cmFlateDecode };
enum THPDFImageCompressionType { icFlate, icJpeg, icCCITT31, icCCITT32, icCCITT42 };
enum THPDFPageLayout { plSinglePage, plOneColumn, plTwoColumnLeft, plTwoColumnRight };
enum THPDFPageMode { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen, pmUseAttachments };
enum THPDFPageOrientation { poPortrait, poLandscape };
enum THPDFPageSize {
  psUserDefined, psLetter, psA4, psA3, psLegal, psB5, psC5, ps8x11, psB4, psA5, psFolio, psExecutive,
  psEnvB4, psEnvB5, psEnvC6, psEnvDL, psEnvMonarch, psEnv9, psEnv10, psEnv11
};
enum THPDFViewerPreference { vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpFitWindow, vpCenterWindow };
using THPDFViewerPreferences = std::vector<THPDFViewerPreference>;

// Width and height of a page size in points, portrait; {0, 0} for
// psUserDefined.
struct T_Pdf_Points {
  int width = 0;
  int height = 0;
};
T_Pdf_Points Pdf_Page_Size_Points(THPDFPageSize size);

// A picture handed to the document: JPEG bytes (the only kind callers
// give), or nothing usable.
struct T_Pdf_Picture {
  enum class Kind { none, jpeg, bitmap } kind = Kind::none;
  std::string bytes;
  int width = 0;   // pixels
  int height = 0;
};

class tpdf_images;

class THPDFPage {
 public:
  THPDFPage(tpdf_images& document, THPDFDictionaryObject& page, THPDFStreamObject& content);

  // Places image `index` of the document's image table; page units, angle
  // in degrees. kErr_Cannot_Create_Doc for an unknown index.
  int ShowImage(int index, double x, double y, double w, double h, double angle);

  void GStateSave();
  bool GStateRestore();
  void Concat(double a, double b, double c, double d, double e, double f);
  void SetLineWidth(double width);
  // A colour's low byte is red, then green, then blue; a negative value
  // (a system colour) is black.
  void SetRGBStrokeColor(long colour);
  void SetRGBFillColor(long colour);
  void SetRGBColor(long colour);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void NewPath() { add("n"); }
  void Stroke() { add("S"); }
  void ClosePath() { add("h"); }
  void ClosePathStroke() { add("s"); }
  void Fill() { add("f"); }
  void EoFill() { add("f*"); }
  void FillAndStroke() { add("B"); }
  void EoFillAndStroke() { add("B*"); }
  void ClosePathFillAndStroke() { add("b"); }
  void ClosePathEoFillAndStroke() { add("b*"); }
  void Clip() { add("W"); }
  void EoClip() { add("W*"); }
  void BeginText();
  void EndText();

  THPDFPageSize Size() const { return FSize; }
  void SetSize(THPDFPageSize size);
  THPDFPageOrientation Orientation() const { return FOrientation; }
  void SetOrientation(THPDFPageOrientation orientation);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int width);
  void SetHeight(int height);
  int Resolution() const { return FResolution; }
  void SetResolution(int resolution);

  // Page units to points (x from the left edge, y down from the top).
  double Convert_X(double x) const;
  double Convert_Y(double y) const;
  double Convert_Length(double v) const;

  // The operator lines collected so far.
  const std::vector<std::string>& PageContent() const { return F_Lines; }
  THPDFDictionaryObject& PageObj() { return F_Page; }

 private:
  friend class tpdf_images;
  void add(std::string line) { F_Lines.push_back(std::move(line)); }
  void set_media_box();
  // Moves the operator lines into the content stream (a page closing).
  void close();

  tpdf_images& F_Doc;
  THPDFDictionaryObject& F_Page;
  THPDFStreamObject& F_Content;
  std::vector<std::string> F_Lines;
  double FMinXVal = 0, FMinYVal = 0, FMaxXVal = 0, FMaxYVal = 0;
  int mWidth = 0, mHeight = 0;  // points
  int FWidth = 0, FHeight = 0;  // Resolution units
  int FResolution = 72;
  double DPI = 1;
  THPDFPageSize FSize = psA4;
  THPDFPageOrientation FOrientation = poPortrait;
  int ISStated = 0;
  bool STextBegin = false;
};

class tpdf_images {
 public:
  tpdf_images();
  ~tpdf_images();
  tpdf_images(const tpdf_images&) = delete;
  tpdf_images& operator=(const tpdf_images&) = delete;

  // ---- Properties
  std::string FileName;
  int JpegQuality = 100;
  THPDFCompressionMethod Compression = cmNone;
  THPDFImageCompressionType ImageCompressionType = icFlate;  // not consulted
  THPDFPageLayout PageLayout = plSinglePage;
  THPDFPageMode PageMode = pmUseNone;
  std::optional<THPDFViewerPreferences> ViewerPreferences;  // written only once assigned
  bool KeepImageAspectRatio = false;
  std::string Author = "Vodedi Dizar Ovevar";
  std::string Title = "Vodedi Dizar Ovevar picture document";
  std::string Keywords = "Vodedi Dizar Ovevar";
  std::string Subject;
  // Pages written out as the next one begins; no page can then be deleted
  // or opened again once the next has begun.
  bool Stream_Pages = false;

  int Resolution() const { return F_Resolution; }
  void SetResolution(int resolution);
  double DocScale() const { return F_DocScale; }
  int PagesCount() const { return FPagesCount; }
  THPDFPage* CurrentPage() const { return FCurrentPage.get(); }
  int CurrentPageNumber() const { return FCurrentPageNum; }
  int SetCurrentPageNumber(int page);
  const std::string& Last_Error() const { return F_Last_Error; }

  // ---- The document
  int BeginDoc();
  // Appends an A4 portrait page and makes it current; its index in `page`.
  int AddPage(int* page = nullptr);
  // The same; the new current page.
  THPDFPage* Add_new_page();
  // Adds the picture as an image of the document; its position in the image
  // table in `index`.
  int AddImage(const T_Pdf_Picture& picture, THPDFImageCompressionType kind, bool is_mask, int mask_index,
               int* index = nullptr);
  // Adds the picture and places it on the current page (w or h 0: the
  // page's width or height).
  int draw_Image2current_page(double x, double y, double w, double h, const T_Pdf_Picture& picture);
  int DeletePage(int page);
  // Completes the document and writes the file.
  int EndDoc();

  // The image table.
  struct Image_Entry {
    int index = 0;
    std::string name;
    THPDFImage* image = nullptr;  // null once written out
    THPDFObjectNumber id;
    int width = 0;
    int height = 0;
  };
  const std::vector<Image_Entry>& XImages() const { return F_Images; }

 private:
  friend class THPDFPage;
  struct Page_Entry {
    THPDFDictionaryObject* page = nullptr;  // null once written out
    THPDFObjectNumber id;
  };
  struct Indirect {
    std::unique_ptr<THPDFObject> object;  // null once written out
    THPDFObjectNumber id;
    bool deleted = false;
  };

  template <class T>
  T* new_indirect();
  int fail(const std::string& why);
  THPDFDictionaryObject* dictionary_at(int index) const;
  void close_current_page();
  int open_page(int page);
  std::string now_text() const;
  void fill_info();
  // Writes the finished pages' objects (streaming).
  int flush_written_pages();
  int open_file();
  int write_object(THPDFObject& object, const T_Pdf_Link_Map* map);
  void discard_file();

  std::vector<Indirect> IndirectObjects;
  std::int32_t FMaxObjNum = 0;
  int FRootIndex = -1, FInfoIndex = -1, FPagesIndex = -1;
  std::vector<Page_Entry> PageArr;
  int FPagesCount = 0;
  std::unique_ptr<THPDFPage> FCurrentPage;
  int FCurrentPageNum = -1;
  std::vector<Image_Entry> F_Images;
  int FCurrentImageIndex = 0;
  int F_Resolution = 72;
  double F_DocScale = 1.0;
  std::time_t F_Created = 0;
  bool F_Started = false;
  std::string F_Last_Error;

  // The file being written (streaming, or at EndDoc).
  std::FILE* F_File = nullptr;
  std::string F_Temp_Name;
  std::int64_t F_Offset = 0;
  std::vector<std::int64_t> F_Offsets;  // per object number in the file; -1 not written
  std::size_t F_Written_Upto = 3;       // the first object not yet written (streaming)
};

}  // namespace vdo
