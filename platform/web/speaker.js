// The PC speaker on Web Audio. The machine stamps every switch-over with its
// own time (performance.now() milliseconds); each is scheduled at its own
// moment on the audio clock, a fixed latency later, so a click lasts exactly
// as long as the program kept the speaker on (one frame). The tone is an
// oscillator's square wave, which Web Audio band-limits. Browsers allow sound
// only after a gesture: the first key press starts it.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.speaker = (function () {
  const kLatency = 0.05;          // seconds from the machine's moment to the sound
  const kDriftTolerance = 0.02;   // how far the clocks may drift before a click is moved
  const kAmplitude = 0.2;

  let context = null, oscillator = null, gain = null;
  let failed = false;
  let offset = 0;                 // audio time = machine seconds + offset
  let mapped = false;
  let on = false;
  // Every scheduled switch-over, for the tests: audio time, tone (0 off) and
  // the machine's moment.
  const scheduled = [];

  function start() {
    if (context !== null || failed) {
      if (context !== null && context.state === "suspended") context.resume().catch(function () {});
      return;
    }
    try {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) throw new Error("this browser has no Web Audio");
      context = new AudioContextType();
      oscillator = context.createOscillator();
      oscillator.type = "square";
      gain = context.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain).connect(context.destination);
      oscillator.start();
      if (context.state === "suspended") context.resume().catch(function () {});
    } catch (error) {
      failed = true;
      context = null;
      console.warn("Echo Maze: no sound: " + (error && error.message ? error.message : error));
    }
  }

  // Where a moment of the machine lands on the audio clock now.
  function target() {
    return context.currentTime + kLatency - performance.now() / 1000;
  }

  function switchTo(tone, ms) {
    if (context === null) return;
    const wasOn = on;
    on = tone > 0;
    if (on && !wasOn) {
      // The mapping moves only where a click begins, so a click keeps its
      // length even when the audio clock runs fast or slow.
      const wanted = target();
      if (!mapped || Math.abs(offset - wanted) > kDriftTolerance) offset = wanted;
      mapped = true;
      // A late moment must not cut the start off a click: move it whole.
      const late = context.currentTime - (ms / 1000 + offset);
      if (late > 0) offset += late;
    }
    if (!mapped) return;
    const at = ms / 1000 + offset;
    if (on) {
      oscillator.frequency.setValueAtTime(tone, at);
      gain.gain.setValueAtTime(kAmplitude, at);
    } else {
      gain.gain.setValueAtTime(0, at);
    }
    if (scheduled.length < 100000) scheduled.push({ at: at, tone: tone, ms: ms });
  }

  // Silence for good (the game went to another tab).
  function stop() {
    if (context === null) return;
    gain.gain.cancelScheduledValues(0);
    gain.gain.setValueAtTime(0, context.currentTime);
    context = null;
    failed = true;
  }

  return {
    start: start, switchTo: switchTo, stop: stop,
    scheduled: function () { return scheduled.slice(); },
    running: function () { return context !== null && context.state === "running"; },
  };
})();
