/*
 * Answers a request path with a file from under one root folder, read whole into memory. Serve
 * maps the path to a real file, picks a compressed sibling if the browser takes it, then sets the
 * caching headers and replies with 304 or the bytes. The helpers above it read the Accept-Encoding
 * and If-None-Match lists and build the ETag. The root is resolved once in the constructor and
 * only read afterwards, so requests share no changing state.
 */
#include "server/http/StaticSite.h"

#include <httplib.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <system_error>

#include "server/api/JsonReply.h"

namespace server {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  const auto end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The quality the header gives `coding` ("br", "gzip"), or -1 when it is not named; "*" names
// every coding.
double QualityOf(const std::string& header, const std::string& coding) {
  // -1 means "not named", which differs from 0, "named and refused". For "gzip;q=0.5, *;q=0" the
  // result is 0.5 for gzip and 0 for br.
  double star = -1;
  double named = -1;
  std::stringstream items(Lower(header));
  std::string item;
  while (std::getline(items, item, ',')) {
    std::string token = item;
    double q = 1.0;
    if (const auto semi = item.find(';'); semi != std::string::npos) {
      token = item.substr(0, semi);
      std::string params = item.substr(semi + 1);
      if (const auto qpos = params.find("q="); qpos != std::string::npos) {
        try {
          q = std::stod(params.substr(qpos + 2));
        } catch (...) {
          // A quality that is no number counts as a refusal, so the file goes out uncompressed
          // rather than the request failing.
          q = 0;
        }
      }
    }
    token = Trim(token);
    if (token == coding) named = q;
    if (token == "*") star = q;
  }
  // A coding's own entry wins over "*" wherever the two stand in the list.
  return named >= 0 ? named : star;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code the call gives false for a missing or unreadable path instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

std::shared_ptr<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return bytes;
}

// Builds the quoted tag from size, modification time and encoding, the numbers in hexadecimal: a
// .br of 4096 bytes gives "1000-<ticks>-br". The encoding is part of it because the compressed and
// the plain form are different bytes and must not share a tag. A time that cannot be read counts
// as 0.
std::string EtagOf(const std::filesystem::path& path, std::uintmax_t size, const std::string& encoding) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  const auto ticks = ec ? 0 : static_cast<long long>(time.time_since_epoch().count());
  std::ostringstream tag;
  tag << '"' << std::hex << size << '-' << ticks << (encoding.empty() ? "" : "-") << encoding << '"';
  return tag.str();
}

// Compares weakly, as If-None-Match asks: a W/ prefix, which a proxy may have added, is dropped
// before the comparison, and "*" matches whatever the tag is.
bool EtagListHas(const std::string& ifNoneMatch, const std::string& etag) {
  if (Trim(ifNoneMatch) == "*") return true;
  std::stringstream items(ifNoneMatch);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::string tag = Trim(item);
    if (tag.starts_with("W/")) tag = tag.substr(2);
    if (tag == etag) return true;
  }
  return false;
}

}  // namespace

StaticSite::StaticSite(const std::filesystem::path& root) {
  std::error_code ec;
  // The canonical form is absolute and free of links, which Serve needs to compare it part by part
  // with the real path of a file.
  _root = std::filesystem::canonical(root, ec);
  // An empty root marks a folder that cannot be used: Serve then answers 404 to everything.
  if (ec || !std::filesystem::is_directory(_root)) _root.clear();
}

std::string StaticSite::ChooseEncoding(const std::string& acceptEncoding, bool haveBrotli, bool haveGzip) {
  // Brotli wins whenever it is accepted at all, whatever the qualities say: "gzip;q=1, br;q=0.1"
  // still gives "br".
  if (haveBrotli && QualityOf(acceptEncoding, "br") > 0) return "br";
  if (haveGzip && QualityOf(acceptEncoding, "gzip") > 0) return "gzip";
  return "";
}

