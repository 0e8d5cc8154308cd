// The PDF objects' own text, byte for byte.
#include "reports/engine/pdf/pdf_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vdo {
namespace {

// Builds PDF objects in memory and compares the text they write with literal strings, so a changed
// blank or line end fails a test. Write gives the form an object has inside another one, and
// Write_Top gives the numbered form with its obj and endobj lines. An optional map from old to new
// object numbers changes the numbers written. This helper collects the inline form into an empty
// string and also checks that the returned count equals the bytes appended.
std::string inline_text(THPDFObject& object, const T_Pdf_Link_Map* map = nullptr) {
  std::string out;
  const std::size_t written = object.Write(out, map);
  EXPECT_EQ(written, out.size());
  return out;
}

TEST(Pdf_Objects, WriteTheirInlineForms) {
  struct Case {
    const char* what;
    // A factory and not the object itself: the braced list below is copied into the vector, and a
    // unique_ptr cannot be copied.
    std::function<std::unique_ptr<THPDFObject>()> make;
    std::string text;
  };
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; kept as a float it
  // would print as 16777216. The null object writes nothing, so its count is 0.
  const std::vector<Case> cases = {
      {"true", [] { return std::make_unique<THPDFBooleanObject>(nullptr, true); }, "true"},
      {"an integer", [] { return std::make_unique<THPDFNumericObject>(nullptr, std::int64_t{595}); }, "595"},
      {"an integral float", [] { return std::make_unique<THPDFNumericObject>(nullptr, 842.0); }, "842"},
      {"a fraction", [] { return std::make_unique<THPDFNumericObject>(nullptr, 0.5); }, "0.5"},
      {"a negative fraction", [] { return std::make_unique<THPDFNumericObject>(nullptr, -12.25); }, "-12.25"},
      {"a length past 2^24", [] { return std::make_unique<THPDFNumericObject>(nullptr, std::int64_t{16777217}); },
       "16777217"},
      {"a name trimmed, inner blank escaped", [] { return std::make_unique<THPDFNameObject>(nullptr, " My Name "); },
       "/My#20Name"},
      {"a literal with ( \\ LF", [] { return std::make_unique<THPDFStringObject>(nullptr, "a(b\\c\nd)"); },
       "(a\\(b\\\\c\\nd\\))"},
      {"CR, tab, backspace, form feed",
       [] { return std::make_unique<THPDFStringObject>(nullptr, std::string("\r\t\b\f")); }, "(\\r\\t\\b\\f)"},
      {"a hexadecimal string", [] { return std::make_unique<THPDFStringObject>(nullptr, "FF00A1", true); },
       "<FF00A1>"},
      {"a reference", [] { return std::make_unique<THPDFLink>(nullptr, THPDFObjectNumber{7, 0}); }, "7 0 R"},
      {"a reference to 0", [] { return std::make_unique<THPDFLink>(nullptr, THPDFObjectNumber{0, 0}); }, "0 0 R"},
      {"null", [] { return std::make_unique<THPDFNullObject>(nullptr); }, ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<THPDFObject> object = c.make();
    EXPECT_EQ(inline_text(*object), c.text) << c.what;
  }
  // A reference is written under the number the file gives its object.
  THPDFLink link(nullptr, {9, 0});
  // Object 9 is renumbered to 4, so the link's text changes while its own ID stays 9.
  const T_Pdf_Link_Map map = {{9, 4}};
  EXPECT_EQ(inline_text(link, &map), "4 0 R");
}

TEST(Pdf_Objects, DictionariesKeepTheirOrderAndCompareKeysWithoutCase) {
  THPDFDictionaryObject dict(nullptr);
  dict.AddNameValue("Type", "Page");
  dict.AddIntegerValue("Count", 1);
  dict.AddStringValue("Title", "T");
  dict.AddValue("Kids", new THPDFArrayObject(&dict));
  // A name, a number or an array is followed by a blank, but a string is not: its closing
  // parenthesis touches the next key.
  EXPECT_EQ(inline_text(dict), "<< /Type /Page /Count 1 /Title (T)/Kids [  ] >> ");

  // The key is matched without case, so the entry keeps its index 1 and its first spelling, and
  // just the value changes.
  dict.AddIntegerValue("COUNT", 2);  // replaced where it stands
  EXPECT_EQ(dict.GetIndexedKey(1), "Count");
  EXPECT_EQ(inline_text(dict), "<< /Type /Page /Count 2 /Title (T)/Kids [  ] >> ");
  dict.ReplaceValue("type", new THPDFNameObject(&dict, "Pages"));  // moved to the end
  EXPECT_EQ(inline_text(dict), "<< /Count 2 /Title (T)/Kids [  ] /type /Pages >> ");
  // Marking the value drops its key from the output too, but the entry still occupies its index
  // and counts.
  dict.GetIndexedItem(dict.FindValue("Title"))->IsDeleted = true;  // the whole entry goes
  EXPECT_EQ(inline_text(dict), "<< /Count 2 /Kids [  ] /type /Pages >> ");
  dict.DeleteValue("KIDS");
  EXPECT_EQ(dict.FindValue("Kids"), -1);
  // Four entries less Kids leave Count, the marked Title and type.
  EXPECT_EQ(dict.Count(), 3);
  // A null value adds no entry.
  dict.AddValue("Nothing", nullptr);
  EXPECT_EQ(dict.Count(), 3);

  // An inner dictionary is followed by no extra blank (it ends with one).
  THPDFDictionaryObject outer(nullptr);
  auto* inner = new THPDFDictionaryObject(&outer);
  inner->AddBooleanValue("HideToolbar", true);
  outer.AddValue("ViewerPreferences", inner);
  EXPECT_EQ(inline_text(outer), "<< /ViewerPreferences << /HideToolbar true >> >> ");
}

TEST(Pdf_Objects, IndirectObjectsAreHeldByReference) {
  THPDFDictionaryObject page(nullptr);
  page.IsIndirect = true;
  page.ID = {4, 0};
  THPDFArrayObject kids(nullptr);
  // The page is a local declared before both containers, so it outlives the references to it.
  kids.AddObject(&page);  // a new reference is stored; the page stays the caller's
  THPDFDictionaryObject holder(nullptr);
  holder.AddValue("First", &page);
  EXPECT_EQ(kids.GetIndexedItem(0)->ObjectType(), otLink);
  EXPECT_EQ(inline_text(kids), "[ 4 0 R ]");
  EXPECT_EQ(inline_text(holder), "<< /First 4 0 R >> ");
}

TEST(Pdf_Objects, ALongArrayBreaksItsLineEveryHundredCharacters) {
  THPDFArrayObject kids(nullptr);
  for (int i = 1; i <= 40; ++i) kids.AddObject(new THPDFLink(&kids, {1000 + i, 0}));
  const std::string text = inline_text(kids);
  ASSERT_EQ(text.substr(0, 2), "[ ");
  std::size_t line_start = 0;
  int lines = 0;
  // Each search resumes just after the last CR LF, so length covers one line without its line end.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", line_start)) {
    // A line breaks once its items reach 100 characters: 13 references of
    // 8 characters with their blanks.
    const std::size_t length = at - line_start;
    EXPECT_GE(length, 100u);
    EXPECT_LE(length, 120u);
    line_start = at + 2;
    ++lines;
  }
  // 12 references give 96 characters and 13 give 104, so a line takes 13; 40 = 3 x 13 + 1 leaves
  // one reference after the third break.
  EXPECT_EQ(lines, 3);  // 40 references of 8 characters and a blank each
  // Nothing is lost: the items read back in order.
  std::string joined = text;
  // Breaks are cut out with no blank put in their place. 1039 is the 39th item, the last before
  // the third break, so finding it one blank from 1040 proves that a break comes in addition to
  // the blank.
  for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.erase(at, 2);
  EXPECT_EQ(joined.find("1001 0 R 1002 0 R"), 2u);
  EXPECT_NE(joined.find("1039 0 R 1040 0 R ]"), std::string::npos);
  kids.SetIndexedItem(0, new THPDFNameObject(&kids, "First"));
  EXPECT_EQ(kids.GetIndexedItem(0)->ObjectType(), otName);
  // Setting index 0 inserts: the 40 references remain and the name makes 41.
  EXPECT_EQ(kids.Count(), 41);
}

TEST(Pdf_Objects, TopLevelFormsAndStreamLengths) {
  THPDFDictionaryObject catalog(nullptr);
  catalog.IsIndirect = true;
  catalog.ID = {1, 0};
  catalog.AddNameValue("Type", "Catalog");
  catalog.AddValue("Pages", new THPDFLink(&catalog, {3, 0}));
  std::string out;
  const std::size_t written = catalog.Write_Top(out, nullptr);
  EXPECT_EQ(written, out.size());
  // At top level a dictionary puts each entry on its own line ended by LF, unlike its inline form;
  // the number below uses CR LF.
  EXPECT_EQ(out, "1 0 obj\n<< \n/Type /Catalog \n/Pages 3 0 R \n>> \nendobj\n");

  THPDFNumericObject number(nullptr, std::int64_t{12});
  number.IsIndirect = true;
  number.ID = {6, 0};
  // The map also applies to an object's own heading: 6 becomes 5.
  const T_Pdf_Link_Map map = {{6, 5}};
  out.clear();
  number.Write_Top(out, &map);
  EXPECT_EQ(out, "5 0 obj\r\n12\r\nendobj\r\n");

  THPDFStreamObject stream(nullptr);
  std::int64_t length = -1;
  EXPECT_FALSE(stream.Get_Length(length)) << "no Length entry yet";
  // Setting a length does not create the entry, so it fails as reading does.
  EXPECT_FALSE(stream.Set_Length(3));
  stream.IsIndirect = true;
  stream.ID = {5, 0};
  stream.Dictionary->AddValue("DecodeParms", new THPDFArrayObject(stream.Dictionary.get()));
  stream.Stream = "\r\nq\r\n";
  out.clear();
  stream.Write_Top(out, nullptr);
  // Writing adds the Length entry itself. It counts the 5 bytes CR LF q CR LF, not the LF written
  // on either side of the body.
  EXPECT_EQ(out, "5 0 obj\n<< /DecodeParms [  ] /Length 5 >> \nstream\n\r\nq\r\n\nendstream\nendobj\n");
  ASSERT_TRUE(stream.Get_Length(length));
  EXPECT_EQ(length, 5);
  // A length past what a 32-bit float holds exactly stays exact.
  ASSERT_TRUE(stream.Set_Length(16777217));
  ASSERT_TRUE(stream.Get_Length(length));
  EXPECT_EQ(length, 16777217);
}

}  // namespace
}  // namespace vdo
