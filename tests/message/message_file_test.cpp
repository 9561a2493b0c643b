/*
 * Pins down the text format of saved messages and how each reader treats it. The first tests take
 * single attribute lines and the splitting of a file into lines. The fixture tests then format a
 * MessageBuffer, write it as a .MES file in a temporary folder and read it back. Such a file holds
 * a count line N, two lines (text, attributes) for each row from 7 to N, the master text, the
 * master attributes and the master font. The editor and player readers throw DiskError on a
 * damaged file, while the previews return the last row they could read.
 */
#include "message/message_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

#include "message/message_lines.h"
#include "platform/disk_error.h"

namespace glowtype {
namespace {

// Numbers the values from 1, so they match the attribute constants used as indexes; element 0
// stays 0. The array has room for 17 values at most.
std::array<int16_t, 18> Attrs(std::initializer_list<int> values) {
  std::array<int16_t, 18> a{};
  int i = 1;
  for (int v : values) a[i++] = static_cast<int16_t>(v);
  return a;
}

// The two lines of the examples: plain HELLO, and the centred, underlined,
// Double, blinking HELLO in font 3.
const std::array<int16_t, 18> kPlain = Attrs({1, 15, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 5, 0, 1, 1, 1});
// Belongs to HELLO behind 7 pad characters: the text is characters 8 to 12, and its underline runs
// from pixel 241 to 399.
const std::array<int16_t, 18> kFancy = Attrs({1, 14, 1, 2, 2, 2, 0, 0, 0, 241, 399, 8, 12, 1, 1, 1, 3});
const std::string kPlainLine = " 115011100  0  0  0 1 5011 1";
const std::string kFancyLine = " 114122200  0241399 812111 3";

std::string Pad(int n) { return std::string(static_cast<size_t>(n), kPadChar); }

TEST(AttributeLine, FormatsTheTwoExampleLines) {
  EXPECT_EQ(formatAttributeLine(kPlain), kPlainLine);
  EXPECT_EQ(formatAttributeLine(kFancy), kFancyLine);
  EXPECT_EQ(kPlainLine.size(), 28u);
}

// Columns are counted from 1, so the substr below takes one off. Each value fits its field, and
// the line must therefore keep its 28 characters.
TEST(AttributeLine, PrintFormsOfEachFieldWidth) {
  struct Case {
    int attr, value;
    std::string field;  // the characters the field takes in the line
    size_t column;
  };
  const Case cases[] = {
      {kPauseSeconds, 5, "  5", 11},  {kPauseSeconds, 45, " 45", 11}, {kPauseSeconds, 145, "145", 11},
      {kScreenColor, 12, "12", 1},    {kFirstChar, 9, " 9", 20},      {kFont, 5, " 5", 27},
      {kPauseSeconds, -3, " -3", 11},  // signed form, one more blank below 10
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one field alone differs from kPlain.
    std::array<int16_t, 18> a = kPlain;
    a[c.attr] = static_cast<int16_t>(c.value);
    const std::string line = formatAttributeLine(a);
    EXPECT_EQ(line.substr(c.column - 1, c.field.size()), c.field) << "attr " << c.attr << " value " << c.value;
    EXPECT_EQ(line.size(), 28u);
  }
}

// Fields are never cut to their width. The two-digit underline pushes the pause from offset 10 to
// 11, and the four-digit pause adds one more, so the font lands at offset 28 instead of 26.
TEST(AttributeLine, OutOfRangeValuesWidenTheirFieldAndMoveTheRest) {
  std::array<int16_t, 18> a = kPlain;
  a[kPauseSeconds] = 1234;
  a[kUnderline] = 12;
  const std::string line = formatAttributeLine(a);
  EXPECT_EQ(line.size(), 30u);
  EXPECT_EQ(line.substr(4, 2), "12");
  EXPECT_EQ(line.substr(11, 4), "1234");
  EXPECT_EQ(line.substr(28), " 1");  // the font moved two columns
}

// The variants differ at the end of the line: the player takes the font from columns 27-28, the
// editor variant from column 27 alone. In the last line below, columns 26-28 are "123", so the
// preview makes 12 of the first two.
TEST(AttributeLine, ParsesEveryVariantByItsColumns) {
  EXPECT_EQ(parseAttributeLine(kFancyLine, AttrVariant::Player), kFancy);

  std::array<int16_t, 18> editor = kFancy;
  editor[kFont] = 0;  // column 27 alone is the blank before the digit
  EXPECT_EQ(parseAttributeLine(kFancyLine, AttrVariant::EditorLoad), editor);

  std::array<int16_t, 18> preview = kFancy;
  preview[kFont] = 0;
  EXPECT_EQ(parseAttributeLine(kFancyLine, AttrVariant::Preview), preview);
  // The preview takes attribute 16 from columns 26-27.
  EXPECT_EQ(parseAttributeLine(" 115011100  0  0  0 1 501123", AttrVariant::Preview)[kBottomTitle], 12);
}

// Parsing never fails: a field past the end of the line, or one without a number, gives 0 and
// leaves its neighbours alone.
TEST(AttributeLine, ShortAndGarbageLinesReadMissingFieldsAsZero) {
  const auto shortLine = parseAttributeLine(" 115", AttrVariant::Player);
  EXPECT_EQ(shortLine[kScreenColor], 1);
  EXPECT_EQ(shortLine[kTextColor], 15);
  for (int a = kUnderline; a <= kFont; ++a) EXPECT_EQ(shortLine[a], 0) << a;

  // By columns: "zz" is the screen colour, "-" in column 6 the justification and "7" in column 7
  // the height. The minus sign does not join the 7, because each is a field of its own.
  const auto garbage = parseAttributeLine("zz\xff-x-7 abc", AttrVariant::Player);
  EXPECT_EQ(garbage[kScreenColor], 0);
  EXPECT_EQ(garbage[kJustify], 0);  // "-" alone
  EXPECT_EQ(garbage[kHeight], 7);   // column 7 holds the 7 of "-7"
  EXPECT_EQ(parseAttributeLine("", AttrVariant::EditorLoad), (std::array<int16_t, 18>{}));
}

// CR LF counts as one line end, a lone CR or LF as one each. A line end closes its line without
// opening another, so "a\r\n\r\n" is two lines, not three.
TEST(FileLines, AnyLineEndEndsALine) {
  EXPECT_EQ(SplitFileLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitFileLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  // The first CR ends "a"; the CR LF after it ends an empty line.
  EXPECT_EQ(SplitFileLines("a\r\r\n"), (std::vector<std::string>{"a", ""}));
  // The byte 0x1A is the DOS end-of-file mark and must not turn into a line of its own.
  EXPECT_EQ(SplitFileLines(std::string("x\r\n\x1a")), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(SplitFileLines("").empty());
}

// Gives each test its own folder and a buffer without rows whose master attributes are kPlain.
class MessageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("gt-mes-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left, so no stale file can
    // be read.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    buffer_.clear();
    buffer_.master().attr = kPlain;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode keeps the CR and LF bytes as given. The temporary stream closes at the end of the
  // statement, so the file is complete before a reader opens it.
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  MessageBuffer buffer_;
};

// Rows start at 7, so a count of 6 means no rows: only the count, the master text, the master
// attributes and the font remain.
TEST_F(MessageFile, EmptyMessageIsFourLines) {
  Files files(dir_.string(), "");
  writeMessageFile(files, buffer_, "EMPTY");
  EXPECT_EQ(get("EMPTY.MES"), " 6 \r\n \r\n" + kPlainLine + "\r\n 1 \r\n");

  MessageBuffer back;
  // Reading must empty the buffer first, or this row would survive into the loaded message.
  back[9].text = "left over";
  EXPECT_EQ(readMessageForEditor(files, "EMPTY", back), 6);
  EXPECT_EQ(back[9].text, "");
  EXPECT_EQ(back.master().text, " ");
  EXPECT_EQ(back.master().attr, kPlain);
  EXPECT_EQ(readMessageForPlayer(files, "EMPTY", back), 6);
}

// The count comes from the text alone. Rows 8, 10 and 11 are empty but still written, since row 12
// follows them and a reader finds rows by position; row 11 keeps its attributes.
TEST_F(MessageFile, WritesRowsUpToTheLastNonEmptyOneKeepingGapsAndPads) {
  buffer_[7].text = "HELLO";
  buffer_[7].attr = kPlain;
  buffer_[9].text = Pad(7) + "HELLO";  // row 8 stays an empty line
  buffer_[9].attr = kFancy;
  buffer_[11].attr = kFancy;  // attributes alone do not make a row count
  buffer_[12].text = Pad(10);  // only pads: not empty
  buffer_[12].attr = kPlain;
  buffer_.master().attr[kFont] = 3;
  EXPECT_EQ(lastNonEmptyRow(buffer_), 12);

  const std::string bytes = formatMessageFile(buffer_);
  std::array<int16_t, 18> master = kPlain;
  master[kFont] = 3;
  // The master font 3 appears twice: at the end of the master attribute line and again as the last
  // line.
  EXPECT_EQ(bytes, " 12 \r\nHELLO\r\n" + kPlainLine + "\r\n\r\n" + formatAttributeLine(std::array<int16_t, 18>{}) +
                       "\r\n" + Pad(7) + "HELLO\r\n" + kFancyLine + "\r\n\r\n" + formatAttributeLine(std::array<int16_t, 18>{}) +
                       "\r\n\r\n" + formatAttributeLine(kFancy) + "\r\n" + Pad(10) + "\r\n" + kPlainLine + "\r\n \r\n" +
                       formatAttributeLine(master) + "\r\n 3 \r\n");
  // 2 x (N - 6) + 4 lines.
  EXPECT_EQ(SplitFileLines(bytes).size(), 2u * 6 + 4);
}

// Both full readers give back font 3 for row 8, while the previews leave it 0.
TEST_F(MessageFile, RoundTripsThroughEachReader) {
  buffer_[7].text = "HELLO";
  buffer_[7].attr = kPlain;
  buffer_[8].text = Pad(7) + "HELLO";
  buffer_[8].attr = kFancy;
  buffer_.master().attr[kFont] = 4;
  Files files(dir_.string(), "");
  writeMessageFile(files, buffer_, "TRIP");

  for (auto reader : {readMessageForEditor, readMessageForPlayer}) {
    MessageBuffer back;
    EXPECT_EQ(reader(files, "trip", back), 8);  // names match without regard to case
    EXPECT_EQ(back[7].text, "HELLO");
    EXPECT_EQ(back[7].attr, kPlain);
    EXPECT_EQ(back[8].text, buffer_[8].text);
    EXPECT_EQ(back[8].attr, kFancy);
    EXPECT_EQ(back.master().attr, buffer_.master().attr);
    EXPECT_EQ(formatMessageFile(back), formatMessageFile(buffer_));
  }

  for (PreviewKind kind : {PreviewKind::Picker, PreviewKind::ShowStep1}) {
    std::array<PreviewRow, 37> rows{};
    EXPECT_EQ(readMessagePreview(files, "TRIP", kind, rows), 8);
    EXPECT_EQ(rows[8].text, buffer_[8].text);
    std::array<int16_t, 18> expected = kFancy;
    expected[kFont] = 0;
    EXPECT_EQ(rows[8].attr, expected);
  }
}

// The editor turns a row's font 0 into 1 and takes the master font from the last line. The player
// keeps the 0 and uses the font in the master attribute line.
TEST_F(MessageFile, FontZeroAndTheMasterFontRuleDependOnTheReader) {
  // Row font 0; master attribute line says font 2, the last line says 5.
  std::array<int16_t, 18> rowAttr = kPlain;
  rowAttr[kFont] = 0;
  std::array<int16_t, 18> masterAttr = kPlain;
  masterAttr[kFont] = 2;
  put("FONTS.MES",
      " 7 \r\nA\r\n" + formatAttributeLine(rowAttr) + "\r\n \r\n" + formatAttributeLine(masterAttr) + "\r\n 5 \r\n");
  Files files(dir_.string(), "");

  MessageBuffer editor;
  readMessageForEditor(files, "FONTS", editor);
  EXPECT_EQ(editor[7].attr[kFont], 1);
  EXPECT_EQ(editor.master().attr[kFont], 5);

  MessageBuffer player;
  readMessageForPlayer(files, "FONTS", player);
  EXPECT_EQ(player[7].attr[kFont], 0);  // played as 1 by the player
  EXPECT_EQ(player.master().attr[kFont], 2);
}

// The 7 stands in column 20 first, then in column 21, just past the picker's cut. The picker then
// finds no number and returns 6, the row before the first.
TEST_F(MessageFile, LineOneIsCutPerReader) {
  // 19 blanks before the 7: the editor (18 characters) sees none, the
  // picker (20) sees 7, the others the whole line.
  const std::string row = "A\r\n" + kPlainLine + "\r\n";
  put("CUT.MES", std::string(19, ' ') + "7 \r\n" + row + " \r\n" + kPlainLine + "\r\n 1 \r\n");
  Files files(dir_.string(), "");
  MessageBuffer b;
  EXPECT_THROW(readMessageForEditor(files, "CUT", b), DiskError);  // it reads 0
  EXPECT_EQ(readMessageForPlayer(files, "CUT", b), 7);
  std::array<PreviewRow, 37> rows{};
  EXPECT_EQ(readMessagePreview(files, "CUT", PreviewKind::Picker, rows), 7);
  EXPECT_EQ(readMessagePreview(files, "CUT", PreviewKind::ShowStep1, rows), 7);
  put("CUT.MES", std::string(20, ' ') + "7 \r\n" + row + " \r\n" + kPlainLine + "\r\n 1 \r\n");
  EXPECT_EQ(readMessagePreview(files, "CUT", PreviewKind::Picker, rows), 6);
  EXPECT_EQ(readMessagePreview(files, "CUT", PreviewKind::ShowStep1, rows), 7);
}

// The full readers need a count from 6 to 1005 and all 2 x (N - 6) + 4 lines. With N = 9 that is
// 10 lines, but "rows missing" has 6. The player also insists on the last line, although it does
// not take the font from it.
TEST_F(MessageFile, DamagedFilesTakeTheDiskErrorPath) {
  const std::string row = "A\r\n" + kPlainLine + "\r\n";
  const std::string closing = " \r\n" + kPlainLine + "\r\n 1 \r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"rows missing", " 9 \r\n" + row + closing},
      {"closing lines missing", " 7 \r\n" + row + " \r\n"},
      {"last line missing", " 7 \r\n" + row + " \r\n" + kPlainLine + "\r\n"},
      {"N above 1005", " 1006 \r\n" + row + closing},
      {"N far too large", " 32767 \r\n" + row + closing},
      {"N below 6", " 5 \r\n" + closing},
      {"N negative", "-7 \r\n" + closing},
      {"garbage", "\xff\xfe\x00garbage\r\n\x1b[0m"},
  };
  Files files(dir_.string(), "");
  for (const auto& c : cases) {
    put("BAD.MES", c.bytes);
    MessageBuffer b;
    EXPECT_THROW(readMessageForEditor(files, "BAD", b), DiskError) << c.what;
    EXPECT_THROW(readMessageForPlayer(files, "BAD", b), DiskError) << c.what;
    std::array<PreviewRow, 37> rows{};
    EXPECT_NO_THROW(readMessagePreview(files, "BAD", PreviewKind::Picker, rows)) << c.what;
    EXPECT_NO_THROW(readMessagePreview(files, "BAD", PreviewKind::ShowStep1, rows)) << c.what;
  }
  MessageBuffer b;
  EXPECT_THROW(readMessageForPlayer(files, "NOFILE", b), DiskError);
}

// Neither file has closing lines, and the previews do not ask for them. The picker stops at row 20
// and cuts texts to 20 characters; ShowStep1 stops at row 28.
TEST_F(MessageFile, PreviewsReadWhatIsThereUpToTheirLimit) {
  std::string bytes = " 40 \r\n";
  for (int r = 7; r <= 40; ++r) bytes += "LINE " + std::to_string(r) + " IS LONGER THAN TWENTY\r\n" + kPlainLine + "\r\n";
  put("LONG.MES", bytes);
  put("SHORT.MES", " 40 \r\nONE\r\n" + kPlainLine + "\r\nTWO\r\n");
  Files files(dir_.string(), "");

  std::array<PreviewRow, 37> rows{};
  EXPECT_EQ(readMessagePreview(files, "LONG", PreviewKind::Picker, rows), 20);
  EXPECT_EQ(rows[20].text, "LINE 20 IS LONGER TH");
  EXPECT_EQ(rows[21].text, "");
  EXPECT_EQ(readMessagePreview(files, "LONG", PreviewKind::ShowStep1, rows), 28);

  // The file ends after the text of row 8, so that row counts but has no attributes. The array
  // still holds those of LONG from the call before, and the reader must set them to zero.
  EXPECT_EQ(readMessagePreview(files, "SHORT", PreviewKind::ShowStep1, rows), 8);
  EXPECT_EQ(rows[7].attr, parseAttributeLine(kPlainLine, AttrVariant::Preview));
  EXPECT_EQ(rows[8].text, "TWO");
  EXPECT_EQ(rows[8].attr, (std::array<int16_t, 18>{}));

  // The callback can break off the reading. It lets two calls pass and says stop on the third,
  // which leaves rows 7 and 8 read and 8 as the result.
  int asked = 0;
  EXPECT_EQ(readMessagePreview(files, "LONG", PreviewKind::Picker, rows, [&] { return ++asked == 3; }), 8);
}

}  // namespace
}  // namespace glowtype
