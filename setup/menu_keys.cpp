#include "setup/menu.h"

#include "shared/config.h"

namespace {

void StepDown(const MenuItem& item) {
  if (item.value == nullptr) return;
  uint16_t& value = gameConfig.*item.value;
  if (value > item.lowest) value = static_cast<uint16_t>(value - item.step);
}

void StepUp(const MenuItem& item) {
  if (item.value == nullptr) return;
  uint16_t& value = gameConfig.*item.value;
  if (value < item.highest) value = static_cast<uint16_t>(value + item.step);
}

}  // namespace

void ActOnMenuKey(SetupKey key) {
  const MenuItem& item = kMenuItems[menuSelection];
  if (IsExtended(key, kScanUp)) {
    menuSelection = static_cast<uint16_t>(menuSelection == 0 ? kMenuItemCount - 1 : menuSelection - 1);
  } else if (IsExtended(key, kScanDown)) {
    menuSelection = static_cast<uint16_t>(menuSelection == kMenuItemCount - 1 ? 0 : menuSelection + 1);
  } else if (IsExtended(key, kScanLeft)) {
    StepDown(item);
  } else if (IsExtended(key, kScanRight)) {
    StepUp(item);
  } else if (IsCharacter(key, kKeyEnter) && item.choose != nullptr) {
    item.choose();
  }
}
