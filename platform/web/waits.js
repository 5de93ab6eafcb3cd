// The program's sleeps: a timer, or a key event when the program waits for
// one (keys.js calls keyArrived after handing a key to the machine).
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.waits = (function () {
  let wakeOnKey = null;

  function sleep(ms, onKey, wakeUp) {
    let done = false;
    const finish = function () {
      if (done) return;
      done = true;
      clearTimeout(timer);
      wakeOnKey = null;
      wakeUp();
    };
    const timer = setTimeout(finish, ms > 0 ? ms : 0);
    if (onKey) wakeOnKey = finish;
  }

  function keyArrived() {
    if (wakeOnKey !== null) wakeOnKey();
  }

  return { sleep: sleep, keyArrived: keyArrived };
})();
