// The readers' rules applied to the bytes of a message file, apart from
// opening it (so that they can be checked on any input).
#pragma once

#include <string_view>

#include "message/message_file.h"

namespace glowtype {

// The editor load and the player's reader; throw DiskError (naming
// fileName) for a line 1 below 6 or above 1005 or a file that ends early.
int ParseMessageForEditor(std::string_view bytes, std::string_view fileName, MessageBuffer& buffer);
int ParseMessageForPlayer(std::string_view bytes, std::string_view fileName, MessageBuffer& buffer);
// The previews; never throw.
int ParseMessagePreview(std::string_view bytes, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                        const std::function<bool()>& keyWaiting);

}  // namespace glowtype
