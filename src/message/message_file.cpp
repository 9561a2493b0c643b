/*
 * Joins the message format to the disk: a write formats the whole buffer first, and each reader
 * fetches the file whole before its parser sees a byte. The buffer is therefore still unchanged
 * when the read itself fails.
 */
#include "message/message_file.h"

#include "message/message_parse.h"

namespace glowtype {

namespace {

std::string FileName(std::string_view name) { return std::string(name) + ".MES"; }

std::string ReadMessageBytes(Files& files, std::string_view name) {
  return files.read(FileName(name), kMaxMessageFileBytes);
}

}  // namespace

void writeMessageFile(Files& files, const MessageBuffer& buffer, std::string_view name) {
  files.write(FileName(name), formatMessageFile(buffer));
}

int readMessageForEditor(Files& files, std::string_view name, MessageBuffer& buffer) {
  // The file name goes along only so that a DiskError can name the file.
  return ParseMessageForEditor(ReadMessageBytes(files, name), FileName(name), buffer);
}

int readMessageForPlayer(Files& files, std::string_view name, MessageBuffer& buffer) {
  return ParseMessageForPlayer(ReadMessageBytes(files, name), FileName(name), buffer);
}

int readMessagePreview(Files& files, std::string_view name, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                       const std::function<bool()>& keyWaiting) {
  return ParseMessagePreview(ReadMessageBytes(files, name), kind, rows, keyWaiting);
}

}  // namespace glowtype
