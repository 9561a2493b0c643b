// The kept bytes of data files: an unchanged file is read once, and every
// change to it is seen, even one made within the clock tick of the read.
#include "platform/data_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace glowtype {
namespace {

namespace fs = std::filesystem;

class DataCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glowtype-cache-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = dir + "/deco.FFF";
  }
  void TearDown() override { fs::remove_all(dir); }

  void put(const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  // Stamps the file a minute back, as a file nobody has touched lately;
  // its change time is now, so the clock is let pass its tick.
  void age() {
    const timespec times[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string read() {
    return cache.read(path, 1 << 20, [&] {
      ++reads;
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      return s.str();
    });
  }

  std::string dir, path;
  DataCache cache;
  int reads = 0;
};

TEST_F(DataCacheTest, AnUnchangedFileIsReadOnce) {
  put("font");
  age();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(read(), "font");
  EXPECT_EQ(reads, 1);
}

TEST_F(DataCacheTest, EveryChangeIsSeen) {
  put("aaaa");
  age();
  EXPECT_EQ(read(), "aaaa");
  // Rewritten in place with as many bytes, stamped back to the same time:
  // the change time still tells.
  put("bbbb");
  age();
  EXPECT_EQ(read(), "bbbb");
  // Replaced by another file of that name.
  std::ofstream(dir + "/new", std::ios::binary) << "cccc";
  fs::rename(dir + "/new", path);
  EXPECT_EQ(read(), "cccc");
  // Changed within the clock tick of the read before.
  put("dddd");
  EXPECT_EQ(read(), "dddd");
  put("eeee");
  EXPECT_EQ(read(), "eeee");
  fs::remove(path);
  EXPECT_EQ(read(), "");  // what the reader says of a missing file
}

}  // namespace
}  // namespace glowtype
