#include "setup/resolution_chooser.h"

#include <cstring>

#include "setup/menu_texts.h"
#include "setup/setup_keys.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/config.h"
#include "shared/console.h"
#include "shared/video_modes.h"

namespace {

constexpr int kCentreColumn = 41;
constexpr int kHeadingRow = 9;
constexpr int kFirstEntryRow = 10;
constexpr int kNoEntry = -1;

int CentredColumn(const char* text) {
  return kCentreColumn - static_cast<int>(std::strlen(text)) / 2;
}

// The entry of the configured mode; none for a mode that is not one of the
// five (possible only from a hand-made file).
int CurrentEntry() {
  for (int entry = 0; entry < kVideoModeCount; ++entry) {
    if (kVideoModeTable[entry].modeNumber == gameConfig.modeNumber) return entry;
  }
  return kNoEntry;
}

void DrawResolutionList(int cursor, int current) {
  ConsoleSetAttribute(0x30);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');
  const char* heading = MenuTexts[kResolutionHeadingText];
  ConsoleGoto(CentredColumn(heading), kHeadingRow);
  ConsoleWrite(heading);
  for (int entry = 0; entry < kVideoModeCount; ++entry) {
    const char* text = MenuTexts[kFirstResolutionText + entry];
    ConsoleGoto(CentredColumn(text), kFirstEntryRow + entry);
    ConsoleSetBackground(entry == cursor ? 7 : 3);
    ConsoleSetForeground(entry == current ? 1 : 0);
    ConsoleWrite(text);
  }
}

}  // namespace

void ChooseResolution() {
  int current = CurrentEntry();
  int cursor = 0;  // every opening starts on the first entry
  for (;;) {
    DrawResolutionList(cursor, current);
    SetupKey key = ReadSetupKey();
    if (IsExtended(key, kScanUp)) cursor = cursor == 0 ? kVideoModeCount - 1 : cursor - 1;
    if (IsExtended(key, kScanDown)) cursor = cursor == kVideoModeCount - 1 ? 0 : cursor + 1;
    if (IsCharacter(key, kKeyEnter)) break;
  }
  ConsoleSetAttribute(0x30);
  gameConfig.modeNumber = kVideoModeTable[cursor].modeNumber;
}
