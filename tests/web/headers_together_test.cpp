// The status file and the colour names are defined once: the sign's and
// the web's headers, and the editor's and the setup screen's, go into one
// file together.
#include <gtest/gtest.h>

#include "editor/line_rules.h"
#include "setup/setup_rules.h"
#include "sign/status_file.h"
#include "web/show_json.h"

namespace glowtype {
namespace {

TEST(HeadersTogether, OneStatusFileAndOneTableOfColourNames) {
  EXPECT_STREQ(kStatusFile, "status.txt");
  EXPECT_EQ(ColorName(13), "Lt-Magenta");
  EXPECT_EQ(PanelColorName(13), ColorName(13));
}

}  // namespace
}  // namespace glowtype
