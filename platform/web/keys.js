// The keyboard in the page: KeyboardEvent.code (the key's position, so any
// layout works) as the key's set-1 number for the machine (its make code,
// plus 80h for the grey keys that are sent after E0h). Alt+Enter toggles
// fullscreen. Tab and Shift+Tab are the browser's (the game has no use for
// Tab): they move the focus from the picture through the page's controls, and
// while a control has the focus the keys are the control's. The touch
// controls press and release keys here too (press, release), so the program
// sees one stream of keys. When the page loses the keyboard every held key is
// released.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.keys = (function () {
  const kGrey = 0x80;
  const kNumbers = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
    Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0a, Digit0: 0x0b, Minus: 0x0c,
    Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
    KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1a,
    BracketRight: 0x1b, Enter: 0x1c, ControlLeft: 0x1d, KeyA: 0x1e, KeyS: 0x1f, KeyD: 0x20,
    KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2a, Backslash: 0x2b, KeyZ: 0x2c, KeyX: 0x2d,
    KeyC: 0x2e, KeyV: 0x2f, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
    CapsLock: 0x3a, F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
    Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4a, Numpad4: 0x4b, Numpad5: 0x4c,
    Numpad6: 0x4d, NumpadAdd: 0x4e, Numpad1: 0x4f, Numpad2: 0x50, Numpad3: 0x51,
    Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57, F12: 0x58,
    IntlRo: 0x73, IntlYen: 0x7d,
    // The grey keys of the enhanced keyboard.
    NumpadEnter: kGrey | 0x1c, ControlRight: kGrey | 0x1d, NumpadDivide: kGrey | 0x35,
    AltRight: kGrey | 0x38, Home: kGrey | 0x47, ArrowUp: kGrey | 0x48, PageUp: kGrey | 0x49,
    ArrowLeft: kGrey | 0x4b, ArrowRight: kGrey | 0x4d, End: kGrey | 0x4f,
    ArrowDown: kGrey | 0x50, PageDown: kGrey | 0x51, Insert: kGrey | 0x52,
    Delete: kGrey | 0x53, MetaLeft: kGrey | 0x5b, MetaRight: kGrey | 0x5c,
    ContextMenu: kGrey | 0x5d,
    // Sequences of their own (platform/common/set1_keys.h).
    PrintScreen: kGrey | 0x37, Pause: kGrey | 0x45,
  };
  // Left to the browser, even while the game has the keyboard: reload,
  // fullscreen and the developer tools.
  const kBrowserKeys = { F5: true, F11: true, F12: true };

  let machine = null;  // the program's exports while it runs
  const held = {};
  const pressed = {};  // code -> how many touches hold it
  const releaseListeners = [];

  function numberOf(code) {
    return Object.prototype.hasOwnProperty.call(kNumbers, code) ? kNumbers[code] : 0;
  }

  // The keys are the game's while the picture (or nothing) has the focus.
  function forGame() {
    const focused = document.activeElement;
    return focused === null || focused === document.body || focused === document.documentElement ||
           focused.id === "screen" || focused.id === "display";
  }

  function onKeyDown(event) {
    if (event.code === "Tab" || !forGame()) return;
    if (event.code === "Enter" && event.altKey) {
      event.preventDefault();
      if (!event.repeat) EchoMaze.screen.toggleFullscreen();
      return;
    }
    // After the program's end the page takes the keys (Enter starts again).
    if (EchoMaze.page.keyAfterEnd(event)) return;
    const number = numberOf(event.code);
    if (number !== 0) {
      if (!event.ctrlKey && !event.metaKey && !kBrowserKeys[event.code]) event.preventDefault();
      held[event.code] = true;
      if (machine !== null) {
        machine.WebKeyDown(number);
        EchoMaze.waits.keyArrived();
      }
    }
    // After the key: the first start of the sound can take a while, and the
    // picture the key brings should not wait for it.
    EchoMaze.speaker.start();
  }

  function onKeyUp(event) {
    const number = numberOf(event.code);
    if (number === 0 || !held[event.code]) return;
    delete held[event.code];
    if (!event.ctrlKey && !event.metaKey && !kBrowserKeys[event.code]) event.preventDefault();
    if (machine !== null) {
      machine.WebKeyUp(number);
      EchoMaze.waits.keyArrived();
    }
  }

  function releaseAll() {
    for (const code in held) delete held[code];
    for (const code in pressed) delete pressed[code];
    releaseListeners.forEach(function (listener) { listener(); });
    if (machine !== null) {
      machine.WebReleaseAllKeys();
      EchoMaze.waits.keyArrived();
    }
  }

  function attach() {
    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("keyup", onKeyUp);
    window.addEventListener("blur", releaseAll);
    document.addEventListener("visibilitychange", function () {
      if (document.hidden) releaseAll();
    });
  }

  // A key of the touch controls: its make code when the first touch presses
  // it, its break code when the last one lets go.
  function press(code) {
    if (EchoMaze.page.keyAfterEnd({ code: code, repeat: false })) return;
    pressed[code] = (pressed[code] || 0) + 1;
    if (pressed[code] === 1 && machine !== null) {
      machine.WebKeyDown(numberOf(code));
      EchoMaze.waits.keyArrived();
    }
    EchoMaze.speaker.start();
  }

  function release(code) {
    if (!pressed[code]) return;
    if (--pressed[code] > 0) return;
    delete pressed[code];
    if (machine !== null) {
      machine.WebKeyUp(numberOf(code));
      EchoMaze.waits.keyArrived();
    }
  }

  // exports: the program's exports (null once it has ended).
  function connect(exports) { machine = exports; }
  function onReleaseAll(listener) { releaseListeners.push(listener); }

  return {
    attach: attach, connect: connect, numberOf: numberOf, press: press, release: release,
    onReleaseAll: onReleaseAll,
    // The keys the touch controls hold now, for the tests.
    pressed: function () { return Object.keys(pressed).sort(); },
  };
})();
