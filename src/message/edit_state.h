// The message being made or changed, and what the editor, the picker and
// the save flow know about it.
#pragma once

#include "message/message_buffer.h"
#include "message/message_session.h"

namespace glowtype {

struct EditState {
  MessageBuffer message;
  MessageSession session;
};

}  // namespace glowtype
