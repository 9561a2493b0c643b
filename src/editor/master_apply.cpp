/*
 * Writes the master format's values into the attributes of a message's rows. ApplyMasterFormat
 * resets the two boundary rows whatever the flags say, then runs the numbered lines and the master
 * row through ApplyToRow, which touches only flagged items and spares PAUSE and command lines some
 * of them. Of these rows, only the numbered lines have their text re-justified.
 */
#include "editor/master_apply.h"

#include "editor/line_rules.h"

namespace glowtype {

namespace {

void ApplyToRow(MessageLine& line, const ApplyFlags& f, const MasterValues& v, bool isMaster) {
  auto& a = line.attr;
  // The master format itself takes the values without the line tests.
  const bool notPause = isMaster || a[kPauseLine] == 0;
  if (f.screenColor && notPause) a[kScreenColor] = static_cast<int16_t>(v.screenColor);
  if (f.textColor && notPause) a[kTextColor] = static_cast<int16_t>(v.textColor);
  if (f.underlineOff) a[kUnderline] = 0;
  if (f.justify && notPause && (isMaster || !line.isCommand())) {
    a[kJustify] = static_cast<int16_t>(v.justify);
    if (!isMaster && !IsOnlyPads(line.text)) ReJustifyLine(line, v.justify);
  }
  if (f.normalSize) a[kHeight] = 1;
  if (f.speed && notPause) a[kSpeed] = static_cast<int16_t>(v.speed);
  // At i = 0 this clears the PAUSE mark itself, so the test above has to be read first: a PAUSE
  // line keeps its colours even when the same pass unmarks it.
  for (int i = 0; i < 8; ++i)
    if (f.specialReset[static_cast<size_t>(i)]) a[kPauseLine + i] = 0;
  if (f.titleReset[0]) a[kTopTitle] = 1;
  if (f.titleReset[1]) a[kBottomTitle] = 1;
  if (f.font) a[kFont] = static_cast<int16_t>(v.font);
}

}  // namespace

ApplyFlags ApplyFlags::All() {
  ApplyFlags f;
  f.screenColor = f.textColor = f.justify = f.speed = true;
  f.underlineOff = f.normalSize = true;
  f.specialReset.fill(true);
  f.titleReset.fill(true);
  f.font = true;
  return f;
}

void ApplyMasterFormat(MessageBuffer& buffer, const ApplyFlags& flags, const MasterValues& v) {
  for (int row : {kFirstLineRow - 1, kFillerFirstRow}) {
    auto& a = buffer[row].attr;
    for (int i = 1; i <= 14; ++i) a[i] = 0;
    a[kJustify] = 1;
    a[kHeight] = 1;
    a[kSpeed] = static_cast<int16_t>(v.speed);
    a[kTopTitle] = 1;
    a[kBottomTitle] = 1;
    a[kFont] = static_cast<int16_t>(v.font);
  }
  for (int r = kFirstLineRow; r <= kLastLineRow; ++r) ApplyToRow(buffer[r], flags, v, false);
  ApplyToRow(buffer.master(), flags, v, true);
}

}  // namespace glowtype
