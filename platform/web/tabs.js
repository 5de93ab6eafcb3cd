// One page plays at a time, the game's and setup's alike: the page that
// plays holds a Web Lock. A page opened while another plays waits and says
// so, with a button to play here; that asks the playing page (over a
// BroadcastChannel) to store its files and stop at the wait point its
// program is in (the program runs only between its waits, so a message
// always finds it at one), and the lock then passes to the new page, which
// reads the files afresh. The page that gave up says where the game went,
// with a button of its own to take it back (a reload that takes over).
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.tabs = (function () {
  const kLock = "echo-maze-play", kChannel = "echo-maze", kTakeOver = "echo-maze-take-over";
  const kNames = { game: "the game", setup: "setup" };

  // "starting", "waiting" (another page plays), "taking", "playing", "gone".
  let state = "starting";
  let channel = null, release = null;
  let onPlay = null, onGone = null;
  let notice = null, noticeText = null, noticeButton = null;
  // This page's own request for the game (Play here): when, and a random
  // tie-breaker, so that of two pages asking at once the later one wins.
  let asked = null, cancelAsking = null;

  function show(text, button, action) {
    noticeText.textContent = text;
    noticeButton.hidden = button === "";
    noticeButton.textContent = button;
    noticeButton.onclick = action;
    notice.hidden = false;
    if (!noticeButton.hidden) noticeButton.focus();
  }

  function hide() {
    notice.hidden = true;
    noticeButton.onclick = null;
  }

  function hold() {
    // A later request came first: the lock goes straight on.
    if (state === "gone") return Promise.resolve();
    state = "playing";
    hide();
    document.getElementById("screen").focus();
    onPlay();
    return new Promise(function (resolve) { release = resolve; });
  }

  function takeOver() {
    state = "taking";
    show("Waiting for the other tab to store its files\u2026", "", null);
    asked = { at: Date.now(), id: Math.random() };
    const options = {};
    if (typeof AbortController === "function") {
      const controller = new AbortController();
      options.signal = controller.signal;
      cancelAsking = function () { controller.abort(); };
    }
    navigator.locks.request(kLock, options, hold).catch(function () { /* cancelled */ });
    if (channel !== null) {
      channel.postMessage({ takeOver: EchoMaze.page.program, at: asked.at, id: asked.id });
    }
  }

  function later(message, than) {
    return message.at > than.at || (message.at === than.at && message.id > than.id);
  }

  function showGone(to) {
    show("Echo Maze went to another tab (" + (kNames[to] || "the game") +
         "); your files are stored.", "Play here", function () {
      sessionStorage.setItem(kTakeOver, "1");
      location.reload();
    });
  }

  function giveUp(to) {
    state = "gone";
    onGone();
    EchoMaze.files.flush().then(function () {
      if (release !== null) release();
      release = null;
      showGone(to);
    });
  }

  function onMessage(event) {
    const message = event.data || {};
    if (typeof message.takeOver !== "string") return;
    if (state === "playing") {
      giveUp(message.takeOver);
    } else if (state === "taking" && later(message, asked)) {
      // Another page asked after this one: this one stops asking (it never
      // started its program) and the game goes there.
      state = "gone";
      if (cancelAsking !== null) cancelAsking();
      onGone();
      showGone(message.takeOver);
    }
  }

  // play: starts the program (this page has the lock); gone: stops its
  // input, as the program stops for good at the wait point it is in.
  function begin(play, gone) {
    onPlay = play;
    onGone = gone;
    notice = document.getElementById("elsewhere");
    noticeText = document.getElementById("elsewhere-text");
    noticeButton = document.getElementById("elsewhere-button");
    if (!navigator.locks) {
      console.warn("Echo Maze: this browser cannot tell its tabs apart (no Web Locks): " +
                   "play in one tab only");
      state = "playing";
      play();
      return;
    }
    if (typeof BroadcastChannel === "function") {
      channel = new BroadcastChannel(kChannel);
      channel.onmessage = onMessage;
    }
    if (sessionStorage.getItem(kTakeOver) === "1") {
      sessionStorage.removeItem(kTakeOver);
      takeOver();
      return;
    }
    navigator.locks.request(kLock, { ifAvailable: true }, function (lock) {
      if (lock !== null) return hold();
      state = "waiting";
      show("Echo Maze is open in another tab.", "Play here", takeOver);
      return undefined;
    });
  }

  return {
    begin: begin,
    state: function () { return state; },
    playing: function () { return state === "playing"; },
  };
})();
