// The PC speaker on SDL audio. The program stamps every switch-over with the
// monotonic clock; the audio callback places it at its own sample of the
// stream, a fixed latency after the moment it maps to, so a click lasts
// exactly as long as the program kept the speaker on.
#include <dlfcn.h>

#include <cstdio>

#include "machine/machine.h"
#include "machine/timer_tone.h"
#include "platform/common/speaker_queue.h"
#include "platform/common/square_wave.h"
#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int kBufferSamples = 480;  // 10 ms per callback
// Where an event lands after the sample that was due when it happened: one
// callback buffer plus room for the callback's own jitter.
constexpr int64_t kLatencySamples = kBufferSamples + 192;
// How far the stream may drift from the clock before a click is moved.
constexpr int64_t kDriftTolerance = 192;

SDL_AudioDeviceID device = 0;
SpeakerQueue queue;
uint32_t programDivisor = 0;  // the program's view: what it last switched to
int64_t clockBase = 0;

// Owned by the audio callback.
SquareWave wave;
bool mapped = false;
int64_t offset = 0;  // stream sample = clock sample + offset
float mix[kBufferSamples];

int64_t ClockSample(int64_t timeNs) {
  return (timeNs - clockBase) * kSpeakerSampleRate / 1000000000;
}

void Render(void*, Uint8* stream, int bytes) {
  const int count = bytes / static_cast<int>(sizeof(int16_t));
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  // The offset at which an event of this moment lands kLatencySamples after
  // the first sample of this buffer.
  const int64_t target = wave.position + kLatencySamples - ClockSample(MonotonicNs());
  int done = 0;
  while (done < count) {
    const int chunk = count - done < kBufferSamples ? count - done : kBufferSamples;
    const int64_t start = wave.position;
    const int64_t end = start + chunk;
    if (!mapped) {
      offset = target;
      mapped = true;
    }
    SpeakerEvent event;
    float* cursor = mix;
    while (SpeakerQueuePeek(queue, event)) {
      // The mapping moves only where a click begins, so a click keeps its
      // length even when the device's clock runs fast or slow.
      if (event.divisor != 0 && !wave.on) {
        int64_t drift = offset - target;
        if (drift > kDriftTolerance || drift < -kDriftTolerance) offset = target;
        // A late callback must not cut the start off a click: move it whole.
        const int64_t clickStart = ClockSample(event.timeNs) + offset;
        if (clickStart < wave.position) offset += wave.position - clickStart;
      }
      int64_t at = ClockSample(event.timeNs) + offset;
      if (at >= end) break;
      if (at > wave.position) {
        SquareWaveRenderTo(wave, cursor, at);
        cursor = mix + (wave.position - start);
      }
      if (event.divisor != 0) {
        SquareWaveOn(wave, TimerToneHz(event.divisor));
      } else {
        SquareWaveOff(wave);
      }
      SpeakerQueuePop(queue);
    }
    SquareWaveRenderTo(wave, cursor, end);
    for (int i = 0; i < chunk; ++i) {
      float v = mix[i] * 32767.0f;
      if (v > 32767.0f) v = 32767.0f;
      if (v < -32768.0f) v = -32768.0f;
      out[done + i] = static_cast<int16_t>(v);
    }
    done += chunk;
  }
}

// ALSA prints its own complaints on standard error when there is no sound
// card; the one line below says it all. SDL loads the same library later.
void AlsaErrorsQuiet(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(AlsaErrorsQuiet);
}

// No sound device: the game plays on with its clicks shown (unless the
// player said otherwise), and the window says so once.
void NoSoundDevice() {
  static bool told = false;
  std::fprintf(stderr, "%s: no sound: %s\n", ProgramName(), SDL_GetError());
  SetNoSoundDevice();
  if (told) return;
  told = true;
  NoticeShow(RunVisualClicks() ? "No sound device: the clicks are shown as a pulse"
                               : "No sound device");
}

void Switch(uint32_t divisor) {
  // Kept without a sound device too: the visual clicks follow it.
  if (divisor == programDivisor) return;
  programDivisor = divisor;
  if (device != 0) SpeakerQueuePush(queue, {MachineNs(), divisor});
}

}  // namespace

void SpeakerOpen() {
  if (device != 0) return;
  clockBase = MonotonicNs();
  SquareWaveReset(wave, 0);
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    NoSoundDevice();
    return;
  }
  SDL_AudioSpec want = {};
  want.freq = kSpeakerSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = Render;
  SDL_AudioSpec have = {};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    NoSoundDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // A tone the program switched on while there was no device sounds now.
  if (programDivisor != 0) SpeakerQueuePush(queue, {MachineNs(), programDivisor});
  SDL_PauseAudioDevice(device, 0);
}

void SpeakerClose() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MachineSpeakerOn(uint16_t frequency) { Switch(TimerDivisor(frequency)); }

void MachineSpeakerOff() { Switch(0); }

bool SpeakerSounding() { return programDivisor != 0; }
