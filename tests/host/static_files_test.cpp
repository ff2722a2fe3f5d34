// The site server's request handling, as a table over a small file tree.
#include "static_files.h"

#include <gtest/gtest.h>

#include <map>

using namespace velorin;

namespace {

// Builds exactly 1000 bytes. After the 9-byte header, the byte at position i is 'a' + i % 26, so
// the first filler is 'j' and position 990 holds 'c'. A slice that is off by one therefore differs
// from the expected one.
std::string pdfBytes() {
  std::string s = "%PDF-1.7\n";
  while (s.size() < 1000) s += static_cast<char>('a' + s.size() % 26);
  return s;
}

const std::string kPdf = pdfBytes();
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";

// The tree is built on the first call, made from a test, when kPdf and kPng are already
// initialised. Some entries exist for one case: "notes" and "blob" have no extension to take a
// type from, b.png stands before a.png to show that listings are sorted, and deep/x.png creates a
// subfolder.
const FileTree& fixture() {
  static const FileTree tree({
      {"index.html", "<!doctype html><title>Velorin</title>"},
      {"sw.js", "self.addEventListener('fetch', () => {});"},
      {"site.webmanifest", "{\"name\":\"Velorin\"}"},
      {"favicon.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
      {"robots.txt", "User-agent: *\nAllow: /\n"},
      {"notes", "plain words"},
      {"blob", std::string_view("\x01\x02\x03", 3)},
      {"empty.txt", ""},
      {"books/book.pdf", kPdf},
      {"icons/b.png", kPng},
      {"icons/a.png", kPng},
      {"icons/odd <&> name.png", kPng},
      {"icons/deep/x.png", kPng},
  });
  return tree;
}

// A system registration like a Windows machine's: ".html" without a charset, ".js" as plain text.
std::optional<std::string> fakeRegistry(std::string_view ext) {
  // Registered without a charset, so a test can tell this answer from the built-in "text/html;
  // charset=utf-8".
  if (ext == ".html") return "text/html";
  if (ext == ".js") return "text/plain";
  // No registration for the extension: the built-in type has to take over.
  return std::nullopt;
}

// Calls respond with no system lookup, so the types expected in the tables do not depend on the
// machine's registrations.
Response get(std::string target, std::string method = "GET", std::optional<std::string> range = std::nullopt,
             bool ifRange = false) {
  return respond({std::move(method), std::move(target), std::move(range), ifRange}, {fixture(), nullptr});
}

std::string header(const Response& r, std::string_view name) {
  const std::string* v = r.get(name);
  return v ? *v : "<none>";
}

// The response holds its body as a list of pieces. Joining them gives the bytes as a client would
// receive them, which the multipart test relies on.
std::string body(const Response& r) {
  std::string out;
  for (auto piece : r.body) out += piece;
  return out;
}

}  // namespace

// The no-cache header depends on the path as requested, not on the file found: "/sw.js" gets it,
// while "/images/../sw.js" serves the same file without it. The redirect for index.html does not
// depend on a file either, since books has none and "/books/index.html" still answers 301.
TEST(StaticFiles, AnswersEachPathWithItsStatusAndHeaders) {
  struct Row {
    const char* target;
    unsigned status;
    const char* type;
    const char* cacheControl;
    const char* location;
  };
  // Locations are relative to the requested address. From "/icons/a.png/" the target "../a.png"
  // leads to "/icons/a.png", and from "/icons" the target "icons/" leads to "/icons/". A query is
  // carried over, as in "./?source=app".
  const Row rows[] = {
      {"/", 200, "text/html; charset=utf-8", "no-cache", "<none>"},
      {"/?source=app", 200, "text/html; charset=utf-8", "no-cache", "<none>"},
      {"/index.html", 301, "<none>", "no-cache", "./"},
      {"/index.html?source=app", 301, "<none>", "no-cache", "./?source=app"},
      {"/books/index.html", 301, "<none>", "<none>", "./"},
      {"/Index.html", 404, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"/sw.js", 200, "text/javascript; charset=utf-8", "no-cache", "<none>"},
      {"/site.webmanifest", 200, "application/manifest+json", "no-cache", "<none>"},
      {"/favicon.svg", 200, "image/svg+xml", "<none>", "<none>"},
      {"/robots.txt", 200, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"/notes", 200, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"/blob", 200, "application/octet-stream", "<none>", "<none>"},
      {"/books/book.pdf", 200, "application/pdf", "<none>", "<none>"},
      {"/icons", 301, "<none>", "<none>", "icons/"},
      {"/icons?x=1", 301, "<none>", "<none>", "icons/?x=1"},
      {"/icons/", 200, "text/html; charset=utf-8", "<none>", "<none>"},
      {"/icons/a.png/", 301, "<none>", "<none>", "../a.png"},
      {"/sw.js/", 301, "<none>", "<none>", "../sw.js"},
      {"/download/Velorin.apk", 404, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"/images/../sw.js", 200, "text/javascript; charset=utf-8", "<none>", "<none>"},
      {"/icons%2Fa.png", 200, "image/png", "<none>", "<none>"},
      {"//icons///a.png", 200, "image/png", "<none>", "<none>"},
      {"/../../etc/passwd", 404, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"/%2e%2e/%2e%2e/sw.js", 200, "text/javascript; charset=utf-8", "<none>", "<none>"},
      {"/bad%zzescape", 400, "text/plain; charset=utf-8", "<none>", "<none>"},
      {"http://127.0.0.1:47651/favicon.svg", 200, "image/svg+xml", "<none>", "<none>"},
      {"*", 404, "text/plain; charset=utf-8", "<none>", "<none>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const Response r = get(row.target);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(header(r, "Content-Type"), row.type);
    EXPECT_EQ(header(r, "Cache-Control"), row.cacheControl);
    EXPECT_EQ(header(r, "Location"), row.location);
    EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
    // No validators are sent, which is why a conditional range can only be answered with the whole
    // file.
    EXPECT_EQ(header(r, "Last-Modified"), "<none>");
    EXPECT_EQ(header(r, "ETag"), "<none>");
  }
}

TEST(StaticFiles, ServesFilesWholeWithLengthAndRanges) {
  const Response page = get("/");
  EXPECT_EQ(body(page), "<!doctype html><title>Velorin</title>");
  EXPECT_EQ(page.contentLength, body(page).size());
  EXPECT_EQ(header(page, "Accept-Ranges"), "bytes");

  // HEAD must announce the length that GET would send, 1000 here, although it carries no body.
  const Response head = get("/books/book.pdf", "HEAD");
  EXPECT_EQ(head.status, 200u);
  EXPECT_TRUE(head.body.empty());
  EXPECT_EQ(head.contentLength, kPdf.size());

  // Any other method reads the same file.
  EXPECT_EQ(body(get("/robots.txt", "POST")), "User-agent: *\nAllow: /\n");
  EXPECT_EQ(body(get("/robots.txt", "DELETE")), "User-agent: *\nAllow: /\n");
}

// Both ends of a range are inclusive, so "bytes=0-99" is 100 bytes. A suffix counts from the end:
// "bytes=-10" starts at 1000 - 10 = 990. An end past the file is cut to 999.
TEST(StaticFiles, AnswersByteRanges) {
  struct Row {
    const char* range;
    unsigned status;
    const char* contentRange;
    std::string expected;
  };
  const Row rows[] = {
      {"bytes=0-99", 206, "bytes 0-99/1000", kPdf.substr(0, 100)},
      {"bytes=990-", 206, "bytes 990-999/1000", kPdf.substr(990)},
      {"bytes=-10", 206, "bytes 990-999/1000", kPdf.substr(990)},
      {"bytes=995-5000", 206, "bytes 995-999/1000", kPdf.substr(995)},
      {"bytes=-5000", 206, "bytes 0-999/1000", kPdf},
      {"bytes=1000-", 416, "bytes */1000", "invalid range: failed to overlap\n"},
      {"bytes=5-1", 416, "<none>", "invalid range\n"},
      {"items=0-1", 416, "<none>", "invalid range\n"},
      {"bytes=x-1", 416, "<none>", "invalid range\n"},
      {"bytes=0-999,0-999", 200, "<none>", kPdf},  // more than the file: sent whole
      // A suffix of no bytes selects nothing: unsatisfiable.
      {"bytes=-0", 416, "bytes */1000", "invalid range: failed to overlap\n"},
      {"bytes=-0,1000-", 416, "bytes */1000", "invalid range: failed to overlap\n"},
      // Unsatisfiable ranges beside a satisfiable one are left out: one range remains, not multipart.
      {"bytes=2000-3000, 0-4, -0", 206, "bytes 0-4/1000", kPdf.substr(0, 5)},
      {"bytes=1000-,995-", 206, "bytes 995-999/1000", kPdf.substr(995)},
      // Numbers past 64 bits: a last position or suffix that large means "to the end", a first
      // position that large lies past the end.
      {"bytes=990-99999999999999999999999", 206, "bytes 990-999/1000", kPdf.substr(990)},
      {"bytes=-184467440737095516160", 206, "bytes 0-999/1000", kPdf},
      {"bytes=18446744073709551616-", 416, "bytes */1000", "invalid range: failed to overlap\n"},
      {"bytes=18446744073709551615-18446744073709551616", 416, "bytes */1000", "invalid range: failed to overlap\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.range);
    const Response r = get("/books/book.pdf", "GET", row.range);
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(header(r, "Content-Range"), row.contentRange);
    EXPECT_EQ(body(r), row.expected);
    // The length has to match for error texts and partial bodies alike, not just for whole files.
    EXPECT_EQ(r.contentLength, row.expected.size());
    if (row.status == 416) {
      EXPECT_EQ(header(r, "Content-Type"), "text/plain; charset=utf-8");
    }
  }
  // A conditional range (If-Range with an entity tag or a date) cannot be honoured without
  // validators: the Range header is ignored whatever it holds and the whole file goes out.
  for (const char* range : {"bytes=0-99", "bytes=0-4,10-12", "bytes=-0", "bytes=1000-", "bytes=5-1"}) {
    SCOPED_TRACE(std::string("If-Range with ") + range);
    // Without the last argument these same ranges would answer 206 or 416, so a status of 200
    // shows that the header was not even parsed for errors.
    const Response conditional = get("/books/book.pdf", "GET", range, true);
    EXPECT_EQ(conditional.status, 200u);
    EXPECT_EQ(header(conditional, "Content-Range"), "<none>");
    EXPECT_EQ(body(conditional), kPdf);
  }
  // An empty file ignores the range.
  EXPECT_EQ(get("/empty.txt", "GET", "bytes=0-10").status, 200u);
}

// Two satisfiable ranges that together are smaller than the file, 5 + 3 bytes of 1000, give a
// multipart answer. Each part repeats the file's own type, since the outer Content-Type is taken
// by the multipart one.
TEST(StaticFiles, AnswersSeveralRangesAsMultipart) {
  const Response r = get("/books/book.pdf", "GET", "bytes=0-4, 10-12");
  ASSERT_EQ(r.status, 206u);
  const std::string type = header(r, "Content-Type");
  const std::string prefix = "multipart/byteranges; boundary=";
  // This must stop the test on a mismatch: substr below throws when the type is shorter than the
  // prefix.
  ASSERT_EQ(type.rfind(prefix, 0), 0u);
  // The boundary is read from the answer, so the test does not depend on its value.
  const std::string b = type.substr(prefix.size());
  const std::string expected = "--" + b + "\r\nContent-Range: bytes 0-4/1000\r\nContent-Type: application/pdf\r\n\r\n" +
                               kPdf.substr(0, 5) + "\r\n--" + b +
                               "\r\nContent-Range: bytes 10-12/1000\r\nContent-Type: application/pdf\r\n\r\n" +
                               kPdf.substr(10, 3) + "\r\n--" + b + "--\r\n";
  EXPECT_EQ(body(r), expected);
  // The length covers the delimiters and part headers as well as the 8 file bytes. The HEAD check
  // after it compares a second response with this length, so boundaries may differ between answers
  // but not in size.
  EXPECT_EQ(r.contentLength, expected.size());
  EXPECT_EQ(get("/books/book.pdf", "HEAD", "bytes=0-4, 10-12").contentLength, expected.size());
}

TEST(StaticFiles, ErrorsDropCachingHeadersAndCarryTheirText) {
  const Response missing = get("/download/Velorin-Setup.exe");
  EXPECT_EQ(body(missing), "404 page not found\n");
  const Response head = get("/download/Velorin.apk", "HEAD");
  EXPECT_EQ(head.status, 404u);
  EXPECT_TRUE(head.body.empty());
  // "404 page not found" is 18 characters and the newline makes 19. HEAD reports that length
  // without sending the text.
  EXPECT_EQ(head.contentLength, 19u);
  // "/sw.js" with a bad range: the no-cache header set for the path is dropped with the error.
  const Response bad = get("/sw.js", "GET", "bytes=999-");
  // The script is far shorter than 999 bytes, so the range is valid in form but starts past the
  // end.
  EXPECT_EQ(bad.status, 416u);
  EXPECT_EQ(header(bad, "Cache-Control"), "<none>");
}

// A name is escaped in two ways: percent-encoded in the link, where "&" stays as it is, and as
// HTML entities in the visible text. The subfolder shows up once, with a slash, and its own files
// are not listed.
TEST(StaticFiles, ListsFoldersInByteOrderEscaped) {
  const Response r = get("/icons/");
  EXPECT_EQ(body(r),
            "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n"
            "<a href=\"a.png\">a.png</a>\n"
            "<a href=\"b.png\">b.png</a>\n"
            "<a href=\"deep/\">deep/</a>\n"
            "<a href=\"odd%20%3C&%3E%20name.png\">odd &lt;&amp;&gt; name.png</a>\n"
            "</pre>\n");
}

// A registered type wins even when it says less than the built-in one, so "/" loses its charset.
// The exception is ".js" registered as text/plain: browsers refuse a service worker with that
// type, so the built-in one is used.
TEST(StaticFiles, PrefersTheSystemRegistrationButNotPlainTextScripts) {
  const Site site{fixture(), fakeRegistry};
  // Calls respond directly, because get() passes no system lookup.
  const auto type = [&](const char* target) {
    return header(respond({"GET", target, std::nullopt, false}, site), "Content-Type");
  };
  EXPECT_EQ(type("/"), "text/html");
  EXPECT_EQ(type("/sw.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(type("/site.webmanifest"), "application/manifest+json");
  EXPECT_EQ(type("/favicon.svg"), "image/svg+xml");
}
