#include "setup/resolution_chooser.h"

#include "setup/menu_texts.h"
#include "setup/setup_keys.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/config.h"
#include "shared/console.h"

namespace {

constexpr int kHeadingRow = kWindowFirstRow;
constexpr int kFirstEntryRow = kHeadingRow + 1;
constexpr int kNoEntry = -1;

// The entry of the configured mode; none for a mode that is not in the
// table (possible only from a hand-made file).
int CurrentEntry() {
  for (int entry = 0; entry < kVideoModeCount; ++entry) {
    if (kVideoModeTable[entry].modeNumber == gameConfig.modeNumber) return entry;
  }
  return kNoEntry;
}

void DrawResolutionList(int cursor, int current) {
  ConsoleSetAttribute(0x30);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');
  WriteCentred(kResolutionHeading, kHeadingRow);
  for (int entry = 0; entry < kVideoModeCount; ++entry) {
    ConsoleSetBackground(entry == cursor ? 7 : 3);
    ConsoleSetForeground(entry == current ? 1 : 0);
    WriteCentred(ResolutionLabel(kVideoModeTable[entry]).c_str(), kFirstEntryRow + entry);
  }
}

}  // namespace

std::string ResolutionLabel(const VideoMode& mode) {
  return std::to_string(mode.width) + "X" + std::to_string(mode.height);
}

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
