// Request handling: the fixed headers, redirects, index files, folder listings, byte ranges and errors.
#include "static_files.h"

#include "byte_ranges.h"
#include "url.h"

#include <algorithm>
#include <cctype>

namespace velorin {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for a negative char other than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string headerSafe(std::string value) {
  // The location can hold text from the decoded path, where "%0D%0A" has become a real line break.
  // Left in, it would end the Location header and begin another one.
  std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return value;
}

void redirect(Response& res, const Target& target, std::string location) {
  if (!target.rawQuery.empty()) location += "?" + target.rawQuery;
  res.status = 301;
  res.set("Location", headerSafe(std::move(location)));
}

// Error answers carry their status text and drop the caching and validator headers.
void fail(Response& res, unsigned status, std::string_view text) {
  // Content-Range is not in this list, so the one serveFile sets before a 416 stays in the answer.
  for (auto name : {"Cache-Control", "Content-Encoding", "ETag", "Last-Modified", "Content-Length"})
    res.erase(name);
  res.status = status;
  res.set("Content-Type", "text/plain; charset=utf-8");
  res.set("X-Content-Type-Options", "nosniff");
  res.body.clear();
  res.append(std::string(text) + "\n");
}

void listFolder(Response& res, const TreeNode& folder) {
  std::string page = "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n";
  for (const auto& entry : folder.children) {
    const std::string name = entry.isDir ? entry.name + "/" : entry.name;
    // The name is escaped twice in different ways: "a<b" becomes "a%3Cb" in the link and "a&lt;b"
    // in the text. A double quote turns into %22 and so cannot end the attribute.
    page += "<a href=\"" + escapeUrlPath(name) + "\">" + escapeHtml(name) + "</a>\n";
  }
  page += "</pre>\n";
  res.set("Content-Type", "text/html; charset=utf-8");
  res.append(std::move(page));
}

void serveFile(Response& res, const Request& req, const TreeNode& file, const Site& site) {
  const std::string_view data = file.data;
  std::string type;
  // A type that respond has already set for the path wins over the one decided for the file. The
  // local copy is kept because a multipart answer replaces the header but repeats the type in each
  // part.
  if (auto preset = res.get("Content-Type")) {
    type = *preset;
  } else {
    type = site.contentType(file);
    res.set("Content-Type", type);
  }
  // Without validators, a conditional range can never be honoured: the whole file goes out.
  const std::string rangeHeader = req.range && !req.hasIfRange ? *req.range : std::string();
  const RangeResult ranges = parseRanges(rangeHeader, data.size());
  if (ranges.status == RangeStatus::NoOverlap) {
    res.set("Content-Range", "bytes */" + std::to_string(data.size()));
    fail(res, 416, "invalid range: failed to overlap");
    return;
  }
  if (ranges.status == RangeStatus::Invalid) {
    fail(res, 416, "invalid range");
    return;
  }
  // A request for bytes 0-99 of a 1000-byte file gives one range, and the answer is 206 with 100
  // bytes. With no ranges, the last branch sends the whole file and the status stays 200.
  if (ranges.ranges.size() == 1) {
    const ByteRange& r = ranges.ranges[0];
    res.status = 206;
    res.set("Content-Range", contentRange(r, data.size()));
    res.appendView(data.substr(r.start, r.length));
  } else if (ranges.ranges.size() > 1) {
    res.status = 206;
    const std::string boundary = multipartBoundary(data, ranges.ranges);
    res.set("Content-Type", "multipart/byteranges; boundary=" + boundary);
    bool first = true;
    for (const ByteRange& r : ranges.ranges) {
      // Only the first delimiter goes without a leading line break. The later ones need it to
      // separate them from the file bytes just before.
      res.append((first ? "--" : "\r\n--") + boundary + "\r\nContent-Range: " + contentRange(r, data.size()) +
                 "\r\nContent-Type: " + type + "\r\n\r\n");
      res.appendView(data.substr(r.start, r.length));
      first = false;
    }
    res.append("\r\n--" + boundary + "--\r\n");
  } else {
    res.appendView(data);
  }
  res.set("Accept-Ranges", "bytes");
}

void serveStatic(Response& res, const Request& req, const Target& target, const Site& site) {
  const std::string& raw = target.path;
  // This test looks at the path before cleaning and before any lookup, so the redirect is sent
  // whether or not the file exists. "/docs/index.html" leads to "/docs/".
  if (raw.ends_with("/index.html")) return redirect(res, target, "./");

  const std::string path = cleanUrlPath(raw);
  const TreeNode* node = site.tree().find(path);
  if (!node) return fail(res, 404, "404 page not found");

  const std::string& urlPath = raw.starts_with('/') ? raw : "/" + raw;
  // The locations are relative: "/docs" gets "docs/", and a file asked for as "/a.txt/" gets
  // "../a.txt". Without the final slash, a browser would resolve the links of a folder's page
  // against the parent folder.
  if (node->isDir && !urlPath.ends_with('/')) return redirect(res, target, baseName(urlPath) + "/");
  if (!node->isDir && urlPath.ends_with('/')) return redirect(res, target, "../" + baseName(urlPath));

  if (node->isDir) {
    // The root is replaced by nothing here, or the lookup would be for "//index.html". A folder
    // that is itself named index.html does not count, and the listing is sent.
    const std::string index = (path == "/" ? "" : path) + "/index.html";
    if (const TreeNode* file = site.tree().find(index); file && !file->isDir) return serveFile(res, req, *file, site);
    return listFolder(res, *node);
  }
  serveFile(res, req, *node, site);
}

}  // namespace

