#include "toolkit/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ascii_case.h"

namespace glowtype {

namespace {

// Note number 1 is the C three octaves below middle C (261.63 Hz).
constexpr double kNoteOneHz = 261.6256 / 8;
constexpr int kMaxNote = 84;
constexpr int kMaxOctave = 6;

// Semitones of C D E F G A B above C, for the letters A to G.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

double NoteHz(int note) { return kNoteOneHz * std::pow(2.0, (note - 1) / 12.0); }

struct Player {
  Machine& m;
  std::string_view s;
  size_t pos = 0;
  int octave = 4;
  int length = 4;           // 1-64: a 1/length note
  int tempo = 120;          // quarter notes a minute
  double soundPart = 7.0 / 8;  // MN; ML 1, MS 3/4

  bool atEnd() const { return pos >= s.size(); }
  char peek() const { return atEnd() ? '\0' : AsciiUpper(s[pos]); }

  void skipBlanks() {
    while (!atEnd() && s[pos] == ' ') ++pos;
  }

  // A decimal number at the current place, or -1 when there is none.
  int number() {
    skipBlanks();
    if (atEnd() || !std::isdigit(static_cast<unsigned char>(s[pos]))) return -1;
    int v = 0;
    while (!atEnd() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      v = std::min(v * 10 + (s[pos] - '0'), 9999);
      ++pos;
    }
    return v;
  }

  // Each dot makes the note half as long again.
  double dots() {
    double factor = 1;
    for (;;) {
      skipBlanks();
      if (peek() != '.') return factor;
      factor *= 1.5;
      ++pos;
    }
  }

  double seconds(int len, double dotFactor) const { return 4.0 / len * 60.0 / tempo * dotFactor; }

  void sound(int note, int len, double dotFactor) {
    const double total = seconds(len, dotFactor);
    if (note <= 0) {
      m.host.tone(0, total);
      return;
    }
    const double on = total * soundPart;
    m.host.tone(NoteHz(note), on);
    if (total - on > 0) m.host.tone(0, total - on);
  }

  void note(int letter) {
    int semitone = kLetterSemitone[letter - 'A'];
    skipBlanks();
    if (peek() == '#' || peek() == '+') {
      ++semitone;
      ++pos;
    } else if (peek() == '-') {
      --semitone;
      ++pos;
    }
    const int len = number();
    const double dotFactor = dots();
    // A sharp B or a flat C crosses into the next or the previous octave.
    const int n = std::clamp(octave * 12 + semitone + 1, 1, kMaxNote);
    sound(n, len >= 1 ? std::min(len, 64) : length, dotFactor);
  }

  void run() {
    while (!atEnd()) {
      const char c = peek();
      ++pos;
      if (c >= 'A' && c <= 'G') {
        note(c);
      } else if (c == 'L') {
        if (const int v = number(); v >= 1) length = std::min(v, 64);
      } else if (c == 'O') {
        if (const int v = number(); v >= 0) octave = std::min(v, kMaxOctave);
      } else if (c == 'T') {
        if (const int v = number(); v >= 0) tempo = std::clamp(v, 32, 255);
      } else if (c == 'N') {
        const int v = number();
        if (v >= 0) sound(std::min(v, kMaxNote), length, dots());
      } else if (c == 'P') {
        const int v = number();
        const double dotFactor = dots();
        m.host.tone(0, seconds(v >= 1 ? std::min(v, 64) : length, dotFactor));
      } else if (c == '<') {
        octave = std::max(octave - 1, 0);
      } else if (c == '>') {
        octave = std::min(octave + 1, kMaxOctave);
      } else if (c == 'M') {
        const char style = peek();
        if (style == 'N') soundPart = 7.0 / 8;
        if (style == 'L') soundPart = 1.0;
        if (style == 'S') soundPart = 3.0 / 4;
        // MF and MB (foreground, background) change nothing here: the
        // tune always plays to its end before PlayMusic returns.
        if (style == 'N' || style == 'L' || style == 'S' || style == 'F' || style == 'B') ++pos;
      }
      // Anything else (blanks, stray characters) is passed over.
    }
  }
};

}  // namespace

void PlayMusic(Machine& m, std::string_view music) { Player{m, music}.run(); }

}  // namespace glowtype
