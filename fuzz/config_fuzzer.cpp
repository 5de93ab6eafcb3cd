// ReadConfigFile on any bytes, under both names the programs use, then
// WriteConfig: a file of at least 6 bytes gives its three words, a shorter one
// stops with error 100, and writing the settings back gives exactly the first
// 6 bytes, with no temporary file left beside it.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/sim/sim_machine.h"
#include "shared/config.h"

namespace {

uint16_t WordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInitialise();
  FuzzPutInput("VESK.CFG", data, size);
  constexpr const char* kNames[] = {"VESK.CFG", "vesk.cfg"};
  for (const char* name : kNames) {
    gameConfig = GameConfig{};
    try {
      ReadConfigFile(name);
      if (size < 6) FuzzFail("short configuration read without a stop", static_cast<long>(size));
      if (gameConfig.beepFrequency != WordAt(data) || gameConfig.beepInterval != WordAt(data + 2) ||
          gameConfig.modeNumber != WordAt(data + 4)) {
        FuzzFail("settings differ from the file", 0);
      }
    } catch (const SimProgramEnded& end) {
      if (end.code != 100) FuzzFail("unexpected run-time error", end.code);
      if (size >= 6) FuzzFail("whole configuration stopped the program", static_cast<long>(size));
      return 0;
    }
  }

  try {
    WriteConfig();
  } catch (const SimProgramEnded& end) {
    FuzzFail("writing the configuration stopped the program", end.code);
  }
  FuzzDropFile();  // the write put a new file in place
  uint8_t written[16];
  if (FuzzReadFile("VESK.CFG", written, sizeof written) != 6) FuzzFail("written file is not 6 bytes", 0);
  if (std::memcmp(written, data, 6) != 0) FuzzFail("written settings differ from those read", 0);
  if (FuzzTempFileLeft()) FuzzFail("temporary file left after the write", 0);
  return 0;
}
