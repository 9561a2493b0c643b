// The pictures of messages the page asks for, made through one render
// queue: the still picture of a saved message, the live one of the lines
// being edited, and the animated preview. Each is named by what it is made
// from (its kind, the file's name and a digest of its bytes), so the same
// request is made once and kept; each stops at a bound of work, and then
// says how far it goes.
#pragma once

#include <memory>
#include <string>

#include "message/message_buffer.h"
#include "web/preview_gif.h"
#include "web/render_queue.h"

namespace glowtype {

class MessageRenders {
 public:
  // cpuSeconds: the processor time one render may take.
  MessageRenders(std::string folder, std::string dataDir, double cpuSeconds);

  // The still picture (PNG) of a message file's bytes. Throws DiskError
  // when the player refuses them.
  std::shared_ptr<const Rendered> still(const std::string& file, const std::string& bytes);
  // The still picture of unsaved lines; slot names the session, whose
  // waiting older picture this one replaces.
  std::shared_ptr<const Rendered> live(const MessageBuffer& message, const std::string& slot);
  // The animated preview (GIF) of a message file of the folder whose bytes
  // are these. Throws DiskError when the player refuses them.
  std::shared_ptr<const Rendered> preview(const std::string& file, const std::string& bytes);

  RenderQueue& queue() { return queue_; }

 private:
  std::shared_ptr<const Rendered> stillOf(const std::string& key, const std::string& slot,
                                          std::shared_ptr<const MessageBuffer> message, int lastRow);

  std::string folder_, dataDir_;
  double cpuSeconds_;
  RenderQueue queue_;
};

}  // namespace glowtype
