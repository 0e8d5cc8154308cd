// One HTTP request on libcurl (see http_request.h).
#include "platform/http_request.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "core/codec.h"
#include "core/text.h"

namespace vdo {

namespace {

// libcurl's global state, set up once for the program's life.
void init_curl_once() {
  // `call_once` makes a second thread wait until the set-up has ended, so no request starts on
  // half-initialised global state.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl may deliver the reply in several pieces, none NUL-terminated, so the length comes from
// the arguments. Returning any other number than the bytes received would make libcurl abort the
// transfer.
size_t append_reply(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

void append_encoded(std::string& out, const std::string& utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : utf8) {
    // Unsigned, so that a byte from 128 up gives indexes 0 to 15 into kHex: 0xD8 becomes "%D8". A
    // negative char would index outside the table.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
}

struct Curl_Deleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

// Converts to UTF-8 before encoding, since the percent codes stand for UTF-8 bytes. The field ("a
// b", "1&2") gives "a+b=1%262", so a separator inside a value cannot split it.
std::string Form_Url_Encode(const Http_Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // After the first field the body holds at least its "=", so this test puts "&" between fields
    // even when the first name is empty.
    if (!body.empty()) body += '&';
    append_encoded(body, Cp1256_To_Utf8(name));
    body += '=';
    append_encoded(body, Cp1256_To_Utf8(value));
  }
  return body;
}

int Send_Http_Request(const std::string& url, const std::string& method, const Http_Fields& fields, int& status,
                      std::string& reply) {
  status = 0;
  reply.clear();
  init_curl_once();
  // Owns the handle, so every return below releases it.
  std::unique_ptr<CURL, Curl_Deleter> handle(curl_easy_init());
  if (!handle) {
    reply = "CURLE_FAILED_INIT : the HTTP client could not be created";
    return -1;
  }
  CURL* curl = handle.get();
  std::string address = Cp1256_To_Utf8(Trim_Text(url));
  const bool get = Upper_Text(Trim_Text(method)) == "GET";
  // Declared outside the branch because libcurl keeps only a pointer to the posted bytes: the body
  // must live until the transfer ends.
  std::string body;
  if (get) {
    Http_Fields sent;
    // Trimming only decides whether a field is sent; the name and value themselves go out with
    // their blanks.
    for (const auto& [name, value] : fields)
      if (!Trim_Text(name).empty() && !Trim_Text(value).empty()) sent.emplace_back(name, value);
    // An address that already has a query gets "&" before the fields, a plain one "?". With no
    // field left, the address stays unchanged.
    if (!sent.empty()) address += (address.find('?') == std::string::npos ? "?" : "&") + Form_Url_Encode(sent);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    body = Form_Url_Encode(fields);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  }
  std::string received;
  char error_text[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirect targets are limited separately, so a server cannot lead the request to another
  // protocol such as a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kHttp_Connect_Seconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kHttp_Total_Seconds);
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_reply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  const CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) {
    // The buffer holds the more precise message but may stay empty; then the general text of the
    // code is used. Whatever part of the reply had arrived is dropped.
    const std::string detail = error_text[0] != '\0' ? error_text : curl_easy_strerror(rc);
    reply = "CURLcode " + std::to_string(static_cast<int>(rc)) + " : " + Utf8_To_Cp1256(detail);
    return -1;
  }
  long code = 0;
  // Reads the code of the last response, after any redirects. An answer of 404 still returns 0,
  // with `status` 404 and its content in `reply`.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  status = static_cast<int>(code);
  reply = Utf8_To_Cp1256(received);
  return 0;
}

}  // namespace vdo
