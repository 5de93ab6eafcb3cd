// The program's sleeps: a timer, or a key event when the program waits for
// one (keys.js calls keyArrived after handing a key to the machine). Once
// stopped (the game went to another tab) the program sleeps for good at the
// wait it is in.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.waits = (function () {
  let wakeOnKey = null;
  let timer = null;
  let stopped = false;

  function sleep(ms, onKey, wakeUp) {
    if (stopped) return;
    let done = false;
    const finish = function () {
      if (done || stopped) return;
      done = true;
      clearTimeout(timer);
      timer = null;
      wakeOnKey = null;
      wakeUp();
    };
    timer = setTimeout(finish, ms > 0 ? ms : 0);
    if (onKey) wakeOnKey = finish;
  }

  function keyArrived() {
    if (wakeOnKey !== null) wakeOnKey();
  }

  function stop() {
    stopped = true;
    if (timer !== null) clearTimeout(timer);
    timer = null;
    wakeOnKey = null;
  }

  return { sleep: sleep, keyArrived: keyArrived, stop: stop };
})();
