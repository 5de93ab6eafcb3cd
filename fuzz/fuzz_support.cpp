#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <sanitizer/common_interface_defs.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/memory_directory.h"
#include "game/assets/maps.h"
#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"
#include "game/input/keyboard.h"
#include "game/play/frame_loop.h"
#include "game/play/game_reset.h"
#include "game/play/game_state.h"
#include "game/play/loading_screen.h"
#include "machine/machine.h"
#include "platform/sim/sim_machine.h"
#include "shared/config.h"
#include "shared/memory.h"

namespace {

char directory[4096];
// The file layer works on a directory in memory, unless ECHO_FUZZ_FILES=kernel
// asks for the kernel's files in the private directory.
bool inMemory = false;

void RemoveDirectory() {
  if (directory[0] == '\0') return;
  FuzzClearDirectory();
  rmdir(directory);
}

}  // namespace

namespace {

// The flags of libFuzzer whose values name files or directories.
constexpr const char* kPathFlags[] = {
    "artifact_prefix", "exact_artifact_path", "dict", "merge_control_file", "stop_file",
    "mutation_graph_file", "data_flow_trace", "collect_data_flow", "seed_inputs",
};

std::string Absolute(const std::string& cwd, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return cwd + "/" + path;
}

// seed_inputs is a comma-separated list, or @ and a file holding one.
std::string AbsoluteList(const std::string& cwd, const std::string& list) {
  if (!list.empty() && list[0] == '@') return "@" + Absolute(cwd, list.substr(1));
  std::string result;
  size_t begin = 0;
  for (;;) {
    const size_t comma = list.find(',', begin);
    result += Absolute(cwd, list.substr(begin, comma - begin));
    if (comma == std::string::npos) return result;
    result += ',';
    begin = comma + 1;
  }
}

// The argument, with a path made absolute when it is one.
std::string AbsoluteArgument(const std::string& cwd, const std::string& argument) {
  if (argument.empty()) return argument;
  if (argument[0] != '-') return Absolute(cwd, argument);  // an input or a corpus
  const size_t equals = argument.find('=');
  if (equals == std::string::npos) return argument;
  const std::string flag = argument.substr(1, equals - 1);
  const std::string value = argument.substr(equals + 1);
  for (const char* pathFlag : kPathFlags) {
    if (flag != pathFlag) continue;
    return "-" + flag + "=" + (flag == "seed_inputs" ? AbsoluteList(cwd, value) : Absolute(cwd, value));
  }
  return argument;
}

}  // namespace

// libFuzzer calls this before it reads its arguments. The first input moves
// the process into the private directory; every path given relative to the
// directory the target was started in is made absolute first, so that the
// inputs, the corpora and the artifacts stay where the caller meant them.
// Without an artifact prefix, artifacts go to the starting directory (not into
// the private one, which is removed at exit).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    std::perror("echo fuzz: current directory");
    std::abort();
  }
  bool artifactsPlaced = false;
  bool targetArguments = false;  // after -ignore_remaining_args=1, the target's own
  for (int i = 0; i < *argc; ++i) {
    const std::string argument = (*argv)[i];
    if (i == 0 || targetArguments) {
      arguments.push_back(argument);
      continue;
    }
    if (argument == "-ignore_remaining_args=1") targetArguments = true;
    if (argument.rfind("-artifact_prefix=", 0) == 0 || argument.rfind("-exact_artifact_path=", 0) == 0) {
      artifactsPlaced = true;
    }
    arguments.push_back(AbsoluteArgument(cwd, argument));
  }
  if (!artifactsPlaced) arguments.insert(arguments.begin() + 1, std::string("-artifact_prefix=") + cwd + "/");
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();
  return 0;
}

void FuzzInitialise() {
  if (directory[0] != '\0') return;
  // Memory-backed when there is such a place: the targets write a file for
  // every input.
  const char* base = std::getenv("ECHO_FUZZ_TMP");
  if (base == nullptr) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::snprintf(directory, sizeof directory, "%s/echo-fuzz.XXXXXX", base);
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0) {
    std::perror("echo fuzz: private directory");
    std::abort();
  }
  std::atexit(RemoveDirectory);
  SimSetEndThrows(true);
  const char* files = std::getenv("ECHO_FUZZ_FILES");
  inMemory = files == nullptr || std::strcmp(files, "kernel") != 0;
  if (inMemory) UseMemoryDirectory();
}

const char* FuzzDirectory() { return directory; }

namespace {

// The input file of the last FuzzWriteFile, kept open for the next one.
struct HeldFile {
  char name[64];
  int fd = -1;
  size_t size = 0;
} held;

}  // namespace

void FuzzDropFile() {
  if (inMemory) return;
  if (held.fd >= 0) close(held.fd);
  held.fd = -1;
}

