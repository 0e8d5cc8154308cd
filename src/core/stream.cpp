// Streams, component info and form settings objects: the memory stream with
// its extension, type and text form, image recognition, the company of a
// component, folder listings and the language items of list dictionaries.
#include "core/stream.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/predicates.h"
#include "core/session_info.h"
#include "core/text_coding.h"
#include "core/text.h"

namespace vdo {

// ---------------------------------------------------------------------------
// T_Stream

void T_Stream::SetSize(std::int64_t size) {
  // A negative size counts as 0; cast unclamped to size_t, it would ask for a huge buffer.
  f_data.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  // Cutting can strand the position past the end, and Read and Write rely on it never exceeding
  // the size: position 8 becomes 5 after SetSize(5).
  f_position = std::min(f_position, Size());
}

void T_Stream::SetPosition(std::int64_t position) {
  f_position = std::clamp<std::int64_t>(position, 0, Size());
}

std::int64_t T_Stream::Read(void* buffer, std::int64_t count) {
  // With size 10 and position 8, a count of 5 reads 2 bytes; a negative count reads none.
  std::int64_t n = std::clamp<std::int64_t>(count, 0, Size() - f_position);
  if (n > 0) std::memcpy(buffer, f_data.data() + f_position, static_cast<std::size_t>(n));
  f_position += n;
  return n;
}

std::int64_t T_Stream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::size_t end = static_cast<std::size_t>(f_position + count);
  // Writing inside the content overwrites without shrinking it. With size 10, position 8 and count
  // 5, end is 13 and the stream grows by 3.
  if (end > f_data.size()) f_data.resize(end);
  // The data pointer is taken only after the resize, which may move the buffer.
  std::memcpy(f_data.data() + f_position, buffer, static_cast<std::size_t>(count));
  f_position += count;
  return count;
}

void T_Stream::Clear() {
  f_data.clear();
  f_position = 0;
}

void T_Stream::Setfile_ext(const std::string& v) {
  f_file_ext = v;
  F_stream_Type = Text2Stream_Type(v);
}

void T_Stream::Assign(T_Stream* Obj) {
  if (Obj == nullptr) return;
  if (Obj != this) {
    Setfile_ext(Obj->f_file_ext);
    // Setfile_ext has just derived a type from the extension text; copying the field afterwards
    // lets the source's own type win, such as the stAny of a stream whose extension was never set.
    F_stream_Type = Obj->F_stream_Type;
    f_data = Obj->f_data;
  }
  // Obj's position moves first, so when a stream is assigned to itself it still ends at 0.
  Obj->f_position = Obj->Size();
  f_position = 0;
}

int T_Stream::loadfromfile(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) return -1;
  // The file is read into a local text, so a read error leaves content, position and extension as
  // they were.
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return -1;
  f_data = std::move(content);
  f_position = 0;
  std::size_t slash = file_name.find_last_of("/\\");
  std::size_t dot = file_name.rfind('.');
  // A dot counts only after the last slash: "a.b/c" has no extension, while "x/pic.bmp" gives
  // "bmp".
  bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  Setfile_ext(has_ext ? file_name.substr(dot + 1) : std::string());
  return 0;
}

std::string T_Stream::stream2text() {
  SetPosition(0);
  // load_from_text splits at the first ".", so an extension that itself holds a dot does not
  // survive the round trip. A type name used here comes back as the extension.
  std::string head = f_file_ext.empty() ? Stream_Type2Text(F_stream_Type) : f_file_ext;
  std::string text = head + "." + Text_Coding().Bytes_To_Text(0, f_data);
  SetPosition(Size());
  return text;
}

