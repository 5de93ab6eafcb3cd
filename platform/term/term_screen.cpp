#include "platform/term/term_screen.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "machine/machine.h"
#include "platform/term/term_signals.h"
#include "shared/cp852.h"

namespace {

// The time curses waits after Esc for the rest of an arrow's sequence. Long
// enough for a terminal's burst, short enough that Esc feels immediate.
constexpr int kEscDelayMs = 25;

SCREEN* terminalScreen = nullptr;
bool screenOpen = false;

// What the terminal shows now; for the text screen, a copy of the cells on
// show, to send only the ones that changed.
enum class Showing { kNothingKnown, kSizeMessage, kTextScreen };
Showing showing = Showing::kNothingKnown;
uint8_t shown[kTextBytes];

// Colour pairs are handed out as attributes first appear; setup uses a
// handful, far fewer than any colour terminal offers.
short pairOfAttribute[128];
short nextPair = 1;
bool coloursBright = false;  // colours 8-15 are the bright variants

// The PC's colour numbers (black, blue, green, cyan, red, magenta, brown,
// light grey) as curses colours.
constexpr short kCursesOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short PairOf(uint8_t attribute) {
  int key = attribute & 0x7F;
  if (pairOfAttribute[key] != 0) return pairOfAttribute[key];
  if (nextPair >= COLOR_PAIRS) return 0;
  int foreground = attribute & 0x0F;
  short colour = kCursesOfPc[foreground & 7];
  if (coloursBright && (foreground & 8) != 0) colour = static_cast<short>(colour + 8);
  short background = kCursesOfPc[(attribute >> 4) & 7];
  if (init_pair(nextPair, colour, background) == ERR) return 0;
  pairOfAttribute[key] = nextPair;
  return nextPair++;
}

void DrawCell(int row, int column, uint8_t character, uint8_t attribute) {
  attr_t look = A_NORMAL;
  short pair = 0;
  if (has_colors()) {
    pair = PairOf(attribute);
    if (!coloursBright && (attribute & 0x08) != 0) look |= A_BOLD;
  } else {
    if ((attribute & 0x70) != 0) look |= A_REVERSE;
    if ((attribute & 0x08) != 0) look |= A_BOLD;
  }
  if ((attribute & 0x80) != 0) look |= A_BLINK;
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp852ToUnicode(character)), L'\0'};
  cchar_t cell;
  if (setcchar(&cell, glyph, look, pair, nullptr) == ERR) {
    glyph[0] = L'?';
    setcchar(&cell, glyph, look, pair, nullptr);
  }
  // The bottom-right cell leaves curses' cursor nowhere to go and reports an
  // error; the cell is drawn all the same.
  mvadd_wch(row, column, &cell);
}

void ShowSizeMessage() {
  erase();
  char message[160];
  std::snprintf(message, sizeof message,
                "Echo Maze setup needs a terminal of %d x %d; this one is %d x %d. "
                "Please enlarge it.",
                kTextColumns, kTextRows, COLS, LINES);
  attrset(A_NORMAL);
  // Broken between words to fit however narrow the terminal is.
  int row = 0;
  int column = 0;
  for (const char* word = message; *word != '\0' && row < LINES;) {
    int length = 0;
    while (word[length] != '\0' && word[length] != ' ') ++length;
    if (column > 0 && column + 1 + length > COLS) {
      ++row;
      column = 0;
    } else if (column > 0) {
      ++column;
    }
    if (row >= LINES) break;
    mvaddnstr(row, column, word, length);
    column += length;
    word += length;
    while (*word == ' ') ++word;
  }
  refresh();
}

int cursorRow = 1, cursorColumn = 1;
bool cursorHidden = false;

void ParkCursor() {
  // A hidden cursor waits in the screen's last cell: out of the way when the
  // terminal cannot hide it.
  if (cursorHidden) {
    move(kTextRows - 1, kTextColumns - 1);
  } else {
    move(cursorRow - 1, cursorColumn - 1);
  }
}

void TakeNewSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  showing = Showing::kNothingKnown;
}

}  // namespace