void FuzzPutInput(const char* name, const uint8_t* data, size_t size) {
  // For the test of where artifacts go: with ECHO_FUZZ_PLANTED_CRASH set, an
  // input that starts "planted crash" is reported as a bug.
  static const bool crashPlanted = std::getenv("ECHO_FUZZ_PLANTED_CRASH") != nullptr;
  constexpr char kPlanted[] = "planted crash";
  if (crashPlanted && size >= sizeof kPlanted - 1 &&
      std::memcmp(data, kPlanted, sizeof kPlanted - 1) == 0) {
    FuzzFail("planted crash", 0);
  }
  if (inMemory) {
    MemoryLendFile(name, data, size);
  } else {
    FuzzWriteFile(name, data, size);
  }
}

void FuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  if (inMemory) {
    MemoryWriteFile(name, data, size);
    return;
  }
  if (held.fd < 0 || std::strcmp(held.name, name) != 0) {
    FuzzDropFile();
    held.fd = open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (held.fd < 0) FuzzFail("cannot create the input file", 0);
    std::snprintf(held.name, sizeof held.name, "%s", name);
    held.size = 0;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t put = pwrite(held.fd, data + done, size - done, static_cast<off_t>(done));
    if (put <= 0) FuzzFail("cannot write the input file", static_cast<long>(done));
    done += static_cast<size_t>(put);
  }
  if (size < held.size && ftruncate(held.fd, static_cast<off_t>(size)) != 0) {
    FuzzFail("cannot cut the input file", static_cast<long>(size));
  }
  held.size = size;
}

long FuzzReadFile(const char* name, uint8_t* buffer, size_t capacity) {
  if (inMemory) return MemoryReadFile(name, buffer, capacity);
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long total = 0;
  for (;;) {
    uint8_t chunk[4096];
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    size_t keep = 0;
    if (static_cast<size_t>(total) < capacity) {
      keep = capacity - static_cast<size_t>(total);
      if (keep > static_cast<size_t>(got)) keep = static_cast<size_t>(got);
      std::memcpy(buffer + total, chunk, keep);
    }
    total += got;
    // A short read of a regular file is its end: no call to be told so.
    if (static_cast<size_t>(got) < sizeof chunk) break;
  }
  close(fd);
  return total;
}

void FuzzClearDirectory() {
  MemoryClear();
  DIR* dir = opendir(directory);
  if (dir == nullptr) return;
  while (struct dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    char path[8192];
    std::snprintf(path, sizeof path, "%s/%s", directory, entry->d_name);
    unlink(path);
  }
  closedir(dir);
}

bool FuzzTempFileLeft() {
  if (inMemory) return MemoryDotFileLeft();
  DIR* dir = opendir(directory);
  if (dir == nullptr) return false;
  bool found = false;
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' && std::strcmp(entry->d_name, ".") != 0 &&
        std::strcmp(entry->d_name, "..") != 0) {
      found = true;
    }
  }
  closedir(dir);
  return found;
}

struct FuzzGameSnapshot {
  struct Picture {
    Texture texture;            // pixels null when the slot is empty
    std::vector<uint8_t> pixels;
  };
  GameState state;
  uint8_t keys[kKeyCount];
  GameConfig config;
  Screen display;
  uint8_t loadStep;
  void (*frameObserver)();
  Picture pictures[kTextureSlots];
  Picture marker;
  bool hasMap[kLevelCount];
  TileMap maps[kLevelCount];
  std::vector<uint8_t> back;  // empty when there is no back buffer
};

namespace {

void SavePicture(const Texture& texture, FuzzGameSnapshot::Picture& picture) {
  picture.texture = texture;
  if (texture.pixels == nullptr) return;
  const size_t bytes = static_cast<size_t>(TextureWidth(texture)) * static_cast<size_t>(TextureHeight(texture));
  picture.pixels.assign(texture.pixels, texture.pixels + bytes);
}

void RestorePicture(const FuzzGameSnapshot::Picture& picture, Texture& texture) {
  texture = picture.texture;
  if (picture.texture.pixels == nullptr) return;
  texture.pixels = static_cast<uint8_t*>(AllocateBlock(picture.pixels.size()));
  std::memcpy(texture.pixels, picture.pixels.data(), picture.pixels.size());
}

}  // namespace

FuzzGameSnapshot* FuzzSaveGame() {
  auto* snapshot = new FuzzGameSnapshot{};
  snapshot->state = gameState;
  for (int key = 0; key < kKeyCount; ++key) snapshot->keys[key] = keyState[key];
  snapshot->config = gameConfig;
  snapshot->display = screen;
  snapshot->loadStep = loadStep;
  snapshot->frameObserver = frameObserver;
  for (int slot = 0; slot < kTextureSlots; ++slot) SavePicture(textures[slot], snapshot->pictures[slot]);
  SavePicture(markerImage, snapshot->marker);
  for (int level = 0; level < kLevelCount; ++level) {
    snapshot->hasMap[level] = levelMaps[level] != nullptr;
    if (levelMaps[level] != nullptr) snapshot->maps[level] = *levelMaps[level];
  }
  if (backBuffer != nullptr && screen.frameBytes > 0) {
    snapshot->back.assign(backBuffer, backBuffer + screen.frameBytes);
  }
  return snapshot;
}

