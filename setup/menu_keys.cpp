#include "setup/menu.h"

#include "setup/map_generator.h"
#include "setup/resolution_chooser.h"
#include "setup/run_setup.h"
#include "shared/config.h"

namespace {

constexpr uint16_t kLowestFrequency = 100;
constexpr uint16_t kHighestFrequency = 9000;
constexpr uint16_t kFrequencyStep = 25;
constexpr uint16_t kLowestInterval = 1;
constexpr uint16_t kHighestInterval = 100;

// The bounds are tested before the step: a value from the file that lies off
// the grid may end one step beyond a bound (110 goes to 85).
void StepDown() {
  if (menuSelection == kItemFrequency && gameConfig.beepFrequency > kLowestFrequency) {
    gameConfig.beepFrequency = static_cast<uint16_t>(gameConfig.beepFrequency - kFrequencyStep);
  } else if (menuSelection == kItemInterval && gameConfig.beepInterval > kLowestInterval) {
    gameConfig.beepInterval = static_cast<uint16_t>(gameConfig.beepInterval - 1);
  }
}

void StepUp() {
  if (menuSelection == kItemFrequency && gameConfig.beepFrequency < kHighestFrequency) {
    gameConfig.beepFrequency = static_cast<uint16_t>(gameConfig.beepFrequency + kFrequencyStep);
  } else if (menuSelection == kItemInterval && gameConfig.beepInterval < kHighestInterval) {
    gameConfig.beepInterval = static_cast<uint16_t>(gameConfig.beepInterval + 1);
  }
}

void ChooseItem() {
  switch (menuSelection) {
    case kItemGenerateMaps: GenerateMaps(); break;
    case kItemResolution: ChooseResolution(); break;
    case kItemQuit: LeaveSetup(false); break;
    case kItemSaveAndQuit: LeaveSetup(true); break;
    default: break;
  }
}

}  // namespace

void ActOnMenuKey(SetupKey key) {
  if (IsExtended(key, kScanUp)) {
    menuSelection = menuSelection == 0 ? kMenuItemCount - 1 : menuSelection - 1;
  } else if (IsExtended(key, kScanDown)) {
    menuSelection = menuSelection == kMenuItemCount - 1 ? 0 : menuSelection + 1;
  } else if (IsExtended(key, kScanLeft)) {
    StepDown();
  } else if (IsExtended(key, kScanRight)) {
    StepUp();
  } else if (IsCharacter(key, kKeyEnter)) {
    ChooseItem();
  }
}
