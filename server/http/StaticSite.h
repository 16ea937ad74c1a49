// The page's files (build/web/www) as the browser wants them: the .br or .gz written beside a
// file is sent when the browser takes that encoding (Content-Encoding, Vary), every answer has
// a Content-Length and an ETag (If-None-Match gives 304), and Cache-Control says for how long:
// a file whose name carries a content hash ("game.3f9a0c1d.wasm") never changes, so it is
// immutable for a year; index.html, sw.js and the rest are checked again on every load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class StaticSite {
 public:
  // `root` must be a folder; requests never leave it (no "..", no link out of it).
  explicit StaticSite(const std::filesystem::path& root);

  // Answers a GET or HEAD for a path outside the API; 404 when there is no such file.
  void Serve(const httplib::Request& request, httplib::Response& response) const;

  // The one encoding to send, of "br", "gzip" and "" (the file as it is), for an
  // Accept-Encoding header and what lies beside the file.
  static std::string ChooseEncoding(const std::string& acceptEncoding, bool haveBrotli, bool haveGzip);
  static std::string CacheControlFor(const std::string& fileName);
  static std::string ContentTypeFor(const std::string& fileName);

 private:
  std::filesystem::path _root;
};

}  // namespace server
