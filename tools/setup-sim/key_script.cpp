#include "tools/setup-sim/key_script.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

struct NamedKey {
  const char* name;
  uint16_t key;
};

// What the BIOS keyboard service returns for these keys.
constexpr NamedKey kNamedKeys[] = {
    {"Up", 0x4800},       {"Down", 0x5000},     {"Left", 0x4B00},     {"Right", 0x4D00},
    {"GreyUp", 0x48E0},   {"GreyDown", 0x50E0}, {"GreyLeft", 0x4BE0}, {"GreyRight", 0x4DE0},
    {"Home", 0x4700},     {"End", 0x4F00},      {"PgUp", 0x4900},     {"PgDn", 0x5100},
    {"Ins", 0x5200},      {"Del", 0x5300},      {"Enter", 0x1C0D},    {"Esc", 0x011B},
    {"Space", 0x3920},    {"Tab", 0x0F09},      {"Backspace", 0x0E08}, {"F1", 0x3B00},
    {"F2", 0x3C00},       {"F3", 0x3D00},       {"F4", 0x3E00},       {"F5", 0x3F00},
    {"F6", 0x4000},       {"F7", 0x4100},       {"F8", 0x4200},       {"F9", 0x4300},
    {"F10", 0x4400},
};

// Set-1 scan codes of the character keys, row by row from scan code 02h.
constexpr const char* kKeyRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
constexpr uint8_t kRowFirstScan[] = {0x02, 0x10, 0x1E, 0x2C};

uint8_t ScanCodeOf(char character) {
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (int row = 0; row < 4; ++row) {
    const char* at = std::strchr(kKeyRows[row], lower);
    if (at != nullptr) return static_cast<uint8_t>(kRowFirstScan[row] + (at - kKeyRows[row]));
  }
  return 0;
}

bool LookUpKey(const std::string& name, uint16_t& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (strcasecmp(named.name, name.c_str()) == 0) {
      key = named.key;
      return true;
    }
  }
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
    key = static_cast<uint16_t>((ScanCodeOf(name[0]) << 8) | static_cast<uint8_t>(name[0]));
    return true;
  }
  if (name.size() > 2 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    char* end = nullptr;
    unsigned long value = std::strtoul(name.c_str() + 2, &end, 16);
    if (*end == '\0' && value <= 0xFFFF) {
      key = static_cast<uint16_t>(value);
      return true;
    }
  }
  return false;
}

bool ParseWord(const std::string& word, std::vector<ScriptStep>& steps, std::string& what) {
  std::string name = word;
  long count = 1;
  size_t star = word.find('*', 1);
  if (star != std::string::npos) {
    name = word.substr(0, star);
    char* end = nullptr;
    count = std::strtol(word.c_str() + star + 1, &end, 10);
    if (star + 1 == word.size() || *end != '\0' || count < 1 || count > 100000) {
      what = "bad repeat count in \"" + word + "\"";
      return false;
    }
  }
  if (strcasecmp(name.c_str(), "dump") == 0) {
    for (long i = 0; i < count; ++i) steps.push_back(ScriptStep{true, 0});
    return true;
  }
  uint16_t key = 0;
  if (!LookUpKey(name, key)) {
    what = "unknown key \"" + name + "\"";
    return false;
  }
  for (long i = 0; i < count; ++i) steps.push_back(ScriptStep{false, key});
  return true;
}

}  // namespace

bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      std::string what;
      if (!ParseWord(word, steps, what)) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
      }
    }
  }
  return true;
}

const char* KeyScriptHelp() {
  return "Key script: words separated by spaces or new lines; '#' starts a comment.\n"
         "  Up Down Left Right       arrow keys (as the BIOS gives them: 0, scan code)\n"
         "  GreyUp GreyDown ...      the separate arrows of an enhanced keyboard (E0h, scan code)\n"
         "  Enter Esc Space Tab Backspace Home End PgUp PgDn Ins Del F1..F10\n"
         "  a single character       that character's key, e.g. q 7 K (not '#')\n"
         "  0xSSCC                   a raw BIOS key: scan code SS, character code CC\n"
         "  dump                     show the screen when setup next waits for a key (a dump\n"
         "                           behind the key that ends setup is not taken)\n"
         "  WORD*N                   WORD repeated N times, e.g. Right*40\n"
         "Names are matched without regard to case.\n";
}