void T_Stream::load_content_text(const std::string& text) {
  std::string bytes;
  Text_Coding().Text_To_Bytes(0, text, bytes);
  // Clear keeps extension and type, which load_from_text has already set. Write then leaves the
  // position at the end, so the caller rewinds.
  Clear();
  Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void T_Stream::load_from_text(const std::string& t) {
  std::size_t dot = t.find('.');
  if (dot == std::string::npos) {
    Setfile_ext("");
    load_content_text(t);
  } else {
    Setfile_ext(t.substr(0, dot));
    load_content_text(t.substr(dot + 1));
  }
  SetPosition(0);
}

int T_Stream::save2text_file(const std::string& file_name) {
  // Building the text moves this stream to its end, even if the file then fails to open.
  std::string text = stream2text();
  std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
  if (!file) return -1;
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return file ? 0 : -1;
}

void T_Stream::load_from_text_file(const std::string&) {}

t_stream_Type Get_Image_Stream_Type(T_Stream& stream) {
  // The check guarantees that all 12 bytes of head are filled before the signatures are compared.
  if (stream.Size() < 12) return stAny;
  unsigned char head[12];
  stream.SetPosition(0);
  stream.Read(head, 12);
  if (head[0] == 'B' && head[1] == 'M') return stBmp;
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return stjpg;
  if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F') return stGif;
  static const unsigned char png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::memcmp(head, png, 8) == 0) return stPng;
  return stAny;
}

// ---------------------------------------------------------------------------
// O_Comp_Info

std::string O_Comp_Info::Comp_Id() const {
  if (Get_Comp_Event) {
    // The handler works on a copy, so the stored id never changes. Its result is returned even
    // when empty, without falling back to the session.
    std::string text = F_Comp_Id;
    Get_Comp_Event(text);
    return text;
  }
  if (F_Comp_Id.empty()) return Get_Session_Comp_Id(Default_Session_Id());
  return F_Comp_Id;
}

// Looks at the stored id alone, so it can answer true while Comp_Id returns the session's or the
// handler's company.
T_Logic O_Comp_Info::Empty_Comp_Id() const { return F_Comp_Id.empty() ? kLogicTrue : kLogicFalse; }
T_Logic O_Comp_Info::Empty_Module_Id() const { return F_Module_Id.empty() ? kLogicTrue : kLogicFalse; }

void O_Comp_Info::Assign(const O_Comp_Info* Source) {
  if (Source == nullptr) return;
  F_Comp_Id = Source->F_Comp_Id;
  F_Module_Id = Source->F_Module_Id;
  Get_Comp_Event = Source->Get_Comp_Event;
}

// ---------------------------------------------------------------------------
// Folder files and language items

TStringList Get_Folder_Files(const std::string& folder, const std::string& mask) {
  TStringList files;
  // An empty folder lists the current directory; the bare names built below still resolve against
  // it.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    std::string full = folder + name;
    struct stat info;
    // stat follows symbolic links, so a link to a folder is skipped, and so is a link whose target
    // is gone.
    if (stat(full.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    files.push_back(full);
  }
  closedir(dir);
  // readdir gives no fixed order. All entries share the folder prefix, so sorting full paths sorts
  // by name, in byte order with capitals before small letters.
  std::sort(files.begin(), files.end());
  return files;
}

void Split_Dict_Lang_Items(const TStringList& lines, TStringList& Arabic_Values, TStringList& Latin_Values,
                           TStringList& Arabic_Texts, TStringList& Latin_Texts) {
  for (const std::string& line : lines) {
    TStringList parts = Split_By_Semicolon(line);
    if (parts.empty()) continue;
    T_Language language = Text2Language(parts[0]);
    TStringList* values = nullptr;
    TStringList* texts = nullptr;
    if (language == ARABIC) {
      values = &Arabic_Values;
      texts = &Arabic_Texts;
    } else if (language == LATIN) {
      values = &Latin_Values;
      texts = &Latin_Texts;
    } else {
      continue;
    }
    // Values and texts are appended independently: a line with a value but no text lengthens only
    // the value list, so equal indexes in the two lists need not come from the same line.
    if (parts.size() > 1) values->push_back(parts[1]);
    if (parts.size() > 2) texts->push_back(parts[2]);
  }
}

}  // namespace vdo
