// The objects a PDF file is made of: booleans, numbers, strings, names,
// arrays, dictionaries, streams and references, each writing itself in PDF
// syntax.
//
// Ownership: a container owns the direct objects put into it. An indirect
// (numbered) object is owned by its document; putting one into an array or
// a dictionary stores a new reference carrying its number instead.
//
// Writing: `Write` appends the object's inline form to a text and returns
// the bytes it added; `Write_Top` the form of an indirect object at the top
// of the file. Both take the document's map from the numbers objects were
// made with to their numbers in the file (null: numbers as made).
//
// Numbers hold integers as 64-bit integers, so a stream's "Length" stays
// exact past 16,777,216 bytes; fractions are 32-bit floats written with the
// digits the value needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdo {

enum THPDFObjectType { otBoolean, otNumeric, otString, otName, otArray, otDictionary, otStream, otNull, otLink };

struct THPDFObjectNumber {
  std::int32_t ObjectNumber = 0;
  std::int32_t GenerationNumber = 0;
};

// Old object number -> number in the file.
using T_Pdf_Link_Map = std::unordered_map<std::int32_t, std::int32_t>;

class THPDFObject {
 public:
  THPDFObject(THPDFObject* parent, THPDFObjectType type) : FParent(parent), F_Type(type) {}
  virtual ~THPDFObject() = default;
  THPDFObject(const THPDFObject&) = delete;
  THPDFObject& operator=(const THPDFObject&) = delete;

  THPDFObjectType ObjectType() const { return F_Type; }

  virtual std::size_t Write(std::string& out, const T_Pdf_Link_Map* map);
  virtual std::size_t Write_Top(std::string& out, const T_Pdf_Link_Map* map);

  THPDFObjectNumber ID;            // meaningful for indirect objects only
  THPDFObject* FParent = nullptr;  // the container given at construction; not owned
  bool IsIndirect = false;
  bool IsDeleted = false;

 private:
  THPDFObjectType F_Type;
};

// The number an object is written under: the map's, else its own.
std::int32_t Pdf_Number_In_File(std::int32_t number, const T_Pdf_Link_Map* map);

class THPDFBooleanObject : public THPDFObject {
 public:
  explicit THPDFBooleanObject(THPDFObject* parent, bool value = false)
      : THPDFObject(parent, otBoolean), Value(value) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  bool Value;
};

class THPDFNumericObject : public THPDFObject {
 public:
  explicit THPDFNumericObject(THPDFObject* parent) : THPDFObject(parent, otNumeric) {}
  THPDFNumericObject(THPDFObject* parent, std::int64_t value) : THPDFObject(parent, otNumeric) { SetValue(value); }
  THPDFNumericObject(THPDFObject* parent, double value) : THPDFObject(parent, otNumeric) { SetValue(value); }
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;

  void SetValue(std::int64_t value) {
    F_Integral = true;
    F_Int = value;
  }
  // An integral value is kept as an integer; others as a 32-bit float.
  void SetValue(double value);
  bool Integral() const { return F_Integral; }
  std::int64_t AsInteger() const;  // a fraction rounded
  double Value() const { return F_Integral ? static_cast<double>(F_Int) : static_cast<double>(F_Real); }

 private:
  bool F_Integral = true;
  std::int64_t F_Int = 0;
  float F_Real = 0;
};

class THPDFStringObject : public THPDFObject {
 public:
  explicit THPDFStringObject(THPDFObject* parent, std::string value = "", bool hexadecimal = false)
      : THPDFObject(parent, otString), Value(std::move(value)), IsHexadecimal(hexadecimal) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  std::string Value;  // a hexadecimal string holds its hex digits
  bool IsHexadecimal;
};

class THPDFNameObject : public THPDFObject {
 public:
  explicit THPDFNameObject(THPDFObject* parent, std::string value = "")
      : THPDFObject(parent, otName), Value(std::move(value)) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  std::string Value;  // without the leading slash
};

