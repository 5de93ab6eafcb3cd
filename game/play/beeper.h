// The proximity beeper and the PC speaker.
#pragma once

#include <cstdint>

void StepBeeper();
void StartClick();
void SpeakerOn(uint16_t frequency);  // 0 switches the speaker off
void SpeakerOff();
