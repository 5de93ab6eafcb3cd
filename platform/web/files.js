// The player's folder in the page. The programs see /player, their current
// directory, in the page's memory; the player's own files (VESK.CFG,
// SAVEGAME.SAV, map*.map) are kept in the browser's IndexedDB, one record a
// file. When the program starts they are read afresh, the shipped art is put
// beside them and the shipped maps where the player has none. The program
// writes through its own atomic file layer, whose every replace ends in a
// rename: the renamed (or deleted) file is marked, and at the program's next
// wait point each marked file goes to IndexedDB in a transaction of its own.
// A file this page did not write is never written or deleted by it, so what
// another page stored stays. The game's recordings live in the same store
// under names the folder never takes (recordings.js); a start that replays
// one gets the shipped art only, as the recording brings the rest.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.files = (function () {
  const kFolder = "/player", kShipped = "/shipped";
  const kDatabase = "echo-maze", kStore = "files";
  const kPlayerFile = /^(vesk\.cfg|savegame\.sav|map[^/]*\.map)$/i;

  let FS = null;
  let database = null;
  const marked = {};    // names in the folder written or deleted since last stored
  let inFlight = 0;     // transactions not yet complete
  const listeners = [], whenIdle = [];

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      if (!window.indexedDB) { reject(new Error("this browser has no IndexedDB")); return; }
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(kStore); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function readAll() {
    return new Promise(function (resolve, reject) {
      const found = [];
      const cursor = database.transaction(kStore, "readonly").objectStore(kStore).openCursor();
      cursor.onsuccess = function () {
        const at = cursor.result;
        if (!at) { resolve(found); return; }
        found.push({ name: String(at.key), bytes: new Uint8Array(at.value) });
        at.continue();
      };
      cursor.onerror = function () { reject(cursor.error); };
    });
  }

  function names() { return FS.readdir(kFolder).filter(function (n) { return n !== "." && n !== ".."; }); }

  function hasName(name) {
    const lower = name.toLowerCase();
    return names().some(function (n) { return n.toLowerCase() === lower; });
  }

  function isPlayerFile(name) {
    if (!kPlayerFile.test(name)) return false;
    try { return FS.isFile(FS.stat(kFolder + "/" + name).mode); } catch (error) { return false; }
  }

  function playerFiles() {
    return FS === null ? [] : names().filter(isPlayerFile).sort();
  }

  function readFile(name) { return FS.readFile(kFolder + "/" + name); }

  function fillFolder(stored, artOnly) {
    FS.mkdir(kFolder);
    stored.forEach(function (file) {
      if (kPlayerFile.test(file.name)) FS.writeFile(kFolder + "/" + file.name, file.bytes);
    });
    let shipped = [];
    try { shipped = FS.readdir(kShipped); } catch (error) { shipped = []; }  // setup ships none
    shipped.forEach(function (name) {
      if (name === "." || name === "..") return;
      const isArt = /\.bmp$/i.test(name);
      if (isArt || (!artOnly && !hasName(name))) {
        FS.writeFile(kFolder + "/" + name, FS.readFile(kShipped + "/" + name));
      }
    });
  }

  // A path in the player's folder whose name is a player's file.
  function markPath(path) {
    const text = String(path);
    const slash = text.lastIndexOf("/");
    const folder = slash < 0 ? FS.cwd() : (slash === 0 ? "/" : text.slice(0, slash));
    const name = text.slice(slash + 1);
    if (!kPlayerFile.test(name)) return;
    try {
      if (FS.lookupPath(folder).path === kFolder) marked[name] = true;
    } catch (error) { /* not a folder of the page's */ }
  }

  // Before main(): the program is held back (until start() filled the folder).
  function prepare(module) {
    FS = module.FS;
    const rename = FS.rename, unlink = FS.unlink;
    FS.rename = function (from, to) {
      const result = rename.apply(FS, arguments);
      markPath(to);
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(FS, arguments);
      markPath(path);
      return result;
    };
    module.addRunDependency("player files");
  }

  // Reads the stored files afresh and lets the program run, unless
  // mayRun() says no by then (the page gave the game to another tab).
  function start(module, mayRun) {
    openDatabase().then(function (opened) {
      database = opened;
      return readAll();
    }).catch(function (error) {
      console.warn("Echo Maze: the player's files are kept only until the page is closed: " +
                   (error && error.message ? error.message : error));
      database = null;
      return [];
    }).then(function (stored) {
      if (!mayRun()) return;
      const replay = EchoMaze.recordings !== undefined &&
        EchoMaze.recordings.prepare(FS, database, stored);
      fillFolder(replay ? [] : stored, replay);
      notify();
      module.removeRunDependency("player files");
    });
  }

  function transactionDone() {
    --inFlight;
    notify();
    if (inFlight === 0) whenIdle.splice(0).forEach(function (resolve) { resolve(); });
  }

  // One file to storage, in a transaction of its own: its bytes when the
  // folder holds it, else its record deleted. Records of the same name in
  // another case go too, as the file layer treats them as one file.
  function storeOne(name) {
    const present = isPlayerFile(name);
    const bytes = present ? readFile(name).slice() : null;
    ++inFlight;
    const transaction = database.transaction(kStore, "readwrite");
    const records = transaction.objectStore(kStore);
    const keys = records.getAllKeys();
    keys.onsuccess = function () {
      keys.result.forEach(function (key) {
        if (String(key).toLowerCase() === name.toLowerCase() && (!present || key !== name)) {
          records.delete(key);
        }
      });
      if (present) records.put(bytes, name);
    };
    transaction.oncomplete = transactionDone;
    transaction.onabort = function () {
      console.warn("Echo Maze: " + name + " could not be stored: " + transaction.error);
      transactionDone();
    };
  }

  // At every wait point of the program.
  function check() {
    const names = Object.keys(marked);
    if (names.length === 0) return;
    names.forEach(function (name) { delete marked[name]; });
    if (database === null) { notify(); return; }
    names.forEach(storeOne);
  }

  // Everything this page changed, stored: resolves when it is.
  function flush() {
    check();
    return new Promise(function (resolve) {
      if (inFlight === 0) resolve(); else whenIdle.push(resolve);
    });
  }

  function notify() { listeners.forEach(function (listener) { listener(); }); }
  function onChange(listener) { listeners.push(listener); }
  function busy() { return inFlight > 0 || Object.keys(marked).length > 0; }

  return {
    prepare: prepare, start: start, check: check, flush: flush, playerFiles: playerFiles,
    readFile: readFile, onChange: onChange, busy: busy,
  };
})();
