// The game's recordings in the page. The game records every start while the
// Record switch is on (the switch is remembered in localStorage); at the
// game's end its recording becomes last.emrec and the one before
// previous.emrec, kept in the browser's IndexedDB store that files.js keeps
// the player's files in, under names of their own ("recordings/..."), which
// the player's folder never takes: neither setup nor the game reads them.
// A recording the player uploads, once checked, waits there as
// recordings/replay.emrec for the next start of the page (a reload), which
// takes it out again, puts it where the program finds it (outside the
// player's folder) and replays it instead of the game.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.recordings = (function () {
  const kStore = "files", kPrefix = "recordings/";
  const kLast = "last.emrec", kPrevious = "previous.emrec", kChosen = "replay.emrec";
  const kReplayPath = "/replay.emrec";  // web_machine.h's kReplayPath
  const kSwitch = "echo-maze-record", kReplayName = "echo-maze-replay";
  const kModeOff = 0, kModeRecord = 1, kModeReplay = 2;

  let database = null;
  const kept = {};      // name -> bytes, last.emrec and previous.emrec
  let replaying = null; // the name of the recording this start replays
  let recordingThis = false;
  const listeners = [];

  function notify() { listeners.forEach(function (listener) { listener(); }); }

  function switchOn() {
    try { return localStorage.getItem(kSwitch) !== "off"; } catch (error) { return true; }
  }

  function setSwitch(on) {
    try { localStorage.setItem(kSwitch, on ? "on" : "off"); } catch (error) { /* for this page only */ }
  }

  // One transaction: each name to its bytes, or deleted for null.
  function store(changes) {
    if (database === null) return Promise.resolve();
    return new Promise(function (resolve) {
      const transaction = database.transaction(kStore, "readwrite");
      const records = transaction.objectStore(kStore);
      Object.keys(changes).forEach(function (name) {
        if (changes[name] === null) records.delete(kPrefix + name);
        else records.put(changes[name], kPrefix + name);
      });
      transaction.oncomplete = function () { resolve(); };
      transaction.onabort = function () {
        console.warn("Echo Maze: the recording could not be stored: " + transaction.error);
        resolve();
      };
    });
  }

  // files.js, before the program runs, with the records it read: the
  // recordings are taken out, and a chosen one is set up for its replay.
  // Returns true when this start replays.
  function prepare(FS, opened, stored) {
    database = opened;
    let chosen = null;
    stored.forEach(function (record) {
      if (record.name.indexOf(kPrefix) !== 0) return;
      const name = record.name.slice(kPrefix.length);
      if (name === kChosen) chosen = record.bytes;
      else if (name === kLast || name === kPrevious) kept[name] = record.bytes;
    });
    let asked = null;
    try {
      asked = sessionStorage.getItem(kReplayName);
      sessionStorage.removeItem(kReplayName);
    } catch (error) { asked = null; }
    // A chosen recording plays once, at the start that asked for it.
    if (chosen !== null) store({ [kChosen]: null });
    if (chosen !== null && asked !== null) {
      FS.writeFile(kReplayPath, chosen);
      replaying = asked;
    }
    recordingThis = replaying === null && switchOn();
    notify();
    return replaying !== null;
  }

  // web_recording_mode: what this start of the game does.
  function mode() {
    if (replaying !== null) return kModeReplay;
    return recordingThis ? kModeRecord : kModeOff;
  }

  // web_recording_keep: the game has ended. The switch turned off meanwhile
  // drops this game's recording.
  function keep(bytes) {
    recordingThis = false;
    if (!switchOn()) return;
    const changes = { [kLast]: bytes };
    if (kept[kLast] !== undefined) changes[kPrevious] = kept[kLast];
    if (changes[kPrevious] !== undefined) kept[kPrevious] = changes[kPrevious];
    kept[kLast] = bytes;
    store(changes).then(notify);
    notify();
  }

  // A recording the page has checked: played from the page's next start.
  function choose(name, bytes) {
    if (database === null) {
      return Promise.reject(new Error("this browser keeps nothing for the page's next start"));
    }
    return store({ [kChosen]: bytes }).then(function () {
      try {
        sessionStorage.setItem(kReplayName, name);
      } catch (error) {
        throw new Error("this browser keeps nothing for the page's next start");
      }
      location.reload();
    });
  }

  function list() {
    return [kLast, kPrevious].filter(function (name) { return kept[name] !== undefined; })
      .map(function (name) { return { name: name, bytes: kept[name] }; });
  }

  return {
    prepare: prepare, mode: mode, keep: keep, choose: choose, list: list,
    switchOn: switchOn, setSwitch: setSwitch,
    recordingThis: function () { return recordingThis; },
    replaying: function () { return replaying; },
    onChange: function (listener) { listeners.push(listener); },
  };
})();
