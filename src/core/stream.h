// Streams, component info and form settings objects.
//
// `T_Stream` is the memory stream behind every image value, picture,
// toolbar image and report image: bytes with a position, a file extension
// and the stream type the extension names; its text form is the extension,
// a "." and the packed text of its content. `Get_Image_Stream_Type`
// recognises an image kind from a stream's first bytes.
//
// `O_Comp_Info` tells a data module, table catalogue entry or report item
// which company and module it serves (an empty company means the default
// session's). `O_Object` carries class metadata. `O_Added_Menu` and
// `O_Add2Dict` are the settings objects a data-entry screen publishes: the
// menu entry it adds, and how a new value is added to a dictionary.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/enums.h"
#include "core/lines.h"
#include "core/persistent.h"
#include "core/types.h"

namespace vdo {

class T_Stream {
 public:
  // An empty stream of type stAny without extension.
  T_Stream() = default;
  T_Stream(const T_Stream&) = delete;
  T_Stream& operator=(const T_Stream&) = delete;

  // ---- The memory stream
  std::int64_t Size() const { return static_cast<std::int64_t>(f_data.size()); }
  // Grows (with zero bytes) or cuts the content; the position stays within it.
  void SetSize(std::int64_t size);
  std::int64_t Position() const { return f_position; }
  // Moves the position; it is held between 0 and the size.
  void SetPosition(std::int64_t position);
  // Reads up to count bytes from the position into buffer; returns the number
  // read and advances the position by it.
  std::int64_t Read(void* buffer, std::int64_t count);
  // Writes count bytes at the position (growing the stream as needed) and
  // advances the position.
  std::int64_t Write(const void* buffer, std::int64_t count);
  // Empties the content (size and position 0); extension and type stay.
  void Clear();
  // The whole content.
  const std::string& Bytes() const { return f_data; }

  // ---- Extension and type
  t_stream_Type stream_Type() const { return F_stream_Type; }
  const std::string& file_ext() const { return f_file_ext; }
  // Stores the extension and sets the type it names.
  void Setfile_ext(const std::string& v);

  // ---- Copies, files and texts
  // Takes Obj's extension (and type) and its whole content; this stream is
  // left at position 0, Obj at its end. A null Obj changes nothing.
  void Assign(T_Stream* Obj);
  // Loads the file's content and takes its extension (without the dot).
  // Returns 0, or -1 when the file cannot be read (the stream is unchanged).
  int loadfromfile(const std::string& file_name);
  // The extension (the type's name when it is empty), ".", then the whole
  // content in the packed text form (the text coding's mode 0); the stream
  // is left at its end.
  std::string stream2text();
  // The part of t before its first "." becomes the extension (none without a
  // "."), the rest (the whole of t without a ".") the content, read back by
  // the text coding's mode 0; the stream is left at position 0.
  void load_from_text(const std::string& t);
  // Writes `stream2text` into the file (created or overwritten), with no
  // line end. Returns 0, or -1 when the file cannot be written.
  int save2text_file(const std::string& file_name);
  // Does nothing.
  void load_from_text_file(const std::string& file_name);

 private:
  // Replaces the content with the bytes a packed text describes.
  void load_content_text(const std::string& text);
  std::string f_data;
  std::int64_t f_position = 0;
  t_stream_Type F_stream_Type = stAny;
  std::string f_file_ext;
};

// The image kind from the first 12 bytes: "BM" is stBmp, FF D8 FF stjpg,
// "GIF" stGif, the PNG signature stPng, anything else stAny. A stream shorter
// than 12 bytes is stAny and keeps its position; otherwise it is left after
// the 12 bytes read from its beginning.
t_stream_Type Get_Image_Stream_Type(T_Stream& stream);

// The handler of `O_Comp_Info.Get_Comp_Event`: receives the stored company
// id in Text and may replace it.
using T_Text_Event = std::function<void(std::string& Text)>;

class O_Comp_Info {
 public:
  O_Comp_Info() = default;

  // The company id: what the handler leaves in the text when one is set;
  // else the default session's company when the stored id is empty; else
  // the stored id.
  std::string Comp_Id() const;
  void SetComp_Id(const std::string& v) { F_Comp_Id = v; }
  const std::string& Module_Id() const { return F_Module_Id; }
  void SetModule_Id(const std::string& v) { F_Module_Id = v; }
  // "1" when the stored id is empty (the handler is not consulted).
  T_Logic Empty_Comp_Id() const;
  T_Logic Empty_Module_Id() const;
  // Copies company id, module id and handler; a null Source does nothing.
  void Assign(const O_Comp_Info* Source);

  T_Text_Event Get_Comp_Event;

 private:
  std::string F_Comp_Id;
  std::string F_Module_Id;
};

enum T_Class_Type {
  OBJECT_CLASS,
  PROPERTY_CLASS,
  SLAVE_CLASS,
  CLASS_CLASS,
  BASIC_CLASS,
  MASTER_CLASS,
  MASTER_DETAIL_CLASS
};

enum T_Class_Struct { PROPERTY_STRUCT, COMPOUND_STRUCT };

// Class metadata of a business-object component.
class O_Object {
 public:
  O_Object() = default;
  virtual ~O_Object() = default;

  std::string Class_Id;
  T_Class_Type Class_Type = OBJECT_CLASS;
  T_Class_Struct Class_Struct = PROPERTY_STRUCT;
  O_Object* OOwner = nullptr;  // not owned
  std::string Module_Id;
  std::string Comp_Id;
};

// The menu entry a data-entry screen adds to the main menu.
class O_Added_Menu : public O_Persistent {
 public:
  bool Add2Menu = false;
  std::string Added_Menu_Id;
  std::string Ctrl_Menu_Caption;
  std::string Ctrl_Menu_Id;
  std::string Father_Menu_Id;
  bool Menu_Active = true;
  std::string Menu_Form_ID;
  std::string Menu_Form_Param;
  std::string Menu_Exe_Name;
  std::string Menu_Dict_Id;
  std::string Menu_Access_Type;
  bool Menu_Check = true;
};

// How a screen's new value is added to a dictionary.
class O_Add2Dict : public O_Persistent {
 public:
  bool Add2Dict = false;
  std::string Ctrl_Dict_Id;
  std::string Ctrl_Dict_Name;
  std::string Main_Dict_Id;
  std::string Ctrl_Pad_Zero;
  std::string Ctrl_Auto_Type;
  std::string Ctrl_Auto_Num;
  std::string Ctrl_Auto_Prefix;
  std::string Ctrl_Auto_Postfix;
  std::string Ctrl_Start_Num;
  std::string Ctrl_Num_Width;
};

// The files (not folders) of a folder whose names match the mask ("*" and
// "?" wildcards, case ignored), each as folder + name, sorted by name. The
// folder text is used as given, so it must end with its separator. An
// empty list when the folder does not exist.
TStringList Get_Folder_Files(const std::string& folder, const std::string& mask);

// Splits each line at ";" into language, value and text; ARABIC lines
// append their value (when present) to Arabic_Values and their text (when
// present) to Arabic_Texts, LATIN lines to the Latin lists; other languages
// are skipped. The lists are appended to, not cleared.
void Split_Dict_Lang_Items(const TStringList& lines, TStringList& Arabic_Values,
                           TStringList& Latin_Values, TStringList& Arabic_Texts,
                           TStringList& Latin_Texts);

}  // namespace vdo