bool TermOpenScreen(const char*& problem) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    problem = "Echo Maze setup needs a terminal: standard input and output must be a terminal.";
    return false;
  }
  std::setlocale(LC_ALL, "");
  // The screen's shading and Polish letters need Unicode. Terminals today
  // speak UTF-8 even where the locale was left at "C" (a bare container, a
  // remote shell), so such a locale gives way to C.UTF-8 for characters.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  // The size comes from the terminal itself, never from stale LINES/COLUMNS.
  use_env(FALSE);
  use_tioctl(TRUE);
  terminalScreen = newterm(nullptr, stdout, stdin);
  if (terminalScreen == nullptr) {
    problem = "Echo Maze setup cannot use this terminal: check that TERM names a known terminal.";
    return false;
  }
  // A terminal that cannot place the cursor (TERM=dumb, an editor's shell
  // buffer) would show nothing of the screen while the keys still act.
  const char* placeCursor = tigetstr("cup");
  // (char*)-1 is curses' answer for a capability that is not a string.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (placeCursor == nullptr || placeCursor == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(terminalScreen);
    terminalScreen = nullptr;
    problem =
        "Echo Maze setup cannot use this terminal: it cannot place the cursor; "
        "run it in a full-screen terminal.";
    return false;
  }
  screenOpen = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  // Arrows and Home/End in both the cursor-key and the application form,
  // whichever the terminal sends.
  define_key("\033[A", KEY_UP);
  define_key("\033[B", KEY_DOWN);
  define_key("\033[C", KEY_RIGHT);
  define_key("\033[D", KEY_LEFT);
  define_key("\033[H", KEY_HOME);
  define_key("\033[F", KEY_END);
  define_key("\033OA", KEY_UP);
  define_key("\033OB", KEY_DOWN);
  define_key("\033OC", KEY_RIGHT);
  define_key("\033OD", KEY_LEFT);
  define_key("\033OH", KEY_HOME);
  define_key("\033OF", KEY_END);
  // The editing keys as the VT220 and rxvt send them.
  define_key("\033[1~", KEY_HOME);
  define_key("\033[7~", KEY_HOME);
  define_key("\033[2~", KEY_IC);
  define_key("\033[3~", KEY_DC);
  define_key("\033[4~", KEY_END);
  define_key("\033[8~", KEY_END);
  define_key("\033[5~", KEY_PPAGE);
  define_key("\033[6~", KEY_NPAGE);
  if (has_colors()) {
    start_color();
    coloursBright = COLORS >= 16;
  }
  std::memset(pairOfAttribute, 0, sizeof pairOfAttribute);
  nextPair = 1;
  showing = Showing::kNothingKnown;
  return true;
}

bool TermScreenIsOpen() { return screenOpen; }

void TermCloseScreen() {
  if (!screenOpen) return;
  screenOpen = false;
  attrset(A_NORMAL);
  curs_set(1);
  endwin();
}

void TermShowTextScreen(const uint8_t* text) {
  if (!screenOpen) return;
  if (TermTakeResize()) TakeNewSize();
  if (LINES < kTextRows || COLS < kTextColumns) {
    if (showing != Showing::kSizeMessage) ShowSizeMessage();
    showing = Showing::kSizeMessage;
    return;
  }
  bool whole = showing != Showing::kTextScreen;
  if (whole) erase();
  bool changed = whole;
  for (int cell = 0; cell < kTextColumns * kTextRows; ++cell) {
    uint8_t character = text[cell * 2];
    uint8_t attribute = text[cell * 2 + 1];
    if (!whole && shown[cell * 2] == character && shown[cell * 2 + 1] == attribute) continue;
    DrawCell(cell / kTextColumns, cell % kTextColumns, character, attribute);
    changed = true;
  }
  std::memcpy(shown, text, kTextBytes);
  showing = Showing::kTextScreen;
  if (changed) {
    ParkCursor();
    refresh();
  }
}

bool TermScreenFits() { return showing == Showing::kTextScreen; }

void TermSetCursorPosition(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  cursorRow = row;
  cursorColumn = column;
}

void TermSetCursorHidden(bool hidden) {
  cursorHidden = hidden;
  if (!screenOpen) return;
  curs_set(hidden ? 0 : 1);
  refresh();
}

TermInput TermReadInput(int timeoutMs, uint32_t& input, bool& isKeyCode) {
  if (!screenOpen) return TermInput::kNothing;
  timeout(timeoutMs);
  wint_t got = 0;
  int status = get_wch(&got);
  if (status == ERR) {
    // Nothing within the time, or the end of the input: a terminal that has
    // hung up reads as empty at once, every time.
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, 0) == 1 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      return TermInput::kHungUp;
    }
    return TermInput::kNothing;
  }
  input = static_cast<uint32_t>(got);
  isKeyCode = status == KEY_CODE_YES;
  return TermInput::kInput;
}
