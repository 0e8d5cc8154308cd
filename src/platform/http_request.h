// One HTTP request, synchronous, on libcurl: the messaging gateway's
// transport.
//
// Texts cross this layer in the system's code page (cp1256): the URL and
// the fields are sent as UTF-8 and the reply is decoded from UTF-8. The
// request follows redirects (http and https only), verifies the server's
// certificate and name, and offers the TLS versions the system library
// allows from 1.2 up. It waits at most kHttp_Connect_Seconds to connect and
// kHttp_Total_Seconds in all, so a silent server cannot hold the screen
// that asked for ever.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vdo {

// The fields of a request, name and value, in the order they are sent.
using Http_Fields = std::vector<std::pair<std::string, std::string>>;

inline constexpr long kHttp_Connect_Seconds = 30;
inline constexpr long kHttp_Total_Seconds = 120;

// The method upper-cased "GET": every field whose trimmed name and trimmed
// value are both not empty is appended to the URL ("?" first, then "&"),
// name and value percent-encoded, and the URL is fetched. Any other method:
// the fields are posted as one "application/x-www-form-urlencoded" body.
// 0 when the request completed, whatever its status: `status` holds the
// final status code and `reply` the reply's content. -1 when it failed
// (no connection, refused certificate, timeout...): `status` 0 and `reply`
// the error's kind, " : " and its message.
int Send_Http_Request(const std::string& url, const std::string& method, const Http_Fields& fields, int& status,
                      std::string& reply);

// The fields as a form body: name=value pairs joined by "&", each name and
// value UTF-8 and percent-encoded (a blank as "+").
std::string Form_Url_Encode(const Http_Fields& fields);

}  // namespace vdo
