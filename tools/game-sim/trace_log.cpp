#include "tools/game-sim/trace_log.h"

#include <cstdio>

#include "game/play/game_state.h"
#include "platform/sim/sim_machine.h"

namespace {

std::FILE* trace = nullptr;
unsigned long long passNumber = 0;

}  // namespace

bool OpenTrace(const char* path) {
  trace = std::fopen(path, "w");
  if (trace == nullptr) return false;
  std::fputs("# pass retrace frameCount level playerX playerY exactX exactY speed direction "
             "beepPeriod speaker\n",
             trace);
  return true;
}

void WriteTraceLine() {
  if (trace == nullptr) return;
  const GameState& s = gameState;
  std::fprintf(trace, "%llu %llu %d %d %d %d %.17g %.17g %.17g %d %d %s\n", passNumber++,
               static_cast<unsigned long long>(SimRetraceCount()), s.frameCount, s.level,
               s.playerX, s.playerY, s.exactX, s.exactY, s.speed, s.direction, s.beepPeriod,
               SimSpeakerIsOn() ? "on" : "off");
}

void CloseTrace() {
  if (trace != nullptr) std::fclose(trace);
  trace = nullptr;
}

bool WriteSpeakerLog(const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  std::fputs("# retrace units seconds state frequency divisor\n", file);
  for (size_t i = 0; i < SimSpeakerEventCount(); ++i) {
    SimSpeakerEvent event = SimSpeakerEventAt(i);
    std::fprintf(file, "%llu %lld %.9f %s %u %u\n", static_cast<unsigned long long>(event.retrace),
                 static_cast<long long>(event.units),
                 static_cast<double>(event.units) / kSimUnitsPerSecond,
                 event.divisor != 0 ? "on" : "off", event.frequency, event.divisor);
  }
  return std::fclose(file) == 0;
}
