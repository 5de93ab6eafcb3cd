#include "tools/game-sim/script_player.h"

#include <optional>

#include "platform/sim/sim_machine.h"

namespace {

constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kBreakBit = 0x80;

struct HeldKey {
  KeyCode key;
  uint64_t every;
  uint64_t nextRepeat;
  std::optional<uint64_t> releaseAt;
};

std::vector<ScriptLine> scriptLines;
std::vector<std::optional<uint64_t>> moments;
std::vector<HeldKey> repeating;
bool playBegun = false;
int32_t framesSeen = -1;

void QueueKey(uint64_t retrace, KeyCode key, bool release) {
  if (key.extended) SimQueueKeyByte(retrace, kExtendedPrefix);
  SimQueueKeyByte(retrace, static_cast<uint8_t>(key.code | (release ? kBreakBit : 0)));
}

bool SameKey(KeyCode a, KeyCode b) { return a.code == b.code && a.extended == b.extended; }

void UpdateKeysStillComing() {
  bool coming = false;
  for (const HeldKey& held : repeating) coming = coming || !held.releaseAt.has_value();
  SimSetKeysStillComing(coming);
}

void Press(uint64_t at, const ScriptLine& line) {
  for (KeyCode key : line.keys) {
    QueueKey(at, key, false);
    if (line.repeatEvery == 0) continue;
    for (size_t i = 0; i < repeating.size(); ++i) {
      if (SameKey(repeating[i].key, key)) repeating.erase(repeating.begin() + static_cast<long>(i));
    }
    repeating.push_back(HeldKey{key, line.repeatEvery, at + line.repeatDelay, std::nullopt});
  }
}

void Release(uint64_t at, const ScriptLine& line) {
  for (KeyCode key : line.keys) {
    QueueKey(at, key, true);
    for (HeldKey& held : repeating) {
      if (SameKey(held.key, key) && !held.releaseAt.has_value()) held.releaseAt = at;
    }
  }
}

void Perform(uint64_t at, const ScriptLine& line) {
  switch (line.action) {
    case ScriptAction::kPress:
      Press(at, line);
      break;
    case ScriptAction::kRelease:
      Release(at, line);
      break;
    case ScriptAction::kHold:
      Press(at, line);
      Release(at + line.holdRefreshes, line);
      break;
    case ScriptAction::kBytes:
      for (uint8_t byte : line.bytes) SimQueueKeyByte(at, byte);
      break;
    case ScriptAction::kPicture:
      if (at > SimRetraceCount()) {
        SimRequestPicture(at, line.path.c_str());
      } else {
        SimWritePicture(line.path.c_str());
      }
      break;
  }
}

// Fixes the moment of line i and of the "+N" lines that follow it.
void Resolve(size_t i, uint64_t anchorRetrace) {
  while (i < scriptLines.size() && !moments[i].has_value()) {
    uint64_t at = anchorRetrace + scriptLines[i].offset;
    moments[i] = at;
    Perform(at, scriptLines[i]);
    ++i;
    if (i >= scriptLines.size() || scriptLines[i].anchor != ScriptAnchor::kPrevious) break;
    anchorRetrace = at;
  }
  UpdateKeysStillComing();
}

}  // namespace

void StartScript(const std::vector<ScriptLine>& lines) {
  scriptLines = lines;
  moments.assign(lines.size(), std::nullopt);
  repeating.clear();
  for (size_t i = 0; i < scriptLines.size(); ++i) {
    const ScriptLine& line = scriptLines[i];
    if (line.anchor == ScriptAnchor::kAbsolute) Resolve(i, 0);
    // A "+N" first line counts from refresh 0.
    if (i == 0 && line.anchor == ScriptAnchor::kPrevious) Resolve(i, 0);
  }
}

void ScriptPlayBegins() {
  if (playBegun) return;
  playBegun = true;
  for (size_t i = 0; i < scriptLines.size(); ++i) {
    if (scriptLines[i].anchor == ScriptAnchor::kPlay) Resolve(i, SimRetraceCount());
  }
  ScriptFramesCompleted(0);  // no frame is complete when play begins
}

void ScriptFramesCompleted(int32_t frameCount) {
  if (frameCount == framesSeen) return;
  framesSeen = frameCount;
  for (size_t i = 0; i < scriptLines.size(); ++i) {
    if (scriptLines[i].anchor == ScriptAnchor::kFrame && scriptLines[i].frame == frameCount) {
      Resolve(i, SimRetraceCount());
    }
  }
  SimDeliverDueKeyBytes();
}

void ScriptRefresh(uint64_t retrace) {
  bool changed = false;
  for (size_t i = 0; i < repeating.size();) {
    HeldKey& held = repeating[i];
    while (held.nextRepeat < retrace) held.nextRepeat += held.every;  // resolved late
    bool released = held.releaseAt.has_value() && *held.releaseAt <= held.nextRepeat;
    if (released) {
      repeating.erase(repeating.begin() + static_cast<long>(i));
      changed = true;
      continue;
    }
    if (held.nextRepeat == retrace) {
      QueueKey(retrace, held.key, false);
      held.nextRepeat += held.every;
    }
    ++i;
  }
  if (changed) UpdateKeysStillComing();
}

int ScriptFirstUnreachedLine() {
  for (size_t i = 0; i < scriptLines.size(); ++i) {
    if (!moments[i].has_value()) return scriptLines[i].lineNumber;
  }
  return 0;
}
