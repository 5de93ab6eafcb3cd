#include "setup/map_generator.h"
#include "setup/menu_texts.h"
#include "setup/setup_keys.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/console.h"
#include "shared/retrace.h"

namespace {

// Erases the previous level name; as wide as the longest.
constexpr const char* kDifficultyBlank = "               ";
constexpr int kNameColumn = 47;  // right behind the prompt's colon
constexpr int kPromptRow = kWindowFirstRow;

}  // namespace

void GenerateMaps() {
  ConsoleSetBackground(3);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');
  int difficulty = kDefaultDifficulty;
  ConsoleGoto(22, kPromptRow);
  WriteText(kDifficultyPrompt);
  ConsoleNewLine();
  for (;;) {
    WaitRetrace();
    ConsoleGoto(kNameColumn, kPromptRow);
    ConsoleWrite(kDifficultyBlank);
    ConsoleGoto(kNameColumn, kPromptRow);
    WriteText(kDifficultyNames[difficulty]);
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
