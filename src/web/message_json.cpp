/*
 * Turns a MessageBuffer into the page's JSON and the JSON back into a buffer. The way out is
 * lenient and brings stray values into range; the way in is strict and throws BadRequest.
 * MessageFromJson first gives the rows the master format, then ReadLine turns each one into a text
 * line or a special line by its kind. Fields reads the values and puts the line's name in front of
 * a refusal.
 */
#include "web/message_json.h"

#include <algorithm>
#include <map>

#include "message/line_format.h"
#include "platform/screen_text.h"

namespace glowtype {

namespace {

using nlohmann::json;

// The values as the editor's keys and panel keep them.
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Drops the pads in front alone, as ReadTextLine justifies the text afresh on the way back. A text
// of nothing but pads becomes empty.
std::string StripPads(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == kPadChar) ++i;
  return text.substr(i);
}

json TextLineJson(const MessageLine& line) {
  const auto& a = line.attr;
  json j;
  j["kind"] = "text";
  j["text"] = Cp437ToUtf8(StripPads(line.text));
  j["justify"] = Clamp(a[kJustify], 1, 3);
  // Colours keep their low four bits, so 17 becomes 1, where Clamp would have made it 15.
  j["textColor"] = a[kTextColor] & 15;
  j["screenColor"] = a[kScreenColor] & 15;
  j["speed"] = Clamp(a[kSpeed], 1, 4);
  j["font"] = Clamp(a[kFont], 1, 5);
  j["height"] = a[kHeight] == 2 ? 2 : 1;
  j["underline"] = a[kUnderline] == 1;
  j["blink"] = a[kBlink] == 1;
  // 2 marks a title line, as ReadTextLine writes it. Should both attributes be 2, top wins.
  j["title"] = a[kTopTitle] == 2 ? "top" : a[kBottomTitle] == 2 ? "bottom" : "none";
  return j;
}

// Command lines the effects menu makes are given by their parts; any
// other "%%" text is kept as it stands.
json CommandJson(const std::string& text) {
  const std::string rest = text.substr(2);
  auto digits = [](const std::string& s) {
    // At most three digits, so std::stoi below can neither throw nor overflow.
    return !s.empty() && s.size() <= 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // "%%E510" leaves "E510": the effect is '5' - '1' = 4 and the seconds are 10.
  if (rest.size() >= 3 && rest[0] == 'E' && rest[1] >= '2' && rest[1] <= '8' && digits(rest.substr(2))) {
    const int seconds = std::stoi(rest.substr(2));
    // Zero seconds or a leading zero, as in "E505", falls through to the plain command, which
    // keeps the text exactly.
    if (seconds >= 1 && rest[2] != '0') return {{"kind", "effect"}, {"effect", rest[1] - '1'}, {"seconds", seconds}};
  }
  if (rest.size() >= 3 && rest[0] == 'W' && rest[1] >= 'A' && rest[1] <= 'G' && digits(rest.substr(2))) {
    const int color = std::stoi(rest.substr(2));
    // "WB12" is wipe B with colour 12. A lone "0" passes, while "07" and 16 fall through to the
    // plain command.
    if (color <= 15 && (rest.size() == 3 || rest[2] != '0'))
      return {{"kind", "wipe"}, {"wipe", std::string(1, rest[1])}, {"color", color}};
  }
  if (rest == "F1") return {{"kind", "fadeIn"}};
  if (rest == "F0") return {{"kind", "fadeOut"}};
  return {{"kind", "command"}, {"text", Cp437ToUtf8(text)}};
}

json LineJson(const MessageLine& line) {
  // The order decides: a pause line is known by its attribute whatever its text, and a clear line
  // needs both its attribute and its text, or it goes out as text.
  if (line.attr[kPauseLine] == 1) return {{"kind", "pause"}, {"seconds", Clamp(line.attr[kPauseSeconds], 0, 999)}};
  if (line.isCommand()) return CommandJson(line.text);
  if (line.attr[kClearLine] == 1 && line.text == kClearScreenText) return {{"kind", "clear"}};
  return TextLineJson(line);
}

}  // namespace

std::string RangeText(const std::string& label, int lo, int hi) {
  // The label's last letter picks the verb: "Seconds go from 1 to 999", but "Speed goes from 1 to
  // 4".
  const bool many = !label.empty() && label.back() == 's';
  return label + (many ? " go from " : " goes from ") + std::to_string(lo) + " to " + std::to_string(hi);
}

namespace {

// A field's name as the editor labels it, for a refusal in the user's words.
std::string LineLabel(const std::string& name) {
  static const std::map<std::string, std::string> labels = {
      {"justify", "Justify"}, {"textColor", "Text colour"}, {"screenColor", "Screen colour"}, {"speed", "Speed"},
      {"font", "Font"},       {"height", "Size"},           {"seconds", "Seconds"},         {"effect", "Effect"},
      {"color", "Colour left"}, {"underline", "Underline"}, {"blink", "Blink"},             {"title", "Title"},
      {"text", "Text"},       {"wipe", "Wipe"},             {"kind", "Kind"}};
  const auto it = labels.find(name);
  return it == labels.end() ? name : it->second;
}

// Field readers that name the line and the field they refuse.
class Fields {
 public:
  Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    // Later reads look fields up by name, which needs an object, so anything else is refused at
    // once.
    if (!j_.is_object()) fail("is not a line the editor knows");
  }
  int integer(const char* name, int lo, int hi) const {
    const json* v = find(name);
    if (!v->is_number_integer()) fail(RangeText(LineLabel(name), lo, hi));
    // Compared as 64 bits before it is narrowed: 4294967297 is refused instead of wrapping to 1.
    const int64_t n = v->get<int64_t>();
    if (n < lo || n > hi) fail(RangeText(LineLabel(name), lo, hi));
    return static_cast<int>(n);
  }
  // The fallback stands for a missing field; one that is present with a wrong type or range is
  // still refused.
  int integerOr(const char* name, int lo, int hi, int fallback) const {
    return j_.contains(name) ? integer(name, lo, hi) : fallback;
  }
  bool flag(const char* name) const {
    if (!j_.contains(name)) return false;
    if (!j_[name].is_boolean()) fail(LineLabel(name) + " is not true or false");
    return j_[name].get<bool>();
  }
  std::string text(const char* name) const {
    const json* v = find(name);
    if (!v->is_string()) fail(LineLabel(name) + " is not a text");
    return v->get<std::string>();
  }
  std::string textOr(const char* name, const std::string& fallback) const {
    return j_.contains(name) ? text(name) : fallback;
  }
  [[noreturn]] void fail(const std::string& what) const { throw BadRequest(where_ + ": " + what); }