Site::Site(const FileTree& tree, const ContentTypeRegistry& registry) : tree_(tree) {
  tree.forEachFile([&](std::string_view path, const TreeNode& file) {
    // The key is the node's address, so the tree must outlive the Site and its nodes must stay
    // where they are.
    types_.emplace(&file, contentTypeFor(path, file.data, registry));
  });
}

const std::string& Site::contentType(const TreeNode& file) const {
  // It is static because the function returns a reference, which must stay valid after the call.
  static const std::string unknown = "application/octet-stream";
  const auto it = types_.find(&file);
  return it == types_.end() ? unknown : it->second;  // only for a node of another tree
}

// An existing header keeps its place and spelling and only its value changes, so calling set again
// never adds a duplicate.
void Response::set(std::string_view name, std::string value) {
  for (auto& [n, v] : headers)
    if (sameName(n, name)) {
      v = std::move(value);
      return;
    }
  headers.emplace_back(std::string(name), std::move(value));
}

void Response::erase(std::string_view name) {
  std::erase_if(headers, [&](const auto& h) { return sameName(h.first, name); });
}

const std::string* Response::get(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return &v;
  return nullptr;
}

void Response::append(std::string text) {
  // The text must be stored before the view is taken. A std::list leaves its elements in place as
  // it grows, so the earlier views in body stay valid.
  owned.push_back(std::move(text));
  body.emplace_back(owned.back());
}

void Response::appendView(std::string_view bytes) { body.push_back(bytes); }

Response respond(const Request& request, const Site& site) {
  Response res;
  const auto target = parseTarget(request.target);
  if (!target) {
    fail(res, 400, "400 Bad Request");
  } else {
    const std::string& p = target->path;
    // The decoded path is compared before cleaning, so "/x/../sw.js" does not get this header.
    if (p == "/" || p == "/index.html" || p == "/sw.js" || p == "/site.webmanifest")
      res.set("Cache-Control", "no-cache");
    if (p == "/site.webmanifest") res.set("Content-Type", "application/manifest+json");
    res.set("X-Content-Type-Options", "nosniff");
    serveStatic(res, request, *target, site);
  }
  // The sum is taken before the body is dropped for HEAD, so HEAD reports the same length as GET.
  // Error texts and multipart delimiters are counted too.
  res.contentLength = 0;
  for (auto piece : res.body) res.contentLength += piece.size();
  if (request.method == "HEAD") res.body.clear();
  return res;
}

}  // namespace velorin
