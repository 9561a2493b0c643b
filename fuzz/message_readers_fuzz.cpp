// Feeds arbitrary bytes to every .MES reader. No input may crash a reader
// or make it index past its table; the full readers either throw DiskError
// or fill the buffer, and what they fill must write back into a file that
// the player's reader accepts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "message/message_parse.h"
#include "platform/disk_error.h"

using namespace glowtype;

namespace {

void CheckWholeReader(std::string_view bytes, bool editor) {
  auto buffer = std::make_unique<MessageBuffer>();
  int n = 0;
  try {
    n = editor ? ParseMessageForEditor(bytes, "FUZZ.MES", *buffer) : ParseMessageForPlayer(bytes, "FUZZ.MES", *buffer);
  } catch (const DiskError&) {
    return;
  }
  if (n < 6 || n > 1005) std::abort();
  for (int r = 0; r < kMessageRows; ++r)
    if ((*buffer)[r].text.size() > 20) std::abort();

  const std::string written = formatMessageFile(*buffer);
  auto back = std::make_unique<MessageBuffer>();
  const int n2 = ParseMessageForPlayer(written, "FUZZ.MES", *back);  // must not throw
  if (n2 != lastNonEmptyRow(*buffer)) std::abort();
  for (int r = kFirstLineRow; r <= n2; ++r)
    if ((*back)[r].text != (*buffer)[r].text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckWholeReader(bytes, true);
  CheckWholeReader(bytes, false);
  for (PreviewKind kind : {PreviewKind::Picker, PreviewKind::ShowStep1}) {
    std::array<PreviewRow, 37> rows{};
    const int last = ParseMessagePreview(bytes, kind, rows, {});
    if (last < 6 || last > (kind == PreviewKind::Picker ? 20 : 28)) std::abort();
  }
  return 0;
}
