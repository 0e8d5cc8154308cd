// The WhatsApp gateway request and its reply (see whats_message.h).
#include "platform/whats_message.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/codec.h"
#include "core/text.h"
#include "platform/http_request.h"

namespace vdo {

namespace {

// The file's name without any folder ("/" or "\").
std::string base_name(const std::string& path) {
  // A path ending in a separator yields "", which Send_Whats_Message refuses when there is a
  // document to send.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A JSON value as text: strings as they stand, others as written.
std::string value_text(const nlohmann::json& object, const char* key) {
  // A missing key and a JSON null both become "", so callers need not tell them apart.
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return "";
  // dump would put quotes around a string, so strings are taken by value; a number such as 12
  // becomes "12". JSON texts are UTF-8, hence the conversion to the code page used by the rest of
  // the program.
  return Trim_Text(Utf8_To_Cp1256(found->is_string() ? found->get<std::string>() : found->dump()));
}

}  // namespace

std::string Whats_Default_Base_Url() {
  const char* value = std::getenv(kWhats_Default_Url_Env);
  return value != nullptr ? Trim_Text(value) : std::string();
}

std::string Normalize_Whats_Receivers(const std::string& receivers) {
  std::string out;
  // "+1 555 0100; +1 555 0101" becomes "15550100,15550101". Commas already present stay as they
  // are.
  for (const char c : Trim_Text(receivers)) {
    if (c == ' ' || c == '+' || c == '\t') continue;
    out += c == ';' ? ',' : c;
  }
  return out;
}

int Send_Whats_Message(const std::string& base_url, const std::string& instance_id, const std::string& token,
                       const std::string& receivers, const std::string& text, const std::string& file_name,
                       const std::string* document, std::string& reply) {
  reply.clear();
  const std::string base = Trim_Text(base_url);
  const std::string instance = Trim_Text(instance_id);
  const std::string key = Trim_Text(token);
  const std::string to = Normalize_Whats_Receivers(receivers);
  // The first missing value in this order decides the reply. The last test catches receivers that
  // were given but vanish in the normalizing, such as a lone "+".
  const char* failed = base.empty()                         ? kWhats_Null_Base_Url
                       : instance.empty()                   ? kWhats_Null_Instance
                       : key.empty()                        ? kWhats_Null_Token
                       : Trim_Text(receivers).empty()       ? kWhats_Null_Receiver
                       : to.empty()                         ? kWhats_Null_Normalized
                                                            : nullptr;
  // An empty document counts as none, so the message then needs a body.
  const bool is_document = document != nullptr && !document->empty();
  const std::string body = Trim_Text(text);
  const std::string name = Trim_Text(base_name(Trim_Text(file_name)));
  // With a document the text is only its caption and may be empty. The failed == nullptr tests
  // keep an earlier finding from being replaced.
  if (failed == nullptr && body.empty() && !is_document) failed = kWhats_Null_Body;
  if (failed == nullptr && is_document && name.empty()) failed = kWhats_Null_File_Name;
  if (failed != nullptr) {
    reply = failed;
    return -1;
  }
  std::string url = base;
  // back() needs a non-empty string, which the check of base above guarantees. The slash is added
  // only when absent, so a base ending with or without one gives the same URL.
  if (url.back() != '/') url += '/';
  url += instance + "/" + (is_document ? "messages/document" : "messages/chat");
  Http_Fields fields{{"token", key}, {"to", to}};
  if (is_document || !Trim_Text(file_name).empty()) {
    fields.emplace_back("filename", name);
    fields.emplace_back("document", is_document ? Base64_Encode(*document, 0) : std::string());
    fields.emplace_back("caption", body);
  } else {
    fields.emplace_back("body", body);
  }
  int status = 0;
  std::string answer;
  // When the request itself fails, answer is passed on as the reply, without going through
  // Parse_Whats_Reply.
  if (Send_Http_Request(url, "POST", fields, status, answer) != 0) {
    reply = answer;
    return -1;
  }
  // Any status but 200 is a failure, and the reply keeps just the number: 404 gives "404:".
  if (status != 200) {
    reply = std::to_string(status) + ":";
    return -1;
  }
  reply = Parse_Whats_Reply(answer);
  return 0;
}

std::string Parse_Whats_Reply(const std::string& reply) {
  const std::string text = Trim_Text(reply);
  if (text.empty()) return "";
  // A single object is wrapped into an array so that one loop serves both shapes of reply.
  const std::string wrapped = text.front() == '[' ? text : "[" + text + "]";
  // The false makes the parser return a discarded value instead of throwing on text that is not
  // JSON.
  const nlohmann::json parsed = nlohmann::json::parse(Cp1256_To_Utf8(wrapped), nullptr, false);
  // Such a reply goes back unchanged, untrimmed, so the caller still sees what the gateway said.
  if (parsed.is_discarded() || !parsed.is_array()) return reply;
  std::string lines;
  for (const nlohmann::json& item : parsed) {
    // One item that is no object gives up the lines built so far in favour of the raw reply; an
    // empty array gives "".
    if (!item.is_object()) return reply;
    std::string sent = value_text(item, "sent");
    if (item.contains("message")) sent += " " + value_text(item, "message");
    // An item with id 12, sent "true" and message "ok" becomes the line "12=true ok"; without an
    // id the line begins with "=".
    lines += value_text(item, "id") + "=" + sent + "\n";
  }
  return lines;
}

}  // namespace vdo
