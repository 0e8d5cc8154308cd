// A loopback HTTP server for tests: a thread on 127.0.0.1 at a free port
// that records each request (method, path, content type, body) and answers
// what the test scripts for it. Requests are read whole (headers and a
// Content-Length body) before the answer is sent, so once the client's
// synchronous call returns every request it made is recorded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vdo::testing_http {

// Runs a single-threaded HTTP endpoint on the loopback interface, and helpers that take form
// bodies apart. A background thread accepts one connection at a time, reads the request into a
// Request, stores it, asks the scripted function for an Answer, sends that and closes the
// connection. The test's thread and the server thread share the request list and the script under
// one mutex, while the stop flag and the connection count are atomics. The port is fixed before
// the thread starts, so it can be read without a lock.
struct Request {
  std::string method;
  std::string path;
  std::string content_type;
  std::string body;
};

struct Answer {
  // Not explicit, so a script may return a bare status: `return 404;` becomes an Answer with an
  // empty body and no Location.
  Answer(int status_code = 200, std::string text = "", std::string moved_to = "")
      : status(status_code), body(std::move(text)), location(std::move(moved_to)) {}
  int status;
  std::string body;
  std::string location;  // a Location header when not empty
};

class Loopback_Http_Server {
 public:
  // Answers 200 with an empty body until `answer` is set.
  Loopback_Http_Server() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last: the socket is already listening, so a client that connects before the thread
    // reaches accept waits in the kernel's queue.
    thread_ = std::thread([this] { serve(); });
  }
  ~Loopback_Http_Server() {
    // Must be set before the waking connection is made; otherwise serve() could take that
    // connection for a client and then block in accept again, and join would never return.
    stop_ = true;
    // Wakes the accept with a connection of our own.
    const int waker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port_);
    ::connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(waker);
    // The thread uses the listener, the mutex and the request list, so it has to end before the
    // socket is closed and the members are destroyed.
    thread_.join();
    ::close(listener_);
  }
  Loopback_Http_Server(const Loopback_Http_Server&) = delete;
  Loopback_Http_Server& operator=(const Loopback_Http_Server&) = delete;

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Takes effect from the next request whose answer has not yet been chosen; an empty function
  // brings back the default answer.
  void set_answer(std::function<Answer(const Request&)> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
  }
  // Returns a copy made under the lock, so the caller can walk it while the server thread goes on
  // appending.
  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // Connections accepted so far.
  int connections() const { return connections_; }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
  }

  // A port nothing listens on: bound, then closed again.
  static int closed_port() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
  }
  // Finds a header by a lower-case name, whatever case the client used, and gives "" when it is
  // absent. The search runs on a lowered copy of equal length, so its offsets also fit `head`,
  // from which the value is cut with its case kept.
  static std::string header(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    // Skips the line break (2), the name and the colon (1): for "content-type" the value starts 15
    // characters after `at`.
    std::size_t from = at + 3 + name.size();
    while (from < head.size() && head[from] == ' ') ++from;
    // The last header has no line break after it, since `head` stops before the blank line. find
    // then gives npos, and substr cuts the huge count down to the rest of the text.
    return head.substr(from, head.find("\r\n", from) - from);
  }
  void serve() {
    while (true) {
      const int client = ::accept(listener_, nullptr, nullptr);
      // Checked before counting, so the destructor's own connection is neither counted nor
      // handled.
      if (stop_) {
        if (client >= 0) ::close(client);
        return;
      }
      if (client < 0) continue;
      ++connections_;
      handle(client);
      ::close(client);
    }
  }
  void handle(int client) {
    std::string data;
    char buffer[4096];
    std::size_t head_end = std::string::npos;
    // The headers may arrive in several pieces, so the whole buffer is searched again after each
    // one. A client that closes before the blank line leaves no recorded request, though its
    // connection is counted.
    while (head_end == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      data.append(buffer, static_cast<std::size_t>(got));
      head_end = data.find("\r\n\r\n");
    }
    const std::string head = data.substr(0, head_end);
    // Without a Content-Length the text is "", which strtoul reads as 0, so the body is empty.
    const std::size_t length = std::strtoul(header(head, "content-length").c_str(), nullptr, 10);
    // Part of the body may already have come with the headers; only the remainder is awaited. The
    // 4 is the blank line's "\r\n\r\n".
    while (data.size() < head_end + 4 + length) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
    }
    Request request;
    const std::size_t space = head.find(' ');
    request.method = head.substr(0, space);
    // Takes what lies between the first two spaces, any query string included: in "POST /a
    // HTTP/1.1" the spaces are at 4 and 7, so 2 characters are taken from 5.
    request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    request.content_type = header(head, "content-type");
    request.body = data.substr(head_end + 4, length);
    Answer answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
      // The script runs on the server thread with the mutex held, so it must not call requests(),
      // clear() or set_answer() on this server: the mutex is not recursive.
      if (answer_) answer = answer_(request);
    }
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
    if (!answer.location.empty()) out += "Location: " + answer.location + "\r\n";
    out += "Content-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(answer.body.size()) +
           "\r\nConnection: close\r\n\r\n" + answer.body;
    // send may take only part of the text, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a client that has gone away into an error return instead of a SIGPIPE that would end
    // the test process.
    for (std::size_t sent = 0; sent < out.size();) {
      const ssize_t put = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) return;
      sent += static_cast<std::size_t>(put);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::function<Answer(const Request&)> answer_;
  std::vector<Request> requests_;
};

// The value of a field of a form body, percent-decoded ("+" a blank);
// "<none>" when the body lacks it.
inline std::string form_field(const std::string& body, const std::string& name) {
  std::size_t at = 0;
  while (at <= body.size()) {
    // The last pair has no "&" after it; min turns npos into the end of the body. For "a=1&b=2"
    // the pairs are 0 to 3 and 4 to 7, then `at` is 8 and the loop ends.
    const std::size_t end = std::min(body.find('&', at), body.size());
    const std::string pair = body.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    if (pair.substr(0, eq) == name) {
      std::string value;
      const std::string raw = eq == std::string::npos ? "" : pair.substr(eq + 1);
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '+') value += ' ';
        else if (raw[i] == '%' && i + 2 < raw.size()) {
          value += static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
          i += 2;
        } else value += raw[i];
      }
      return value;
    }
    at = end + 1;
  }
  return "<none>";
}

// The field names of a form body in order, joined by ",".
inline std::string form_names(const std::string& body) {
  std::string names;
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t end = std::min(body.find('&', at), body.size());
    names += (names.empty() ? "" : ",") + body.substr(at, body.find('=', at) - at);
    at = end + 1;
  }
  return names;
}

}  // namespace vdo::testing_http
