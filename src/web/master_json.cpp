/*
 * Carries one change of the master format through a message: JSON in, the editor's rule applied on
 * a MessageBuffer, JSON out. The item and its value are checked against kItems before the buffer
 * is built, and that table also ties the item's name to its flag and its master value.
 */
#include "web/master_json.h"

#include <string>

#include "editor/master_apply.h"
#include "web/message_json.h"

namespace glowtype {

using nlohmann::json;

json MasterAppliedJson(const json& body) {
  if (!body.is_object()) throw BadRequest("the master change is not a JSON object");
  const std::string item = body.value("item", "");
  // A missing value becomes null, which the check below refuses.
  const json& value = body.contains("value") ? body["value"] : json();
  if (!value.is_number_integer()) throw BadRequest("the master value is a whole number");
  const int v = value.get<int>();
  struct Item {
    const char* name;
    int lo, hi;
    bool ApplyFlags::*flag;  // nullptr: the master alone (the font)
    int MasterValues::*field;
  };
  static const Item kItems[] = {
      {"justify", 1, 3, &ApplyFlags::justify, &MasterValues::justify},
      {"speed", 1, 4, &ApplyFlags::speed, &MasterValues::speed},
      {"font", 1, 5, nullptr, &MasterValues::font},
      {"textColor", 0, 15, &ApplyFlags::textColor, &MasterValues::textColor},
      {"screenColor", 0, 15, &ApplyFlags::screenColor, &MasterValues::screenColor},
  };
  const Item* found = nullptr;
  for (const Item& i : kItems)
    if (item == i.name) found = &i;
  if (!found) throw BadRequest("the master item is justify, speed, font, textColor or screenColor");
  if (v < found->lo || v > found->hi) throw BadRequest(RangeText(std::string("Master ") + item, found->lo, found->hi));

  const auto buffer = MessageFromJson(body);
  const auto& a = buffer->master().attr;
  // Starts from the message's own master, so the one item named is all that differs.
  MasterValues values{a[kScreenColor], a[kTextColor], a[kJustify], a[kSpeed], a[kFont]};
  values.*found->field = v;
  ApplyFlags flags;
  // The font has no flag, so it is stored by hand further down.
  if (found->flag) flags.*found->flag = true;
  ApplyMasterFormat(*buffer, flags, values);
  // The master format takes the item whether or not the lines do.
  auto& master = buffer->master().attr;
  if (item == "font") master[kFont] = static_cast<int16_t>(v);
  const size_t lines = body.contains("lines") && body["lines"].is_array() ? body["lines"].size() : 0;
  // With 3 lines from row 7 the last row is 9; with none it is 6, and MessageToJson gives an empty
  // list.
  return MessageToJson(*buffer, kFirstLineRow + static_cast<int>(lines) - 1);
}

}  // namespace glowtype
