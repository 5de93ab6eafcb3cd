// The touch controls, shown on a touch screen beside or under the picture
// (never over it): on the game's page a direction pad, where a finger's
// place around the centre presses one arrow or, on a diagonal, two (as the
// keyboard allows), and buttons for Esc, F3, F6 and F9; on setup's page Up,
// Down, Left, Right and Enter. A tap on the picture is Space, the game's
// "any key" on its title. Every finger is followed on its own (pointer
// events), so several can hold keys at once; all of them press and release
// keys through keys.js, as the keyboard does.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.touch = (function () {
  // The pad's eight directions, clockwise from Right, each 45 degrees wide.
  const kDirections = [
    ["ArrowRight"], ["ArrowRight", "ArrowDown"], ["ArrowDown"], ["ArrowDown", "ArrowLeft"],
    ["ArrowLeft"], ["ArrowLeft", "ArrowUp"], ["ArrowUp"], ["ArrowUp", "ArrowRight"],
  ];
  // Within this part of the pad's radius a finger presses nothing.
  const kDeadZone = 0.2;

  const fingers = new Map();  // pointerId -> the codes it holds
  let shown = false;

  function hold(pointerId, codes) {
    const before = fingers.get(pointerId) || [];
    codes.forEach(function (code) { if (before.indexOf(code) < 0) EchoMaze.keys.press(code); });
    before.forEach(function (code) { if (codes.indexOf(code) < 0) EchoMaze.keys.release(code); });
    if (codes.length > 0) fingers.set(pointerId, codes.slice()); else fingers.delete(pointerId);
  }

  function padCodes(pad, event) {
    const box = pad.getBoundingClientRect();
    const radius = Math.min(box.width, box.height) / 2;
    const dx = event.clientX - (box.left + box.width / 2);
    const dy = event.clientY - (box.top + box.height / 2);
    if (Math.hypot(dx, dy) < kDeadZone * radius) return [];
    const sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4));
    return kDirections[(sector + 8) % 8];
  }

  function follow(element, codesOf) {
    element.addEventListener("pointerdown", function (event) {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      event.preventDefault();
      try { element.setPointerCapture(event.pointerId); } catch (error) { /* gone already */ }
      hold(event.pointerId, codesOf(event));
    });
    element.addEventListener("pointermove", function (event) {
      if (fingers.has(event.pointerId) || element.hasPointerCapture(event.pointerId)) {
        hold(event.pointerId, codesOf(event));
      }
    });
    const lift = function (event) { hold(event.pointerId, []); };
    element.addEventListener("pointerup", lift);
    element.addEventListener("pointercancel", lift);
    element.addEventListener("lostpointercapture", lift);
    // A button pressed from the keyboard (Enter or Space on it) taps its key.
    element.addEventListener("click", function (event) {
      if (event.detail !== 0) return;
      const button = event.target.closest("button[data-codes]");
      if (button === null) return;
      const codes = button.dataset.codes.split(" ");
      codes.forEach(EchoMaze.keys.press);
      setTimeout(function () { codes.forEach(EchoMaze.keys.release); }, 100);
    });
  }

  function button(label, codes, text) {
    const element = document.createElement("button");
    element.type = "button";
    element.textContent = text;
    element.setAttribute("aria-label", label);
    element.dataset.codes = codes.join(" ");
    return element;
  }

  function build(program) {
    const controls = document.getElementById("touch");
    if (program === "setup") {
      const keys = document.createElement("div");
      keys.className = "touch-keys setup-keys";
      keys.setAttribute("role", "group");
      keys.setAttribute("aria-label", "Setup's keys");
      [["Up", ["ArrowUp"], "\u2191"], ["Down", ["ArrowDown"], "\u2193"],
       ["Left", ["ArrowLeft"], "\u2190"], ["Right", ["ArrowRight"], "\u2192"],
       ["Enter", ["Enter"], "Enter"]].forEach(function (entry) {
        const element = button(entry[0], entry[1], entry[2]);
        element.id = "touch-" + entry[0].toLowerCase();
        follow(element, function () { return entry[1]; });
        keys.appendChild(element);
      });
      controls.appendChild(keys);
    } else {
      const pad = document.createElement("div");
      pad.id = "pad";
      pad.setAttribute("role", "group");
      pad.setAttribute("aria-label", "Direction pad");
      const arrows = [
        ["Up and left", "\u2196"], ["Up", "\u2191"], ["Up and right", "\u2197"],
        ["Left", "\u2190"], null, ["Right", "\u2192"],
        ["Down and left", "\u2199"], ["Down", "\u2193"], ["Down and right", "\u2198"],
      ];
      const codesOf = {
        "Up and left": ["ArrowUp", "ArrowLeft"], "Up": ["ArrowUp"],
        "Up and right": ["ArrowUp", "ArrowRight"], "Left": ["ArrowLeft"], "Right": ["ArrowRight"],
        "Down and left": ["ArrowDown", "ArrowLeft"], "Down": ["ArrowDown"],
        "Down and right": ["ArrowDown", "ArrowRight"],
      };
      arrows.forEach(function (entry) {
        if (entry === null) {
          pad.appendChild(document.createElement("span"));
          return;
        }
        pad.appendChild(button(entry[0], codesOf[entry[0]], entry[1]));
      });
      follow(pad, function (event) { return padCodes(pad, event); });
      controls.appendChild(pad);
      const keys = document.createElement("div");
      keys.className = "touch-keys";
      keys.setAttribute("role", "group");
      keys.setAttribute("aria-label", "The game's keys");
      [["Esc: quit", "Escape", "Esc"], ["F3: restart from the first level", "F3", "F3 restart"],
       ["F6: save", "F6", "F6 save"], ["F9: load", "F9", "F9 load"]].forEach(function (entry) {
        const element = button(entry[0], [entry[1]], entry[2]);
        element.id = "touch-" + entry[1].toLowerCase();
        follow(element, function () { return [entry[1]]; });
        keys.appendChild(element);
      });
      controls.appendChild(keys);
    }
    // A tap on the picture is any key (Space); the mouse only gives it the
    // keyboard.
    const canvas = document.getElementById("screen");
    canvas.addEventListener("pointerdown", function (event) {
      if (event.pointerType === "mouse") return;
      event.preventDefault();
      // After the program's end a tap starts it again, as Enter does.
      if (EchoMaze.page.exitCode() !== null) {
        EchoMaze.page.keyAfterEnd({ code: "Enter", repeat: false });
        return;
      }
      try { canvas.setPointerCapture(event.pointerId); } catch (error) { /* gone already */ }
      hold(event.pointerId, ["Space"]);
    });
    const lift = function (event) { hold(event.pointerId, []); };
    canvas.addEventListener("pointerup", lift);
    canvas.addEventListener("pointercancel", lift);
    EchoMaze.keys.onReleaseAll(function () { fingers.clear(); });
  }

  function showControls() {
    if (shown) return;
    shown = true;
    document.body.classList.add("touch");
    EchoMaze.screen.fit();
  }

  // Shown from the start on a touch screen, or at the first touch.
  function attach(program) {
    build(program);
    if (navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches) {
      showControls();
    }
    window.addEventListener("touchstart", showControls, { passive: true });
  }

  return { attach: attach, shown: function () { return shown; } };
})();
