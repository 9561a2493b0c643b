#include "message/message_file.h"

#include "message/message_parse.h"

namespace glowtype {

namespace {

std::string FileName(std::string_view name) { return std::string(name) + ".MES"; }

}  // namespace

void writeMessageFile(Files& files, const MessageBuffer& buffer, std::string_view name) {
  files.write(FileName(name), formatMessageFile(buffer));
}

int readMessageForEditor(Files& files, std::string_view name, MessageBuffer& buffer) {
  return ParseMessageForEditor(files.read(FileName(name)), FileName(name), buffer);
}

int readMessageForPlayer(Files& files, std::string_view name, MessageBuffer& buffer) {
  return ParseMessageForPlayer(files.read(FileName(name)), FileName(name), buffer);
}

int readMessagePreview(Files& files, std::string_view name, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                       const std::function<bool()>& keyWaiting) {
  return ParseMessagePreview(files.read(FileName(name)), kind, rows, keyWaiting);
}

}  // namespace glowtype
