#include "setup/setup_keys.h"

#include "shared/console.h"

uint8_t keyCode = 0;

SetupKey ReadSetupKey() {
  keyCode = ConsoleReadKey();
  if (keyCode != 0) return SetupKey{false, keyCode};
  keyCode = ConsoleReadKey();
  return SetupKey{true, keyCode};
}