 private:
  // Does not return null, since fail throws. The pointer is into j_ and lives as long as this
  // object.
  const json* find(const char* name) const {
    if (!j_.contains(name)) fail(LineLabel(name) + " is missing");
    return &j_[name];
  }
  // A copy, because MessageFromJson may hand over a temporary object that ends with the
  // declaration.
  json j_;
  std::string where_;
};

// A typed text in code page 437: at most 20 of the codes 32-175 but 127.
std::string LineText(const Fields& f, const std::string& utf8) {
  const std::string text = Utf8ToCp437(utf8);
  // An empty result for a text that was not empty is taken as a failed conversion.
  if (text.empty() && !utf8.empty()) f.fail("Text holds a character the fonts do not have");
  // Counted after the conversion, in characters: twenty "é" are 40 bytes of UTF-8 but pass as 20.
  if (text.size() > 20) f.fail("Text is longer than 20 characters");
  for (char c : text) {
    // Where char is signed, codes from 128 up would be negative without the cast and fail the test
    // for 32.
    const int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 175 || code == 127) f.fail("Text holds a character the fonts do not have");
  }
  return text;
}

void ReadTextLine(const Fields& f, const json& j, MessageLine& line) {
  auto& a = line.attr;
  const int justify = f.integer("justify", 1, 3);
  const int textColor = f.integer("textColor", 0, 15);
  const int screenColor = f.integer("screenColor", 0, 15);
  if (textColor == screenColor) f.fail("the text colour is the same as the screen colour");
  a[kJustify] = static_cast<int16_t>(justify);
  a[kTextColor] = static_cast<int16_t>(textColor);
  a[kScreenColor] = static_cast<int16_t>(screenColor);
  a[kSpeed] = static_cast<int16_t>(f.integer("speed", 1, 4));
  a[kFont] = static_cast<int16_t>(f.integer("font", 1, 5));
  a[kHeight] = static_cast<int16_t>(f.integerOr("height", 1, 2, 1));
  a[kUnderline] = f.flag("underline") ? 1 : 0;
  const std::string title = f.textOr("title", "none");
  if (title != "none" && title != "top" && title != "bottom") f.fail("Title is none, top or bottom");
  a[kTopTitle] = title == "top" ? 2 : 1;
  a[kBottomTitle] = title == "bottom" ? 2 : 1;
  a[kBlink] = f.flag("blink") ? 1 : 0;
  const std::string text = LineText(f, j.value("text", ""));
  if (text.starts_with("%%")) f.fail("Text may not begin with %% (that makes a command line)");
  // The text is justified and the formats are set before StoreLineLayout, which works on the
  // finished line.
  line.text = JustifyText(text, justify);
  StoreLineLayout(line);
}

