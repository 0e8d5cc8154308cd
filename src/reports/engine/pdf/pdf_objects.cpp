/*
 * Turns an in-memory tree of PDF values into file text. Containers write themselves by calling
 * `Write` on what they hold, so one call on a top-level object appends its whole tree to the
 * caller's string, while the link map is handed down to every reference on the way. Numbered
 * objects are not descended into: a container holds only a link made from their `ID`, so the
 * number must be set before the object is added. Streams refresh their length entry as they are
 * written, so writing changes the object.
 */
#include "reports/engine/pdf/pdf_objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/obj_list.h"

namespace vdo {
namespace {

std::size_t append(std::string& out, const std::string& text) {
  out += text;
  return text.size();
}

// "N G obj" and the line end of the object's form.
std::string object_head(const THPDFObject& object, const T_Pdf_Link_Map* map, const char* line_end) {
  return std::to_string(Pdf_Number_In_File(object.ID.ObjectNumber, map)) + " " +
         std::to_string(object.ID.GenerationNumber) + " obj" + line_end;
}

}  // namespace

// A number absent from the map is written unchanged, so a map need only list the objects whose
// numbers differ.
std::int32_t Pdf_Number_In_File(std::int32_t number, const T_Pdf_Link_Map* map) {
  if (map == nullptr) return number;
  const auto found = map->find(number);
  return found == map->end() ? number : found->second;
}

// ---------------------------------------------------------------------------
// Plain values

std::size_t THPDFObject::Write(std::string&, const T_Pdf_Link_Map*) { return 0; }

// The count covers the head and the `endobj` line too, because it is taken from the growth of
// `out` and not from what `Write` returns.
std::size_t THPDFObject::Write_Top(std::string& out, const T_Pdf_Link_Map* map) {
  const std::size_t start = out.size();
  out += object_head(*this, map, "\r\n");
  Write(out, map);
  out += "\r\nendobj\r\n";
  return out.size() - start;
}

std::size_t THPDFBooleanObject::Write(std::string& out, const T_Pdf_Link_Map*) {
  return append(out, Value ? "true" : "false");
}

void THPDFNumericObject::SetValue(double value) {
  // The bound lies just under 2^63 (about 9.223e18), which keeps the cast defined; NaN fails the
  // equality and infinity the bound. So 595.0 is kept as the integer 595 and written without a
  // decimal point, while 0.5 goes to the float.
  if (std::nearbyint(value) == value && std::fabs(value) < 9.2e18) {
    SetValue(static_cast<std::int64_t>(value));
    return;
  }
  F_Integral = false;
  F_Real = static_cast<float>(value);
}

std::int64_t THPDFNumericObject::AsInteger() const {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return F_Integral ? F_Int : static_cast<std::int64_t>(std::llround(F_Real));
}

std::size_t THPDFNumericObject::Write(std::string& out, const T_Pdf_Link_Map*) {
  if (F_Integral) return append(out, std::to_string(F_Int));
  // The shortest fixed-point text that reads back as the same float.
  char text[64];
  // Fixed form matters because PDF numbers have no exponent notation. 64 characters hold any
  // finite float, the largest having 39 digits before the point.
  const auto done = std::to_chars(text, text + sizeof text, F_Real, std::chars_format::fixed);
  return append(out, std::string(text, done.ptr));
}

std::size_t THPDFStringObject::Write(std::string& out, const T_Pdf_Link_Map*) {
  // The digits go out as they stand, so `Value` must already be hex text and not raw bytes.
  if (IsHexadecimal) return append(out, "<" + Value + ">");
  std::string text = "(";
  for (const char c : Value) {
    switch (c) {
      case '(': text += "\\("; break;
      case ')': text += "\\)"; break;
      case '\\': text += "\\\\"; break;
      // A reader takes an unescaped carriage return inside a literal string as a line feed, so the
      // escape is what preserves the byte.
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\b': text += "\\b"; break;
      case '\f': text += "\\f"; break;
      default: text += c;
    }
  }
  text += ')';
  return append(out, text);
}

std::size_t THPDFNameObject::Write(std::string& out, const T_Pdf_Link_Map*) {
  // Outer spaces are dropped and inner ones escaped, since a bare space would end the name: "
  // Times New " becomes /Times#20New. An empty or all-space value leaves just the slash.
  const std::size_t first = Value.find_first_not_of(' ');
  const std::size_t last = Value.find_last_not_of(' ');
  std::string text = "/";
  if (first != std::string::npos)
    for (std::size_t i = first; i <= last; ++i) text += Value[i] == ' ' ? std::string("#20") : std::string(1, Value[i]);
  return append(out, text);
}

std::size_t THPDFLink::Write(std::string& out, const T_Pdf_Link_Map* map) {
  // Number 0 is what a default-made link holds; it is written directly and never looked up in the
  // map.
  if (Value.ObjectNumber == 0) return append(out, "0 0 R");
  return append(out, std::to_string(Pdf_Number_In_File(Value.ObjectNumber, map)) + " 0 R");
}

// ---------------------------------------------------------------------------
// Arrays

void THPDFArrayObject::AddObject(THPDFObject* object) { SetIndexedItem(Count(), object); }

void THPDFArrayObject::AddNameValue(const std::string& value) { AddObject(new THPDFNameObject(this, value)); }
void THPDFArrayObject::AddNumericValue(double value) { AddObject(new THPDFNumericObject(this, value)); }
void THPDFArrayObject::AddStringValue(const std::string& value) { AddObject(new THPDFStringObject(this, value)); }
void THPDFArrayObject::AddBooleanValue(bool value) { AddObject(new THPDFBooleanObject(this, value)); }

// Inserts and never overwrites: x at index 1 of [a b] gives [a x b]. A negative index puts the
// object first.
void THPDFArrayObject::SetIndexedItem(int index, THPDFObject* object) {
  if (object == nullptr) return;
  // Wrapping a numbered object in the unique_ptr would delete it a second time, as its document
  // already owns it.
  std::unique_ptr<THPDFObject> item =
      object->IsIndirect ? std::make_unique<THPDFLink>(this, object->ID) : std::unique_ptr<THPDFObject>(object);
  const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), Items.size());
  Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

