/*
 * Builds a PDF as a list of numbered objects and writes it to disk with its cross-reference table.
 * BeginDoc must come first; it makes the catalog, information and page tree objects and the first
 * page. Drawing calls collect content lines in the current page, and closing that page moves them
 * into its stream. With streaming on, AddPage writes finished objects and frees them, keeping
 * their numbers for links. EndDoc writes what remains and renames the temporary file over the
 * target.
 */
#include "reports/engine/pdf/pdf_images.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/obj_list.h"
#include "core/status.h"

namespace vdo {
namespace {

constexpr const char* kCreator = "Vodedi Dizar Ovevar PDF writer";

// A content number: rounded to two decimals, in its shortest form with "."
// ("595", "0.5").
std::string number_text(double v) {
  // Adding 0.5 before truncating rounds a positive value to the nearest hundredth: 0.126 gives
  // 12.6, then 13.1, then 13 and 0.13.
  double rounded = std::trunc(v * 100 + 0.5) / 100;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  // Fixed notation, because PDF numbers have no exponent form; to_chars also ignores the locale,
  // so the decimal point stays a dot.
  const auto done = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
  return std::string(text, done.ptr);
}

std::string numbers_text(std::initializer_list<double> values) {
  std::string text;
  for (const double v : values) {
    if (!text.empty()) text += ' ';
    text += number_text(v);
  }
  return text;
}

// Red sits in the lowest byte and blue in the third: 0x0000FF gives "1 0 0" and 0xFF0000 gives "0
// 0 1". A negative colour is taken as black.
std::string colour_text(long colour) {
  if (colour < 0) colour = 0;
  const double r = static_cast<double>(colour & 0xFF) / 255;
  const double g = static_cast<double>((colour >> 8) & 0xFF) / 255;
  const double b = static_cast<double>((colour >> 16) & 0xFF) / 255;
  return numbers_text({r, g, b});
}

THPDFArrayObject* media_box(double left, double bottom, double right, double top) {
  auto* box = new THPDFArrayObject(nullptr);
  for (const double v : {left, bottom, right, top}) box->AddNumericValue(v);
  return box;
}

// The name stays in the target's directory so that the final rename does not cross file systems.
// Process id and counter keep simultaneous saves to one target apart.
std::string temp_name_beside(const std::string& target) {
  static std::atomic<int> counter{0};
  return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

// Portrait sizes in whole points, 72 to the inch: A4 is 210 by 297 mm, or 595.3 by 841.9 points,
// kept as 595 by 842. SetSize swaps them for landscape.
T_Pdf_Points Pdf_Page_Size_Points(THPDFPageSize size) {
  switch (size) {
    case psUserDefined: return {0, 0};
    case psLetter: return {612, 792};
    case psA4: return {595, 842};
    case psA3: return {842, 1190};
    case psLegal: return {612, 1008};
    case psB5: return {516, 728};
    case psC5: return {459, 649};
    case ps8x11: return {576, 792};
    case psB4: return {728, 1031};
    case psA5: return {419, 595};
    case psFolio: return {612, 936};
    case psExecutive: return {522, 756};
    case psEnvB4: return {728, 1031};
    case psEnvB5: return {499, 708};
    case psEnvC6: return {323, 459};
    case psEnvDL: return {312, 623};
    case psEnvMonarch: return {279, 540};
    case psEnv9: return {279, 639};
    case psEnv10: return {297, 684};
    case psEnv11: return {324, 747};
  }
  return {0, 0};
}

// ---------------------------------------------------------------------------
// The page

THPDFPage::THPDFPage(tpdf_images& document, THPDFDictionaryObject& page, THPDFStreamObject& content)
    : F_Doc(document), F_Page(page), F_Content(content) {
  SetResolution(document.Resolution());
  if (auto* box = dynamic_cast<THPDFArrayObject*>(page.Value_Of("MediaBox")); box && box->Count() == 4) {
    double v[4];
    for (int i = 0; i < 4; ++i) {
      const auto* n = dynamic_cast<const THPDFNumericObject*>(box->GetIndexedItem(i));
      v[i] = n ? n->Value() : 0;
    }
    FMinXVal = v[0];
    FMinYVal = v[1];
    FMaxXVal = v[2];
    FMaxYVal = v[3];
    mWidth = static_cast<int>(FMaxXVal - FMinXVal);
    mHeight = static_cast<int>(FMaxYVal - FMinYVal);
    FWidth = static_cast<int>(mWidth * FResolution / 72);
    FHeight = static_cast<int>(mHeight * FResolution / 72);
  }
  F_Lines.push_back("");  // the stream starts on a line of its own
}

void THPDFPage::SetResolution(int resolution) {
  FResolution = resolution > 0 ? resolution : 72;
  DPI = 72.0 / FResolution;
}

// Turns a caller's length into points, except on a psUserDefined page, where lengths pass through
// unchanged. A zero DocScale counts as 1 so that the division stays defined.
double THPDFPage::Convert_Length(double v) const {
  if (FSize == psUserDefined) return v;
  const double scale = F_Doc.DocScale() == 0 ? 1 : F_Doc.DocScale();
  return v / scale * DPI;
}

double THPDFPage::Convert_X(double x) const { return FMinXVal + Convert_Length(x); }
// Callers measure y down from the top edge while PDF measures up from the bottom, hence the
// subtraction: on A4 at one point a unit, y 100 becomes 742.
double THPDFPage::Convert_Y(double y) const { return FMaxYVal - Convert_Length(y); }

// Keeps the page dictionary's box, in points, in step with FWidth and FHeight, in resolution
// units: 612 points at resolution 144 are 1224 units.
void THPDFPage::set_media_box() {
  FMaxXVal = FMinXVal + mWidth;
  FMaxYVal = FMinYVal + mHeight;
  F_Page.AddValue("MediaBox", media_box(FMinXVal, FMinYVal, FMaxXVal, FMaxYVal));
  FWidth = static_cast<int>(static_cast<double>(mWidth) / 72 * FResolution);
  FHeight = static_cast<int>(static_cast<double>(mHeight) / 72 * FResolution);
}

void THPDFPage::SetSize(THPDFPageSize size) {
  FSize = size;
  if (size != psUserDefined) {
    const T_Pdf_Points points = Pdf_Page_Size_Points(size);
    mWidth = points.width;
    mHeight = points.height;
    if (FOrientation == poLandscape) std::swap(mWidth, mHeight);
  }
  set_media_box();
}

void THPDFPage::SetOrientation(THPDFPageOrientation orientation) {
  FOrientation = orientation;
  // Swapping only when the sides disagree with the orientation makes a repeated call a no-op; a
  // square page is never swapped.
  if ((orientation == poLandscape && mHeight > mWidth) || (orientation == poPortrait && mWidth > mHeight)) {
    std::swap(mWidth, mHeight);
    set_media_box();
  }
}

void THPDFPage::SetWidth(int width) {
  // From here on Convert_Length returns lengths unscaled, because the page no longer has a named
  // size.
  FSize = psUserDefined;
  mWidth = static_cast<int>(static_cast<double>(width) * 72 / FResolution);
  set_media_box();
}

void THPDFPage::SetHeight(int height) {
  FSize = psUserDefined;
  mHeight = static_cast<int>(static_cast<double>(height) * 72 / FResolution);
  set_media_box();
}

void THPDFPage::GStateSave() {
  add("q");
  ++ISStated;
}

// A Q without its q is invalid in PDF, so a restore with nothing saved through GStateSave writes
// nothing and returns false.
bool THPDFPage::GStateRestore() {
  if (ISStated <= 0) return false;
  add("Q");
  --ISStated;
  return true;
}

// The six numbers go out as given, without the unit and y conversion that MoveTo and LineTo apply.
void THPDFPage::Concat(double a, double b, double c, double d, double e, double f) {
  add(numbers_text({a, b, c, d, e, f}) + " cm");
}

void THPDFPage::SetLineWidth(double width) { add(number_text(Convert_Length(width)) + " w"); }
void THPDFPage::SetRGBStrokeColor(long colour) { add(colour_text(colour) + " RG"); }
void THPDFPage::SetRGBFillColor(long colour) { add(colour_text(colour) + " rg"); }
void THPDFPage::SetRGBColor(long colour) {
  SetRGBStrokeColor(colour);
  SetRGBFillColor(colour);
}
void THPDFPage::MoveTo(double x, double y) { add(numbers_text({Convert_X(x), Convert_Y(y)}) + " m"); }
void THPDFPage::LineTo(double x, double y) { add(numbers_text({Convert_X(x), Convert_Y(y)}) + " l"); }

void THPDFPage::BeginText() {
  // Text objects cannot nest in PDF, so a second BT is dropped, as is an ET with none open.
  if (STextBegin) return;
  add("BT");
  STextBegin = true;
}

void THPDFPage::EndText() {
  if (!STextBegin) return;
  add("ET");
  STextBegin = false;
}

// Without rotation, x and y give the image's top left corner. PDF paints an image into a unit
// square, so the matrices must size it. The one written last acts first: scale, then rotation
// about the lower left corner, then the move into place.
int THPDFPage::ShowImage(int index, double x, double y, double w, double h, double angle) {
  if (index < 0 || index >= static_cast<int>(F_Doc.XImages().size())) return F_Doc.fail("Invalid image index.");
  const tpdf_images::Image_Entry& image = F_Doc.XImages()[static_cast<std::size_t>(index)];
  auto* resources = dynamic_cast<THPDFDictionaryObject*>(F_Page.Value_Of("Resources"));
  if (resources == nullptr) return F_Doc.fail("Invalid page resources.");
  auto* xobjects = dynamic_cast<THPDFDictionaryObject*>(resources->Value_Of("XObject"));
  if (xobjects == nullptr) {
    xobjects = new THPDFDictionaryObject(resources);
    resources->AddValue("XObject", xobjects);
  }
  // The link carries the object number, not a pointer, so an image already written out and freed
  // can still be shown on a later page.
  xobjects->AddValue(image.name, new THPDFLink(xobjects, image.id));

  add("q");
  add(numbers_text({1, 0, 0, 1, Convert_X(x), Convert_Y(y) - Convert_Length(h)}) + " cm");
  if (std::fabs(angle) > 0.001) {
    const double radians = angle * M_PI / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    add(numbers_text({c, s, -s, c, 0, 0}) + " cm");
  }
  add(numbers_text({Convert_Length(w), 0, 0, Convert_Length(h), 0, 0}) + " cm");
  add("/" + image.name + " Do");
  add("Q");
  return 0;
}

// Appends the collected lines to the content stream, so a page opened again later keeps what it
// had. Put_Length comes last because the length must count all of it.
void THPDFPage::close() {
  for (const char* line : {"q", "Q", "1 0 0 RG", "1 0 0 rg", "2 w", "0 0 0 RG", "0 0 0 rg", ""}) add(line);
  for (const std::string& line : F_Lines) {
    F_Content.Stream += line;
    F_Content.Stream += "\r\n";
  }
  F_Lines.clear();
  if (F_Doc.Compression == cmNone) F_Content.Dictionary->DeleteValue("Filter");
  F_Content.Put_Length();
}

// ---------------------------------------------------------------------------
// The document

tpdf_images::tpdf_images() : F_Created(std::time(nullptr)) {}

// Removes the temporary file of a document that was not finished; after a successful EndDoc F_File
// is null and nothing is touched.
tpdf_images::~tpdf_images() { discard_file(); }

void tpdf_images::SetResolution(int resolution) {
  F_Resolution = resolution > 0 ? resolution : 72;
  F_DocScale = static_cast<double>(F_Resolution) / 72;
}

int tpdf_images::fail(const std::string& why) {
  F_Last_Error = why;
  return kErr_Cannot_Create_Doc;
}

// Makes an object that the document owns, and numbers it. Entries are not erased, so object n
// stays at index n - 1, which open_page and DeletePage count on. The returned pointer is borrowed
// and dies when flush_written_pages frees the object.
template <class T>
T* tpdf_images::new_indirect() {
  auto object = std::make_unique<T>(nullptr);
  object->IsIndirect = true;
  object->ID = {++FMaxObjNum, 0};
  T* made = object.get();
  IndirectObjects.push_back({std::move(object), made->ID, false});
  return made;
}

// Null for an index out of range, for an object that is not a dictionary and for one already
// written out and freed.
THPDFDictionaryObject* tpdf_images::dictionary_at(int index) const {
  if (index < 0 || index >= static_cast<int>(IndirectObjects.size())) return nullptr;
  return dynamic_cast<THPDFDictionaryObject*>(IndirectObjects[static_cast<std::size_t>(index)].object.get());
}

std::string tpdf_images::now_text() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%S", &local);
  return text;
}

// Both dates take the time of the call. EndDoc calls it again, with the properties as they stand
// by then.
void tpdf_images::fill_info() {
  THPDFDictionaryObject* info = dictionary_at(FInfoIndex);
  const std::string now = now_text();
  info->AddStringValue("CreationDate", now);
  info->AddStringValue("Creator", kCreator);
  info->AddStringValue("Author", Author);
  info->AddStringValue("Title", Title);
  info->AddStringValue("Keywords", Keywords);
  info->AddStringValue("Subject", Subject);
  info->AddStringValue("ModDate", now);
}

// The catalog, information and page tree must be the first three objects, in this order: indexes
// 0, 1 and 2 are fixed here and in EndDoc, so a document object serves one BeginDoc. F_Started is
// set early because AddPage refuses to work without it.
int tpdf_images::BeginDoc() {
  F_Started = true;
  FPagesCount = 0;
  THPDFDictionaryObject* catalog = new_indirect<THPDFDictionaryObject>();
  FRootIndex = 0;
  catalog->AddNameValue("Type", "Catalog");
  new_indirect<THPDFDictionaryObject>();
  FInfoIndex = 1;
  fill_info();
  THPDFDictionaryObject* pages = new_indirect<THPDFDictionaryObject>();
  FPagesIndex = 2;
  catalog->AddValue("Pages", pages);
  PageLayout = plOneColumn;
  pages->AddNameValue("Type", "Pages");
  pages->AddValue("Kids", new THPDFArrayObject(pages));
  pages->AddIntegerValue("Count", 0);
  const int rc = AddPage();
  FCurrentImageIndex = 0;
  return rc;
}

int tpdf_images::AddPage(int* page) {
  if (!F_Started) return fail("The document is not begun.");
  // The page before is finished: closed, and written out when streaming.
  close_current_page();
  // The page's lines reach its stream only on closing, so an earlier flush would write the page
  // without them. Flushing before the new objects are made keeps the new page in memory.
  if (const int rc = flush_written_pages(); rc != 0) return rc;
  ++FPagesCount;
  THPDFDictionaryObject* pages = dictionary_at(FPagesIndex);
  pages->AddIntegerValue("Count", FPagesCount);

  THPDFDictionaryObject* dict = new_indirect<THPDFDictionaryObject>();
  dict->AddNameValue("Type", "Page");
  dict->AddValue("Parent", pages);
  dict->AddValue("MediaBox", media_box(0, 0, 595, 842));
  auto* resources = new THPDFDictionaryObject(dict);
  auto* procs = new THPDFArrayObject(resources);
  for (const char* name : {"PDF", "Text", "ImageC"}) procs->AddNameValue(name);
  resources->AddValue("ProcSet", procs);
  resources->AddValue("XObject", new THPDFDictionaryObject(resources));
  dict->AddValue("Resources", resources);
  THPDFStreamObject* content = new_indirect<THPDFStreamObject>();
  content->Dictionary->AddIntegerValue("Length", 0);
  content->Dictionary->AddValue("Filter", new THPDFArrayObject(content->Dictionary.get()));
  content->Dictionary->AddValue("DecodeParms", new THPDFArrayObject(content->Dictionary.get()));
  dict->AddValue("Contents", content);

  // The id is kept beside the pointer because the pointer is cleared once the page is written,
  // while EndDoc still needs the id for Kids.
  PageArr.push_back({dict, dict->ID});
  const int index = static_cast<int>(PageArr.size()) - 1;
  if (const int rc = open_page(index); rc != 0) return rc;
  FCurrentPage->SetSize(psA4);
  if (page != nullptr) *page = index;
  return 0;
}

THPDFPage* tpdf_images::Add_new_page() { return AddPage() == 0 ? FCurrentPage.get() : nullptr; }

void tpdf_images::close_current_page() {
  if (!FCurrentPage) return;
  FCurrentPage->close();
  FCurrentPage.reset();
}

// Makes a page current, drawing onto its last content stream. The object number is checked against
// the list before it becomes an index. The new THPDFPage refers to both objects, so it must be
// closed before they are freed.
int tpdf_images::open_page(int page) {
  THPDFDictionaryObject* dict = PageArr[static_cast<std::size_t>(page)].page;
  if (dict == nullptr) return fail("Invalid page number.");
  THPDFObject* contents = dict->Value_Of("Contents");
  if (auto* list = dynamic_cast<THPDFArrayObject*>(contents)) contents = list->GetIndexedItem(list->Count() - 1);
  auto* link = dynamic_cast<THPDFLink*>(contents);
  if (link == nullptr || link->Value.ObjectNumber < 1 ||
      link->Value.ObjectNumber > static_cast<std::int32_t>(IndirectObjects.size()))
    return fail("Invalid page number.");
  auto* stream =
      dynamic_cast<THPDFStreamObject*>(IndirectObjects[static_cast<std::size_t>(link->Value.ObjectNumber - 1)].object.get());
  auto* resources = dynamic_cast<THPDFDictionaryObject*>(dict->Value_Of("Resources"));
  if (stream == nullptr) return fail("Invalid page number.");
  if (resources == nullptr) return fail("Invalid page resources.");
  if (resources->FindValue("Font") < 0) resources->AddValue("Font", new THPDFDictionaryObject(resources));
  FCurrentPage = std::make_unique<THPDFPage>(*this, *dict, *stream);
  FCurrentPageNum = page;
  FCurrentPage->SetRGBStrokeColor(0);
  FCurrentPage->SetRGBFillColor(0);
  return 0;
}

int tpdf_images::SetCurrentPageNumber(int page) {
  if (page == FCurrentPageNum && FCurrentPage) return 0;
  // Checked before the current page is closed, so a wrong number leaves it open. A page already
  // written out has a null pointer and cannot be reopened.
  if (page < 0 || page >= FPagesCount || PageArr[static_cast<std::size_t>(page)].page == nullptr)
    return fail("Invalid page number.");
  close_current_page();
  return open_page(page);
}

// Stores a JPEG as an image object without drawing it. The bytes go in unchanged under DCTDecode
// and are declared as 8-bit DeviceRGB, so the caller must supply a three-channel JPEG with its
// true width and height. The index handed back is the one ShowImage takes.
int tpdf_images::AddImage(const T_Pdf_Picture& picture, THPDFImageCompressionType, bool is_mask, int,
                          int* index) {
  // Only JPEG pictures are written: no caller hands over another kind.
  if (picture.kind != T_Pdf_Picture::Kind::jpeg || picture.bytes.empty()) return fail("Unsupported image format.");
  auto name_used = [&](const std::string& name) {
    for (const Image_Entry& e : F_Images)
      if (compare_no_case(e.name, name) == 0) return true;
    if (FCurrentPage) {
      auto* resources = dynamic_cast<THPDFDictionaryObject*>(FCurrentPage->PageObj().Value_Of("Resources"));
      auto* xobjects = resources ? dynamic_cast<THPDFDictionaryObject*>(resources->Value_Of("XObject")) : nullptr;
      if (xobjects != nullptr && xobjects->FindValue(name) >= 0) return true;
    }
    return false;
  };
  std::string name = "Im" + std::to_string(FCurrentImageIndex);
  while (name_used(name)) name = "Im" + std::to_string(++FCurrentImageIndex);

  THPDFImage* image = new_indirect<THPDFImage>();
  image->FIsMask = is_mask;
  THPDFDictionaryObject& d = *image->Dictionary;
  d.AddNameValue("Type", "XObject");
  d.AddNameValue("Subtype", "Image");
  d.AddNameValue("ColorSpace", "DeviceRGB");
  auto* filter = new THPDFArrayObject(&d);
  filter->AddNameValue("DCTDecode");
  d.AddValue("Filter", filter);
  d.AddIntegerValue("Width", picture.width);
  d.AddIntegerValue("Height", picture.height);
  d.AddIntegerValue("BitsPerComponent", 8);
  d.AddNameValue("Name", name);
  image->Stream = picture.bytes;
  F_Images.push_back({FCurrentImageIndex, name, image, image->ID, picture.width, picture.height});
  ++FCurrentImageIndex;
  if (index != nullptr) *index = static_cast<int>(F_Images.size()) - 1;
  return 0;
}

// Each call adds the picture anew, so drawing it twice stores it twice; one AddImage and several
// ShowImage calls share it. A zero width or height takes the page's own.
int tpdf_images::draw_Image2current_page(double x, double y, double w, double h, const T_Pdf_Picture& picture) {
  if (!FCurrentPage) return fail("Invalid page number.");
  if (w == 0) w = FCurrentPage->Width();
  if (h == 0) h = FCurrentPage->Height();
  int index = -1;
  const THPDFImageCompressionType kind = picture.kind == T_Pdf_Picture::Kind::jpeg ? icJpeg : icFlate;
  if (const int rc = AddImage(picture, kind, false, -1, &index); rc != 0) return rc;
  return FCurrentPage->ShowImage(index, x, y, w, h, 0);
}

// Deletes by marking: entries stay in the list so that object numbers keep matching indexes, and
// EndDoc leaves the marked ones out. A page already written out is refused, as its pointer is
// null.
int tpdf_images::DeletePage(int page) {
  if (page < 0 || page >= FPagesCount || PageArr[static_cast<std::size_t>(page)].page == nullptr)
    return fail("Invalid page number");
  close_current_page();
  --FPagesCount;
  THPDFDictionaryObject* dict = PageArr[static_cast<std::size_t>(page)].page;
  auto mark_deleted = [&](std::int32_t number) {
    if (number < 1 || number > static_cast<std::int32_t>(IndirectObjects.size())) return;
    Indirect& entry = IndirectObjects[static_cast<std::size_t>(number - 1)];
    entry.deleted = true;
    if (entry.object) entry.object->IsDeleted = true;
  };
  if (auto* resources = dynamic_cast<THPDFDictionaryObject*>(dict->Value_Of("Resources")))
    if (auto* xobjects = dynamic_cast<THPDFDictionaryObject*>(resources->Value_Of("XObject")))
      for (const THPDFDictionaryItem& item : xobjects->Items)
        if (auto* link = dynamic_cast<THPDFLink*>(item.Value.get())) mark_deleted(link->Value.ObjectNumber);
  if (auto* link = dynamic_cast<THPDFLink*>(dict->Value_Of("Contents"))) mark_deleted(link->Value.ObjectNumber);
  mark_deleted(dict->ID.ObjectNumber);
  PageArr.erase(PageArr.begin() + page);
  THPDFDictionaryObject* pages = dictionary_at(FPagesIndex);
  pages->AddIntegerValue("Count", FPagesCount);
  if (FPagesCount == 0) {
    FCurrentPageNum = -1;
    return 0;
  }
  // The page before the deleted one (not below the first) when it was the
  // current one; else the current page, wherever it now stands.
  int reopen = FCurrentPageNum;
  // With page 2 current, deleting page 2 or page 0 reopens page 1, and deleting page 3 reopens
  // page 2.
  if (FCurrentPageNum == page) reopen = std::max(page - 1, 0);
  else if (FCurrentPageNum > page) reopen = FCurrentPageNum - 1;
  return open_page(std::min(reopen, FPagesCount - 1));
}

// ---------------------------------------------------------------------------
// Writing the file

int tpdf_images::open_file() {
  // Called by both flush_written_pages and EndDoc; without streaming the file is first opened in
  // EndDoc.
  if (F_File != nullptr) return 0;
  F_Temp_Name = temp_name_beside(FileName);
  F_File = std::fopen(F_Temp_Name.c_str(), "wb");
  if (F_File == nullptr) return fail("Cannot create the file " + FileName);
  F_Offset = 0;
  F_Offsets.assign(static_cast<std::size_t>(FMaxObjNum) + 1, -1);
  static const std::string head = "%PDF-1.4\n%vPlC\n";
  if (std::fwrite(head.data(), 1, head.size(), F_File) != head.size()) return fail("Cannot write the file " + FileName);
  // F_Offset is counted by hand and must grow with each write, since the cross-reference table is
  // made of these byte positions.
  F_Offset = static_cast<std::int64_t>(head.size());
  return 0;
}

// F_File doubles as the sign that a temporary file is open. The error_code form of remove reports
// failure without throwing, which matters because the destructor calls this.
void tpdf_images::discard_file() {
  if (F_File == nullptr) return;
  std::fclose(F_File);
  F_File = nullptr;
  std::error_code ignored;
  std::filesystem::remove(F_Temp_Name, ignored);
}

int tpdf_images::write_object(THPDFObject& object, const T_Pdf_Link_Map* map) {
  std::string text;
  object.Write_Top(text, map);
  const std::int32_t number = Pdf_Number_In_File(object.ID.ObjectNumber, map);
  if (static_cast<std::size_t>(number) >= F_Offsets.size()) F_Offsets.resize(static_cast<std::size_t>(number) + 1, -1);
  // Recorded before the write, so it is the position of the object's first byte.
  F_Offsets[static_cast<std::size_t>(number)] = F_Offset;
  if (std::fwrite(text.data(), 1, text.size(), F_File) != text.size()) return fail("Cannot write the file " + FileName);
  F_Offset += static_cast<std::int64_t>(text.size());
  return 0;
}

// Frees each object once written, which keeps memory low in long documents. It does nothing until
// FileName is set. A failed write leaves F_Written_Upto at the object that failed.
int tpdf_images::flush_written_pages() {
  if (!Stream_Pages || FileName.empty() || F_Written_Upto >= IndirectObjects.size()) return 0;
  if (const int rc = open_file(); rc != 0) return rc;
  for (; F_Written_Upto < IndirectObjects.size(); ++F_Written_Upto) {
    Indirect& entry = IndirectObjects[F_Written_Upto];
    if (const int rc = write_object(*entry.object, nullptr); rc != 0) return rc;
    // The pointers are cleared before the object goes, so later page lookups find null instead of
    // freed memory; the ids stay for links.
    for (Page_Entry& p : PageArr)
      if (p.page == entry.object.get()) p.page = nullptr;
    for (Image_Entry& i : F_Images)
      if (i.image == entry.object.get()) i.image = nullptr;
    entry.object.reset();
  }
  return 0;
}

int tpdf_images::EndDoc() {
  if (!F_Started) return fail("The document is not begun.");
  THPDFDictionaryObject* catalog = dictionary_at(FRootIndex);
  // The order of both arrays must follow the enum values, as PageLayout and PageMode index them
  // directly.
  static const char* const kLayouts[] = {"SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight"};
  static const char* const kModes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen", "UseAttachments"};
  catalog->DeleteValue("PageLayout");
  catalog->AddNameValue("PageLayout", kLayouts[PageLayout]);
  catalog->DeleteValue("PageMode");
  catalog->AddNameValue("PageMode", kModes[PageMode]);
  if (ViewerPreferences) {
    static const char* const kFlags[] = {"HideToolbar", "HideMenubar", "HideWindowUI", "FitWindow", "CenterWindow"};
    auto* prefs = new THPDFDictionaryObject(catalog);
    for (int flag = vpHideToolbar; flag <= vpCenterWindow; ++flag)
      if (std::find(ViewerPreferences->begin(), ViewerPreferences->end(), flag) != ViewerPreferences->end())
        prefs->AddBooleanValue(kFlags[flag], true);
    catalog->ReplaceValue("ViewerPreferences", prefs);
  }
  if (catalog->FindValue("AA") < 0) catalog->AddValue("AA", new THPDFDictionaryObject(catalog));
  close_current_page();

  THPDFDictionaryObject* pages = dictionary_at(FPagesIndex);
  auto* kids = dynamic_cast<THPDFArrayObject*>(pages->Value_Of("Kids"));
  if (kids == nullptr || pages->FindValue("Count") < 0) return fail("Invalid pages object.");
  // Kids is rebuilt from PageArr, which holds the pages in order without the deleted ones. Links
  // by id also reach pages already freed.
  kids->Clear();
  for (const Page_Entry& p : PageArr) kids->AddObject(new THPDFLink(kids, p.id));
  pages->AddIntegerValue("Count", static_cast<std::int64_t>(PageArr.size()));
  fill_info();
  if (FileName.empty()) return fail("Invalid filename.");

  // Numbers in the file: the objects not deleted, in the order made.
  T_Pdf_Link_Map map;
  // Closes the gaps left by deleted objects: if object 4 of 6 is deleted, 5 and 6 become 4 and 5.
  // With nothing deleted every number stays, matching the objects already streamed.
  std::int32_t next = 0;
  for (const Indirect& entry : IndirectObjects)
    if (!entry.deleted) map[entry.id.ObjectNumber] = ++next;
  const std::int32_t count = next;

  int rc = open_file();
  // Written in the order made: what streaming wrote already, then the rest,
  // the catalog, information and page tree last.
  for (std::size_t i = F_Written_Upto; rc == 0 && i < IndirectObjects.size(); ++i)
    if (!IndirectObjects[i].deleted) rc = write_object(*IndirectObjects[i].object, &map);
  // The page count, the links to pages and the dates are final only now, so these three objects
  // must still be in memory here.
  for (std::size_t i = 0; rc == 0 && i < 3; ++i) rc = write_object(*IndirectObjects[i].object, &map);
  if (rc != 0) {
    discard_file();
    return rc;
  }
  // Each entry must be exactly 20 bytes, as readers compute its place: ten digits, a space, five
  // digits, a space, a letter and two line-end characters. The count includes entry 0, so 6
  // objects give 7.
  std::string tail = "xref\r\n0 " + std::to_string(count + 1) + "\r\n0000000000 65535 f\r\n";
  for (std::int32_t n = 1; n <= count; ++n) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", static_cast<long long>(F_Offsets[static_cast<std::size_t>(n)]));
    tail += entry;
  }
  const std::int32_t root = map[IndirectObjects[0].id.ObjectNumber];
  const std::int32_t info = map[IndirectObjects[1].id.ObjectNumber];
  // startxref takes F_Offset as it stands: the tail is not counted in it, so it points at the word
  // xref.
  tail += "trailer\r\n<<\r\n/Size " + std::to_string(count + 1) + "\r\n/Root " + std::to_string(root) + " 0 R\r\n/Info " +
          std::to_string(info) + " 0 R\r\n>>\r\nstartxref\r\n" + std::to_string(F_Offset) + "\r\n%%EOF\r\n";
  const bool written = std::fwrite(tail.data(), 1, tail.size(), F_File) == tail.size();
  // Buffered data may fail to reach the disk only at fclose, so its result counts too. F_File is
  // then cleared either way, which keeps the destructor from closing it again.
  const bool closed = std::fclose(F_File) == 0;
  F_File = nullptr;
  std::error_code error;
  // The target is replaced only after a complete write and close; until then it keeps its old
  // content.
  if (written && closed) std::filesystem::rename(F_Temp_Name, FileName, error);
  if (!written || !closed || error) {
    std::filesystem::remove(F_Temp_Name, error);
    return fail("Cannot write the file " + FileName);
  }
  return 0;
}

}  // namespace vdo
