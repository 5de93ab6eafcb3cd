// Start and end of the program on the desktop: SDL's set-up, the clean-up
// that every way out runs, Ctrl-C and SIGTERM, failure reports.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/machine.h"
#include "platform/common/command_line.h"
#include "platform/common/player_folder.h"
#include "platform/common/seam_tape.h"
#include "platform/common/text_dump.h"
#include "platform/common/text_memory.h"
#include "platform/sdl/desktop_program.h"
#include "platform/sdl/sdl_machine.h"
#include "shared/run_time_error.h"

namespace {

volatile sig_atomic_t stopSignal = 0;
// An error's message box is up: the program waits in it, not at a wait point.
volatile sig_atomic_t boxShown = 0;
bool videoStarted = false;
bool ending = false;
pid_t programPid = 0;
// The program this machine runs, as its description says (taken at start).
const DesktopProgram* program = &DesktopProgramDescription();
// The text screen was made by the machine to show an error, not written by
// the game: it is not printed on standard output.
bool errorScreenOnly = false;
const char* programName = "";

constexpr int64_t kEndScreenNs = 10000000000;  // the game's last screen, at most

// A player at a terminal reads the last lines there; scripted terminal runs
// must not wait.
bool AtTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

int64_t EndScreenTimeout() {
  // For tests: a shorter wait, in seconds.
  if (const char* seconds = std::getenv("ECHO_MAZE_END_SCREEN_SECONDS")) {
    char* end = nullptr;
    double value = std::strtod(seconds, &end);
    if (end != seconds && value > 0 && value <= 3600) return static_cast<int64_t>(value * 1e9);
  }
  return kEndScreenNs;
}

void ClearForExit() {
  uint8_t* text = MachineTextMemory();
  for (int i = 0; i < kTextBytes; i += 2) {
    text[i] = ' ';
    text[i + 1] = 0x07;
  }
}

void OnStopSignal(int signalNumber) {
  // The second one does not wait, nor one that comes while the box waits
  // (the window is hidden and the sound off by then).
  if (stopSignal != 0 || boxShown != 0) _exit(128 + signalNumber);
  stopSignal = signalNumber;
}

// SDL shows the box from a process of its own on X11; it goes when the
// program goes, however the program ends.
void BoxEndsWithProgram() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != programPid) _exit(1);
}

void InstallSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a sleep ends at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::string settingsPath;

// Window closed (its size and fullscreen remembered), audio stopped, SDL gone.
void CleanUp() {
  SpeakerClose();
  DisplayClose();
  // A replay leaves the player's settings as they were.
  if (!TapeReplaying()) WriteSettingsIfChanged(settingsPath, CurrentSettings());
  GamepadStop();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted = false;
  SDL_Quit();
}

// An exit from elsewhere, such as Xlib's when the connection to the display
// breaks: only the sound is stopped. The window goes with the connection, and
// talking to a display that is gone would wait for it forever.
void CleanUpAtExit() {
  if (!ending) SpeakerClose();
}

// The game names its files bare, in the player's folder: the player is told
// where that is.
void NoteRunTimeErrorFile(int errorNumber, const char* file) {
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) std::snprintf(here, sizeof here, ".");
  const std::string path = file[0] == '/' ? file : std::string(here) + "/" + file;
  std::fprintf(stderr, "%s: %s: %s (the game's folder is %s)\n", ProgramName(), path.c_str(),
               RunTimeErrorText(errorNumber), here);
}

}  // namespace

void MachineStart(int argc, char** argv) {
  program = &DesktopProgramDescription();
  programName = CommandName(argc > 0 && argv != nullptr ? argv[0] : nullptr, program->appId);
  // Everything about the command line and the folder is settled before any
  // window opens.
  StartMachineRefreshes();
  settingsPath = program->takeCommandLine(argc, argv);
  // The window's class (X11) and app id (Wayland), which desktops match with
  // the program's menu entry (echo-maze.desktop, echo-maze-setup.desktop).
  const char* appId = program->appId;
  SDL_SetHint(SDL_HINT_APP_NAME, appId);
  setenv("SDL_VIDEO_X11_WMCLASS", appId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, 0);
  // The machine handles Ctrl-C and SIGTERM itself, at its wait points.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface goes to the window directly (MIT-SHM on X11), not
  // through a GPU texture, which on a software OpenGL costs a core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  InstallSignals();
  TextMemoryClear();
  DisplayStart();
  std::atexit(CleanUpAtExit);
  SetRunTimeErrorFileNote(NoteRunTimeErrorFile);
  if (program->textWindowAtStart && !TextDisplayOpen()) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), TextDisplayFailure());
    CleanUp();
    std::exit(1);
  }
}