class THPDFLink : public THPDFObject {
 public:
  explicit THPDFLink(THPDFObject* parent, THPDFObjectNumber value = {})
      : THPDFObject(parent, otLink), Value(value) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  THPDFObjectNumber Value;
};

class THPDFNullObject : public THPDFObject {
 public:
  explicit THPDFNullObject(THPDFObject* parent) : THPDFObject(parent, otNull) {}
};

class THPDFArrayObject : public THPDFObject {
 public:
  explicit THPDFArrayObject(THPDFObject* parent) : THPDFObject(parent, otArray) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;

  // Appends the object (owned when direct, a reference when indirect);
  // nothing for null.
  void AddObject(THPDFObject* object);
  void AddNameValue(const std::string& value);
  void AddNumericValue(double value);
  void AddStringValue(const std::string& value);
  void AddBooleanValue(bool value);
  // Inserts the object before position `index` (at the end past it).
  void SetIndexedItem(int index, THPDFObject* object);
  THPDFObject* GetIndexedItem(int index) const;
  int Count() const { return static_cast<int>(Items.size()); }
  void Clear() { Items.clear(); }

  std::vector<std::unique_ptr<THPDFObject>> Items;
};

struct THPDFDictionaryItem {
  std::string Key;
  std::unique_ptr<THPDFObject> Value;
};

class THPDFDictionaryObject : public THPDFObject {
 public:
  explicit THPDFDictionaryObject(THPDFObject* parent) : THPDFObject(parent, otDictionary) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  std::size_t Write_Top(std::string& out, const T_Pdf_Link_Map* map) override;

  // Keys compare without regard to letter case. A present key's value is
  // replaced where it stands; a new key is appended. Nothing for null.
  void AddValue(const std::string& key, THPDFObject* value);
  void AddNameValue(const std::string& key, const std::string& value);
  void AddNumericValue(const std::string& key, double value);
  void AddIntegerValue(const std::string& key, std::int64_t value);
  void AddStringValue(const std::string& key, const std::string& value);
  void AddBooleanValue(const std::string& key, bool value);
  // The entry's position, or -1.
  int FindValue(const std::string& key) const;
  THPDFObject* GetIndexedItem(int index) const;
  std::string GetIndexedKey(int index) const;
  // The value of the key, or null.
  THPDFObject* Value_Of(const std::string& key) const;
  // Removes the key's entry and appends the new one at the end.
  void ReplaceValue(const std::string& key, THPDFObject* value);
  void DeleteValue(const std::string& key);
  int Count() const { return static_cast<int>(Items.size()); }

  std::vector<THPDFDictionaryItem> Items;

 private:
  std::unique_ptr<THPDFObject> held(THPDFObject* value);
};

class THPDFStreamObject : public THPDFObject {
 public:
  explicit THPDFStreamObject(THPDFObject* parent)
      : THPDFObject(parent, otStream), Dictionary(std::make_unique<THPDFDictionaryObject>(this)) {}
  std::size_t Write(std::string& out, const T_Pdf_Link_Map* map) override;
  std::size_t Write_Top(std::string& out, const T_Pdf_Link_Map* map) override;

  // The "Length" entry; false when the dictionary has none ("This stream
  // without a length item").
  bool Get_Length(std::int64_t& length) const;
  bool Set_Length(std::int64_t length);
  // Sets "Length" to the stream's byte length, appending the entry when
  // the dictionary has none.
  void Put_Length();

  std::unique_ptr<THPDFDictionaryObject> Dictionary;
  std::string Stream;  // the stream's bytes

 private:
  std::size_t write_stream(std::string& out, const T_Pdf_Link_Map* map, bool top);
};

// An image XObject.
class THPDFImage : public THPDFStreamObject {
 public:
  explicit THPDFImage(THPDFObject* parent) : THPDFStreamObject(parent) {}
  bool FIsMask = false;
};

// The text of a missing "Length".
inline constexpr const char* kPdf_No_Length = "This stream without a length item";

}  // namespace vdo
