#include "setup/map_generator.h"
#include "setup/menu_texts.h"
#include "setup/setup_keys.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/console.h"
#include "shared/retrace.h"

namespace {

constexpr const char* kDifficultyPrompt = "Wybierz poziom trudności:";
// Erases the previous level name; as wide as the longest.
constexpr const char* kDifficultyBlank = "               ";
constexpr int kNameColumn = 47;  // right behind the prompt's colon
constexpr int kPromptRow = 9;

}  // namespace

void GenerateMaps() {
  ConsoleSetBackground(3);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');
  int difficulty = kDefaultDifficulty;
  char prompt[kMenuTextBytes];
  TextToCp852(kDifficultyPrompt, prompt, sizeof prompt);
  ConsoleGoto(22, kPromptRow);
  ConsoleWrite(prompt);
  ConsoleNewLine();
  for (;;) {
    WaitRetrace();
    ConsoleGoto(kNameColumn, kPromptRow);
    ConsoleWrite(kDifficultyBlank);
    ConsoleGoto(kNameColumn, kPromptRow);
    ConsoleWrite(MenuTexts[kFirstDifficultyText + difficulty]);
    SetupKey key = ReadSetupKey();
    if (IsCharacter(key, kKeyEsc)) return;
    if (IsExtended(key, kScanLeft) && difficulty > 0) --difficulty;
    if (IsExtended(key, kScanRight) && difficulty < kDifficultyCount - 1) ++difficulty;
    if (IsCharacter(key, kKeyEnter)) {
      WriteNewMaps(difficulty);
      return;
    }
  }
}
