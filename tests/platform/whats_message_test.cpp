// The WhatsApp gateway request against a loopback HTTP server on real
// sockets: one table of cases (receivers, checks, URL, fields, documents,
// statuses, replies, redirects, a closed port), the reply parser, the
// plain request's GET and POST, and the mail entry that sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codec.h"
#include "core/status.h"
#include "loopback_http_server.h"
#include "platform/http_request.h"
#include "platform/smtp_mail.h"
#include "platform/whats_message.h"

namespace vdo {
namespace {

using testing_http::Answer;
using testing_http::form_field;
using testing_http::form_names;
using testing_http::Loopback_Http_Server;
using testing_http::Request;

// Sends messages with Send_Whats_Message to a loopback server and compares the result, the reply
// text and the recorded requests with a table. Each row holds one call, the server's scripted
// answer and what is expected; the loop clears the server, installs the answer, turns the base
// marker into an address, makes the call and only then looks at the requests. The other tests give
// reply texts straight to Parse_Whats_Reply, check how Send_Http_Request encodes its fields, and
// make sure Send_SMTP_Mail fails without connecting.
struct Whats_Case {
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // The last three arguments default to empty, so a row that is refused before sending can end
  // with its request count of 0.
  Whats_Case(const char* case_name, std::string base_url, std::string instance_id, std::string token_text,
             std::string to, std::string message, std::string file, const std::string* content, Answer scripted,
             int expected, std::string expected_reply, std::size_t made, std::string at = "", std::string sent = "",
             Fields checked = {})
      : name(case_name), base(std::move(base_url)), instance(std::move(instance_id)), token(std::move(token_text)),
        receivers(std::move(to)), text(std::move(message)), file_name(std::move(file)), document(content),
        answer(std::move(scripted)), result(expected), reply(std::move(expected_reply)), requests(made),
        path(std::move(at)), names(std::move(sent)), fields(std::move(checked)) {}
  const char* name;
  // The call; a base of "@" is the loopback server, "@/" the same with a
  // trailing "/", "#" a closed port.
  std::string base, instance, token, receivers, text, file_name;
  // Borrowed, so it must outlive the table; null means no document. A pointer to an empty string
  // is a different case: the file name and document fields are still sent, but to the chat path.
  const std::string* document;
  // The server's answer to the first request (a redirect answers a second).
  Answer answer;
  // Expected: result, reply (a prefix when it ends with "*"), requests made,
  // path, field names and the fields checked.
  int result;
  std::string reply;
  // Counts redirected requests too: the 307 row expects 2, a refused call 0.
  std::size_t requests;
  std::string path;
  // Field names in body order, joined by commas; when empty, the names are not checked.
  std::string names;
  Fields fields;
};

// The explicit length of 12 covers "%PDF-1.4", the newline and three bytes that are not printable
// text. With the 200 letters the document has 212 bytes, so the encoding is tried on binary data.
const std::string kPdf = std::string("%PDF-1.4\n\x01\x02\xff", 12) + std::string(200, 'x');
const std::string kEmpty;

TEST(Whats_Message, TableOfRequestsAndReplies) {
  Loopback_Http_Server server;
  // The call takes its text in code page 1256 while the form carries UTF-8, so the last row
  // converts this back for the expected body.
  const std::string arabic = Utf8_To_Cp1256("مرحبا");
  // In the first row "+20 100; +20 101" loses its plus signs and spaces and the semicolon becomes
  // a comma, giving "20100,20101". A lone "+" shrinks to nothing and has its own error text, apart
  // from the one for a blank receiver. A reply object is written as id, "=", sent and message, so
  // "{}" leaves just "=" and a newline.
  const std::vector<Whats_Case> cases = {
      {"receivers normalised", "@", "inst1", "tok", "+20 100; +20 101", "hi", "", nullptr,
       {200, R"({"id":5,"sent":true,"message":"ok"})"}, 0, "5=true ok\n", 1, "/inst1/messages/chat",
       "token,to,body", {{"token", "tok"}, {"to", "20100,20101"}, {"body", "hi"}}},
      {"a plus alone", "@", "inst1", "tok", "+", "hi", "", nullptr, {}, -1, "Invalid Null Normalized Receiver", 0},
      {"base with a trailing slash", "@/", " inst1 ", " tok ", "201", " hi ", "", nullptr, {200, ""}, 0, "", 1,
       "/inst1/messages/chat", "token,to,body", {{"token", "tok"}, {"body", "hi"}}},
      {"a document", "@", "inst1", "tok", "201", "the caption", "/tmp/out/rep 1.pdf", &kPdf, {200, "{}"}, 0, "=\n", 1,
       "/inst1/messages/document", "token,to,filename,document,caption",
       {{"filename", "rep 1.pdf"}, {"document", Base64_Encode(kPdf, 0)}, {"caption", "the caption"}}},
      {"an empty document goes as chat", "@", "inst1", "tok", "201", "cap", "a.pdf", &kEmpty, {200, ""}, 0, "", 1,
       "/inst1/messages/chat", "token,to,filename,document,caption",
       {{"filename", "a.pdf"}, {"document", ""}, {"caption", "cap"}}},
      {"status 401", "@", "inst1", "tok", "201", "hi", "", nullptr, {401, "denied"}, -1, "401:", 1,
       "/inst1/messages/chat"},
      {"an array of two", "@", "inst1", "tok", "201,202", "hi", "", nullptr,
       {200, R"([{"id":"a1","sent":"true"},{"id":7,"sent":false,"message":" queued "}])"}, 0,
       "a1=true\n7=false queued\n", 1, "/inst1/messages/chat"},
      {"a reply that is not JSON", "@", "inst1", "tok", "201", "hi", "", nullptr, {200, "queued, thanks"}, 0,
       "queued, thanks", 1, "/inst1/messages/chat"},
      {"a redirect followed", "@", "inst1", "tok", "201", "hi", "", nullptr, {307, "", "/moved/here"}, 0, "9=true\n", 2,
       "/moved/here", "token,to,body", {{"to", "201"}}},
      {"a closed port", "#", "inst1", "tok", "201", "hi", "", nullptr, {}, -1, "CURLcode 7 : *", 0},
      {"empty base", " ", "inst1", "tok", "201", "hi", "", nullptr, {}, -1, "Invalid Null Base URL", 0},
      {"empty instance", "@", " ", "tok", "201", "hi", "", nullptr, {}, -1, "Invalid Null Instance ID.", 0},
      {"empty token", "@", "inst1", "", "201", "hi", "", nullptr, {}, -1, "Invalid Null Token", 0},
      {"empty receiver", "@", "inst1", "tok", "  ", "hi", "", nullptr, {}, -1, "Invalid Null Receiver", 0},
      {"empty body", "@", "inst1", "tok", "201", " ", "", nullptr, {}, -1, "Invalid Null Message Body", 0},
      {"empty file name", "@", "inst1", "tok", "201", "cap", " ", &kPdf, {}, -1, "Invalid Null attachement File Name",
       0},
      {"special characters and Arabic", "@", "inst1", "tok", "201", "a&b=c+d " + arabic, "", nullptr, {200, ""}, 0, "",
       1, "/inst1/messages/chat", "token,to,body", {{"body", "a&b=c+d " + Cp1256_To_Utf8(arabic)}}},
  };
  for (const Whats_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One server serves all rows, so the previous row's requests must go before this row's are
    // counted.
    server.clear();
    const Answer first = c.answer;
    // The second path needs its own answer: giving the 307 again would send the client round in a
    // circle instead of ending with "9=true".
    server.set_answer([first](const Request& request) {
      if (request.path == "/moved/here") return Answer{200, R"({"id":9,"sent":true})"};
      return first;
    });
    std::string base = c.base;
    // The server's address is known only at run time, hence the markers. Other bases pass
    // unchanged, such as the blank one.
    if (base == "@") base = server.base();
    else if (base == "@/") base = server.base() + "/";
    else if (base == "#") base = "http://127.0.0.1:" + std::to_string(Loopback_Http_Server::closed_port());
    std::string reply;
    const int result =
        Send_Whats_Message(base, c.instance, c.token, c.receivers, c.text, c.file_name, c.document, reply);
    EXPECT_EQ(result, c.result);
    // For "CURLcode 7 : *" the first 13 characters are compared; the library's wording after them
    // is left open.
    if (!c.reply.empty() && c.reply.back() == '*')
      EXPECT_EQ(reply.substr(0, c.reply.size() - 1), c.reply.substr(0, c.reply.size() - 1)) << reply;
    else
      EXPECT_EQ(reply, c.reply);
    const std::vector<Request> requests = server.requests();
    // Ends the whole test on a mismatch, because the checks below rely on the expected requests
    // being there.
    ASSERT_EQ(requests.size(), c.requests);
    if (requests.empty()) continue;
    // The method is checked on the first request and the path and fields on the last. A 307 keeps
    // method and body, so the form must arrive complete at the new path.
    const Request& last = requests.back();
    EXPECT_EQ(requests.front().method, "POST");
    EXPECT_EQ(last.path, c.path);
    EXPECT_EQ(requests.front().content_type, "application/x-www-form-urlencoded");
    if (!c.names.empty()) {
      EXPECT_EQ(form_names(last.body), c.names);
    }
    for (const auto& [name, value] : c.fields) EXPECT_EQ(form_field(last.body, name), value) << name;
  }
}

// Objects give one line each, with id and sent trimmed and null written as nothing. "[1,2]" is
// valid JSON but has no objects, so it comes back unchanged like plain text.
TEST(Whats_Message, ReplyParser) {
  // Replies as the request hands them over: in the system's code page.
  const struct {
    std::string reply, lines;
  } cases[] = {
      {"  ", ""},
      {R"({"id":5,"sent":true,"message":"ok"})", "5=true ok\n"},
      {R"([{"id":" 1 ","sent":" yes "},{"id":2,"sent":null}])", "1=yes\n2=\n"},
      {"not json at all", "not json at all"},
      {"[1,2]", "[1,2]"},
      {Utf8_To_Cp1256(R"({"id":3,"sent":true,"message":"تم"})"), Utf8_To_Cp1256("3=true تم\n")},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse_Whats_Reply(c.reply), c.lines) << c.reply;
}

TEST(Http_Request, GetAppendsTheFilledFieldsAndPostSendsAForm) {
  Loopback_Http_Server server;
  server.set_answer([](const Request&) { return Answer{201, Cp1256_To_Utf8(Utf8_To_Cp1256("نعم")) + " yes"}; });
  int status = 0;
  std::string reply;
  // The query leaves out the field with a blank name and the one with a blank value, and encodes
  // the rest: "1 2" becomes "1+2" and "&" becomes "%26". The result 0 speaks for the transfer; the
  // server's 201 arrives separately in status.
  ASSERT_EQ(Send_Http_Request(server.base() + "/q", "get", {{"a", "1 2"}, {" ", "x"}, {"b", " "}, {"c", "&"}}, status,
                              reply),
            0);
  EXPECT_EQ(status, 201);
  EXPECT_EQ(reply, Utf8_To_Cp1256("نعم yes")) << "the reply is decoded from UTF-8";
  // Unlike the query, the form keeps a field with an empty value, as "b=". The method name is
  // accepted in mixed case.
  ASSERT_EQ(Send_Http_Request(server.base() + "/p", "Post", {{"a", "1"}, {"b", ""}}, status, reply), 0);
  const std::vector<Request> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/q?a=1+2&c=%26");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "a=1&b=");
}

TEST(Smtp_Mail, AnswersNotAvailableAndOpensNoConnection) {
  Loopback_Http_Server server;
  Smtp_Mail mail;
  mail.server = "127.0.0.1";
  // The port is that of a listening server, so an attempt to connect would show up in its count.
  // The other fields are filled so that a missing one cannot explain the refusal.
  mail.port = server.port();
  mail.user = "u";
  mail.password = "secret";
  mail.sender = "a@b.c";
  mail.to = "d@e.f";
  std::string error;
  EXPECT_EQ(Send_SMTP_Mail(mail, error), kErr_Invalid_Data);
  // Pins the number itself, so that renumbering the constant is noticed.
  EXPECT_EQ(kErr_Invalid_Data, -1108);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(server.connections(), 0) << "no connection was opened";
}

}  // namespace
}  // namespace vdo
