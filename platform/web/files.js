// The player's folder in the page. The programs see /player, their current
// directory, in the page's memory; the player's own files (VESK.CFG,
// SAVEGAME.SAV, map*.map) are kept in the browser's IndexedDB. Before the
// program starts they are read back, the shipped art is put beside them and
// the shipped maps where the player has none. The program writes through its
// own atomic file layer, whose every replace ends in a rename; at the
// program's next wait point the player's files go to IndexedDB in one
// transaction, so the stored set is always one the program wrote whole.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.files = (function () {
  const kFolder = "/player", kShipped = "/shipped";
  const kDatabase = "echo-maze", kStore = "files";
  const kPlayerFile = /^(vesk\.cfg|savegame\.sav|map[^/]*\.map)$/i;

  let FS = null;
  let database = null;
  let changed = false, storing = false, storeAgain = false;
  const listeners = [];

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

  function playerFiles() {
    return names().filter(function (n) {
      return kPlayerFile.test(n) && FS.isFile(FS.stat(kFolder + "/" + n).mode);
    }).sort();
  }

  function readFile(name) { return FS.readFile(kFolder + "/" + name); }

  function fillFolder(stored) {
    FS.mkdir(kFolder);
    stored.forEach(function (file) {
      if (kPlayerFile.test(file.name)) FS.writeFile(kFolder + "/" + file.name, file.bytes);
    });
    let shipped = [];
    try { shipped = FS.readdir(kShipped); } catch (error) { shipped = []; }  // setup ships none
    shipped.forEach(function (name) {
      if (name === "." || name === "..") return;
      const isArt = /\.bmp$/i.test(name);
      if (isArt || !hasName(name)) {
        FS.writeFile(kFolder + "/" + name, FS.readFile(kShipped + "/" + name));
      }
    });
  }

  // Run before main(): holds the program back until the folder is filled.
  function load(module) {
    FS = module.FS;
    // Every replace of the file layer ends in a rename.
    const rename = FS.rename;
    FS.rename = function () {
      const result = rename.apply(FS, arguments);
      changed = true;
      return result;
    };
    module.addRunDependency("player files");
    openDatabase().then(function (opened) {
      database = opened;
      return readAll();
    }).catch(function (error) {
      console.warn("Echo Maze: the player's files are kept only until the page is closed: " +
                   (error && error.message ? error.message : error));
      database = null;
      return [];
    }).then(function (stored) {
      fillFolder(stored);
      notify();
      module.removeRunDependency("player files");
    });
  }

  function store() {
    if (database === null) { notify(); return; }
    if (storing) { storeAgain = true; return; }
    storing = true;
    const present = {};
    const transaction = database.transaction(kStore, "readwrite");
    const files = transaction.objectStore(kStore);
    playerFiles().forEach(function (name) {
      present[name] = true;
      files.put(readFile(name).slice(), name);
    });
    const keys = files.getAllKeys();
    keys.onsuccess = function () {
      keys.result.forEach(function (key) { if (!present[key]) files.delete(key); });
    };
    const finish = function () {
      storing = false;
      notify();
      if (storeAgain) { storeAgain = false; store(); }
    };
    transaction.oncomplete = finish;
    transaction.onerror = function () {
      console.warn("Echo Maze: the player's files could not be stored: " + transaction.error);
      finish();
    };
  }

  // At every wait point of the program.
  function check() {
    if (!changed) return;
    changed = false;
    store();
  }

  function notify() { listeners.forEach(function (listener) { listener(); }); }
  function onChange(listener) { listeners.push(listener); }
  function busy() { return storing || changed; }

  return {
    load: load, check: check, playerFiles: playerFiles, readFile: readFile,
    onChange: onChange, busy: busy,
  };
})();
