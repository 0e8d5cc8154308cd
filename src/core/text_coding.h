// The scrambling of stored texts and the text form of stream contents.
//
// The coding schemes belong to the session subsystem, so the core declares
// them as one small interface with a registry and calls them through
// `Text_Coding()`. Until the session subsystem registers its coding, the
// default leaves texts unchanged and writes streams as standard Base64.
#pragma once

#include <string>

namespace vdo {

class O_Text_Coding {
 public:
  O_Text_Coding() = default;
  O_Text_Coding(const O_Text_Coding&) = delete;
  O_Text_Coding& operator=(const O_Text_Coding&) = delete;
  virtual ~O_Text_Coding() = default;

  // The text scrambled by the system's own coding. The default leaves it
  // unchanged (no coding scheme is known below the session subsystem).
  virtual std::string Code_Text(const std::string& text);
  // The reverse of `Code_Text`; the default leaves the text unchanged.
  virtual std::string Decode_Text(const std::string& text);
  // The value of a stored text column when the database holds coded texts.
  // The default leaves it unchanged.
  virtual std::string Code_Data_Text(const std::string& text);
  // The bytes of a stream's content as text: mode 1 Base64, any other mode
  // the packed form. The default writes standard Base64 for every mode (in
  // lines of 76 characters joined by CR LF for mode 1, on one line
  // otherwise).
  virtual std::string Bytes_To_Text(int mode, const std::string& bytes);
  // Fills `bytes` with the content a text of `Bytes_To_Text` in the same mode
  // describes. Returns 0, or -1 when the text is not of that form (`bytes`
  // then holds what could be read).
  virtual int Text_To_Bytes(int mode, const std::string& text, std::string& bytes);
};

// The registered coding; the default one when none is. Never null.
O_Text_Coding& Text_Coding();
// Registers `coding` (not owned) and returns the one registered before (null
// for the default). Passing null goes back to the default.
O_Text_Coding* Register_Text_Coding(O_Text_Coding* coding);

}  // namespace vdo
