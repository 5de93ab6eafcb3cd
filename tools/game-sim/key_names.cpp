/*
 * Translates key names into scan codes for the key script. A one-character name is worked out from
 * the digit and letter rows; other names are looked for in a table, without regard to case. The
 * caller's greyArrows flag changes the result just for the names marked as having a twin on the
 * cursor block. Nothing is stored between calls.
 */
#include "tools/game-sim/key_names.h"

#include <cctype>

namespace {

// One spelling of a key. Several entries may share a code, as Enter and Return do.
struct NamedKey {
  const char* name;
  uint8_t code;
  bool extended;
  bool cursorBlock;  // has an E0h twin on the grey cursor block
};

// Searched from the top, so the order has no meaning while the names differ. The plain cursor
// names stand for the numeric pad and turn grey on request; the names starting with Grey are
// extended whatever the flag says.
constexpr NamedKey kKeys[] = {
    {"Esc", 0x01, false, false},       {"Escape", 0x01, false, false},
    {"Minus", 0x0C, false, false},     {"Equals", 0x0D, false, false},
    {"Backspace", 0x0E, false, false}, {"Tab", 0x0F, false, false},
    {"LeftBracket", 0x1A, false, false}, {"RightBracket", 0x1B, false, false},
    {"Enter", 0x1C, false, false},     {"Return", 0x1C, false, false},
    {"Ctrl", 0x1D, false, false},      {"LeftCtrl", 0x1D, false, false},
    {"Semicolon", 0x27, false, false}, {"Quote", 0x28, false, false},
    {"Backquote", 0x29, false, false}, {"Shift", 0x2A, false, false},
    {"LeftShift", 0x2A, false, false}, {"Backslash", 0x2B, false, false},
    {"Comma", 0x33, false, false},     {"Period", 0x34, false, false},
    {"Slash", 0x35, false, false},     {"RightShift", 0x36, false, false},
    {"KpStar", 0x37, false, false},    {"Alt", 0x38, false, false},
    {"LeftAlt", 0x38, false, false},   {"Space", 0x39, false, false},
    {"CapsLock", 0x3A, false, false},  {"F1", 0x3B, false, false},
    {"F2", 0x3C, false, false},        {"F3", 0x3D, false, false},
    {"F4", 0x3E, false, false},        {"F5", 0x3F, false, false},
    {"F6", 0x40, false, false},        {"F7", 0x41, false, false},
    {"F8", 0x42, false, false},        {"F9", 0x43, false, false},
    {"F10", 0x44, false, false},       {"NumLock", 0x45, false, false},
    {"ScrollLock", 0x46, false, false}, {"Home", 0x47, false, true},
    {"Up", 0x48, false, true},         {"PageUp", 0x49, false, true},
    {"PgUp", 0x49, false, true},       {"KpMinus", 0x4A, false, false},
    {"Left", 0x4B, false, true},       {"Kp5", 0x4C, false, false},
    {"Right", 0x4D, false, true},      {"KpPlus", 0x4E, false, false},
    {"End", 0x4F, false, true},        {"Down", 0x50, false, true},
    {"PageDown", 0x51, false, true},   {"PgDn", 0x51, false, true},
    {"Insert", 0x52, false, true},     {"Ins", 0x52, false, true},
    {"Delete", 0x53, false, true},     {"Del", 0x53, false, true},
    {"F11", 0x57, false, false},       {"F12", 0x58, false, false},
    {"GreyHome", 0x47, true, false},   {"GreyUp", 0x48, true, false},
    {"GreyPageUp", 0x49, true, false}, {"GreyLeft", 0x4B, true, false},
    {"GreyRight", 0x4D, true, false},  {"GreyEnd", 0x4F, true, false},
    {"GreyDown", 0x50, true, false},   {"GreyPageDown", 0x51, true, false},
    {"GreyInsert", 0x52, true, false}, {"GreyDelete", 0x53, true, false},
    {"KpEnter", 0x1C, true, false},    {"GreyEnter", 0x1C, true, false},
    {"RightCtrl", 0x1D, true, false},  {"RightAlt", 0x38, true, false},
    {"KpSlash", 0x35, true, false},
};

// Letters and digits in the order of their codes.
constexpr const char* kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Code of the first letter in each row; the others follow without gaps. S is at index 1 of the
// second row, so 0x1E + 1 = 0x1F. Both arrays must keep the same number of rows, which the loop in
// LookUpKey has as a literal 3.
constexpr uint8_t kLetterRowStart[] = {0x10, 0x1E, 0x2C};

// Walks the table name and stops at the first difference or when b runs out; the final length test
// then refuses a b that merely begins with a, such as "Upper" for "Up". The casts matter because
// tolower is undefined for negative char values.
bool SameName(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size() || std::tolower(static_cast<unsigned char>(a[i])) !=
                             std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == b.size();
}

}  // namespace

bool LookUpKey(const std::string& name, bool greyArrows, KeyCode& key) {
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= '1' && c <= '9') {
      // The codes rise from 1 to 9: '7' gives 0x02 + 6 = 0x08.
      key = KeyCode{static_cast<uint8_t>(0x02 + (c - '1')), false};
      return true;
    }
    // Zero follows nine in code order, so it can't share the formula above: 9 gives 0x0A and 0
    // gives 0x0B.
    if (c == '0') {
      key = KeyCode{0x0B, false};
      return true;
    }
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; kLetterRows[row][i] != '\0'; ++i) {
        if (kLetterRows[row][i] == c) {
          key = KeyCode{static_cast<uint8_t>(kLetterRowStart[row] + i), false};
          return true;
        }
      }
    }
  }
  for (const NamedKey& named : kKeys) {
    if (SameName(named.name, name)) {
      // With greyArrows "Up" becomes 0x48 with the prefix, while "Kp5" stays as it is because it
      // isn't marked cursorBlock.
      key = KeyCode{named.code, named.extended || (greyArrows && named.cursorBlock)};
      return true;
    }
  }
  // key is left untouched here.
  return false;
}

// Kept by hand beside the table, so a new key has to be entered in both. Second spellings such as
// Escape, Return, PgUp and Del are accepted but not listed.
const char* KeyNamesHelp() {
  return "  Esc Enter Space Tab Backspace Shift RightShift Ctrl RightCtrl Alt RightAlt\n"
         "  CapsLock NumLock ScrollLock F1..F12 A..Z 0..9 Minus Equals LeftBracket\n"
         "  RightBracket Semicolon Quote Backquote Backslash Comma Period Slash\n"
         "  Up Down Left Right Home End PageUp PageDown Insert Delete (numeric pad;\n"
         "  the grey keys with 'grey on' or --grey-arrows), GreyUp GreyDown GreyLeft\n"
         "  GreyRight GreyHome GreyEnd GreyPageUp GreyPageDown GreyInsert GreyDelete\n"
         "  KpEnter KpSlash KpStar KpMinus KpPlus Kp5. Names ignore letter case.\n";
}
