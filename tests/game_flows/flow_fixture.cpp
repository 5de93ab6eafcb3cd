#include "tests/game_flows/flow_fixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "machine/dac_colour.h"

namespace {

// The colour table of every standard picture: entry i is (blue, green, red).
void StandardEntry(int i, uint8_t& blue, uint8_t& green, uint8_t& red) {
  blue = static_cast<uint8_t>(i);
  green = static_cast<uint8_t>(255 - i);
  red = static_cast<uint8_t>((i * 5) & 255);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace

GameDirectory::GameDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                        "/game-flow-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

GameDirectory::~GameDirectory() {
  for (const std::string& name : Names()) {
    std::string file = File(name);
    chmod(file.c_str(), 0644);
    unlink(file.c_str());
  }
  rmdir(path_.c_str());
}

void GameDirectory::WriteBitmap(const std::string& name, int32_t width, int32_t height,
                                uint8_t pixel) {
  std::vector<uint8_t> bytes(1078 + static_cast<size_t>(width) * static_cast<size_t>(height),
                             pixel);
  std::fill(bytes.begin(), bytes.begin() + 1078, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutInt32(bytes, 2, static_cast<int32_t>(bytes.size()));
  PutInt32(bytes, 10, 1078);
  PutInt32(bytes, 14, 40);
  PutInt32(bytes, 18, width);
  PutInt32(bytes, 22, height);
  bytes[26] = 1;
  bytes[28] = 8;
  for (int i = 0; i < 256; ++i) {
    StandardEntry(i, bytes[54 + i * 4], bytes[55 + i * 4], bytes[56 + i * 4]);
  }
  WriteBytes(name, bytes);
}

std::vector<uint8_t> GameDirectory::OpenMap(int startColumn, int startRow, int exitColumn,
                                            int exitRow) {
  std::vector<uint8_t> cells(4096, 0);
  cells[static_cast<size_t>(startRow * 64 + startColumn)] = 2;
  cells[static_cast<size_t>(exitRow * 64 + exitColumn)] = 3;
  return cells;
}

void GameDirectory::WriteStandardGame() {
  for (int i = 1; i <= 6; ++i) WriteBitmap("tex" + std::to_string(i) + ".bmp", 32, 32, static_cast<uint8_t>(10 * i));
  WriteBitmap("tex7.bmp", 320, 20, 70);   // title, at row 20
  WriteBitmap("tex8.bmp", 320, 20, 80);   // loading picture, at row 171
  WriteBitmap("tex9.bmp", 100, 10, 90);   // prompt
  WriteBitmap("tex10.bmp", 8, 8, 100);    // disk marker; its colours are the palette
  for (int i = 1; i <= 3; ++i) WriteMap("map" + std::to_string(i) + ".map", OpenMap(2, 2, 10, 2));
}

void GameDirectory::WriteMap(const std::string& name, const std::vector<uint8_t>& cells) {
  WriteBytes(name, cells);
}

void GameDirectory::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream file(File(name), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> GameDirectory::ReadBytes(const std::string& name) const {
  std::ifstream file(File(name), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

bool GameDirectory::Exists(const std::string& name) const {
  struct stat info {};
  return stat(File(name).c_str(), &info) == 0;
}

void GameDirectory::Remove(const std::string& name) { unlink(File(name).c_str()); }

std::vector<std::string> GameDirectory::Names() const {
  std::vector<std::string> names;
  DIR* directory = opendir(path_.c_str());
  if (directory == nullptr) return names;
  while (dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(directory);
  return names;
}

SimRun GameDirectory::Run(const std::string& script, const std::vector<std::string>& options) {
  // The tool's own files live beside the game's, under names the game never
  // opens.
  WriteBytes("run.keys", std::vector<uint8_t>(script.begin(), script.end()));
  std::vector<std::string> arguments = {GAME_SIM_PATH, "--script", "run.keys", "--trace",
                                        "run.trace", "--speaker", "run.speaker"};
  arguments.insert(arguments.end(), options.begin(), options.end());

  pid_t child = fork();
  if (child == 0) {
    if (chdir(path_.c_str()) != 0) _exit(126);
    int out = open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  SimRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  run.out = ReadText(File("run.out"));
  run.err = ReadText(File("run.err"));

  std::istringstream trace(ReadText(File("run.trace")));
  for (std::string line; std::getline(trace, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TraceLine t{};
    std::string speaker;
    fields >> t.pass >> t.retrace >> t.frameCount >> t.level >> t.playerX >> t.playerY >>
        t.exactX >> t.exactY >> t.speed >> t.direction >> t.beepPeriod >> speaker;
    t.speakerOn = speaker == "on";
    run.trace.push_back(t);
  }
  std::istringstream speaker(ReadText(File("run.speaker")));
  for (std::string line; std::getline(speaker, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SpeakerChange change{};
    long long units = 0;
    std::string seconds, state;
    fields >> change.retrace >> units >> seconds >> state >> change.frequency >> change.divisor;
    change.on = state == "on";
    run.speaker.push_back(change);
  }
  return run;
}

bool ReadPngPixel(const std::string& path, int x, int y, Rgb& colour, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  if (width != nullptr) *width = static_cast<int>(image.width);
  if (height != nullptr) *height = static_cast<int>(image.height);
  if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height)) {
    return false;
  }
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 3];
  colour = Rgb{p[0], p[1], p[2]};
  return true;
}

Rgb StandardColour(uint8_t index) {
  uint8_t blue, green, red;
  StandardEntry(index, blue, green, red);
  return Rgb{DacComponentTo8Bit(red >> 2), DacComponentTo8Bit(green >> 2),
             DacComponentTo8Bit(blue >> 2)};
}

std::string OutputRow(const std::string& out, int row) {
  std::istringstream lines(out);
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i) {
    if (i == row) return line;
  }
  return "";
}