THPDFObject* THPDFArrayObject::GetIndexedItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Items[static_cast<std::size_t>(index)].get();
}

std::size_t THPDFArrayObject::Write(std::string& out, const T_Pdf_Link_Map* map) {
  const std::size_t start = out.size();
  out += "[ ";
  // A long list (many page references) breaks its line every 100 characters.
  std::size_t since_break = 0;
  bool first = true;
  for (const auto& item : Items) {
    // The flag tested is the item's own. For a reference that is the link's flag, so marking the
    // numbered object as deleted does not drop the link from the array.
    if (item->IsDeleted) continue;
    if (!first) out += ' ';
    if (since_break >= 100) {
      out += "\r\n";
      since_break = 0;
    }
    // Only item text is counted, not the separators. With references like "12 0 R" (6 characters),
    // 17 items reach 102, so the break comes before the 18th.
    since_break += item->Write(out, map);
    first = false;
  }
  out += " ]";
  return out.size() - start;
}

// ---------------------------------------------------------------------------
// Dictionaries

std::unique_ptr<THPDFObject> THPDFDictionaryObject::held(THPDFObject* value) {
  if (value->IsIndirect) return std::make_unique<THPDFLink>(this, value->ID);
  // Takes ownership, so a direct value must come from `new` and must not already sit in another
  // container or under another key.
  return std::unique_ptr<THPDFObject>(value);
}

void THPDFDictionaryObject::AddValue(const std::string& key, THPDFObject* value) {
  if (value == nullptr) return;
  const int at = FindValue(key);
  if (at >= 0) {
    // The old value is destroyed, but the entry keeps its position and the key's first spelling.
    Items[static_cast<std::size_t>(at)].Value = held(value);
    return;
  }
  Items.push_back({key, held(value)});
}

void THPDFDictionaryObject::AddNameValue(const std::string& key, const std::string& value) {
  AddValue(key, new THPDFNameObject(this, value));
}
void THPDFDictionaryObject::AddNumericValue(const std::string& key, double value) {
  AddValue(key, new THPDFNumericObject(this, value));
}
void THPDFDictionaryObject::AddIntegerValue(const std::string& key, std::int64_t value) {
  AddValue(key, new THPDFNumericObject(this, value));
}
void THPDFDictionaryObject::AddStringValue(const std::string& key, const std::string& value) {
  AddValue(key, new THPDFStringObject(this, value));
}
void THPDFDictionaryObject::AddBooleanValue(const std::string& key, bool value) {
  AddValue(key, new THPDFBooleanObject(this, value));
}

int THPDFDictionaryObject::FindValue(const std::string& key) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (compare_no_case(Items[i].Key, key) == 0) return static_cast<int>(i);
  return -1;
}

