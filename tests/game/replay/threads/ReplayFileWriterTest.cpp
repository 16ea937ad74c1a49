// The replay files written away from the frame: every file ends with the newest bytes asked for
// it, a flush waits for them, and a writer that goes writes what it was given first. Also under
// ThreadSanitizer.
#include "game/replay/ReplayFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReplayFileWriterTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "snowlark-writer-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ReplayFileWriterTest, EachFileEndsWithTheNewestBytesAskedForIt) {
  snowlark::ReplayFileWriter writer;
  EXPECT_TRUE(writer.InBackground());
  for (int i = 0; i < 200; ++i) {
    writer.Write((dir / "last.replay").string(), "last " + std::to_string(i));
    if (i % 10 == 0) writer.Write((dir / "best.replay").string(), "best " + std::to_string(i));
  }
  writer.Flush();
  EXPECT_EQ(ReadText(dir / "last.replay"), "last 199");
  EXPECT_EQ(ReadText(dir / "best.replay"), "best 190");
  // Nothing else is left in the folder: no temporary file of a write.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(ReplayFileWriterTest, AWriterThatGoesWritesWhatItWasGivenFirst) {
  {
    snowlark::ReplayFileWriter writer;
    for (int i = 0; i < 20; ++i) writer.Write((dir / ("run" + std::to_string(i) + ".replay")).string(), "run " + std::to_string(i));
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadText(dir / ("run" + std::to_string(i) + ".replay")), "run " + std::to_string(i));
}

TEST_F(ReplayFileWriterTest, AFileThatCannotBeWrittenIsSaidAndTheOthersStillAre) {
  snowlark::ReplayFileWriter writer;
  fs::create_directories(dir / "in-the-way.replay" / "inside");  // a folder where the file would go
  testing::internal::CaptureStderr();
  writer.Write((dir / "in-the-way.replay").string(), "x");
  writer.Write((dir / "last.replay").string(), "ok");
  writer.Flush();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("a replay could not be written"), std::string::npos) << said;
  EXPECT_EQ(ReadText(dir / "last.replay"), "ok");
  EXPECT_TRUE(fs::is_directory(dir / "in-the-way.replay" / "inside"));
}

}  // namespace
