/*
 * Parses the text of a key script into ScriptLine records, one for each timed event. The text is
 * cut into lines, stripped of comments and split into words; a line is then either a setting,
 * which changes the state carried to later lines, or a moment followed by an action. Key names are
 * resolved and the repeat setting copied during parsing, so a finished record doesn't depend on
 * the settings any more. The first bad line ends the parse, and the records before it stay in the
 * list.
 */
#include "tools/game-sim/key_script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

// The settings in force, carried from line to line. A repeatEvery of 0 means no automatic repeat.
struct ParseState {
  bool greyArrows;
  uint64_t repeatEvery = 0;
  uint64_t repeatDelay = 0;
};

// Takes digits alone, which shuts out the signs and blanks strtoull would accept. The limit of 18
// digits keeps the value below 10^18, well inside 64 bits, so no overflow test is needed.
bool ParseNumber(const std::string& text, uint64_t& value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  if (text.size() > 18) return false;
  value = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

// Accepts one or two hex digits with or without 0x: "1D" and "0x1D" both give 0x1D. A bare "0x"
// keeps its x and fails the digit test.
bool ParseHexByte(std::string text, uint8_t& byte) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
  if (text.empty() || text.size() > 2) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  byte = static_cast<uint8_t>(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

// "N" or "" (then 0) after a prefix such as "play" or "+".
bool ParseOffset(const std::string& text, uint64_t& offset) {
  if (text.empty()) {
    offset = 0;
    return true;
  }
  // Without the plus sign "play5" is refused; "play+5" leaves "+5" here and gives 5.
  if (text[0] != '+') return false;
  return ParseNumber(text.substr(1), offset);
}

// Relies on a word that isn't empty, which splitting at white space ensures. A failed call may
// already have set the anchor, but ParseLine then drops the record.
bool ParseWhen(const std::string& word, ScriptLine& line) {
  if (word[0] == '@') {
    line.anchor = ScriptAnchor::kAbsolute;
    return ParseNumber(word.substr(1), line.offset);
  }
  if (word[0] == '+') {
    line.anchor = ScriptAnchor::kPrevious;
    return ParseNumber(word.substr(1), line.offset);
  }
  // Case is ignored for the moment alone: "PLAY+2" works, while settings and actions are compared
  // as written.
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("play", 0) == 0) {
    line.anchor = ScriptAnchor::kPlay;
    return ParseOffset(lower.substr(4), line.offset);
  }
  if (lower.rfind("frame:", 0) == 0) {
    line.anchor = ScriptAnchor::kFrame;
    std::string rest = lower.substr(6);
    size_t plus = rest.find('+');
    uint64_t frame = 0;
    // With "frame:21+30" the plus is at index 2 of the rest, giving frame 21 and offset 30.
    // Without a plus, substr takes the whole rest.
    if (!ParseNumber(rest.substr(0, plus), frame) || frame > 0x7FFFFFFF) return false;
    line.frame = static_cast<int64_t>(frame);
    return ParseOffset(plus == std::string::npos ? "" : rest.substr(plus), line.offset);
  }
  return false;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(int lineNumber, const std::string& what, std::string& error) {
  error = "line " + std::to_string(lineNumber) + ": " + what;
  return false;
}

// Handles one line whose comment is already gone; an empty one succeeds without a record. Records
// are appended only after the whole line has passed, so a line with an error never leaves half an
// event behind.
bool ParseLine(const std::string& text, int lineNumber, ParseState& state,
               std::vector<ScriptLine>& lines, std::string& error) {
  std::istringstream words(text);
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  if (w.empty()) return true;

  // Settings that hold for the lines after them.
  if (w[0] == "grey") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
      return Fail(lineNumber, "grey takes on or off", error);
    }
    state.greyArrows = w[1] == "on";
    return true;
  }
  if (w[0] == "repeat") {
    if (w.size() == 2 && w[1] == "off") {
      // The old delay may stay, as the interval of 0 is what marks the repeat as off.
      state.repeatEvery = 0;
      return true;
    }
    uint64_t every = 0, delay = 0;
    // Zero is refused because it already stands for off.
    if (w.size() < 2 || w.size() > 3 || !ParseNumber(w[1], every) || every == 0 ||
        (w.size() == 3 && (!ParseNumber(w[2], delay) || delay == 0))) {
      return Fail(lineNumber, "repeat takes EVERY [DELAY] (refreshes, at least 1) or off", error);
    }
    state.repeatEvery = every;
    // "repeat 2 15" waits 15 refreshes and then repeats every 2; "repeat 2" waits 2 as well.
    state.repeatDelay = w.size() == 3 ? delay : every;
    return true;
  }

  ScriptLine line;
  line.lineNumber = lineNumber;
  if (!ParseWhen(w[0], line)) {
    return Fail(lineNumber, "'" + w[0] + "' is not a moment (@N, +N, play[+N], frame:F[+N])",
                error);
  }
  if (w.size() < 2) return Fail(lineNumber, "no action after the moment", error);
  const std::string& verb = w[1];
  // Index of the first key name: 2 after most verbs, 3 after hold, whose count comes in between.
  size_t first = 2;
  if (verb == "press" || verb == "down") {
    line.action = ScriptAction::kPress;
  } else if (verb == "release" || verb == "up") {
    line.action = ScriptAction::kRelease;
  } else if (verb == "tap" || verb == "hold") {
    line.action = ScriptAction::kHold;
    // A tap is a hold of one refresh, so both share one action.
    line.holdRefreshes = 1;
    if (verb == "hold") {
      if (w.size() < 4 || !ParseNumber(w[2], line.holdRefreshes) || line.holdRefreshes == 0) {
        return Fail(lineNumber, "hold takes REFRESHES (at least 1) and keys", error);
      }
      first = 3;
    }
  } else if (verb == "byte" || verb == "bytes") {
    line.action = ScriptAction::kBytes;
    for (size_t i = 2; i < w.size(); ++i) {
      uint8_t byte = 0;
      if (!ParseHexByte(w[i], byte)) return Fail(lineNumber, "'" + w[i] + "' is not a hex byte", error);
      line.bytes.push_back(byte);
    }
    if (line.bytes.empty()) return Fail(lineNumber, "no bytes", error);
    // Bytes and pictures leave early: they have no key names to look up and take no repeat
    // setting.
    lines.push_back(line);
    return true;
  } else if (verb == "picture") {
    line.action = ScriptAction::kPicture;
    // White space separates words, so a file name can't contain any.
    if (w.size() != 3) return Fail(lineNumber, "picture takes one file name", error);
    line.path = w[2];
    lines.push_back(line);
    return true;
  } else {
    return Fail(lineNumber, "unknown action '" + verb + "'", error);
  }
  for (size_t i = first; i < w.size(); ++i) {
    KeyCode key{};
    // Uses the grey setting as it stands at this line; a later "grey on" doesn't reach back.
    if (!LookUpKey(w[i], state.greyArrows, key)) {
      return Fail(lineNumber, "unknown key '" + w[i] + "'", error);
    }
    line.keys.push_back(key);
  }
  if (line.keys.empty()) return Fail(lineNumber, "no keys", error);
  line.repeatEvery = state.repeatEvery;
  line.repeatDelay = state.repeatDelay;
  lines.push_back(line);
  return true;
}

}  // namespace

