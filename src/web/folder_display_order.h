// A display.txt at the top of the folder: the page's order to sleep or
// wake the screen from before each sign had its own in signs/NAME/. No sign
// obeys it there any more. The web program, which sees every sign's folder
// on the hub, hands it at its start to the folder's one sign; with more
// signs (or none) it would be an order to all of them at once, so it stays
// where it is, obeyed by none, and the reason is said.
#pragma once

#include <optional>
#include <string>

namespace glowtype {

// What became of the folder's display.txt, in a sentence for the log;
// nullopt when there is no such regular file.
std::optional<std::string> AdoptFolderDisplayOrder(const std::string& folder);

}  // namespace glowtype