// A command line replaces the text of a new line that the editor drew
// first (the line it was made on).
void MakeCommand(MessageLine& line, const std::string& command) {
  // The justification is still the master's here, as the line has had no formats of its own since
  // MessageFromJson filled it.
  line.text = JustifyText(line.text, line.attr[kJustify]);
  StoreLineLayout(line);
  MakeCommandLine(line, command);
}

// Makes one row from one JSON line; number counts from 1 and serves the refusals. Special kinds
// read just their own fields, so the row keeps the master's formats apart from what the Make
// functions change.
void ReadLine(const json& j, int number, MessageLine& line) {
  const Fields f(j, "Line " + std::to_string(number));
  const std::string kind = f.text("kind");
  if (kind == "text") {
    ReadTextLine(f, j, line);
  } else if (kind == "pause") {
    MakePauseLine(line, f.integer("seconds", 0, 999));
  } else if (kind == "clear") {
    MakeClearLine(line);
  } else if (kind == "effect") {
    // Read ahead of the seconds so that a bad effect is the one reported; C++ leaves the order of
    // a call's arguments open.
    const int effect = f.integer("effect", 1, 7);
    MakeCommand(line, EffectCommand(effect, f.integer("seconds", 1, 999)));
  } else if (kind == "wipe") {
    const std::string wipe = f.text("wipe");
    // The length is tested first, so wipe[0] is not read from an empty text.
    if (wipe.size() != 1 || wipe[0] < 'A' || wipe[0] > 'G') f.fail("Wipe is one of A to G");
    MakeCommand(line, WipeCommand(wipe[0], f.integer("color", 0, 15)));
  } else if (kind == "fadeIn" || kind == "fadeOut") {
    MakeCommand(line, FadeCommand(kind == "fadeIn"));
  } else if (kind == "command") {
    // The limit of 20 characters includes the "%%".
    const std::string text = LineText(f, f.text("text"));
    if (!text.starts_with("%%")) f.fail("a command text begins with %%");
    MakeCommand(line, text);
  } else {
    f.fail("Kind is text, pause, clear, effect, wipe, fadeIn, fadeOut or command");
  }
}

}  // namespace

json MessageToJson(const MessageBuffer& buffer, int lastRow) {
  const auto& m = buffer.master().attr;
  json out;
  out["master"] = {{"justify", Clamp(m[kJustify], 1, 3)}, {"textColor", m[kTextColor] & 15},
                   {"screenColor", m[kScreenColor] & 15}, {"speed", Clamp(m[kSpeed], 1, 4)},
                   {"font", Clamp(m[kFont], 1, 5)}};
  json lines = json::array();
  // A lastRow before the first line row gives an empty list, and one past the last row is cut to
  // it.
  for (int r = kFirstLineRow; r <= std::min(lastRow, kLastLineRow); ++r) lines.push_back(LineJson(buffer[r]));
  out["lines"] = std::move(lines);
  return out;
}

std::unique_ptr<MessageBuffer> MessageFromJson(const json& message) {
  if (!message.is_object()) throw BadRequest("the message is not a JSON object");
  auto buffer = std::make_unique<MessageBuffer>();
  // The master format as a new message's: config.dat's four values and
  // font, everything else reset.
  const Fields mf(message.contains("master") ? message["master"] : json::object(), "The master format");
  auto& m = buffer->master().attr;
  m[kJustify] = static_cast<int16_t>(mf.integerOr("justify", 1, 3, 1));
  m[kTextColor] = static_cast<int16_t>(mf.integerOr("textColor", 0, 15, 15));
  m[kScreenColor] = static_cast<int16_t>(mf.integerOr("screenColor", 0, 15, 0));
  // Tested after the defaults are in: a master with only "textColor": 0 is refused, because the
  // screen colour defaults to 0 as well.
  if (m[kTextColor] == m[kScreenColor]) mf.fail("the text colour is the same as the screen colour");
  m[kSpeed] = static_cast<int16_t>(mf.integerOr("speed", 1, 4, 1));
  m[kFont] = static_cast<int16_t>(mf.integerOr("font", 1, 5, 1));
  m[kHeight] = 1;
  m[kTopTitle] = 1;
  m[kBottomTitle] = 1;
  buffer->master().text = " ";
  const json& lines = message.contains("lines") ? message["lines"] : json::array();
  if (!lines.is_array()) throw BadRequest("lines is not a list");
  if (lines.size() > static_cast<size_t>(kMaxLines)) throw BadRequest("a message has at most 999 lines");
  // Has to come before the lines are read, since ReadLine relies on the master's formats being
  // there. The rows after the last line keep them too.
  for (int r = kFirstLineRow; r <= kFillerLastRow; ++r) buffer->rows[r].attr = m;
  for (size_t i = 0; i < lines.size(); ++i) ReadLine(lines[i], static_cast<int>(i) + 1, (*buffer)[kFirstLineRow + static_cast<int>(i)]);
  return buffer;
}

}  // namespace glowtype
