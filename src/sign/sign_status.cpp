#include "sign/sign_status.h"

#include <cstdio>

#include "platform/disk_error.h"
#include "platform/png.h"

namespace glowtype {

namespace {

// The status file is written again after this long without a change.
constexpr double kRewriteSeconds = 60;
// A picture is taken this long after what it shows began (a message has
// drawn something), and by itself at most once in kPictureGapSeconds.
constexpr double kPictureDelaySeconds = 1;
constexpr double kPictureGapSeconds = 60;

double Since(double now, double then) {
  const double elapsed = now - then;
  return elapsed < 0 ? elapsed + 86400 : elapsed;  // midnight passed
}

// Writes a file for people looking on; the sign plays on without it. A
// failure is said once, and the write that works again after it.
void WriteFor(Files& files, const char* name, const std::string& bytes, bool& failing) {
  try {
    files.write(name, bytes);
    if (failing) std::fprintf(stderr, "glowtype: %s is written again\n", name);
    failing = false;
  } catch (const DiskError& error) {
    if (!failing) std::fprintf(stderr, "glowtype: cannot write %s: %s\n", name, error.what());
    failing = true;
  }
}

Files& Own(Machine& m, SignReport& r) { return r.folder ? *r.folder : m.files; }

void Write(Machine& m, SignReport& r, SignStatus status, double now) {
  r.writtenAt = now;
  status.sign = r.name;
  WriteFor(Own(m, r), kStatusFile, FormatSignStatus(status), r.statusFailing);
}

void TakePicture(Machine& m, SignReport& r) {
  WriteFor(Own(m, r), kScreenPictureFile, EncodeScreenPng(m.screen), r.pictureFailing);
}

}  // namespace

Place PlaceOf(const Activity& a) { return a.editing ? Place::Editor : a.place; }

void SetSignStatus(Machine& m, SignReport& r, SignStatus next) {
  const LocalTime now = m.host.localTime();
  const double clock = m.host.timer();
  next.display = r.display;
  const bool same = r.status && SameState(*r.status, next);
  if (same && next.state != SignState::Playing) return;
  const bool kept = r.status && r.status->state == next.state && r.status->show == next.show &&
                    r.status->message == next.message && next.state != SignState::Playing;
  next.since = kept ? r.status->since : now;
  next.updated = now;
  Write(m, r, next, clock);
  if (!r.status || SignStatusLine(*r.status) != SignStatusLine(next)) m.host.reportStatus(SignStatusLine(next));
  // A message that begins, or a change to black: the picture a moment later.
  if (next.state == SignState::Playing || next.state == SignState::Off || next.state == SignState::WaitingForFiles) {
    r.pictureWanted = true;
    r.pictureWantedAt = clock;
  }
  r.status = next;
}

void SetSignDisplay(Machine& m, SignReport& r, const DisplayInfo& display) {
  if (r.display == display) return;
  r.display = display;
  if (!r.status) return;
  SignStatus again = *r.status;
  again.display = display;
  again.updated = m.host.localTime();
  Write(m, r, again, m.host.timer());
  r.status = again;
}

void SignTick(Machine& m, SignReport& r, const Activity* activity, double now) {
  if (r.status && r.status->state == SignState::StoppedByKey && activity && PlaceOf(*activity) != r.status->screen) {
    SignStatus next = *r.status;
    next.screen = PlaceOf(*activity);
    SetSignStatus(m, r, next);
  } else if (r.status && Since(now, r.writtenAt) >= kRewriteSeconds) {
    SignStatus again = *r.status;
    again.updated = m.host.localTime();
    Write(m, r, again, now);
    r.status = again;
  }

  Files& own = Own(m, r);
  const bool requested = own.kind(kScreenRequestFile) != EntryKind::None;
  if (!requested) r.requestStuck = false;
  if (requested && !r.requestStuck) {
    TakePicture(m, r);
    try {
      own.remove(kScreenRequestFile);
    } catch (const DiskError&) {
      // A request that cannot be removed is answered once, not every
      // second for as long as it stays.
      r.requestStuck = true;
    }
  } else if (r.pictureWanted && Since(now, r.pictureWantedAt) >= kPictureDelaySeconds &&
             (r.pictureTakenAt < 0 || Since(now, r.pictureTakenAt) >= kPictureGapSeconds)) {
    TakePicture(m, r);
    r.pictureWanted = false;
    r.pictureTakenAt = now;
  }
}

}  // namespace glowtype