bool ParseKeyScript(const std::string& text, bool greyArrows, std::vector<ScriptLine>& lines,
                    std::string& error) {
  ParseState state{greyArrows};
  int lineNumber = 1;
  std::string current;
  // Runs one step past the end, where a made-up newline closes the last line even if the text
  // doesn't end in one.
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : '\n';
    if (c == '\n' || c == ';') {
      size_t hash = current.find('#');
      // The cut at ';' comes before this, so a semicolon ends a comment too and the words after it
      // are parsed as a new line.
      if (hash != std::string::npos) current.erase(hash);
      if (!ParseLine(current, lineNumber, state, lines, error)) return false;
      current.clear();
      ++lineNumber;
    } else {
      current += c;
    }
  }
  return true;
}

// Written by hand beside ParseWhen and ParseLine, so a new moment, action or setting needs its
// entry here too.
const char* KeyScriptHelp() {
  return
      "Key script: one line per event ('#' starts a comment; ';' also ends a line):\n"
      "  MOMENT ACTION [ARGUMENTS]\n"
      "MOMENT (refreshes are 1/60 s of virtual time, numbered from 1):\n"
      "  @N          at refresh N\n"
      "  +N          N refreshes after the moment of the previous timed line\n"
      "  play[+N]    N refreshes after the frame loop begins (keys at play or\n"
      "              play+0 are held in the first frame)\n"
      "  frame:F[+N] N refreshes after F frames of play have been completed (the\n"
      "              trace line with frameCount F); keys at +0 act from the next\n"
      "              frame on\n"
      "ACTION:\n"
      "  press KEY...        make codes (alias: down)\n"
      "  release KEY...      break codes (alias: up)\n"
      "  tap KEY...          press, and release one refresh later\n"
      "  hold N KEY...       press, and release N refreshes later\n"
      "  byte XX...          raw bytes in hex (alias: bytes)\n"
      "  picture FILE        PNG of the display at that moment\n"
      "SETTINGS (no moment; they hold for the lines below them):\n"
      "  grey on|off         arrows and cursor block sent as grey keys (E0h prefix)\n"
      "  repeat EVERY [DELAY] automatic repeat of keys pressed below: the make code\n"
      "                      again DELAY refreshes after the press (default EVERY),\n"
      "                      then every EVERY refreshes until the release\n"
      "  repeat off\n"
      "The title screen waits from refresh 111 on (its animation takes 111\n"
      "refreshes); the loading screen and the fade take 65 more after the key.\n";
}
