// Sending a message through the WhatsApp messaging gateway: one form POST
// to the gateway's address for the account, a text ("chat") or one
// document with a caption, and the gateway's JSON answer read back.
//
// The request: URL = the trimmed base address, "/" unless it ends with one,
// the trimmed instance id, "/", then "messages/document" for a document,
// else "messages/chat". Fields in order: "token", "to" (the receivers
// normalised: blanks and "+" removed, ";" turned into ","); then for a
// document, or whenever an attachment file name is given, "filename" (the
// name without its folder), "document" (the content as one unbroken
// Base64 line) and "caption" (the text); for a text message "body". Every
// text is trimmed. The token travels only in the POST body.
#pragma once

#include <string>

namespace vdo {

// The texts of the checks, in the order they are made.
inline constexpr const char* kWhats_Null_Base_Url = "Invalid Null Base URL";
inline constexpr const char* kWhats_Null_Instance = "Invalid Null Instance ID.";
inline constexpr const char* kWhats_Null_Token = "Invalid Null Token";
inline constexpr const char* kWhats_Null_Receiver = "Invalid Null Receiver";
inline constexpr const char* kWhats_Null_Normalized = "Invalid Null Normalized Receiver";
inline constexpr const char* kWhats_Null_Body = "Invalid Null Message Body";
inline constexpr const char* kWhats_Null_File_Name = "Invalid Null attachement File Name";

// The environment variable that names the gateway's default base address,
// a value of the deployment: no provider's address is written into the
// program.
inline constexpr const char* kWhats_Default_Url_Env = "VDO_WHATS_PROVIDER_URL";
// That variable's value trimmed; "" when it is not set.
std::string Whats_Default_Base_Url();

// The receivers as the gateway takes them (see the header comment).
std::string Normalize_Whats_Receivers(const std::string& receivers);

// Sends the message. `document` is the attachment's content, or null for
// none; an empty content counts as no document. 0 when the gateway answered
// 200: `reply` is `Parse_Whats_Reply` of its answer. -1 otherwise, nothing
// sent when a check fails: `reply` is the check's text, the status followed
// by ":" for another status, or the request's error text.
int Send_Whats_Message(const std::string& base_url, const std::string& instance_id, const std::string& token,
                       const std::string& receivers, const std::string& text, const std::string& file_name,
                       const std::string* document, std::string& reply);

// The gateway's answer, one object or an array of objects, as lines
// "id=sent" or "id=sent message", each followed by a line break; "" for an
// empty answer. An answer that is not JSON, or not objects, is given back
// as received.
std::string Parse_Whats_Reply(const std::string& reply);

}  // namespace vdo
