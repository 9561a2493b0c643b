/*
 * Makes still pictures and animated previews through one queue, keyed by kind and content. Saved
 * and unsaved messages meet in stillOf once each has a buffer and a last row. Parsing is done
 * before the job is queued, so a DiskError for refused bytes reaches the caller directly.
 */
#include "web/message_renders.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "message/message_file.h"
#include "message/message_parse.h"
#include "web/thumbnail.h"

namespace glowtype {

namespace {

// The length, a dash and 16 hex digits. std::hash need only agree within one run of the program,
// so these keys are not for storing.
std::string Digest(const std::string& bytes) {
  char text[40];
  std::snprintf(text, sizeof text, "%zu-%016zx", bytes.size(), std::hash<std::string>{}(bytes));
  return text;
}

// Rounded down, so 12.9 reads "12 s" and the notice does not claim more than was played.
std::string Seconds(double s) { return std::to_string(static_cast<long long>(std::floor(s))) + " s"; }

}  // namespace

MessageRenders::MessageRenders(std::string folder, std::string dataDir, double cpuSeconds)
    : folder_(std::move(folder)), dataDir_(std::move(dataDir)), cpuSeconds_(cpuSeconds) {}

std::shared_ptr<const Rendered> MessageRenders::stillOf(const std::string& key, const std::string& slot,
                                                        std::shared_ptr<const MessageBuffer> message, int lastRow) {
  // The job shares ownership of the message, which may outlive the caller's pointer; this is held
  // bare, so the object must outlive the job.
  return queue_.get(key, slot, [this, message, lastRow] {
    const MessageStill s = MessageStillOf(*message, lastRow, {folder_, dataDir_}, cpuSeconds_);
    return Rendered{s.png,
                    s.cut ? "the picture is the one held longest in the first " + Seconds(s.seconds) +
                                " of the message: the rest would take too long to play"
                          : "",
                    s.lastLinesCleared ? "last-lines-cleared" : ""};
  });
}

std::shared_ptr<const Rendered> MessageRenders::still(const std::string& file, const std::string& bytes) {
  auto buffer = std::make_shared<MessageBuffer>();
  const int lastRow = ParseMessageForPlayer(bytes, file, *buffer);
  return stillOf("still:" + file + ":" + Digest(bytes), "", std::move(buffer), lastRow);
}

std::shared_ptr<const Rendered> MessageRenders::live(const MessageBuffer& message, const std::string& slot) {
  // Copied so that the job does not depend on the caller's buffer, which may change or go.
  auto copy = std::make_shared<MessageBuffer>(message);
  const int lastRow = lastNonEmptyRow(*copy);
  // The slot is not part of the key: the same lines from two sessions have the same key.
  const std::string key = "live:" + Digest(formatMessageFile(*copy));
  return stillOf(key, "live:" + slot, std::move(copy), lastRow);
}

std::shared_ptr<const Rendered> MessageRenders::preview(const std::string& file, const std::string& bytes) {
  {
    // Parsed for the refusal alone, then dropped; the job is given the file's name.
    auto buffer = std::make_unique<MessageBuffer>();
    ParseMessageForPlayer(bytes, file, *buffer);
  }
  return queue_.get("preview:" + file + ":" + Digest(bytes), "", [this, file] {
    PreviewBounds bounds;
    bounds.cpuSeconds = cpuSeconds_;
    const MessagePreview p = MessagePreviewGif(folder_, dataDir_, file, bounds);
    return Rendered{p.gif, p.cut ? "the preview shows the first " + Seconds(p.seconds) + " of the message" : "", ""};
  });
}

}  // namespace glowtype
