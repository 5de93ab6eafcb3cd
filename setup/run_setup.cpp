#include "setup/run_setup.h"

#include "machine/machine.h"
#include "setup/menu.h"
#include "setup/random.h"
#include "setup/setup_keys.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/config.h"
#include "shared/console.h"
#include "shared/retrace.h"

void RunSetup() {
  SeedRandomFromTimeOfDay();
  HideCursor();
  ConsoleClear();
  DrawStaticScreen();
  ReadConfigFile("vesk.cfg");
  menuSelection = 0;
  for (;;) {
    DrawMenuFrame();
    ActOnMenuKey(ReadSetupKey());
    WaitRetrace();
  }
}

void LeaveSetup(bool save) {
  if (save) WriteConfig();
  ConsoleSetAttribute(0x07);
  ConsoleClear();
  ShowCursor();
  MachineEndProgram(0);
}

void QuitWithoutSaving() { LeaveSetup(false); }

void SaveAndQuit() { LeaveSetup(true); }