void FuzzRestoreGame(const FuzzGameSnapshot& snapshot) {
  ResetGameRecords();
  gameState = snapshot.state;
  for (int key = 0; key < kKeyCount; ++key) keyState[key] = snapshot.keys[key];
  gameConfig = snapshot.config;
  screen = snapshot.display;
  screen.frameBuffer = MachineFrameBuffer();
  loadStep = snapshot.loadStep;
  frameObserver = snapshot.frameObserver;
  for (int slot = 0; slot < kTextureSlots; ++slot) RestorePicture(snapshot.pictures[slot], textures[slot]);
  RestorePicture(snapshot.marker, markerImage);
  for (int level = 0; level < kLevelCount; ++level) {
    if (!snapshot.hasMap[level]) continue;
    levelMaps[level] = static_cast<TileMap*>(AllocateBlock(sizeof(TileMap)));
    *levelMaps[level] = snapshot.maps[level];
  }
  if (!snapshot.back.empty()) {
    backBuffer = static_cast<uint8_t*>(AllocateBlock(snapshot.back.size()));
    std::memcpy(backBuffer, snapshot.back.data(), snapshot.back.size());
  }
}

void FuzzFail(const char* what, long value) {
  char line[256];
  std::snprintf(line, sizeof line, "echo fuzz: %s (%ld)", what, value);
  std::fprintf(stderr, "%s\n", line);
  // Also through the sanitizer's own channel, which stays open when the
  // fuzzer closes the program's standard error (-close_fd_mask=2).
  __sanitizer_report_error_summary(line);
  std::abort();
}

void FuzzWriteBitmap(const char* name, int32_t width, int32_t height, uint8_t pixel) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* bytes = static_cast<uint8_t*>(std::calloc(1, 1078 + pixels));
  bytes[0] = 'B';
  bytes[1] = 'M';
  const uint32_t fields[] = {static_cast<uint32_t>(1078 + pixels), 0, 1078, 40,
                             static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  for (int f = 0; f < 6; ++f) {
    for (int b = 0; b < 4; ++b) bytes[2 + 4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
  }
  bytes[26] = 1;
  bytes[28] = 8;
  for (int i = 0; i < 256; ++i) {
    bytes[54 + 4 * i] = static_cast<uint8_t>(i);
    bytes[55 + 4 * i] = static_cast<uint8_t>(255 - i);
    bytes[56 + 4 * i] = static_cast<uint8_t>(i ^ 0x5A);
  }
  std::memset(bytes + 1078, pixel, pixels);
  FuzzWriteFile(name, bytes, 1078 + pixels);
  std::free(bytes);
}

void FuzzWriteGameFiles() {
  for (int slot = 0; slot < 6; ++slot) {
    char name[16];
    std::snprintf(name, sizeof name, "tex%d.bmp", slot + 1);
    FuzzWriteBitmap(name, 32, 32, static_cast<uint8_t>(10 + slot));
  }
  FuzzWriteBitmap("tex7.bmp", 200, 40, 20);
  FuzzWriteBitmap("tex8.bmp", 320, 20, 21);
  FuzzWriteBitmap("tex9.bmp", 120, 10, 22);
  FuzzWriteBitmap("tex10.bmp", 8, 8, 23);
  const uint8_t config[6] = {0xD0, 0x07, 0x01, 0x00, 0x00, 0x01};  // 2000 Hz, 1, 0x100
  FuzzWriteFile("VESK.CFG", config, sizeof config);

  uint8_t cells[4096];
  // Level 1: start (1, 1), exit (4, 1), a wall above and below the way.
  std::memset(cells, 0, sizeof cells);
  for (int column = 0; column < 8; ++column) {
    cells[column] = 1;
    cells[2 * 64 + column] = 1;
  }
  cells[1 * 64 + 1] = 2;
  cells[1 * 64 + 4] = 3;
  FuzzWriteFile("map1.map", cells, sizeof cells);
  // Level 2: every value from 4 to 255 over and over, walls on a lattice,
  // three starts and three exits; the last of each wins.
  for (int cell = 0; cell < 4096; ++cell) cells[cell] = static_cast<uint8_t>(4 + cell % 252);
  for (int cell = 0; cell < 4096; cell += 7) cells[cell] = 1;
  const int starts[] = {0, 64 * 10 + 10, 64 * 63 + 63};
  const int exits[] = {1, 64 * 10 + 12, 64 * 63 + 62};
  for (int i = 0; i < 3; ++i) {
    cells[starts[i]] = 2;
    cells[exits[i]] = 3;
  }
  FuzzWriteFile("map2.map", cells, sizeof cells);
  // Level 3: no start and no exit; walls along the world's edges only.
  std::memset(cells, 0, sizeof cells);
  for (int i = 0; i < 64; ++i) {
    cells[i] = 1;
    cells[63 * 64 + i] = 1;
    cells[i * 64] = 1;
    cells[i * 64 + 63] = 1;
  }
  FuzzWriteFile("map3.map", cells, sizeof cells);
}
