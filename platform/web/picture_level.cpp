// The level the game's picture shows, for the page's label of the picture
// (screen readers): the frame loop's observer tells the page whenever the
// level played changes; before the loop's first pass the picture is the
// title. The game's page only.
#include "game/play/frame_loop.h"
#include "game/play/game_state.h"
#include "platform/web/web_machine.h"

namespace {

int shownLevel = -1;

void ObserveLevel() {
  if (gameState.level == shownLevel) return;
  shownLevel = gameState.level;
  web_picture_level(shownLevel + 1);
}

// Set before main() runs; the game itself never sets the observer.
[[maybe_unused]] const bool observing = (frameObserver = ObserveLevel, true);

}  // namespace
