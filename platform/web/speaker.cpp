// The PC speaker: every switch-over, stamped with the machine's time, goes to
// the page's audio glue (speaker.js), which schedules it on the audio clock.
#include "machine/machine.h"
#include "machine/timer_tone.h"
#include "platform/web/web_machine.h"

namespace {

uint32_t programDivisor = 0;  // the program's view: what it last switched to; 0 off

void Switch(uint32_t divisor) {
  if (divisor == programDivisor) return;
  programDivisor = divisor;
  web_speaker(TimerToneHz(divisor), MachineMs());
}

}  // namespace

void SpeakerSilence() { Switch(0); }

void MachineSpeakerOn(uint16_t frequency) { Switch(TimerDivisor(frequency)); }

void MachineSpeakerOff() { Switch(0); }
