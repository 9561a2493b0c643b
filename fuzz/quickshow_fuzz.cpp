// fileconf.dat: any bytes either fail to read with DiskError or give a
// saved QuickShow that Step 6 can describe, whose intermission runs (and
// stops at a waiting key), and that writes back into a file read again as
// the same show.
#include <cstdlib>

#include "fuzz_machine.h"
#include "show/quickshow_file.h"
#include "show/run_show.h"
#include "show/show_steps.h"

using namespace glowtype;

namespace {

bool SameSettings(const ShowSettings& a, const ShowSettings& b) {
  return a.repeatMode == b.repeatMode && a.displayOrder == b.displayOrder && a.messageCount == b.messageCount &&
         a.timesToShow == b.timesToShow && a.timedHours == b.timedHours && a.timedMinutes == b.timedMinutes &&
         a.delayMinutes == b.delayMinutes && a.delaySeconds == b.delaySeconds &&
         a.intermissionType == b.intermissionType;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzMachine& f = fuzz::Shared();
  Glowtype& g = f.g;
  f.put(kQuickShowFile, fuzz::Bytes(data, size));
  try {
    loadQuickShow(f.files, g.show, g.showList);
  } catch (const DiskError&) {
    return 0;
  }
  if (g.showList.size() != static_cast<size_t>(g.show.messageCount) + 1) std::abort();

  (void)RepeatSummary(g.show);
  (void)IntermissionName(g.show.intermissionType);
  (void)TimedShowSeconds(g.show);
  f.host.typeKey("x");
  (void)RunIntermission(g);
  while (!f.host.pollKey().empty()) {
  }

  const ShowSettings settings = g.show;
  const ShowList list = g.showList;
  saveQuickShow(f.files, settings, list);
  loadQuickShow(f.files, g.show, g.showList);
  if (!SameSettings(settings, g.show) || list != g.showList) std::abort();
  return 0;
}
