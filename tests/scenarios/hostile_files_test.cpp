// Files in the program's folder that are small but claim much, are far too
// large, or are no files at all: each is refused as a disk error (or left
// out of a listing), and the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "message/message_file.h"
#include "scenarios/picker_messages.h"
#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

const std::string kChange = "wait:300 Down Enter wait:500 ";

// The length counts the data alone, while the CRC covers type and data together. Both go out high
// byte first, so the 13 header bytes give the length 00 00 00 0D.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((data.size() >> shift) & 0xFF);
  const std::string body = type + data;
  png += body;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((crc >> shift) & 0xFF);
}

// A PNG of a few dozen bytes whose header claims width x height RGB pixels.
std::string ClaimingPng(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xFF);
  // The explicit 5 keeps the zero bytes; without it the string would end at the first of them and
  // the header would be 10 bytes instead of 13.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  Chunk(png, "IHDR", header);
  // At 37800 x 37800 a real row takes 1 + 3 x 37800 = 113401 bytes, about 4.3 GB in all; these 16
  // bytes are all the pixel data there is.
  const std::string row(16, '\0');
  std::string packed(compressBound(row.size()), '\0');
  uLongf n = packed.size();
  // n goes in as the room available and comes back as the bytes used, so the resize after it cuts
  // the unused tail.
  compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(row.data()), row.size());
  packed.resize(n);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

TEST(HostileFiles, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  const std::string bomb = ClaimingPng(37800, 37800);
  // Keeps the case honest: the file itself is tiny, so only the size claimed in its header can get
  // it refused.
  ASSERT_LT(bomb.size(), 100u);
  folder.writeFile("vgaintro.png", bomb);
  const SimResult r = folder.run("wait:2000 stop");
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("picture vgaintro.png not shown: the picture is not 640x480"), std::string::npos)
      << r.stderrText;
}

TEST(HostileFiles, AMessageFileOverItsBoundIsADiskErrorWhileTheLargestValidOneShows) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  std::vector<std::string> lines(999, std::string(20, 'W'));
  lines[0] = "FIRST LINE";
  WriteMessage(folder.dir(), "LONGEST", lines);
  const SimResult longest = folder.run(kChange + "wait:2000 stop");
  EXPECT_TRUE(longest.contains("FIRST LINE")) << longest.screen();

  // LONGEST.MES is still in the folder, but BLANKS sorts before it, so the same keys now preview
  // this file.
  folder.writeFile("BLANKS.MES", std::string(kMaxMessageFileBytes + 2, '\n'));
  const SimResult blanks = folder.run(kChange + "wait:2000 stop");
  EXPECT_TRUE(blanks.contains("There has been a disk error.")) << blanks.screen();
}

TEST(HostileFiles, EntriesThatAreNoPlainFilesAreNotListed) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  WriteMessage(folder.dir(), "REAL", {"REAL LINE"});
  // A blocking open of a pipe for reading waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(folder.path("PIPE.MES").c_str(), 0644), 0);
  // Reading this one would never reach an end.
  std::filesystem::create_symlink("/dev/zero", folder.path("ZERO.MES"));
  std::filesystem::create_symlink(folder.path("nothing"), folder.path("GONE.MES"));
  // A link to a plain file is listed, so what counts is the link's target and not the link itself.
  std::filesystem::create_symlink(folder.path("REAL.MES"), folder.path("ALIAS.MES"));
  const SimResult r = folder.run(kChange + "wait:1000 stop");
  EXPECT_FALSE(r.contains("disk error")) << r.screen();
  EXPECT_TRUE(r.contains("ALIAS")) << r.screen();
  EXPECT_TRUE(r.contains("REAL"));
  for (const char* name : {"PIPE", "ZERO", "GONE"}) EXPECT_FALSE(r.contains(name)) << name << "\n" << r.screen();
}

}  // namespace
}  // namespace glowtype