const DesktopProgram& RunningProgram() { return *program; }

const char* ProgramName() { return programName[0] != '\0' ? programName : program->appId; }

void StartupFailure(const std::string& lines) {
  std::fprintf(stderr, "%s: %s\n", ProgramName(), lines.c_str());
  std::fflush(stderr);
  // From a menu nobody reads standard error. No window is open yet: SDL
  // shows the box on its own (and says nothing where there is no display).
  if (!isatty(STDIN_FILENO)) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, program->title, lines.c_str(), nullptr);
  }
  std::exit(1);
}

void CheckWindowClosed() {
  if (!program->closeEndsProgram || ending || !KeyboardCloseWasRequested()) return;
  // As "Zakończ i nie zapisuj": nothing written, the screen cleared.
  ClearForExit();
  MachineEndProgram(0);
}

bool VideoStarted() { return videoStarted; }

bool StartVideo() {
  if (videoStarted) return true;
  // Without a display SDL would fall back to its invisible offscreen driver;
  // the game wants a window someone can see (unless one asks for another
  // driver by SDL_VIDEODRIVER).
  // Wayland is tried only where a compositor is named: its library complains
  // on standard error otherwise.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER,
                std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  videoStarted = true;
  GamepadStart();
  return true;
}

void CheckStopSignal() {
  if (stopSignal != 0) MachineEndProgram(128 + stopSignal);
}

void MachineEndProgram(int exitCode) {
  // A stop signal while the last screen waits comes back here: it ends at once.
  if (!ending) {
    ending = true;
    std::fflush(stderr);
    ReplayControlsEnd();
    exitCode = TapeProgramEnds(exitCode, MachineTextMemory());
    const bool textShown = !DisplayInGraphics();
    if (program->showsLastTextScreen && textShown) {
      if (!errorScreenOnly) PrintTextScreen(MachineTextMemory(), stdout);
      std::fflush(stdout);
      if (!AtTerminal() && !KeyboardCloseWasRequested() && !TapeValidating() &&
          TextDisplayOpen()) {
        SpeakerClose();
        WaitAtEndScreen(EndScreenTimeout());
      }
    } else if (program->errorEndWaits && exitCode != 0 && !KeyboardCloseWasRequested()) {
      // A run-time error stays on the screen until the player has read it.
      WaitAtEndScreen(0);
    }
  }
  CleanUp();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exitCode);
}

// The installed programs are echo-maze and echo-maze-setup; the build tree
// runs its game with setup beside it.
const char* MachineSetupCommand() {
  return ShippedDataFolder().empty() ? "setup" : "echo-maze-setup";
}

void MachineReportFailure(const char* message) {
  // Validation has no window: the caller prints the message.
  if (TapeValidating()) return;
  if (program->failureBelowScreen) {
    // The window shows it below what the program drew, and waits at the end.
    PutFailureOnTextScreen(message, false);
    return;
  }
  // A player who started the game from a desktop sees no terminal: the
  // window's text screen shows the error (the game's own row, or the line of
  // a run-time error in play) until the end of the last screen's wait.
  if (!AtTerminal() && !KeyboardCloseWasRequested()) {
    if (DisplayInGraphics()) {
      SpeakerClose();
      MachineSetTextMode();
      errorScreenOnly = true;
      PutFailureOnTextScreen(message, true);
    }
    if (TextDisplayOpen()) return;
  }
  // Only where no window can show it: a message box.
  if (isatty(STDOUT_FILENO)) return;
  // The box waits for the player: a click in progress must not go on
  // sounding meanwhile, nor a frozen picture stay up (above the box, when
  // fullscreen). The window stays a graphics one, so no text is printed.
  SpeakerClose();
  if (DisplayOpen()) DisplayHide();
  programPid = getpid();
  pthread_atfork(nullptr, nullptr, BoxEndsWithProgram);
  boxShown = 1;
  // A stop asked for before the box is not lost in it.
  CheckStopSignal();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, program->title, message, nullptr);
  boxShown = 0;
}

size_t MachineLargestFreeBlock() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  size_t bytes = static_cast<size_t>(1) << 30;
  if (pages > 0 && pageSize > 0) bytes = static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
  return static_cast<size_t>(TapeValue(SeamEvent::kMemory, static_cast<int64_t>(bytes)));
}
