// The page's files over HTTP: the compressed copy the browser takes, lengths, ETags and 304s,
// how long each file may be cached, and no way out of the site's folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/http/StaticSite.h"
#include "support/ScriptedVerifier.h"
#include "support/ServerUnderTest.h"

namespace {

namespace fs = std::filesystem;
using server::StaticSite;

// Covers the choice of file, its headers and the site's borders. The first two tests call the
// encoding and caching rules as plain functions; the others write a small site to disk and fetch
// from it through a running server. The compressed copies hold made-up text instead of compressed
// data, so a body tells which file was sent.
TEST(StaticSite, ChoosesTheEncodingTheBrowserTakesAndTheSiteHas) {
  struct Case {
    const char* accept;
    bool br;
    bool gz;
    const char* chosen;
  };
  // Brotli wins when both copies exist and are accepted, even where the header names gzip first. A
  // q of 0 rules an encoding out, and an empty answer means the plain file.
  for (const Case& c : std::vector<Case>{
           {"gzip, deflate, br", true, true, "br"},
           {"gzip, deflate, br", false, true, "gzip"},
           {"gzip", true, true, "gzip"},
           {"br;q=0, gzip", true, true, "gzip"},
           {"*", true, true, "br"},
           {"identity", true, true, ""},
           {"", true, true, ""},
           {"BR", true, false, "br"},
       })
    EXPECT_EQ(StaticSite::ChooseEncoding(c.accept, c.br, c.gz), c.chosen) << c.accept;
}

TEST(StaticSite, OnlyHashedFilesAreKeptForAYear) {
  // 31536000 seconds are 365 days. That only suits names that change with their content: a browser
  // would keep an old index.html for a year. The digits in icon-192.png do not count as a hash.
  EXPECT_EQ(StaticSite::CacheControlFor("snowlark.3f9a0c1d.wasm"), "public, max-age=31536000, immutable");
  EXPECT_EQ(StaticSite::CacheControlFor("page-0123456789abcdef.js"), "public, max-age=31536000, immutable");
  EXPECT_EQ(StaticSite::CacheControlFor("index.html"), "no-cache");
  EXPECT_EQ(StaticSite::CacheControlFor("sw.js"), "no-cache");
  EXPECT_EQ(StaticSite::CacheControlFor("snowlark.wasm"), "no-cache");
  EXPECT_EQ(StaticSite::CacheControlFor("icon-192.png"), "no-cache");
}

class StaticSiteServed : public ::testing::Test {
 protected:
  void SetUp() override {
    site = fs::path(db.Setting()).parent_path() / "www";
    // Creates www along with icons. It must come first, since an ofstream does not make missing
    // folders and Write would fail without a word.
    fs::create_directories(site / "icons");
    Write(site / "index.html", "<!doctype html><title>Snowlark</title>");
    Write(site / "index.html.br", "BROTLI-BYTES");
    Write(site / "index.html.gz", "GZIP-BYTES");
    // The length is given because the first byte is NUL; without it the string would end there and
    // be empty.
    Write(site / "snowlark.0123abcd.wasm", std::string("\0asm-body", 9));
    Write(site / "icons" / "icon.png", "PNG");
    Write(site.parent_path() / "secret.txt", "outside the site");
    // The link's own path lies inside the site, so only following it shows that its target does
    // not.
    fs::create_symlink(site.parent_path() / "secret.txt", site / "link.txt");
    server::ServerOptions options;
    options.www = site.string();
    server = std::make_unique<testsupport::ServerUnderTest>(options, verifier, db);
  }
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  testsupport::TestDatabase db{testsupport::Backend::Sqlite};
  testsupport::ScriptedVerifier verifier;
  fs::path site;
  // Last, so that it is destroyed before the db and verifier it was built with.
  std::unique_ptr<testsupport::ServerUnderTest> server;
};

TEST_F(StaticSiteServed, SendsTheCompressedCopyWithItsLengthAndTag) {
  auto client = server->Client();
  client->set_decompress(false);  // the bytes as sent
  auto br = client->Get("/", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(br);
  EXPECT_EQ(br->status, 200);
  EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(br->get_header_value("Content-Length"), "12");
  EXPECT_EQ(br->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(br->get_header_value("Cache-Control"), "no-cache");
  EXPECT_EQ(br->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(br->body, "BROTLI-BYTES");

  auto plain = client->Get("/index.html", {{"Accept-Encoding", "identity"}});
  EXPECT_EQ(plain->body, "<!doctype html><title>Snowlark</title>");
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  // One URL has several forms, so each needs its own tag; with a shared one, a cached compressed
  // copy could be confirmed to a client that asked for the plain file.
  EXPECT_NE(plain->get_header_value("ETag"), br->get_header_value("ETag"));

  // The tag came from "/", which serves the same index.html, so it must match here too.
  auto again = client->Get("/index.html", {{"Accept-Encoding", "gzip, br"}, {"If-None-Match", br->get_header_value("ETag")}});
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());

  auto wasm = client->Get("/snowlark.0123abcd.wasm", {{"Accept-Encoding", "gzip, br"}});
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->body, std::string("\0asm-body", 9));
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  // The site has no compressed copy of this file, so it goes out plain although the client accepts
  // both encodings.
  EXPECT_FALSE(wasm->has_header("Content-Encoding"));

  auto head = client->Head("/icons/icon.png");
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), "3");
}

TEST_F(StaticSiteServed, NothingOutsideTheSiteIsSent) {
  auto client = server->Client();
  // %2e%2e is ".." once decoded, and /icons is a folder. All six paths get the same 404 as a file
  // that does not exist.
  for (const char* path : {"/../secret.txt", "/icons/../../secret.txt", "/%2e%2e/secret.txt", "/link.txt", "/missing.js", "/icons"}) {
    auto result = client->Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_EQ(result->body.find("outside the site"), std::string::npos) << path;
  }
}

}  // namespace
