// The page the screen server serves at /: one canvas of the screen's own size, scaled in whole
// steps to fit the browser window, drawn from the frames of /ws (see screen_frames.h for their
// layout), and the browser's key presses sent back under the names the script runner uses.
extern const char kScreenPage[];
// The script keeps its own palette and index array because frames carry only differences:
// drawFrame decodes runs into the array, and paint colours the touched area from it. A palette
// change repaints everything, even with no rectangles. A new height empties the array, so that
// frame must cover the whole screen; 200 rows are doubled to a 400-row canvas. Text messages are
// JSON for showHolder, binary ones are frames. Keys are sent only while this viewer holds them,
// and a closed socket clears that and reconnects after 2 seconds. The page text must not contain
// the raw string's closing delimiter.
const char kScreenPage[] = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>VEXA station</title>
<style>
  html, body { margin: 0; height: 100%; background: #000; color: #aaa; font: 14px monospace; }
  body { display: flex; flex-direction: column; align-items: center; justify-content: center; }
  canvas { image-rendering: pixelated; display: block; }
  #bar { padding: 4px; min-height: 1.5em; text-align: center; }
  button { font: inherit; margin-left: 1em; }
</style>
</head>
<body>
<canvas id="screen" width="640" height="350"></canvas>
<div id="bar"><span id="state">Connecting...</span> <button id="take" hidden>Take the keys</button></div>
<script>
"use strict";
const canvas = document.getElementById("screen");
const ctx = canvas.getContext("2d");
const stateText = document.getElementById("state");
const takeButton = document.getElementById("take");
const bar = document.getElementById("bar");

let rows = 0;                          // pixel rows of the screen mode
let repeat = 1;                        // canvas rows per screen row (the 200-row modes show each twice)
let indexes = new Uint8Array(0);       // the screen's palette indexes
const palette = new Uint8Array(48);    // r, g, b of each index
let image = null;                      // the canvas's pixels
let socket = null;
let holding = false;

// Whole steps of the screen's size that fit the window, as the station's own window does.
function fit() {
  const room = Math.min(window.innerWidth / canvas.width,
                        (window.innerHeight - bar.offsetHeight) / canvas.height);
  const scale = Math.max(1, Math.floor(room));
  canvas.style.width = canvas.width * scale + "px";
  canvas.style.height = canvas.height * scale + "px";
}
window.addEventListener("resize", fit);

function paint(x, y, w, h) {
  const data = image.data;
  for (let row = y; row < y + h; ++row) {
    for (let r = 0; r < repeat; ++r) {
      let at = ((row * repeat + r) * 640 + x) * 4;
      for (let col = x; col < x + w; ++col, at += 4) {
        const i = indexes[row * 640 + col] * 3;
        data[at] = palette[i];
        data[at + 1] = palette[i + 1];
        data[at + 2] = palette[i + 2];
        data[at + 3] = 255;
      }
    }
  }
}

function drawFrame(buffer) {
  const view = new DataView(buffer);
  if (view.getUint8(0) !== 1) return;
  const flags = view.getUint8(1);
  const height = view.getUint16(4, true);
  let at = 6;
  if (height !== rows) {
    rows = height;
    repeat = rows === 200 ? 2 : 1;
    indexes = new Uint8Array(640 * rows);
    canvas.width = 640;
    canvas.height = rows * repeat;
    image = ctx.createImageData(640, rows * repeat);
    fit();
  }
  let whole = (flags & 2) !== 0;
  if (flags & 1) {
    palette.set(new Uint8Array(buffer, at, 48));
    at += 48;
    whole = true;  // every pixel may change colour
  }
  const count = view.getUint16(at, true);
  at += 2;
  let left = 640, top = rows, right = 0, bottom = 0;
  for (let n = 0; n < count; ++n) {
    const x = view.getUint16(at, true), y = view.getUint16(at + 2, true);
    const w = view.getUint16(at + 4, true), h = view.getUint16(at + 6, true);
    const length = view.getUint32(at + 8, true);
    at += 12;
    const runs = new Uint8Array(buffer, at, length);
    at += length;
    let col = 0, row = y;
    for (const run of runs) {
      const index = run & 15;
      for (let k = (run >> 4) + 1; k > 0; --k) {
        indexes[row * 640 + x + col] = index;
        if (++col === w) { col = 0; ++row; }
      }
    }
    left = Math.min(left, x); top = Math.min(top, y);
    right = Math.max(right, x + w); bottom = Math.max(bottom, y + h);
  }
  if (whole) {
    left = 0; top = 0; right = 640; bottom = rows;
  }
  if (right <= left || bottom <= top) return;
  paint(left, top, right - left, bottom - top);
  ctx.putImageData(image, 0, 0, left, top * repeat, right - left, (bottom - top) * repeat);
}

function showHolder(news) {
  holding = news.holder === news.you;
  const others = news.viewers - 1;
  const watchers = others === 0 ? "" : others === 1 ? " One other viewer watches." :
                   " " + others + " other viewers watch.";
  if (holding) {
    stateText.textContent = "You hold the keys (viewer " + news.you + ")." + watchers;
  } else if (news.holder) {
    stateText.textContent = "Viewer " + news.holder + " (" + news.holderAddress +
                            ") holds the keys; you watch as viewer " + news.you + ".";
  } else {
    stateText.textContent = "Nobody holds the keys; you watch as viewer " + news.you + ".";
  }
  takeButton.hidden = holding;
}

function connect() {
  const token = new URLSearchParams(window.location.search).get("token");
  const scheme = window.location.protocol === "https:" ? "wss://" : "ws://";
  socket = new WebSocket(scheme + window.location.host + "/ws" +
                         (token ? "?token=" + encodeURIComponent(token) : ""));
  socket.binaryType = "arraybuffer";
  socket.onmessage = (event) => {
    if (typeof event.data === "string") showHolder(JSON.parse(event.data));
    else drawFrame(event.data);
  };
  socket.onclose = (event) => {
    holding = false;
    takeButton.hidden = true;
    stateText.textContent = event.code === 1001 ? "The station has stopped; trying again..."
                                                : "The connection is lost; trying again...";
    setTimeout(connect, 2000);
  };
}

// Keys under the names the station knows: one character, or Enter, Esc, F1..F10, PgUp, Alt-S, ...
const kNamed = {
  Enter: "Enter", Escape: "Esc", Tab: "Tab", Backspace: "Backspace", ArrowUp: "Up",
  ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", PageUp: "PgUp", PageDown: "PgDn",
  Home: "Home", End: "End", Insert: "Ins", Delete: "Del",
};
function keyName(event) {
  if (event.isComposing) return null;
  const altGr = event.getModifierState && event.getModifierState("AltGraph");
  const ctrl = event.ctrlKey && !altGr, alt = event.altKey && !altGr;
  if (/^F([1-9]|10)$/.test(event.key)) return event.key;
  const named = kNamed[event.key];
  if (named) {
    if (named === "Tab" && event.shiftKey) return "Shift-Tab";
    if (ctrl && (named === "PgUp" || named === "PgDn")) return "Ctrl-" + named;
    return named;
  }
  const letter = /^Key([A-Z])$/.exec(event.code);
  if (letter && ctrl !== alt) return (alt ? "Alt-" : "Ctrl-") + letter[1];
  if (ctrl || alt || event.metaKey) return null;  // the browser's own shortcuts stay its own
  if (event.key.length === 1 && event.key >= " " && event.key <= "~") return event.key;
  if (event.key === "\u00b0") return event.key;
  return null;
}
window.addEventListener("keydown", (event) => {
  const name = keyName(event);
  if (name === null) return;
  event.preventDefault();
  if (holding && socket && socket.readyState === WebSocket.OPEN) socket.send("key " + name);
});
takeButton.addEventListener("click", () => {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send("take");
  takeButton.blur();
});

fit();
connect();
</script>
</body>
</html>
)PAGE";