THPDFObject* THPDFDictionaryObject::GetIndexedItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Items[static_cast<std::size_t>(index)].Value.get();
}

std::string THPDFDictionaryObject::GetIndexedKey(int index) const {
  if (index < 0 || index >= Count()) return {};
  return Items[static_cast<std::size_t>(index)].Key;
}

// A missing key gives position -1, which `GetIndexedItem` turns into null.
THPDFObject* THPDFDictionaryObject::Value_Of(const std::string& key) const { return GetIndexedItem(FindValue(key)); }

void THPDFDictionaryObject::ReplaceValue(const std::string& key, THPDFObject* value) {
  DeleteValue(key);
  // Null here leaves the key removed, whereas `AddValue` with null keeps the existing entry.
  if (value != nullptr) Items.push_back({key, held(value)});
}

void THPDFDictionaryObject::DeleteValue(const std::string& key) {
  const int at = FindValue(key);
  // Destroys the value, so pointers obtained earlier from `Value_Of` dangle, and later entries
  // move down one position.
  if (at >= 0) Items.erase(Items.begin() + at);
}

std::size_t THPDFDictionaryObject::Write(std::string& out, const T_Pdf_Link_Map* map) {
  const std::size_t start = out.size();
  out += "<< ";
  for (const THPDFDictionaryItem& item : Items) {
    if (item.Value->IsDeleted) continue;
    out += "/" + item.Key + " ";
    item.Value->Write(out, map);
    const THPDFObjectType type = item.Value->ObjectType();
    // Strings end in their own delimiter and a nested dictionary already ends in a space; other
    // values need one before the next key.
    if (type != otString && type != otDictionary) out += ' ';
  }
  out += ">> ";
  return out.size() - start;
}

// Puts each entry on its own line, but nested dictionaries still go through `Write` and stay on
// one line.
std::size_t THPDFDictionaryObject::Write_Top(std::string& out, const T_Pdf_Link_Map* map) {
  const std::size_t start = out.size();
  out += object_head(*this, map, "\n");
  out += "<< \n";
  for (const THPDFDictionaryItem& item : Items) {
    if (item.Value->IsDeleted) continue;
    out += "/" + item.Key + " ";
    item.Value->Write(out, map);
    const THPDFObjectType type = item.Value->ObjectType();
    if (type != otString && type != otDictionary) out += ' ';
    out += '\n';
  }
  out += ">> \nendobj\n";
  return out.size() - start;
}

// ---------------------------------------------------------------------------
// Streams

bool THPDFStreamObject::Get_Length(std::int64_t& length) const {
  // A length held as a reference is not a numeric object, so it counts as absent here and in
  // `Set_Length`.
  const auto* value = dynamic_cast<const THPDFNumericObject*>(Dictionary->Value_Of("Length"));
  if (value == nullptr) return false;
  length = value->AsInteger();
  return true;
}

bool THPDFStreamObject::Set_Length(std::int64_t length) {
  auto* value = dynamic_cast<THPDFNumericObject*>(Dictionary->Value_Of("Length"));
  if (value == nullptr) return false;
  value->SetValue(length);
  return true;
}

void THPDFStreamObject::Put_Length() {
  const auto length = static_cast<std::int64_t>(Stream.size());
  // When "Length" exists but is not a number, `AddIntegerValue` replaces it in place, so the key
  // is never doubled.
  if (!Set_Length(length)) Dictionary->AddIntegerValue("Length", length);
}

std::size_t THPDFStreamObject::write_stream(std::string& out, const T_Pdf_Link_Map* map, bool top) {
  // Must run before the dictionary is written, because the length precedes the data in the output.
  Put_Length();
  const std::size_t start = out.size();
  if (top) out += object_head(*this, map, "\n");
  Dictionary->Write(out, map);
  out += "\nstream\n";
  out += Stream;
  // The line end before `endstream` is not part of the data: 5 stream bytes give a length of 5.
  out += "\nendstream\n";
  if (top) out += "endobj\n";
  return out.size() - start;
}

std::size_t THPDFStreamObject::Write(std::string& out, const T_Pdf_Link_Map* map) {
  return write_stream(out, map, false);
}

std::size_t THPDFStreamObject::Write_Top(std::string& out, const T_Pdf_Link_Map* map) {
  // A stream that is not numbered gets no object head or `endobj`, the same output as `Write`.
  return write_stream(out, map, IsIndirect);
}

}  // namespace vdo
