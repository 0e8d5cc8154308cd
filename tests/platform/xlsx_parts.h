// Small .xlsx workbooks built part by part with libzip, for the reader's
// tests: each part's XML is given as text, so a test can name a first sheet
// "sheet3.xml", point a relation nowhere or damage one part on purpose.
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace vdo::test {

using Xlsx_Parts = std::map<std::string, std::string>;

// Writes the parts into a new archive at path; false when libzip fails.
inline bool Write_Xlsx_Parts(const std::string& path, const Xlsx_Parts& parts) {
  int err = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!zip) return false;
  for (const auto& [name, text] : parts) {
    zip_source_t* src = zip_source_buffer(zip, text.data(), text.size(), 0);
    if (!src || zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      if (src) zip_source_free(src);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;
}

inline const char* kRels_Ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook whose first sheet in tab order is xl/worksheets/sheet3.xml
// (relation rId7), with a second sheet sheet1.xml, shared strings and styles.
inline Xlsx_Parts Base_Parts(const std::string& sheet3_data, const std::string& shared_strings,
                             const std::string& styles = "", const std::string& workbook_pr = "") {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  Xlsx_Parts parts;
  parts["_rels/.rels"] =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  parts["xl/workbook.xml"] =
      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"" + std::string(kRels_Ns) + "\">" + workbook_pr +
      "<sheets><sheet name=\"Data\" sheetId=\"3\" r:id=\"rId7\"/><sheet name=\"Other\" sheetId=\"1\" r:id=\"rId1\"/>"
      "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId7\" Type=\"" + rel + "worksheet\" Target=\"/xl/worksheets/sheet3.xml\"/>"
      "<Relationship Id=\"rId8\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
      "<Relationship Id=\"rId9\" Type=\"" + rel + "styles\" Target=\"./styles.xml\"/></Relationships>";
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  parts["xl/worksheets/sheet1.xml"] = "<worksheet " + ns + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                      "<is><t>not the first sheet</t></is></c></row></sheetData></worksheet>";
  parts["xl/worksheets/sheet3.xml"] = "<worksheet " + ns + "><sheetData>" + sheet3_data + "</sheetData></worksheet>";
  parts["xl/sharedStrings.xml"] = "<sst " + ns + ">" + shared_strings + "</sst>";
  parts["xl/styles.xml"] = "<styleSheet " + ns + ">" + styles + "</styleSheet>";
  return parts;
}

}  // namespace vdo::test