std::string StaticSite::CacheControlFor(const std::string& fileName) {
  // The hash is at least eight lowercase hex digits between a dot or dash and the extension. It is
  // static so that the expression is compiled once, not on each request.
  static const std::regex hashed(R"(.*[.-][0-9a-f]{8,}\.[A-Za-z0-9]+$)");
  if (fileName != "index.html" && fileName != "sw.js" && std::regex_match(fileName, hashed)) return "public, max-age=31536000, immutable";
  return "no-cache";
}

std::string StaticSite::ContentTypeFor(const std::string& fileName) {
  const std::string ext = Lower(std::filesystem::path(fileName).extension().string());
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".webmanifest") return "application/manifest+json";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

void StaticSite::Serve(const httplib::Request& request, httplib::Response& response) const {
  const std::string& path = request.path;
  // A zero byte is refused because the operating system ends a file name there and would open a
  // different file from the one checked.
  if (_root.empty() || path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    WriteError(response, 404, "no such file");
    return;
  }
  // Normalising folds inner steps, so "/a/../b.js" becomes "b.js" and passes, while "/../x" keeps
  // its leading ".." and is turned down below.
  std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
  for (const auto& part : relative)
    if (part == "..") {
      WriteError(response, 404, "no such file");
      return;
    }
  std::filesystem::path file = _root / relative;
  std::error_code ec;
  // The path "/" leaves `relative` empty, so the root folder itself is found here and its
  // index.html is served.
  if (std::filesystem::is_directory(file, ec)) file /= "index.html";
  // A link inside the site may not lead out of it.
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  // The comparison goes by path parts, not characters: with the root /srv/www, the file
  // /srv/www2/x differs at the last part of the root and is refused. It also catches "//x", where
  // the part after the first slash is absolute and replaces the root in the join above.
  if (ec || !IsRegularFile(real) || std::mismatch(_root.begin(), _root.end(), real.begin(), real.end()).first != _root.end()) {
    WriteError(response, 404, "no such file");
    return;
  }
  // The name comes from the uncompressed file, so a .wasm sent as .br keeps its own content type
  // and cache rule.
  const std::string name = real.filename().string();
  const std::string encoding =
      ChooseEncoding(request.get_header_value("Accept-Encoding"), IsRegularFile(real.string() + ".br"), IsRegularFile(real.string() + ".gz"));
  const std::filesystem::path sent = encoding == "br" ? std::filesystem::path(real.string() + ".br")
                                     : encoding == "gzip" ? std::filesystem::path(real.string() + ".gz")
                                                          : real;
  std::shared_ptr<std::string> bytes = ReadWhole(sent);
  if (!bytes) {
    WriteError(response, 500, "the file cannot be read");
    return;
  }
  // The size is that of the bytes just read, not a second look at the disk, so the tag agrees with
  // the body sent.
  const std::string etag = EtagOf(sent, bytes->size(), encoding);
  response.set_header("ETag", etag);
  response.set_header("Cache-Control", CacheControlFor(name));
  // These headers are set before the 304 test because a 304 has to carry them as well. Vary is
  // sent even for an uncompressed answer, or a shared cache could hand it to browsers with other
  // encodings.
  response.set_header("Vary", "Accept-Encoding");
  if (request.has_header("If-None-Match") && EtagListHas(request.get_header_value("If-None-Match"), etag)) {
    response.status = 304;
    return;
  }
  if (!encoding.empty()) response.set_header("Content-Encoding", encoding);
  response.status = 200;
  // A content provider of known length: the library sends it as it is and compresses nothing.
  const std::size_t length = bytes->size();
  // The lambda's copy of the shared pointer keeps the bytes alive: the library calls it after
  // Serve has returned.
  response.set_content_provider(length, ContentTypeFor(name), [bytes](std::size_t offset, std::size_t count, httplib::DataSink& sink) {
    return sink.write(bytes->data() + offset, count);
  });
}

}  // namespace server
