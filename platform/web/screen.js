// The display in the page: the machine's pictures on a canvas of the mode's
// own size, scaled by whole steps (CSS pixelated scaling) and letterboxed in
// black; the text screen comes as the machine's 720 x 400 text picture.
"use strict";
window.EchoMaze = window.EchoMaze || {};
EchoMaze.screen = (function () {
  // The text picture's size (platform/common/text_picture.h).
  const kTextWidth = 720, kTextHeight = 400;

  let canvas = null, context = null, box = null;
  let width = 0, height = 0;
  let image = null, imageBuffer = null, imagePointer = 0;
  // For the tests and the figures: when each refresh was shown and its
  // number, when the first one was, and when the first picture with anything
  // on it came.
  const refreshTimes = [], refreshNumbers = [];
  const changeTimes = [];  // when a refresh put a changed picture on the canvas
  let firstRefreshMs = -1, firstPictureMs = -1;
  let textLines = [];

  function attach(canvasElement, boxElement) {
    canvas = canvasElement;
    box = boxElement;
    context = canvas.getContext("2d", { alpha: false });
    window.addEventListener("resize", fit);
    document.addEventListener("fullscreenchange", fit);
    // The panel's contents change its size (a long status line, a list
    // opened): the picture is fitted again.
    if (typeof ResizeObserver === "function") {
      let width = -1, height = -1;
      new ResizeObserver(function () {
        if (box.clientWidth === width && box.clientHeight === height) return;
        width = box.clientWidth;
        height = box.clientHeight;
        fit();
      }).observe(box);
    }
    mode(0, 0);
  }

  // The scale a box of this size gives the picture: the largest whole
  // number that fits; when even 1x does not fit, the largest size of the same
  // proportions that does.
  function scaleIn(availableWidth, availableHeight) {
    const room = Math.min(availableWidth / canvas.width, availableHeight / canvas.height);
    if (!(room > 0)) return 1;
    return room >= 1 ? Math.floor(room) : room;
  }

  // The page's controls go beside the picture or under it, whichever gives
  // the picture the larger scale (beside when both give the same); in
  // fullscreen the picture has the screen.
  function fit() {
    if (canvas === null) return;
    let scale;
    if (document.fullscreenElement) {
      scale = scaleIn(box.clientWidth, box.clientHeight);
    } else {
      const body = document.body.classList;
      body.add("beside");
      body.remove("under");
      const beside = scaleIn(box.clientWidth, box.clientHeight);
      body.add("under");
      body.remove("beside");
      const under = scaleIn(box.clientWidth, box.clientHeight);
      if (under <= beside) {
        body.add("beside");
        body.remove("under");
      }
      scale = Math.max(beside, under);
    }
    const cssWidth = Math.floor(canvas.width * scale) + "px";
    const cssHeight = Math.floor(canvas.height * scale) + "px";
    if (canvas.style.width !== cssWidth) canvas.style.width = cssWidth;
    if (canvas.style.height !== cssHeight) canvas.style.height = cssHeight;
  }

  function mode(newWidth, newHeight) {
    width = newWidth;
    height = newHeight;
    canvas.width = width > 0 ? width : kTextWidth;
    canvas.height = height > 0 ? height : kTextHeight;
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    image = null;
    fit();
    if (EchoMaze.page) EchoMaze.page.describe();
  }

  function anythingDrawn(pixels) {
    const words = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length >> 2);
    for (let i = 0; i < words.length; ++i) {
      if (words[i] !== 0xff000000) return true;
    }
    return false;
  }

  function picture(heap, pointer, pictureWidth, pictureHeight, refresh) {
    const now = performance.now();
    if (refreshTimes.length < 1000000) {
      refreshTimes.push(now);
      refreshNumbers.push(refresh);
    }
    if (firstRefreshMs < 0) firstRefreshMs = now;
    if (pointer === 0) return;
    if (changeTimes.length < 1000000) changeTimes.push(now);
    // A view of the machine's memory, made anew when the memory grew.
    if (image === null || imageBuffer !== heap.buffer || imagePointer !== pointer) {
      const bytes = new Uint8ClampedArray(heap.buffer, pointer, pictureWidth * pictureHeight * 4);
      image = new ImageData(bytes, pictureWidth, pictureHeight);
      imageBuffer = heap.buffer;
      imagePointer = pointer;
    }
    context.putImageData(image, 0, 0);
    if (firstPictureMs < 0 && anythingDrawn(image.data)) firstPictureMs = performance.now();
  }

  // The text screen's lines as text (its picture comes as any other).
  function text(cells, cp852) {
    const lines = [];
    for (let row = 0; row < 25; ++row) {
      let line = "";
      for (let column = 0; column < 80; ++column) {
        line += String.fromCodePoint(cp852[cells[(row * 80 + column) * 2]] || 32);
      }
      lines.push(line.replace(/\s+$/, ""));
    }
    textLines = lines;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (box.requestFullscreen) {
      box.requestFullscreen().catch(function () {});
    }
  }

  return {
    attach: attach, mode: mode, picture: picture, text: text, fit: fit,
    inText: function () { return width === 0; },
    toggleFullscreen: toggleFullscreen,
    refreshTimes: refreshTimes,
    changeTimes: changeTimes,
    // Refreshes the display passed over between from and to (ms): the
    // program came to its retrace wait too late for them.
    missedRefreshes: function (from, to) {
      let missed = 0;
      for (let i = 1; i < refreshTimes.length; ++i) {
        if (refreshTimes[i] < from || refreshTimes[i] > to) continue;
        if (refreshNumbers[i] > refreshNumbers[i - 1] + 1) {
          missed += refreshNumbers[i] - refreshNumbers[i - 1] - 1;
        }
      }
      return missed;
    },
    firstRefreshMs: function () { return firstRefreshMs; },
    firstPictureMs: function () { return firstPictureMs; },
    textLines: function () { return textLines.slice(); },
  };
})();
